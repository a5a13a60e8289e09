#include "core/Database/CaseFolding.h"

#include <QChar>

#include <sqlite3.h>

#include <string>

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

void encode(char32_t code, std::string &out)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Whether folding could change the text: it holds an ASCII capital or anything beyond ASCII.
bool mayChange(const unsigned char *text, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] >= 0x80 || (text[i] >= 'A' && text[i] <= 'Z'))
            return true;
    }
    return false;
}

void foldInto(const unsigned char *text, qsizetype size, std::string &out)
{
    out.clear();
    out.reserve(size_t(size));
    for (qsizetype at = 0; at < size;) {
        const unsigned char byte = text[at];
        if (byte < 0x80) {
            out += char(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            ++at;
            continue;
        }
        int length = 0;
        const char32_t code = decode(text, size, at, &length);
        if (length == 0) {
            out += char(byte);
            ++at;
            continue;
        }
        encode(QChar::toCaseFolded(code), out);
        at += length;
    }
}

void foldFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    sqlite3_value *argument = arguments[0];
    if (sqlite3_value_type(argument) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = sqlite3_value_text(argument);
    const int size = sqlite3_value_bytes(argument);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (!mayChange(text, size)) {
        sqlite3_result_text(context, reinterpret_cast<const char *>(text), size, SQLITE_TRANSIENT);
        return;
    }
    // Reused: the search's scan folds every preview it reads.
    thread_local std::string folded;
    foldInto(text, size, folded);
    sqlite3_result_text(context, folded.data(), int(folded.size()), SQLITE_TRANSIENT);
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

bool installSqlFunction(sqlite3 *connection)
{
    return sqlite3_create_function_v2(connection, kSqlFunction, 1,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, &foldFunction,
                                      nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace CaseFolding
