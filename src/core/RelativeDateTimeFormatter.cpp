#include "core/RelativeDateTimeFormatter.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/timezone.h>

#include <array>
#include <memory>

namespace RelativeDateTimeFormatter {

namespace {

struct Unit {
    UCalendarDateFields field;
    URelativeDateTimeUnit unit;
};

constexpr std::array<Unit, 7> kUnits{{
    {UCAL_YEAR, UDAT_REL_UNIT_YEAR},
    {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
    {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK},
    {UCAL_DATE, UDAT_REL_UNIT_DAY},
    {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},
    {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
    {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
}};

icu::Locale icuLocale(const QLocale &locale)
{
    // Qt's "C" locale has no ICU counterpart; its texts are the English ones.
    if (locale.language() == QLocale::C)
        return icu::Locale("en_US");
    return icu::Locale(locale.name().toLatin1().constData());
}

QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

QString shortString(const QDateTime &date, const QDateTime &now, const QLocale &locale)
{
    if (!date.isValid() || !now.isValid())
        return {};
    const icu::Locale language = icuLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createDefault(), language, status));
    if (U_FAILURE(status) || !calendar)
        return {};

    const bool future = date > now;
    const QDateTime &earlier = future ? now : date;
    const QDateTime &later = future ? date : now;
    calendar->setTime(UDate(earlier.toMSecsSinceEpoch()), status);

    // Each difference moves the calendar on by the whole units counted, so the next, smaller
    // unit counts only what is left.
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    int32_t amount = 0;
    for (const Unit &candidate : kUnits) {
        const int32_t difference = calendar->fieldDifference(UDate(later.toMSecsSinceEpoch()), candidate.field, status);
        if (U_FAILURE(status))
            return {};
        if (difference != 0) {
            unit = candidate.unit;
            amount = difference;
            break;
        }
    }

    icu::RelativeDateTimeFormatter formatter(language, nullptr, UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    // +0 is the future form, as "in 0 sec." is for a clip captured this very moment.
    formatter.formatNumeric(future || amount == 0 ? double(amount) : -double(amount), unit, text, status);
    if (U_FAILURE(status))
        return {};
    return toQString(text);
}

} // namespace RelativeDateTimeFormatter
