/*
 * Converts dates to and from the module's dd/MM/yyyy text with Qt. An invalid date or date-time
 * gives an empty string.
 */
#include "DateFormat.h"

#include <QDate>
#include <QDateTime>

namespace zarno::ui {

QString DateFormat::toText(const QDate& date)
{
    return date.isValid() ? date.toString(qtPattern()) : QString();
}

QString DateFormat::toText(const QDateTime& dateTime)
{
    if (!dateTime.isValid()) {
        return QString();
    }
    // Only exactly midnight prints as the date alone. Any later time, even one millisecond after,
    // adds hh:mm:ss.
    if (dateTime.time() == QTime(0, 0)) {
        return toText(dateTime.date());
    }
    return dateTime.toString(qtPattern() + QStringLiteral(" hh:mm:ss"));
}

QDate DateFormat::fromText(const QString& text)
{
    // Surrounding spaces are trimmed first. Any other departure from the pattern gives an invalid
    // QDate.
    return QDate::fromString(text.trimmed(), qtPattern());
}

} // namespace zarno::ui
