#include "core/GraphemeText.h"

#include <QTextBoundaryFinder>

namespace GraphemeText {

qsizetype count(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

QString prefix(const QString &text, qsizetype maxGraphemes)
{
    if (maxGraphemes <= 0)
        return {};
    // Fast path: a text no longer than the limit in code units cannot have more graphemes.
    if (text.size() <= maxGraphemes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    qsizetype position = 0;
    while (n < maxGraphemes) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            return text;
        position = next;
        ++n;
    }
    return text.left(position);
}

Counts counts(const QString &text)
{
    Counts result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    bool inWord = false;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end == start)
            continue;
        ++result.characters;
        const char32_t first = QChar::isHighSurrogate(text.at(start).unicode()) && start + 1 < end
                                   ? QChar::surrogateToUcs4(text.at(start), text.at(start + 1))
                                   : text.at(start).unicode();
        const bool separator = QChar::isSpace(first);
        if (!separator && !inWord)
            ++result.words;
        inWord = !separator;
        start = end;
    }
    return result;
}

} // namespace GraphemeText
