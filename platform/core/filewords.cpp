// The words the program tells a file operation's failure in.

#include "platform/core/files.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

namespace platform
{

// Only ok, error, description and file are set; folder stays false and together empty. The
// description is errorDescription's wording, which gives EACCES and EPERM a refusal to write.
FileResult FileResult::failure(int err, fs::path file)
{
    FileResult r;
    r.ok = false;
    r.error = err;
    r.description = errorDescription(err);
    r.file = std::move(file);
    return r;
}

std::string errorDescription(int err)
{
    // Any errno not listed here, such as EBUSY, comes out as the generic sentence carrying its
    // number.
    switch (err) {
    case ENOENT:
        return "パスが見つかりません。";
    case EEXIST:
        return "既に同じ名前のファイルがあります。";
    case EACCES:
    case EPERM:
        return "書き込みできません。アクセスが拒否されました。";
    case ENOSPC:
        return "ディスクの空き容量が不足しています。";
    case EROFS:
        return "書き込み禁止のドライブです。";
    case ENOTDIR:
        return "パス名が無効です。";
    case EISDIR:
        return "同じ名前のフォルダーがあります。";
    case EIO:
        return "デバイスの入出力エラーです。";
    case ENAMETOOLONG:
        return "ファイル名が長すぎます。";
    case ENOTEMPTY:
        return "フォルダーが空ではありません。";
    case ENOLCK:
        return "この場所ではロックが使えません。";
    default:
        return "ファイル操作に失敗しました。(エラー番号 " + std::to_string(err) + ")";
    }
}

std::string readErrorDescription(int err)
{
    // Only the permission errors and EFBIG read differently from a write; every other errno takes
    // errorDescription's words.
    switch (err) {
    case EACCES:
    case EPERM:
        return "読み取る権限がありません。";
    case EFBIG:
        return tooLargeDescription();
    default:
        return errorDescription(err);
    }
}

std::string missingFileDescription()
{
    return "ファイルが見つかりません。";
}

std::string notAFileDescription()
{
    return "ファイルではありません（名前付きパイプなど）。";
}

std::string linkDescription()
{
    return "ファイルではなく、別の場所へのリンクです。";
}

namespace
{
// Why a file operation failed, for a cause the system names by errno; read
// and write alike, so a refusal is not told as one to write.
std::string causeOf(const std::error_code& ec)
{
    // A code of any other category has a value that is no errno, so it adds no cause rather than a
    // wrong one.
    if (ec.category() != std::generic_category() && ec.category() != std::system_category())
        return {};
    // A refusal told without the write wording that errorDescription gives these two codes, since
    // the failed call may have been a read.
    if (ec.value() == EACCES || ec.value() == EPERM)
        return "アクセスが拒否されました。";
    return errorDescription(ec.value());
}

// The program's own messages are Japanese; the libraries' are ASCII.
bool inOwnWords(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return (c & 0x80) != 0; });
}
} // namespace

std::string failureDescription(const std::exception& e)
{
    const std::string raw = e.what();
    // The library's own text goes in parentheses on a line of its own; an empty what() adds
    // nothing.
    const std::string after = raw.empty() ? std::string() : "\n(" + raw + ")";
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return "メモリが足りません。";
    // filesystem_error derives from system_error, so it must be tested first, or its paths would
    // never be named.
    if (const auto* f = dynamic_cast<const fs::filesystem_error*>(&e)) {
        std::string files;
        // Empty paths are skipped; two paths are joined with と, as 「a」と「b」.
        for (const fs::path* p : {&f->path1(), &f->path2()}) {
            if (p->empty())
                continue;
            files += (files.empty() ? "「" : "と「") + p->string() + "」";
        }
        return "ファイル" + files + "を扱えませんでした。" + causeOf(f->code()) + after;
    }
    if (const auto* s = dynamic_cast<const std::system_error*>(&e))
        return "システムの操作に失敗しました。" + causeOf(s->code()) + after;
    if (raw.empty())
        return "原因の分からないエラーです。";
    // A message holding any byte with the high bit set (UTF-8 beyond ASCII) is taken as the
    // program's own Japanese and shown unchanged.
    if (inOwnWords(raw))
        return raw;
    return "プログラムの内部エラーです。" + after;
}

