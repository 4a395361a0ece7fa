/*
 * Turns numbers, dates and variants into display text with a decimal comma and a thousands full
 * stop. Each format string is parsed once into a pattern (a NumberFormat of up to three
 * NumberPattern sections, or a list of DatePart pieces) and cached per thread by remembered(); the
 * cached pattern is then rendered by applyPattern or render. formatValue picks the path by the
 * variant's type, and an empty format falls back to plainNumber or to the default date and
 * date-time formats.
 */
#include "DisplayFormat.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zarno::report {
namespace {

const QChar kDecimal = QLatin1Char(',');
const QChar kThousands = QLatin1Char('.');

// Splits on ';' only outside quotes, keeping the quote characters in the section so parsePattern
// can still see them. The result always has at least one section: "" gives [""], and "0;;0" gives
// ["0", "", "0"].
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

// minIntegerDigits counts the '0's before the point, maxDecimals counts every placeholder after
// it, and minDecimals is the position of the last '0' after it.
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
        // Literal text goes to the prefix until the digit run ends, and to the suffix from then
        // on.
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
            // A quote inside the digit run ends the run, so any later placeholders are copied as
            // text.
            if (inNumber)
                afterNumber = true;
            continue;
        }
        const bool placeholder = c == QLatin1Char('0') || c == QLatin1Char('#');
        // A ',' after the point is not a number character, so it ends the run and lands in the
        // suffix.
        const bool numberChar =
            placeholder || c == QLatin1Char('.') || (c == QLatin1Char(',') && !afterPoint);
        // Only the first run of number characters is read as digits. In "0 0" the space ends the
        // run, and the second '0' is copied into the suffix.
        if (numberChar && !afterNumber) {
            inNumber = true;
            if (c == QLatin1Char('.')) {
                afterPoint = true;
            } else if (c == QLatin1Char(',')) {
                p.thousands = true;
            } else if (afterPoint) {
                ++p.maxDecimals;
                // For "0.0#0", maxDecimals is 3 and minDecimals is 3; for "0.0##", maxDecimals is
                // 3 and minDecimals is 1.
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

// The three sections of a number format, read once per format.
struct NumberFormat
{
    NumberPattern positive;
    NumberPattern negative;
    NumberPattern zero;
    bool hasNegative = false;
    bool hasZero = false;
};

NumberFormat parseNumberFormat(const QString& format)
{
    const QStringList sections = splitSections(format);
    NumberFormat f;
    f.positive = parsePattern(sections[0]);
    // An empty negative section counts as absent, so "0;;0" prints a leading minus sign with the
    // positive pattern.
    f.hasNegative = sections.size() > 1 && !sections[1].isEmpty();
    if (f.hasNegative)
        f.negative = parsePattern(sections[1]);
    f.hasZero = sections.size() > 2 && !sections[2].isEmpty();
    if (f.hasZero)
        f.zero = parsePattern(sections[2]);
    return f;
}

// Formats read before, by their text. A report prints a handful of formats row after row; the
// store is per thread and forgotten whole past kRememberedFormats, like any unbounded input.
constexpr qsizetype kRememberedFormats = 256;

// The reference points into the store, so callers use it before the next call on the same store,
// which may clear the store.
template <typename Parsed>
const Parsed& remembered(QHash<QString, Parsed>& store, const QString& format,
                         Parsed (*parse)(const QString&))
{
    auto it = store.constFind(format);
    if (it != store.constEnd())
        return it.value();
    if (store.size() >= kRememberedFormats)
        store.clear();
    return store.insert(format, parse(format)).value();
}

// Puts a separator before each digit whose count of remaining digits is a multiple of three:
// "1234567" gives "1.234.567", and "123" gets none.
void appendGrouped(QString& out, QStringView digits)
{
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += kThousands;
        out += digits[i];
    }
}

QString applyPattern(double magnitude, const NumberPattern& p)
{
    // Rounding happens here, to maxDecimals digits. The ',' and '.' are placed afterwards, so the
    // 'f' form's own '.' is the only point searched for.
    const QString fixed = QString::number(magnitude, 'f', p.maxDecimals);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QStringView integer = point < 0 ? QStringView(fixed) : QStringView(fixed).left(point);
    QStringView fraction;
    if (p.maxDecimals > 0 && point >= 0) {
        fraction = QStringView(fixed).mid(point + 1);
        const qsizetype second = fraction.indexOf(QLatin1Char('.'));
        if (second >= 0)
            fraction = fraction.left(second);
    }
    // Trailing zeros are trimmed down to minDecimals. With "0.0##", 1.5 becomes "1.500", then
    // "1.5", and prints "1,5".
    while (fraction.size() > p.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // With no '0' before the point a lone zero is dropped: 0.25 with "#.##" prints ",25".
    if (integer == QLatin1String("0") && p.minIntegerDigits == 0)
        integer = QStringView();
    QString out;
    out.reserve(p.prefix.size() + p.minIntegerDigits + integer.size() * 4 / 3 + fraction.size() + 2 +
                p.suffix.size());
    out += p.prefix;
    // Leading zeros pad up to minIntegerDigits. With thousands on they are grouped too: 42 with
    // "#,000000" gives "000042" and prints "000.042".
    const qsizetype padding = std::max<qsizetype>(0, p.minIntegerDigits - integer.size());
    if (p.thousands && padding > 0) {
        QString padded(padding, QLatin1Char('0'));
        padded += integer;
        appendGrouped(out, padded);
    } else if (p.thousands) {
        appendGrouped(out, integer);
    } else {
        out += QString(padding, QLatin1Char('0'));
        out += integer;
    }
    if (!fraction.isEmpty()) {
        out += kDecimal;
        out += fraction;
    }
    out += p.suffix;
    return out;
}

// Zero is judged at the precision the positive section shows. -0.004 with "0.00" rounds to zero,
// so it gets the zero section or prints "0,00" with no minus sign.
bool isZeroWhenRounded(double magnitude, int decimals)
{
    return std::round(magnitude * std::pow(10.0, decimals)) == 0.0;
}

const QString kMonthShort[] = {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"),
                               QStringLiteral("abr"), QStringLiteral("mai"), QStringLiteral("jun"),
                               QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("set"),
                               QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
const QString kMonthLong[] = {
    QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
    QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
    QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
    QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
const QString kDayShort[] = {QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
                             QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb"),
                             QStringLiteral("dom")};
const QString kDayLong[] = {QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
                            QStringLiteral("quarta-feira"),  QStringLiteral("quinta-feira"),
                            QStringLiteral("sexta-feira"),   QStringLiteral("sábado"),
                            QStringLiteral("domingo")};

// Counts how many times the character at i repeats, ignoring case, so "dD" is a run of 2.
int runLength(const QString& f, int i)
{
    int n = 1;
    while (i + n < f.size() && f[i + n].toLower() == f[i].toLower())
        ++n;
    return n;
}

// One piece of a date format, read once per format.
struct DatePart
{
    enum Kind
    {
        Literal,
        Day,
        DayTwo,
        DayShort,
        DayLong,
        Month,
        MonthTwo,
        MonthShort,
        MonthLong,
        YearTwo,
        YearFour,
        Hour,
        HourTwo,
        Minute,
        MinuteTwo,
        Second,
        SecondTwo,
        Milliseconds,
        MillisecondsThree,
        AmPm
    };
    Kind kind;
    QString literal;
};

using DateFormat = std::vector<DatePart>;

DateFormat parseDateFormat(const QString& format)
{
    DateFormat parts;
    const auto add = [&parts](DatePart::Kind kind) { parts.push_back({kind, QString()}); };
    const auto addText = [&parts](const QString& text) {
        if (!parts.empty() && parts.back().kind == DatePart::Literal)
            parts.back().literal += text;
        else
            parts.push_back({DatePart::Literal, text});
    };
    // An 'm' run of one or two right after an hour is read as minutes. Literals between them do
    // not reset this, so "hh:mm" gives minutes while "mm/yyyy" gives a month.
    bool lastWasHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        if (format[i] == QLatin1Char('"') || format[i] == QLatin1Char('\'')) {
            // Quoted text is copied without its quotes. A quote that is never closed copies the
            // rest of the format.
            const int end = format.indexOf(format[i], i + 1);
            const int stop = end < 0 ? format.size() : end;
            addText(format.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // am/pm is tested before letter runs, so its 'm' is never taken as a month.
        if (QStringView(format).mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            add(DatePart::AmPm);
            i += 5;
            continue;
        }
        // Runs of any other character are copied whole as literal text.
        const int n = runLength(format, i);
        if (c == QLatin1Char('d')) {
            // Four or more 'd's all give the long weekday name.
            add(n == 1   ? DatePart::Day
                : n == 2 ? DatePart::DayTwo
                : n == 3 ? DatePart::DayShort
                         : DatePart::DayLong);
            lastWasHour = false;
        } else if (c == QLatin1Char('m')) {
            if (n <= 2 && lastWasHour)
                add(n == 1 ? DatePart::Minute : DatePart::MinuteTwo);
            else
                add(n == 1   ? DatePart::Month
                    : n == 2 ? DatePart::MonthTwo
                    : n == 3 ? DatePart::MonthShort
                             : DatePart::MonthLong);
            lastWasHour = false;
        } else if (c == QLatin1Char('y')) {
            // "y" and "yy" print two digits; three or more 'y's print four.
            add(n <= 2 ? DatePart::YearTwo : DatePart::YearFour);
            lastWasHour = false;
        } else if (c == QLatin1Char('h')) {
            add(n == 1 ? DatePart::Hour : DatePart::HourTwo);
            lastWasHour = true;
        } else if (c == QLatin1Char('n')) {
            add(n == 1 ? DatePart::Minute : DatePart::MinuteTwo);
            lastWasHour = false;
        } else if (c == QLatin1Char('s')) {
            add(n == 1 ? DatePart::Second : DatePart::SecondTwo);
            lastWasHour = false;
        } else if (c == QLatin1Char('z')) {
            // "z" and "zz" print milliseconds without padding.
            add(n >= 3 ? DatePart::MillisecondsThree : DatePart::Milliseconds);
            lastWasHour = false;
        } else {
            addText(QString(n, format[i])); // separators keep an hour context ("hh:mm")
        }
        i += n;
    }
    return parts;
}

void appendNumber(QString& out, int value)
{
    if (value >= 0 && value < 10) {
        out += QChar(char16_t(u'0' + value));
        return;
    }
    out += QString::number(value);
}

// At least `width` digits, zeros in front (a minus sign counts as a digit, as rightJustified does).
void appendPadded(QString& out, int value, int width)
{
    // kLimit[width] bounds the values the digit loop can write. Width 2 and value 7 gives units 10
    // then 1, so "07". Negative or wider values go through rightJustified instead.
    constexpr int kLimit[] = {1, 10, 100, 1000, 10000};
    if (value >= 0 && width <= 4 && value < kLimit[width]) {
        for (int unit = kLimit[width - 1]; unit > 0; unit /= 10)
            out += QChar(char16_t(u'0' + value / unit % 10));
        return;
    }
    out += QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString render(const DateFormat& parts, QDate d, QTime t)
{
    QString out;
    out.reserve(24);
    for (const DatePart& part : parts) {
        switch (part.kind) {
        case DatePart::Literal:
            out += part.literal;
            break;
        case DatePart::Day:
            appendNumber(out, d.day());
            break;
        case DatePart::DayTwo:
            appendPadded(out, d.day(), 2);
            break;
        case DatePart::DayShort:
            // QDate::dayOfWeek is 1 for Monday through 7 for Sunday, which matches the arrays
            // starting at "seg".
            out += kDayShort[d.dayOfWeek() - 1];
            break;
        case DatePart::DayLong:
            out += kDayLong[d.dayOfWeek() - 1];
            break;
        case DatePart::Month:
            appendNumber(out, d.month());
            break;
        case DatePart::MonthTwo:
            appendPadded(out, d.month(), 2);
            break;
        case DatePart::MonthShort:
            out += kMonthShort[d.month() - 1];
            break;
        case DatePart::MonthLong:
            out += kMonthLong[d.month() - 1];
            break;
        case DatePart::YearTwo:
            // 2024 % 100 is 24, printed as "24"; year 2005 prints "05".
            appendPadded(out, d.year() % 100, 2);
            break;
        case DatePart::YearFour:
            appendPadded(out, d.year(), 4);
            break;
        case DatePart::Hour:
            appendNumber(out, t.hour());
            break;
        case DatePart::HourTwo:
            appendPadded(out, t.hour(), 2);
            break;
        case DatePart::Minute:
            appendNumber(out, t.minute());
            break;
        case DatePart::MinuteTwo:
            appendPadded(out, t.minute(), 2);
            break;
        case DatePart::Second:
            appendNumber(out, t.second());
            break;
        case DatePart::SecondTwo:
            appendPadded(out, t.second(), 2);
            break;
        case DatePart::Milliseconds:
            appendNumber(out, t.msec());
            break;
        case DatePart::MillisecondsThree:
            appendPadded(out, t.msec(), 3);
            break;
        case DatePart::AmPm:
            // Always lower case, whatever case the format used. Hours are not converted to a
            // 12-hour clock.
            out += t.hour() < 12 ? QLatin1String("am") : QLatin1String("pm");
            break;
        }
    }
    return out;
}

const QString kDateFormat = QStringLiteral("dd/mm/yyyy");
const QString kDateTimeFormat = QStringLiteral("dd/mm/yyyy hh:nn:ss");

QString formatDate(QDate d, QTime t, const QString& format)
{
    // A separate cache per thread lets threads format without sharing the store.
    thread_local QHash<QString, DateFormat> formats;
    return render(remembered(formats, format, parseDateFormat), d, t);
}

} // namespace

QString DisplayFormat::plainNumber(double value)
{
    // Whole values under 1e15 print as plain integers, so 3.0 gives "3". Other values use up to 15
    // significant digits with a decimal comma, so 2.5 gives "2,5".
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
    thread_local QHash<QString, NumberFormat> formats;
    const NumberFormat& f = remembered(formats, format, parseNumberFormat);
    const double magnitude = std::fabs(value);
    // The zero section is checked before the sign, so a negative value that rounds to zero also
    // uses it.
    if (f.hasZero && isZeroWhenRounded(magnitude, f.positive.maxDecimals))
        return applyPattern(0.0, f.zero);
    if (value < 0 && !isZeroWhenRounded(magnitude, f.positive.maxDecimals)) {
        if (f.hasNegative)
            return applyPattern(magnitude, f.negative);
        // The minus sign goes before the prefix: -5 with "R$ 0" gives "-R$ 5".
        return QLatin1Char('-') + applyPattern(magnitude, f.positive);
    }
    return applyPattern(magnitude, f.positive);
}

QString DisplayFormat::formatDateTime(const QDateTime& value, const QString& format)
{
    if (!value.isValid())
        return QString();
    const QTime time = value.time();
    if (format.isEmpty())
        return formatDate(value.date(), time, time != QTime(0, 0) ? kDateTimeFormat : kDateFormat);
    return formatDate(value.date(), time, format);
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
        // With no format, integers are printed exactly from toLongLong. With a format they pass
        // through double like any other number.
        if (format.isEmpty())
            return QString::number(value.toLongLong());
        return formatNumber(value.toDouble(), format);
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return QString();
        // A date is rendered at midnight, so hour and minute parts in the format print zeros.
        return formatDate(date, QTime(0, 0), format.isEmpty() ? kDateFormat : format);
    }
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), format);
    default:
        // All other types print as QVariant::toString gives them.
        return value.toString();
    }
}

} // namespace zarno::report
