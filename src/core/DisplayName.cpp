#include "core/DisplayName.h"

namespace DisplayName {

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

// Line breaks and every other C0 and C1 control (tab, escape, next line).
bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Embeddings, overrides and isolates (LRE, RLE, PDF, LRO, RLO, LRI, RLI, FSI, PDI): they act
// on the text after them. The direction marks (LRM, RLM, ALM) act on nothing beyond the name
// once it is isolated, and stay.
bool isDirectionalFormatting(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString singleLine(const QString &name)
{
    QString line;
    line.reserve(name.size());
    bool inControlRun = false;
    for (const QChar character : name) {
        const char16_t c = character.unicode();
        if (isDirectionalFormatting(c))
            continue;
        if (isControl(c)) {
            if (!inControlRun)
                line.append(QLatin1Char(' '));
            inControlRun = true;
            continue;
        }
        inControlRun = false;
        line.append(character);
    }
    return line;
}

QString isolated(const QString &name)
{
    return QChar(kFirstStrongIsolate) + singleLine(name) + QChar(kPopDirectionalIsolate);
}

} // namespace DisplayName
