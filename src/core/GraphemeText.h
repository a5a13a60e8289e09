#pragma once

#include <QString>

// User-perceived characters (extended grapheme clusters, by ICU's rules): an emoji sequence, a
// flag or a letter with combining marks counts as one, and a prefix never cuts inside one.
namespace GraphemeText {
qsizetype count(const QString &text);
QString prefix(const QString &text, qsizetype maxGraphemes);

// Characters and words of a text. Words are the runs between separators, where a separator is
// a character whose first code point is white space (spaces of every kind, tabs, line and
// paragraph breaks); runs of separators, and separators at either end, add no word.
struct Counts {
    qsizetype characters = 0;
    qsizetype words = 0;
    bool operator==(const Counts &) const = default;
};
Counts counts(const QString &text);
} // namespace GraphemeText
