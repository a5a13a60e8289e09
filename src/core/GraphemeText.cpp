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
    // The finder analyses all it is given, which for a text of megabytes costs as much memory
    // again. A boundary depends only on the text up to it, so the boundaries inside a leading
    // slice are the whole text's (all but the slice's end): a slice is enough unless its
    // clusters are long, and then a larger one is tried.
    for (qsizetype window = maxGraphemes * 8;; window *= 4) {
        const bool whole = window >= text.size();
        const qsizetype length = whole ? text.size() : window;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), length);
        qsizetype n = 0;
        qsizetype position = 0;
        while (n < maxGraphemes) {
            const qsizetype next = finder.toNextBoundary();
            if (next == -1 || (!whole && next >= length))
                break;
            position = next;
            ++n;
        }
        if (n == maxGraphemes)
            return text.left(position);
        if (whole)
            return text;
    }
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
