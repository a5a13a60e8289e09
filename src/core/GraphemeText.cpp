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

} // namespace GraphemeText
