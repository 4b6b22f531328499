/*
 * Keeps three process-wide maps keyed by window name: holders, posting checks and posting undos,
 * each entry paired with the Form that declared it. Declaring again under a name replaces that
 * name's entry. Each declaration also hooks the window's destroyed signal, which erases the entry
 * only while it still points at that same window, so a newer window declared under the name keeps
 * its entry when an older one goes. PostingUnderWay objects form a stack through previous_, and
 * title() reads the innermost.
 */
#include "platform/holding.h"

#include <map>

namespace platform
{

namespace
{
struct Holder {
    Form* form;
    HeldFunction held;
    std::function<void()> release;
};
std::map<std::string, Holder>& holders()
{
    static std::map<std::string, Holder> h;
    return h;
}
} // namespace

void declareHolder(Form& form, HeldFunction held, std::function<void()> release)
{
    const std::string name = form.formName();
    holders()[name] = Holder{&form, std::move(held), std::move(release)};
    QObject::connect(&form, &QObject::destroyed, [name, f = &form] {
        auto it = holders().find(name);
        if (it != holders().end() && it->second.form == f)
            holders().erase(it);
    });
}

std::optional<Holding> heldBy(const std::string& formName)
{
    auto it = holders().find(formName);
    if (it == holders().end() || !it->second.held)
        return std::nullopt;
    return it->second.held();
}

void releaseHolders(int company, std::optional<int> employee)
{
    // Copied first: a release may hide windows whose handlers declare again.
    std::vector<Holder> matching;
    for (auto& [name, h] : holders()) {
        // held() is asked of every holder; one that holds no one answers nothing and is skipped.
        auto held = h.held ? h.held() : std::nullopt;
        // With company 3 and no employee, every holder of company 3 matches whatever employee it
        // holds; with employee 12, only holders of 3 and 12 match.
        if (held && held->company == company && (!employee || held->employee == *employee))
            matching.push_back(h);
    }
    for (Holder& h : matching) {
        if (h.release)
            h.release();
        // The window is hidden even when it gave no release function.
        h.form->hideForm();
    }
}

namespace
{
std::map<std::string, std::pair<Form*, PostingCheck>>& postingChecks()
{
    static std::map<std::string, std::pair<Form*, PostingCheck>> c;
    return c;
}
} // namespace

void declarePostingCheck(Form& form, PostingCheck check)
{
    const std::string name = form.formName();
    postingChecks()[name] = {&form, std::move(check)};
    QObject::connect(&form, &QObject::destroyed, [name, f = &form] {
        auto it = postingChecks().find(name);
        if (it != postingChecks().end() && it->second.first == f)
            postingChecks().erase(it);
    });
}

std::optional<std::string> checkPosting(const std::string& formName, const PostedCells& cells)
{
    auto it = postingChecks().find(formName);
    if (it == postingChecks().end() || !it->second.second)
        return std::string("送り先の画面がありません。");
    return it->second.second(cells);
}

namespace
{
std::map<std::string, std::pair<Form*, std::function<void()>>>& postingUndos()
{
    static std::map<std::string, std::pair<Form*, std::function<void()>>> u;
    return u;
}
} // namespace

void declarePostingUndo(Form& form, std::function<void()> undo)
{
    const std::string name = form.formName();
    postingUndos()[name] = {&form, std::move(undo)};
    QObject::connect(&form, &QObject::destroyed, [name, f = &form] {
        auto it = postingUndos().find(name);
        if (it != postingUndos().end() && it->second.first == f)
            postingUndos().erase(it);
    });
}

void undoPosting(const std::string& formName)
{
    auto it = postingUndos().find(formName);
    if (it != postingUndos().end() && it->second.second)
        it->second.second();
}

namespace
{
const PostingUnderWay* postingUnderWay = nullptr;
} // namespace

PostingUnderWay::PostingUnderWay(std::string title)
    : title_(std::move(title)), previous_(postingUnderWay)
{
    // The constructor pushes and the destructor pops, so these must end in the reverse order of
    // their creation, as scoped locals do; otherwise the pointer restored would name an object
    // already gone.
    postingUnderWay = this;
}

PostingUnderWay::~PostingUnderWay()
{
    postingUnderWay = previous_;
}

std::optional<std::string> PostingUnderWay::title()
{
    // Nothing while no PostingUnderWay lives.
    if (!postingUnderWay)
        return std::nullopt;
    return postingUnderWay->title_;
}

} // namespace platform
