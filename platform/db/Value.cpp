/*
 * Builds typed values and converts between them under the engine's rules. Each factory sets the
 * field type and stores the payload in one variant slot (0 null, 1 integer, 2 double, 3 text, 4
 * bytes); the conversions switch on that slot, and the field type only decides whether a double
 * shows as a number or a date.
 */
#include "Value.h"

#include "DatabaseError.h"

#include <cmath>

namespace zarno::db {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;

[[noreturn]] void notANumber(const QString& text)
{
    throw DatabaseError(DatabaseError::Category::Engine,
                        "'" + text.toStdString() + "' is not a valid number");
}

// Tries the C-locale form first, then with commas turned into points; text that reads neither way
// throws. Spaces are trimmed first, so ' 3,5 ' gives 3.5.
double parseNumber(const QString& text)
{
    QString t = text.trimmed();
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok) {
        // Numbers typed under Brazilian settings carry a decimal comma.
        QString swapped = t;
        swapped.replace(',', '.');
        v = swapped.toDouble(&ok);
    }
    if (!ok)
        notANumber(text);
    return v;
}

} // namespace

const char* fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return "integer";
    case FieldType::Float:
        return "float";
    case FieldType::Text:
        return "text";
    case FieldType::Date:
        return "date";
    case FieldType::DateTime:
        return "datetime";
    case FieldType::Blob:
        return "blob";
    case FieldType::Unknown:
        break;
    }
    return "unknown";
}

double toDayCount(const QDate& date)
{
    return static_cast<double>(kDayZero.daysTo(date));
}

double toDayCount(const QDateTime& dateTime)
{
    // The time adds as a fraction of a day: 18:00 is 64800000 ms, or 0.75.
    return toDayCount(dateTime.date()) + dateTime.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

QDateTime fromDayCount(double days)
{
    // Floor keeps the fraction positive before day zero: -0.25 gives day -1 at 18:00, which is
    // 29/12/1899 18:00.
    double whole = std::floor(days);
    qint64 msecs = std::llround((days - whole) * kMsecsPerDay);
    // A fraction that rounds to a full day, such as 0.9999999999, moves to midnight of the next
    // day instead of an invalid time.
    if (msecs >= static_cast<qint64>(kMsecsPerDay)) {
        whole += 1;
        msecs = 0;
    }
    QDate date = kDayZero.addDays(static_cast<qint64>(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

Value Value::integer(std::int64_t v)
{
    Value r;
    r.m_type = FieldType::Integer;
    r.m_data = v;
    return r;
}

Value Value::floating(double v)
{
    Value r;
    r.m_type = FieldType::Float;
    r.m_data = v;
    return r;
}

Value Value::text(const QString& v)
{
    Value r;
    r.m_type = FieldType::Text;
    r.m_data = v;
    return r;
}

Value Value::date(const QDate& v)
{
    // An invalid date gives a null value, not a Date with a meaningless count.
    if (!v.isValid())
        return Value();
    return date(toDayCount(v));
}

Value Value::date(double dayCount)
{
    Value r;
    r.m_type = FieldType::Date;
    // A date keeps only the whole day, so any time passed in is dropped: 45000.75 is stored as
    // 45000.
    r.m_data = std::floor(dayCount);
    return r;
}

Value Value::dateTime(const QDateTime& v)
{
    if (!v.isValid())
        return Value();
    return dateTime(toDayCount(v));
}

Value Value::dateTime(double dayCount)
{
    Value r;
    r.m_type = FieldType::DateTime;
    r.m_data = dayCount;
    return r;
}

Value Value::blob(const QByteArray& v)
{
    Value r;
    r.m_type = FieldType::Blob;
    r.m_data = v;
    return r;
}

std::int64_t Value::asInteger() const
{
    switch (m_data.index()) {
    case 1:
        return std::get<std::int64_t>(m_data);
    case 2:
        // Doubles and numeric text round half away from zero, so 2.5 gives 3 and -2.5 gives -3;
        // blobs and null give 0.
        return static_cast<std::int64_t>(std::llround(std::get<double>(m_data)));
    case 3:
        return static_cast<std::int64_t>(std::llround(parseNumber(std::get<QString>(m_data))));
    default:
        return 0;
    }
}

double Value::asFloat() const
{
    switch (m_data.index()) {
    case 1:
        return static_cast<double>(std::get<std::int64_t>(m_data));
    case 2:
        return std::get<double>(m_data);
    case 3:
        return parseNumber(std::get<QString>(m_data));
    default:
        return 0.0;
    }
}

double Value::asDayCount() const
{
    if (m_data.index() == 3) {
        // Text is read first as a date with a time, then as a date alone at midnight; anything
        // else throws. Non-text values go through asFloat, so a number is taken as a day count.
        QDateTime dt = QDateTime::fromString(std::get<QString>(m_data), "dd/MM/yyyy HH:mm:ss");
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(std::get<QString>(m_data), "dd/MM/yyyy"), QTime(0, 0));
        if (!dt.isValid())
            throw DatabaseError(DatabaseError::Category::Engine,
                                "'" + std::get<QString>(m_data).toStdString() + "' is not a valid date");
        return toDayCount(dt);
    }
    return asFloat();
}

QDateTime Value::asDateTime() const
{
    if (isNull())
        return QDateTime();
    return fromDayCount(asDayCount());
}

QByteArray Value::asBytes() const
{
    switch (m_data.index()) {
    case 4:
        return std::get<QByteArray>(m_data);
    case 0:
        return QByteArray();
    default:
        return asString().toUtf8();
    }
}

QString Value::asString() const
{
    switch (m_data.index()) {
    case 0:
        return QString();
    case 1:
        return QString::number(std::get<std::int64_t>(m_data));
    case 2: {
        double v = std::get<double>(m_data);
        if (m_type == FieldType::Date || m_type == FieldType::DateTime) {
            QDateTime dt = fromDayCount(v);
            // A date-time at exactly midnight prints as a date alone, the same as a Date.
            if (m_type == FieldType::Date || dt.time().msecsSinceStartOfDay() == 0)
                return dt.toString("dd/MM/yyyy");
            return dt.toString("dd/MM/yyyy HH:mm:ss");
        }
        // Plain doubles print with up to 15 significant digits, so 0.1 shows as 0.1.
        return QString::number(v, 'g', 15);
    }
    case 3:
        return std::get<QString>(m_data);
    case 4:
        return QString::fromUtf8(std::get<QByteArray>(m_data));
    }
    return QString();
}

QVariant Value::toVariant() const
{
    switch (m_data.index()) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(static_cast<qlonglong>(std::get<std::int64_t>(m_data)));
    case 2:
        if (m_type == FieldType::Date)
            return QVariant(fromDayCount(std::get<double>(m_data)).date());
        if (m_type == FieldType::DateTime)
            return QVariant(fromDayCount(std::get<double>(m_data)));
        return QVariant(std::get<double>(m_data));
    case 3:
        return QVariant(std::get<QString>(m_data));
    case 4:
        return QVariant(std::get<QByteArray>(m_data));
    }
    return QVariant();
}

bool Value::operator==(const Value& other) const
{
    // Doubles compare by value here, so 0.0 equals -0.0 and a NaN never equals itself.
    return m_type == other.m_type && m_data == other.m_data;
}

} // namespace zarno::db
