/*
 * Implements the window controls as Qt widgets that also carry a Control base, which registers
 * each control with its Form by name and places, colours and fonts it in twips and VB colour
 * values. Qt signals and event overrides reach the std::function handlers through runCaught, so no
 * exception crosses back into Qt. They also go through runHandler, which tracks nesting depth and
 * numbers each outermost action. Setters that Qt answers by running a handler (text, check state)
 * use throughQt, so the handler's exception surfaces at the setter's caller. Text boxes and
 * wrapped button captions shrink their font in half-point steps until the text fits.
 */
#include "platform/controls.h"

#include <QFontMetrics>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/keytracker.h"

#include <QKeyEvent>
#include <QPalette>
#include <algorithm>

namespace platform
{

namespace
{
// Nesting level of the runHandler calls now running; 0 between operator actions.
int depth = 0;
// Bumped only when an outermost handler starts, so every nested handler reads the same action
// number.
std::uint64_t actions = 0;
// Runs a control's handler one level deeper than its caller.
void runHandler(const std::function<void()>& handler)
{
    // An unset handler does nothing: it neither deepens the level nor starts a new action.
    if (!handler)
        return;
    // The level is lowered in a destructor, so a handler that throws still restores the depth
    // before its exception leaves.
    struct Level {
        Level()
        {
            if (depth++ == 0)
                ++actions;
        }
        ~Level() { --depth; }
    } level;
    handler();
}
} // namespace

int handlerDepth()
{
    return depth;
}

std::uint64_t currentAction()
{
    return actions;
}

QColor vbColor(std::uint32_t bgr)
{
    // With the high bit set only the low byte is looked at; indices not named below take the
    // default branch.
    if (bgr & 0x80000000u) {
        // System colours: the few the windows use, in the desktop's palette.
        switch (bgr & 0xFF) {
        case 0x05:
            return QPalette().color(QPalette::Base); // window background
        case 0x08:
            return QPalette().color(QPalette::WindowText); // window text
        case 0x12:
            return QPalette().color(QPalette::ButtonText);
        default:
            return QPalette().color(QPalette::Button); // button face (&H8000000F)
        }
    }
    // Example: 0x0080FF00 gives red 0x00, green 0xFF, blue 0x80.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QString fontFamily(const QString& name)
{
    // NFKC folds full-width letters to their ASCII forms, and blanks are dropped, so a full-width
    // Ｐ before ゴシック meets the same test as an ASCII P.
    QString n = name.normalized(QString::NormalizationForm_KC).remove(QLatin1Char(' '));
    // The proportional names are tested first because each also contains the plain family's name;
    // "P明朝" would otherwise match "明朝".
    if (n.contains(QStringLiteral("P明朝")))
        return QStringLiteral("IPAPMincho");
    if (n.contains(QStringLiteral("明朝")))
        return QStringLiteral("IPAMincho");
    if (n.contains(QStringLiteral("Pゴシック")))
        return QStringLiteral("IPAPGothic");
    if (n.contains(QStringLiteral("ゴシック")))
        return QStringLiteral("IPAGothic");
    // Any unrecognised name gets the proportional Gothic family.
    return QStringLiteral("IPAPGothic");
}

QFont vbFont(const QString& name, double points, bool bold)
{
    QFont f(fontFamily(name));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Each derived class builds its widget base first, so self_ already points at a constructed widget
// when addControl runs; a null form leaves the control unregistered.
Control::Control(Form* form, std::string name, QWidget* self)
    : form_(form), name_(std::move(name)), self_(self)
{
    if (form_)
        form_->addControl(this);
}

// Unregisters, so that the form keeps no pointer to a destroyed control.
Control::~Control()
{
    if (form_)
        form_->removeControl(this);
}

void Control::place(int left, int top, int width, int height)
{
    // Each value is rounded to pixels on its own: left 100 and width 100 give 7 and 7 pixels.
    self_->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

void Control::setBackColor(std::uint32_t bgr)
{
    // Base and Button take the colour along with Window, so edit fields and buttons change too;
    // autofill makes plain widgets paint the Window colour.
    QPalette p = self_->palette();
    QColor c = vbColor(bgr);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    self_->setPalette(p);
    self_->setAutoFillBackground(true);
}

void Control::setForeColor(std::uint32_t bgr)
{
    // The three text roles cover label text, edit text and button captions alike.
    QPalette p = self_->palette();
    QColor c = vbColor(bgr);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    self_->setPalette(p);
}

void Control::setVbFont(const QString& name, double points, bool bold)
{
    self_->setFont(vbFont(name, points, bold));
}

namespace
{
// Controls inside a frame get that frame as parent; the rest sit directly on the form's widget.
QWidget* parentOr(Form* form, QWidget* parent)
{
    return parent ? parent : form;
}

// The ASCII code a key event stands for, or -1 for keys without one.
int asciiOf(const QKeyEvent* e)
{
    // Keys with control codes are mapped by key, since their text may be empty or differ.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    const QString t = e->text();
    // Only a single printable ASCII character passes through as itself; for example, 'a' gives 97.
    if (t.size() == 1 && t[0].unicode() < 128 && t[0].unicode() >= 32)
        return t[0].unicode();
    if (!t.isEmpty() && t[0].unicode() >= 128)
        return 0x100; // a character typed through an input method
    // Arrows, function keys and the like give -1, and so reach no key handler.
    return -1;
}
} // namespace

TextBox::TextBox(Form* form, std::string name, QWidget* parent)
    : QLineEdit(parentOr(form, parent)), Control(form, std::move(name), this)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        runCaught([this] {
            if (onChange)
                onChange();
        });
    });
}

void TextBox::setText(const QString& t)
{
    // The same text again changes nothing and runs no change handler; only
    // the text layout would be redone, and windows full of amounts set most
    // of their boxes to what they already hold (blank over blank).
    if (t == QLineEdit::text())
        return;
    // onChange runs inside Qt's setText; throughQt makes its exception leave this call.
    throughQt([&] { QLineEdit::setText(t); });
}

void TextBox::setShrinkToFit()
{
    // The fitting slot is connected on the first call only; later calls just take the current font
    // again as the full size.
    if (!fullFont_)
        connect(this, &QLineEdit::textChanged, this, [this] { runCaught([this] { fitText(); }); });
    fullFont_ = font();
    // Metrics for the full font are kept so that the common check needs no new QFontMetrics on
    // each change.
    fullMetrics_.emplace(*fullFont_);
    fitText();
}

int TextBox::textRoom() const
{
    // QLineEdit keeps two pixels each side inside its frame, and one more
    // for the cursor.
    const QMargins m = textMargins();
    // Example: a contents width of 100 with no text margins leaves 100 - 4 - 1 = 95 pixels.
    return contentsRect().width() - m.left() - m.right() - 2 * 2 - 1;
}

void TextBox::fitText()
{
    // Does nothing until setShrinkToFit has recorded a full-size font.
    if (!fullFont_)
        return;
    QFont f = *fullFont_;
    const QString t = text();
    const int room = textRoom();
    // Nearly every text fits at the full size: one measure with the kept
    // metrics, and none for an empty box.
    const bool fits = t.isEmpty() ? room >= 0 : fullMetrics_->horizontalAdvance(t) <= room;
    if (!fits) {
        // Half-point steps, stopping once the text fits or the size is 4 points or just under; a
        // text still too wide then keeps that size.
        while (f.pointSizeF() > 4 && QFontMetrics(f).horizontalAdvance(t) > room)
            f.setPointSizeF(f.pointSizeF() - 0.5);
    }
    // f always starts from the full font, so a text that fits again returns to full size; setting
    // it only on a difference avoids a needless relayout.
    if (f != font())
        setFont(f);
}

void TextBox::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    // Fitting runs after the base resize, so textRoom reads the new width.
    runCaught([this] { fitText(); });
}

