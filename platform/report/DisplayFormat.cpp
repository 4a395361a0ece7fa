#include "DisplayFormat.h"

#include <QDate>
#include <QStringList>
#include <cmath>

namespace zarno::report {
namespace {

const QChar kDecimal = QLatin1Char(',');
const QChar kThousands = QLatin1Char('.');

QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

struct NumberPattern
{
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
};

// Splits a section into the literal text around the digit placeholders and the digit rules.
NumberPattern parsePattern(const QString& section)
{
    NumberPattern p;
    bool inNumber = false;
    bool afterNumber = false;
    bool afterPoint = false;
    QChar quote;
    for (QChar c : section) {
        QString& literal = afterNumber ? p.suffix : p.prefix;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            if (inNumber)
                afterNumber = true;
            continue;
        }
        const bool placeholder = c == QLatin1Char('0') || c == QLatin1Char('#');
        const bool numberChar =
            placeholder || c == QLatin1Char('.') || (c == QLatin1Char(',') && !afterPoint);
        if (numberChar && !afterNumber) {
            inNumber = true;
            if (c == QLatin1Char('.')) {
                afterPoint = true;
            } else if (c == QLatin1Char(',')) {
                p.thousands = true;
            } else if (afterPoint) {
                ++p.maxDecimals;
                if (c == QLatin1Char('0'))
                    p.minDecimals = p.maxDecimals;
            } else if (c == QLatin1Char('0')) {
                ++p.minIntegerDigits;
            }
            continue;
        }
        if (inNumber)
            afterNumber = true;
        (afterNumber ? p.suffix : p.prefix) += c;
    }
    return p;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += kThousands;
        out += digits[i];
    }
    return out;
}

QString applyPattern(double magnitude, const NumberPattern& p)
{
    QString fixed = QString::number(magnitude, 'f', p.maxDecimals);
    QString integer = fixed.section(QLatin1Char('.'), 0, 0);
    QString fraction = p.maxDecimals > 0 ? fixed.section(QLatin1Char('.'), 1, 1) : QString();
    while (fraction.size() > p.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (integer == QLatin1String("0") && p.minIntegerDigits == 0)
        integer.clear();
    while (integer.size() < p.minIntegerDigits)
        integer.prepend(QLatin1Char('0'));
    if (p.thousands)
        integer = groupThousands(integer);
    QString out = p.prefix + integer;
    if (!fraction.isEmpty())
        out += kDecimal + fraction;
    return out + p.suffix;
}

bool isZeroWhenRounded(double magnitude, int decimals)
{
    return std::round(magnitude * std::pow(10.0, decimals)) == 0.0;
}

const char* const kMonthShort[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                   "jul", "ago", "set", "out", "nov", "dez"};
const char* const kMonthLong[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                  "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char* const kDayShort[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
const char* const kDayLong[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                "sexta-feira",   "sábado",      "domingo"};

int runLength(const QString& f, int i)
{
    int n = 1;
    while (i + n < f.size() && f[i + n].toLower() == f[i].toLower())
        ++n;
    return n;
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString DisplayFormat::plainNumber(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), kDecimal);
    return text;
}

QString DisplayFormat::formatNumber(double value, const QString& format)
{
    if (format.isEmpty())
        return plainNumber(value);
    const QStringList sections = splitSections(format);
    const NumberPattern positive = parsePattern(sections[0]);
    const double magnitude = std::fabs(value);
    if (sections.size() > 2 && !sections[2].isEmpty() && isZeroWhenRounded(magnitude, positive.maxDecimals))
        return applyPattern(0.0, parsePattern(sections[2]));
    if (value < 0 && !isZeroWhenRounded(magnitude, positive.maxDecimals)) {
        if (sections.size() > 1 && !sections[1].isEmpty())
            return applyPattern(magnitude, parsePattern(sections[1]));
        return QLatin1Char('-') + applyPattern(magnitude, positive);
    }
    return applyPattern(magnitude, positive);
}

QString DisplayFormat::formatDateTime(const QDateTime& value, const QString& format)
{
    if (!value.isValid())
        return QString();
    if (format.isEmpty()) {
        const bool hasTime = value.time() != QTime(0, 0);
        return formatDateTime(value,
                              hasTime ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : QStringLiteral("dd/mm/yyyy"));
    }
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool lastWasHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        if (format[i] == QLatin1Char('"') || format[i] == QLatin1Char('\'')) {
            const int end = format.indexOf(format[i], i + 1);
            const int stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        const int n = runLength(format, i);
        if (c == QLatin1Char('d')) {
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += twoDigits(d.day());
            else if (n == 3)
                out += QString::fromUtf8(kDayShort[d.dayOfWeek() - 1]);
            else
                out += QString::fromUtf8(kDayLong[d.dayOfWeek() - 1]);
            lastWasHour = false;
        } else if (c == QLatin1Char('m')) {
            const bool minutes = n <= 2 && lastWasHour;
            if (minutes)
                out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            else if (n == 1)
                out += QString::number(d.month());
            else if (n == 2)
                out += twoDigits(d.month());
            else if (n == 3)
                out += QString::fromUtf8(kMonthShort[d.month() - 1]);
            else
                out += QString::fromUtf8(kMonthLong[d.month() - 1]);
            lastWasHour = false;
        } else if (c == QLatin1Char('y')) {
            out += n <= 2 ? twoDigits(d.year() % 100)
                          : QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            lastWasHour = false;
        } else if (c == QLatin1Char('h')) {
            out += n == 1 ? QString::number(t.hour()) : twoDigits(t.hour());
            lastWasHour = true;
        } else if (c == QLatin1Char('n')) {
            out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            lastWasHour = false;
        } else if (c == QLatin1Char('s')) {
            out += n == 1 ? QString::number(t.second()) : twoDigits(t.second());
            lastWasHour = false;
        } else if (c == QLatin1Char('z')) {
            out += n >= 3 ? QString::number(t.msec()).rightJustified(3, QLatin1Char('0'))
                          : QString::number(t.msec());
            lastWasHour = false;
        } else {
            out += QString(n, format[i]);
            i += n;
            continue; // separators keep an hour context ("hh:mm")
        }
        i += n;
    }
    return out;
}

QString DisplayFormat::formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), format);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (format.isEmpty())
            return QString::number(value.toLongLong());
        return formatNumber(value.toDouble(), format);
    case QMetaType::QDate:
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)),
                              format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format);
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), format);
    default:
        return value.toString();
    }
}

} // namespace zarno::report
