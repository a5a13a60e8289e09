#pragma once

#include <QString>

// User-perceived characters (grapheme clusters): an emoji or a letter with combining marks
// counts as one, and a prefix never cuts inside one.
namespace GraphemeText {
qsizetype count(const QString &text);
QString prefix(const QString &text, qsizetype maxGraphemes);
} // namespace GraphemeText