void TextBox::setRightAligned(bool right)
{
    QLineEdit::setAlignment(right ? (Qt::AlignRight | Qt::AlignVCenter)
                                  : (Qt::AlignLeft | Qt::AlignVCenter));
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    runCaught([&] {
        // Tab (9) never reaches onKeyPress, so no handler can swallow focus movement.
        int key = asciiOf(e);
        if (key >= 0 && key != 9 && onKeyPress) {
            runHandler([&] { onKeyPress(key); });
            // A handler that set key to 0 swallows the stroke, and Qt never sees it.
            if (key == 0)
                return;
        }
        // Enter never reaches QLineEdit: it moves focus only when enterAsTab is set, and is
        // otherwise dropped.
        if (key == 13) {
            if (enterAsTab && form())
                form()->sendTab();
            return;
        }
        QLineEdit::keyPressEvent(e);
    });
}

void TextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    runCaught([this] {
        if (onLostFocus)
            onLostFocus();
    });
}

void TextBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    runCaught([this] {
        if (onGotFocus)
            onGotFocus();
    });
}

Label::Label(Form* form, std::string name, QWidget* parent)
    : QLabel(parentOr(form, parent)), Control(form, std::move(name), this)
{
}

void Label::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    // A click by hand runs through runHandler, so it starts a new action at depth 1.
    runCaught([this] { runHandler(onClick); });
}

