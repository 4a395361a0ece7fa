#pragma once
// The module's short date format, "dd/mm/yyyy" (day, month, four-digit year).
//
// Every conversion of a date to text in the module that does not name a format of its own uses
// it. toText() of a date and time adds the time ("hh:mm:ss") only when it is not midnight, as the
// date-time values of the module (day counts whose fraction is the time) print. fromText() reads
// the same format back and gives an invalid date for anything else.

#include <QString>

class QDate;
class QDateTime;

namespace zarno::ui {

class DateFormat
{
public:
    // The format as the module states it, and as a Qt date pattern.
    static QString shortDateFormat() { return QStringLiteral("dd/mm/yyyy"); }
    static QString qtPattern() { return QStringLiteral("dd/MM/yyyy"); }

    static QString toText(const QDate& date);
    static QString toText(const QDateTime& dateTime);
    static QDate fromText(const QString& text);
};

} // namespace zarno::ui
