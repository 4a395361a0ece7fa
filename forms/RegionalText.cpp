/*
 * Converts between field values and regional text. fieldText formats floats itself and leaves
 * every other type to the value's own string form, while toNumber and toDate read typed text back
 * and return an empty optional instead of throwing.
 */
#include "RegionalText.h"

#include "platform/db/Field.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace zarno::forms {

QString RegionalText::fieldText(const db::Field& field)
{
    return fieldText(field, QLocale());
}

QString RegionalText::fieldText(const db::Field& field, const QLocale& regional)
{
    const db::Value& value = field.value();
    if (value.isNull()) {
        return QString();
    }
    if (value.type() == db::FieldType::Float) {
        QLocale locale = regional;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // 'g' with 15 significant digits turns 1234.5 into "1234,5" under a Brazilian locale, and
        // 0.1 + 0.2 into "0,3" rather than its 17-digit form.
        return locale.toString(value.asFloat(), 'g', 15);
    }
    return value.asString();
}

std::optional<double> RegionalText::toNumber(const QString& text)
{
    QLocale locale;
    // Refusing group separators makes "1.234" fail under a comma-decimal locale instead of reading
    // as 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<double> RegionalText::toDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{1,4})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    int year = match.captured(3).toInt();
    if (match.capturedLength(3) <= 2) {
        // A year of one or two digits pivots at 50: "25" gives 2025, "5" gives 2005 and "50" gives
        // 1950. A three-digit year such as "125" is kept as year 125.
        year += year < 50 ? 2000 : 1900;
    }
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid()) {
        return std::nullopt;
    }
    return db::toDayCount(date);
}

} // namespace zarno::forms