CommandButton::CommandButton(Form* form, std::string name, QWidget* parent)
    : QPushButton(parentOr(form, parent)), Control(form, std::move(name), this)
{
    // Keeps a focused button from becoming the dialog's default; Enter and Space are handled in
    // keyPressEvent below.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { runCaught([this] { press(); }); });
}

void CommandButton::setCaption(const QString& c)
{
    caption_ = c;
    // While wrapped, the button's own text stays empty and the label shows the caption; caption_
    // keeps the caption either way.
    if (wrapped_) {
        setAccessibleName(c);
        showWrapped();
    } else {
        setText(c);
    }
}

void CommandButton::setWordWrap(bool wrap, const QString& lines)
{
    lines_ = lines;
    if (wrap && !wrapped_) {
        // The label is the button's child and is deleted with it; it ignores the mouse, so clicks
        // reach the button beneath.
        wrapped_ = new QLabel(this);
        wrapped_->setAlignment(Qt::AlignCenter);
        wrapped_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The button's own text is empty: without a name of its own,
        // assistive technology would name it by what stands around it.
        setAccessibleName(caption_);
        setText(QString());
    } else if (!wrap && wrapped_) {
        // Unwrapping deletes the label and puts the caption back on the button itself.
        delete wrapped_;
        wrapped_ = nullptr;
        setAccessibleName(QString());
        setText(caption_);
    }
    if (wrapped_)
        showWrapped();
}

namespace
{
// Whether `lines` is `caption` with line breaks put in: each between two
// characters, or in place of a blank, as a break between words takes it.
bool isBrokenCaption(const QString& lines, const QString& caption)
{
    // at counts how far into caption the lines have matched. For example, "ab\ncd" against "ab cd"
    // skips the blank at the break and ends at 5, which matches; against "abcd" the break falls
    // between characters.
    qsizetype at = 0;
    for (const QChar c : lines) {
        if (c == u'\n') {
            if (at < caption.size() && caption[at] == u' ')
                ++at;
        } else if (at < caption.size() && caption[at] == c) {
            ++at;
        } else {
            return false;
        }
    }
    // Lines that stop short of the caption's end do not count as the caption.
    return at == caption.size();
}
} // namespace

