#pragma once
// Display formats as the report layouts write them, rendered with Brazilian settings (decimal
// comma, thousands full stop, dates day/month/year).
//
// Numbers: up to three sections "positive;negative;zero". In a section '0' is a digit always
// shown, '#' a digit shown when significant, '.' the decimal point, ',' anywhere before it turns
// on thousands separators, quoted text and other characters are copied. The negative section
// prints the absolute value (its own '-' is literal text); without one, a minus sign precedes the
// positive section. "#,0.000;-#,0.000" gives "1.234,567" and "-1.234,567".
//
// Dates and times: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour),
// yy yyyy, h hh, n nn (minutes), s ss, z zzz, am/pm, '/' and ':' copied, quoted text copied.
//
// Without a format: integers plain, other numbers with as many decimals as needed, dates as
// "dd/mm/yyyy", date-times as "dd/mm/yyyy hh:nn:ss", text as it is; null prints nothing.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zarno::report {

class DisplayFormat
{
public:
    static QString formatValue(const QVariant& value, const QString& format);
    static QString formatNumber(double value, const QString& format);
    static QString formatDateTime(const QDateTime& value, const QString& format);
    static QString plainNumber(double value);
};

} // namespace zarno::report
