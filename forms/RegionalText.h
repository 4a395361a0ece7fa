#pragma once
// RegionalText: values as text under the process's regional settings, and text read back as
// numbers and dates, the way the data export services see a field.
//
// - fieldText(): a field's display text. Floating-point values are written with the default
//   QLocale's decimal separator and no thousands separators, up to 15 significant digits
//   ("1234,5" under Brazilian settings); integers as digits; dates as "dd/mm/yyyy", with
//   " hh:mm:ss" when there is a time of day; null as empty text. The overload with a locale uses
//   that locale's decimal separator instead of the default one.
// - toNumber(): the text, blanks around it ignored, read as a floating-point number with the
//   default QLocale's decimal separator; thousands separators, infinities and NaN are refused.
//   "00123" reads as 123.
// - toDate(): the text, blanks around it ignored, read as a day/month/year date ("13/11/2025",
//   "1/2/25"; a year of one or two digits falls in 1950-2049); a text with a time of day, or with
//   anything else, is not a date. The result is the date's day count.

#include <QLocale>
#include <QString>
#include <optional>

namespace zarno::db {
class Field;
}

namespace zarno::forms {

class RegionalText
{
public:
    static QString fieldText(const db::Field& field);
    static QString fieldText(const db::Field& field, const QLocale& locale);
    static std::optional<double> toNumber(const QString& text);
    static std::optional<double> toDate(const QString& text);
};

} // namespace zarno::forms