void CommandButton::showWrapped()
{
    // A narrow button keeps little margin, so that a caption standing on
    // end still has room.
    const int side = width() < 40 ? 1 : 4;
    // The label sits 2 pixels in from top and bottom, and `side` pixels in from each side.
    wrapped_->setGeometry(rect().adjusted(side, 2, -side, -2));
    // The given breaks hold only while they belong to this caption.
    QString shown = lines_;
    // Stale or absent breaks fall back to one word per line; simplified first folds runs of
    // blanks, so "Save  all" becomes "Save\nall".
    if (shown.isEmpty() || !isBrokenCaption(shown, caption_))
        shown = caption_.simplified().replace(u' ', u'\n');
    const QStringList rows = shown.split(u'\n');
    QFont f = font();
    auto fits = [&](const QFont& font) {
        const QFontMetrics m(font);
        int widest = 0;
        for (const QString& row : rows)
            widest = std::max(widest, m.horizontalAdvance(row));
        return widest <= wrapped_->width() && m.height() * rows.size() <= wrapped_->height();
    };
    // Shrinks until both the widest row and the stacked row heights fit, or the size is 4 points
    // or just under.
    while (f.pointSizeF() > 4 && !fits(f))
        f.setPointSizeF(f.pointSizeF() - 0.5);
    wrapped_->setFont(f);
    wrapped_->setText(shown);
}

void CommandButton::resizeEvent(QResizeEvent* e)
{
    QPushButton::resizeEvent(e);
    // Resizes and font changes both redo the layout, since they change the room or the starting
    // font.
    if (wrapped_)
        runCaught([this] { showWrapped(); });
}

void CommandButton::changeEvent(QEvent* e)
{
    QPushButton::changeEvent(e);
    if (wrapped_ && e->type() == QEvent::FontChange)
        runCaught([this] { showWrapped(); });
}

void CommandButton::press()
{
    runHandler(onClick);
}

void CommandButton::keyPressEvent(QKeyEvent* e)
{
    runCaught([&] {
        int key = asciiOf(e);
        // Enter and Space press the button here, never reaching QPushButton or onKeyPress.
        if (key == 13 || key == 32) {
            // One press per key stroke: a held key must not register twice.
            e->accept();
            if (keyTracker().isNewStroke(*e))
                press();
            return;
        }
        // Unlike TextBox, a tab does reach onKeyPress here; a key set to 0 is swallowed.
        if (key >= 0 && onKeyPress) {
            runHandler([&] { onKeyPress(key); });
            if (key == 0)
                return;
        }
        QPushButton::keyPressEvent(e);
    });
}

OptionButton::OptionButton(Form* form, std::string name, QWidget* parent)
    : QRadioButton(parentOr(form, parent)), Control(form, std::move(name), this)
{
    // Exclusivity is handled by setValue across the frame, not by Qt, so code and clicks take one
    // path.
    setAutoExclusive(false);
}

void OptionButton::setValue(bool v)
{
    if (!v) {
        setChecked(false);
        return;
    }
    // Only direct children of the same parent count as the group; a button with no parent clears
    // none.
    if (QWidget* p = parentWidget()) {
        for (auto* sib : p->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly))
            if (sib != this)
                sib->setChecked(false);
    }
    setChecked(true);
    // The click runs even when the button was selected already.
    runHandler(onClick);
}

void OptionButton::nextCheckState()
{
    // A click by hand goes through setValue in place of Qt's own toggling, so the handler runs
    // once.
    runCaught([this] { setValue(true); });
}

CheckBox::CheckBox(Form* form, std::string name, QWidget* parent)
    : QCheckBox(parentOr(form, parent)), Control(form, std::move(name), this)
{
    // toggled fires only on an actual change, so setting the value it already has runs no click.
    connect(this, &QCheckBox::toggled, this,
            [this] { runCaught([this] { runHandler(onClick); }); });
}

void CheckBox::setValue(int v)
{
    // Qt emits toggled inside setChecked; throughQt brings an exception from onClick out to the
    // caller.
    throughQt([&] { setChecked(v != 0); });
}

Frame::Frame(Form* form, std::string name, QWidget* parent)
    : QGroupBox(parentOr(form, parent)), Control(form, std::move(name), this)
{
}