std::string tooLargeDescription()
{
    return "ファイルが大きすぎます。";
}

std::string holdingText(const SavedFile& f, const FileNamer& name)
{
    auto quoted = [&](const fs::path& p) { return "「" + name(p) + "」"; };
    // Built once for both NewOldKept and Missing; with no kept name, Missing adds nothing, while
    // NewOldKept says that the old content is gone.
    const std::string kept =
        f.kept.empty() ? std::string() : "元の内容は" + quoted(f.kept) + "にあります。";
    switch (f.holds) {
    case SavedFile::Holds::Old:
        return quoted(f.path) + "は元のままです。";
    case SavedFile::Holds::NewWhereNoneWas:
        return quoted(f.path) + "は新しい内容です（前はありませんでした）。";
    case SavedFile::Holds::NewOldKept:
        return quoted(f.path) + "は新しい内容です。" +
               (kept.empty() ? "元の内容は残っていません。" : kept);
    case SavedFile::Holds::Missing:
        return quoted(f.path) + "はありません。" + kept;
    case SavedFile::Holds::Unknown:
        // Unknown, and any value outside the enum, falls through to the sentence that the state
        // could not be checked.
        break;
    }
    return quoted(f.path) + "は、どうなっているか確かめられませんでした。";
}

namespace
{
// How many files a box names, and tells by what they hold.
constexpr std::size_t kNamedFiles = 8;
constexpr std::size_t kHeldFiles = 6;
} // namespace

std::string namesText(const std::vector<SavedFile>& files, const FileNamer& name)
{
    std::string names;
    // With 10 files, the first 8 are named and the text ends with ほか 2 個のファイル; an empty list gives
    // an empty string.
    for (std::size_t i = 0; i < files.size() && i < kNamedFiles; ++i)
        names += (names.empty() ? "「" : "と「") + name(files[i].path) + "」";
    if (files.size() > kNamedFiles)
        names += "ほか " + std::to_string(files.size() - kNamedFiles) + " 個のファイル";
    return names;
}

std::string holdingsText(const std::vector<SavedFile>& files, const FileNamer& name)
{
    std::string text;
    // A save of at most 6 files gets one line per file, Old ones included.
    if (files.size() <= kHeldFiles) {
        for (const SavedFile& f : files)
            text += "\n" + holdingText(f, name);
        return text;
    }
    // With 20 files, 12 Old and 8 changed, the first 6 changed files get a line each, 2 are
    // counted as new or missing, and the 12 Old ones are only counted.
    std::size_t told = 0, old = 0, untold = 0;
    for (const SavedFile& f : files) {
        if (f.holds == SavedFile::Holds::Old)
            ++old;
        else if (told++ < kHeldFiles)
            text += "\n" + holdingText(f, name);
        else
            ++untold;
    }
    if (untold > 0)
        text +=
            "\nほかに " + std::to_string(untold) + " 個のファイルが、新しい内容か、ありません。";
    if (old > 0)
        text += "\n" + std::string(told > 0 ? "残りの " : "") + std::to_string(old) +
                " 個のファイルは元のままです。";
    return text;
}

std::string failureText(const FileResult& r, const FileNamer& name)
{
    std::string text = r.description;
    // A folder is named with its own prefix; a file goes by the namer's name alone.
    if (!r.file.empty())
        text += "\n" + (r.folder ? "フォルダー「" + name(r.file) + "」" : name(r.file));
    if (r.together.empty())
        return text;
    const bool allOld = std::all_of(r.together.begin(), r.together.end(), [](const SavedFile& f) {
        return f.holds == SavedFile::Holds::Old;
    });
    // When every file of the save still holds its old content, the warning says that nothing was
    // saved and lists the files by name instead of one line per file.
    if (allOld)
        return text + "\n何も保存していません。" + namesText(r.together, name) + "は元のままです。";
    return text + "\n保存は途中で止まり、元に戻せなかったファイルがあります。" +
           holdingsText(r.together, name);
}

} // namespace platform
