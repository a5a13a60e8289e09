#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// How long ago (or how far ahead) a moment is, as the desktop's short relative phrase in the
// user's language: "5 sec. ago", "3 hr. ago", "1 wk. ago", "in 0 sec.".
namespace RelativeDateTimeFormatter {

// `date` relative to `now`, numeric and short, in the largest calendar unit of the user's
// calendar (years, months, weeks, days, hours, minutes, seconds) that is not zero, counted in
// whole units. Less than a second reads as the future form of 0 seconds. An invalid date gives
// an empty text.
QString shortString(const QDateTime &date, const QDateTime &now, const QLocale &locale = QLocale());

} // namespace RelativeDateTimeFormatter