ListBox::ListBox(Form* form, std::string name, QWidget* parent)
    : QListWidget(parentOr(form, parent)), Control(form, std::move(name), this)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Clicks emitted while setListIndex is working are ignored, since setListIndex runs the click
    // itself afterwards, once.
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (!settingByCode_)
            runCaught([this] { runHandler(onClick); });
    });
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this] { runCaught([this] { runHandler(onDblClick); }); });
}

QString ListBox::itemText(int i) const
{
    auto* it = item(i);
    return it ? it->text() : QString();
}

int ListBox::listIndex() const
{
    const int row = currentRow();
    // A current row that is not selected, as after the list first takes focus, reads as -1.
    return row >= 0 && item(row)->isSelected() ? row : -1;
}

void ListBox::setListIndex(int i)
{
    settingByCode_ = true;
    // An index out of range, -1 included, clears both current row and selection and runs no click.
    if (i < 0 || i >= count()) {
        setCurrentRow(-1);
        clearSelection();
        settingByCode_ = false;
        return;
    }
    setCurrentRow(i);
    settingByCode_ = false;
    // The click runs even when i was selected already.
    runHandler(onClick);
}

DriveList::DriveList(Form* form, std::string name, QWidget* parent)
    : QComboBox(parentOr(form, parent)), Control(form, std::move(name), this)
{
    // activated fires only on a choice by the user, not on setCurrentIndex.
    connect(this, &QComboBox::activated, this,
            [this] { runCaught([this] { runHandler(onChange); }); });
}

void DriveList::setDrives(const std::vector<std::string>& roots)
{
    clear();
    for (const auto& r : roots)
        addItem(QString::fromStdString(r));
}

void DriveList::setListIndex(int i)
{
    // Code that sets the index runs onChange itself, since activated is not emitted for it.
    setCurrentIndex(i);
    if (onChange)
        onChange();
}

PictureBox::PictureBox(Form* form, std::string name, QWidget* parent)
    : QLabel(parentOr(form, parent)), Control(form, std::move(name), this)
{
}

ProgressBar::ProgressBar(Form* form, std::string name, QWidget* parent)
    : QProgressBar(parentOr(form, parent)), Control(form, std::move(name), this)
{
    // The bar works in 10000 steps so that fractional ranges still move smoothly; setValue maps
    // values onto them.
    QProgressBar::setRange(0, 10000);
    setTextVisible(false);
}

void ProgressBar::setValue(double v)
{
    value_ = v;
    double span = max_ - min_;
    // Example: range 0 to 200 with value 50 gives 50*10000/200 = 2500. An empty or reversed range
    // shows 0, and values outside the range are clamped.
    int scaled = span > 0 ? static_cast<int>((v - min_) * 10000.0 / span) : 0;
    QProgressBar::setValue(std::clamp(scaled, 0, 10000));
}

void ProgressBar::setRange(double min, double max)
{
    min_ = min;
    max_ = max;
    // The last value is rescaled against the new range, so the bar keeps showing it.
    setValue(value_);
}

Line::Line(Form* form, std::string name, QWidget* parent)
    : QFrame(parentOr(form, parent)), Control(form, std::move(name), this)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Plain);
}

void Line::setEnds(int x1, int y1, int x2, int y2)
{
    // Only an exactly vertical line is drawn as one; any slant is drawn horizontal within its
    // bounding box.
    const bool vertical = x1 == x2;
    setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    int l = twips(std::min(x1, x2)), t = twips(std::min(y1, y2));
    // Each side is at least one pixel, so a horizontal line still has height. Example:
    // (0,300)-(1500,300) gives left 0, top 20, width 100, height 1.
    int w = std::max(1, twips(std::abs(x2 - x1))), h = std::max(1, twips(std::abs(y2 - y1)));
    setGeometry(l, t, w, h);
}

} // namespace platform
