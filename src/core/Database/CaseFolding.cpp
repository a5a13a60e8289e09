#include "core/Database/CaseFolding.h"

#include <QChar>

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace CaseFolding {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point that starts at `text[at]` and how many bytes it takes; 0 bytes when none
// starts there (a stray or cut byte, an overlong form, a surrogate).
char32_t decode(const unsigned char *text, qsizetype size, qsizetype at, int *length)
{
    const unsigned char lead = text[at];
    int bytes = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        bytes = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        bytes = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        bytes = 4;
        code = lead & 0x07;
        least = 0x10000;
    }
    *length = 0;
    if (bytes == 0 || at + bytes > size)
        return 0;
    for (int i = 1; i < bytes; ++i) {
        if (!isContinuation(text[at + i]))
            return 0;
        code = (code << 6) | (text[at + i] & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    *length = bytes;
    return code;
}

// Writes `code` at `out` and returns the end of what it wrote.
char *encode(char32_t code, char *out)
{
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xC0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = char(0xE0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    } else {
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    }
    return out;
}

// ASCII folds to ASCII, and any other character takes at least two bytes, its folded form at
// most four.
qsizetype mostFoldedBytes(qsizetype size)
{
    return 2 * size;
}

enum class Nul { Kept, AsSpace };

// Whether folding could change the text: it holds an ASCII capital or anything beyond ASCII
// (or a NUL that becomes a space).
bool mayChange(const unsigned char *text, qsizetype size, Nul nul)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] >= 0x80 || (text[i] >= 'A' && text[i] <= 'Z') || (text[i] == 0 && nul == Nul::AsSpace))
            return true;
    }
    return false;
}

void foldInto(const unsigned char *text, qsizetype size, std::string &out, Nul nul = Nul::Kept)
{
    // Every search folds each preview it reads: the buffer is written through a pointer and,
    // once grown, reused.
    out.resize(size_t(mostFoldedBytes(size)));
    char *write = out.data();
    for (qsizetype at = 0; at < size;) {
        const unsigned char byte = text[at];
        if (byte < 0x80) {
            if (byte == 0 && nul == Nul::AsSpace)
                *write++ = ' ';
            else
                *write++ = char(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            ++at;
            continue;
        }
        int length = 0;
        const char32_t code = decode(text, size, at, &length);
        if (length == 0) {
            *write++ = char(byte);
            ++at;
            continue;
        }
        write = encode(QChar::toCaseFolded(code), write);
        at += length;
    }
    out.resize(size_t(write - out.data()));
}

enum class Argument { Text, Null, OutOfMemory };

// The text of an argument and its size in bytes.
Argument textOf(sqlite3_value *argument, const unsigned char **text, int *size)
{
    if (sqlite3_value_type(argument) == SQLITE_NULL)
        return Argument::Null;
    *text = sqlite3_value_text(argument);
    *size = sqlite3_value_bytes(argument);
    return *text ? Argument::Text : Argument::OutOfMemory;
}

// Sets the result for an argument that is no text; false for text.
bool answeredForNoText(sqlite3_context *context, Argument argument)
{
    if (argument == Argument::Null)
        sqlite3_result_null(context);
    else if (argument == Argument::OutOfMemory)
        sqlite3_result_error_nomem(context);
    return argument != Argument::Text;
}

void answerFolded(sqlite3_context *context, sqlite3_value *argument, Nul nul)
{
    const unsigned char *text = nullptr;
    int size = 0;
    if (answeredForNoText(context, textOf(argument, &text, &size)))
        return;
    if (!mayChange(text, size, nul)) {
        sqlite3_result_text(context, reinterpret_cast<const char *>(text), size, SQLITE_TRANSIENT);
        return;
    }
    thread_local std::string folded;
    foldInto(text, size, folded, nul);
    sqlite3_result_text(context, folded.data(), int(folded.size()), SQLITE_TRANSIENT);
}

void foldFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    answerFolded(context, arguments[0], Nul::Kept);
}

void foldNulAsSpaceFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    answerFolded(context, arguments[0], Nul::AsSpace);
}

void holdsFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const unsigned char *text = nullptr;
    const unsigned char *part = nullptr;
    int size = 0;
    int partSize = 0;
    if (answeredForNoText(context, textOf(arguments[0], &text, &size)) ||
        answeredForNoText(context, textOf(arguments[1], &part, &partSize)))
        return;
    // Folded into a buffer of its own rather than into a copy handed back to SQLite: the scan of
    // a common search does this for every preview it reads.
    thread_local std::string folded;
    foldInto(text, size, folded);
    const std::string_view wanted(reinterpret_cast<const char *>(part), size_t(partSize));
    sqlite3_result_int(context, std::string_view(folded).find(wanted) != std::string_view::npos ? 1 : 0);
}

} // namespace

QByteArray foldUtf8(const char *text, qsizetype size)
{
    std::string folded;
    foldInto(reinterpret_cast<const unsigned char *>(text), size, folded);
    return QByteArray(folded.data(), qsizetype(folded.size()));
}

QString fold(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return QString::fromUtf8(foldUtf8(utf8.constData(), utf8.size()));
}

bool installSqlFunctions(sqlite3 *connection)
{
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return sqlite3_create_function_v2(connection, kSqlFunction, 1, kFlags, nullptr, &foldFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(connection, kSqlNulAsSpaceFunction, 1, kFlags, nullptr, &foldNulAsSpaceFunction,
                                      nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(connection, kSqlHoldsFunction, 2, kFlags, nullptr, &holdsFunction, nullptr,
                                      nullptr, nullptr) == SQLITE_OK;
}

} // namespace CaseFolding
