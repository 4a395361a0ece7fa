#pragma once
// A typed value as the engine moves it: a parameter bound to a statement or a field of a row.
// Dates and date-times are held as the module holds them everywhere: a 64-bit floating-point
// number of days since 30/12/1899, the time of day as the fraction (whole seconds on the server).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <variant>

namespace zarno::db {

enum class FieldType { Unknown, Integer, Float, Text, Date, DateTime, Blob };

const char* fieldTypeName(FieldType type);

// Day-count conversions (local time, no time zone).
double toDayCount(const QDateTime& dateTime);
double toDayCount(const QDate& date);
QDateTime fromDayCount(double days);

class Value
{
public:
    Value() = default; // null
    static Value null() { return {}; }
    static Value integer(std::int64_t v);
    static Value floating(double v);
    static Value text(const QString& v);
    static Value date(const QDate& v);
    static Value date(double dayCount);
    static Value dateTime(const QDateTime& v);
    static Value dateTime(double dayCount);
    static Value blob(const QByteArray& v);

    FieldType type() const { return m_type; }
    bool isNull() const { return m_data.index() == 0; }

    // Conversions follow the engine's rules: null gives 0, empty text or an invalid date;
    // text that does not read as a number gives an engine error from asFloat/asInteger.
    std::int64_t asInteger() const;
    double asFloat() const;
    QString asString() const; // dates as dd/mm/yyyy, with hh:mm:ss when there is a time of day
    double asDayCount() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    QVariant toVariant() const; // null → invalid QVariant; dates → QDateTime/QDate

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    FieldType m_type = FieldType::Unknown;
    std::variant<std::monostate, std::int64_t, double, QString, QByteArray> m_data;
};

} // namespace zarno::db
