/*
 * Holds a date and time of day as separate fields plus an optional UTC offset in minutes. It
 * converts them to and from xs:dateTime text and a fractional day count whose zero is midnight of
 * 30 December 1899. Every value from text is built through fromParts, so text that names an
 * impossible date is rejected the same way as bad parts. A Reader walks the text one field at a
 * time. A day count carries no offset, so fromDayCount leaves it unset and toDayCount ignores it.
 */
#include "platform/soap/TXSDateTime.h"

#include "platform/calendar/CivilDate.h"
#include "platform/soap/SoapError.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace zarno::soap {

namespace {

using calendar::civilFromDays;
using calendar::daysFromCivil;

// The day number daysFromCivil gives the epoch, subtracted or added to turn a civil date into a
// day count.
const long long kDayCountEpoch = daysFromCivil(1899, 12, 30);

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 is not a leap year and 2000 is. fromParts checks the month before
    // calling, so days[month - 1] stays in range.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

class Reader
{
public:
    explicit Reader(std::string_view text) : m_text(text) {}
    // Reads exactly the given number of digits and fails on a shorter run or a non-digit. A
    // failure may leave the position advanced, but every caller then gives up on the text.
    bool number(int digits, int& out)
    {
        out = 0;
        for (int i = 0; i < digits; ++i) {
            if (m_pos >= m_text.size() || !std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                return false;
            out = out * 10 + (m_text[m_pos++] - '0');
        }
        return true;
    }
    bool literal(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool atEnd() const { return m_pos == m_text.size(); }
    bool nextIsDigit() const
    {
        return m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]));
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

[[noreturn]] void badDateTime(std::string_view text)
{
    throw SoapError("not an xs:dateTime: \"" + std::string(text) + "\"");
}

} // namespace

TXSDateTime TXSDateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                                   int millisecond)
{
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        throw SoapError("impossible date or time");
    TXSDateTime value;
    value.m_year = year;
    value.m_month = month;
    value.m_day = day;
    value.m_hour = hour;
    value.m_minute = minute;
    value.m_second = second;
    value.m_millisecond = millisecond;
    return value;
}

TXSDateTime TXSDateTime::fromXsString(std::string_view text)
{
    Reader r(text);
    // Only millisecond starts at zero. The others are set by number, which zeroes its output
    // first.
    int year, month, day, hour, minute, second, millisecond = 0;
    // The year must be exactly four digits with no sign. For example, "2024-02-30T10:00:00" passes
    // this stage and is rejected later by fromParts.
    if (!(r.number(4, year) && r.literal('-') && r.number(2, month) && r.literal('-') && r.number(2, day) &&
          r.literal('T') && r.number(2, hour) && r.literal(':') && r.number(2, minute) && r.literal(':') &&
          r.number(2, second)))
        badDateTime(text);
    if (r.literal('.')) {
        // The fraction digits weigh 100, 10 and 1 ms, and any further digits weigh 0. So ".1234"
        // gives 123 ms and ".5" gives 500 ms.
        int scale = 100;
        if (!r.nextIsDigit())
            badDateTime(text);
        while (r.nextIsDigit()) {
            int digit;
            r.number(1, digit);
            millisecond += digit * scale;
            scale /= 10;
        }
    }
    std::optional<int> offset;
    if (r.literal('Z')) {
        offset = 0;
    } else if (!r.atEnd()) {
        const bool negative = r.literal('-');
        if (!negative && !r.literal('+'))
            badDateTime(text);
        int hh, mm;
        // "+05:30" becomes 330 and "-01:00" becomes -60. Hours above 14 are refused.
        if (!(r.number(2, hh) && r.literal(':') && r.number(2, mm)) || hh > 14 || mm > 59)
            badDateTime(text);
        offset = (negative ? -1 : 1) * (hh * 60 + mm);
    }
    // Anything left after the offset makes the text invalid.
    if (!r.atEnd())
        badDateTime(text);
    TXSDateTime value;
    try {
        value = fromParts(year, month, day, hour, minute, second, millisecond);
    } catch (const SoapError&) {
        // Turns the parts error into the same message as other bad text, quoting the input.
        badDateTime(text);
    }
    value.m_offset = offset;
    return value;
}

TXSDateTime TXSDateTime::fromDayCount(double days)
{
    if (!std::isfinite(days))
        throw SoapError("a date-time needs a finite day count");
    // The integral part is the day and the fraction the time of day, also before the epoch
    // (-1.25 is 29/12/1899 06:00), as the module's date-time values are defined.
    const long long totalMs = std::llround(std::fabs(days) * 86400000.0);
    const long long wholeDays = (days < 0 ? -1 : 1) * (totalMs / 86400000);
    const long long msOfDay = totalMs % 86400000;
    TXSDateTime value;
    civilFromDays(kDayCountEpoch + wholeDays, value.m_year, value.m_month, value.m_day);
    value.m_hour = static_cast<int>(msOfDay / 3600000);
    value.m_minute = static_cast<int>(msOfDay / 60000 % 60);
    value.m_second = static_cast<int>(msOfDay / 1000 % 60);
    value.m_millisecond = static_cast<int>(msOfDay % 1000);
    return value;
}

double TXSDateTime::toDayCount() const
{
    const long long days =
        daysFromCivil(m_year, static_cast<unsigned>(m_month), static_cast<unsigned>(m_day)) - kDayCountEpoch;
    const double ms = ((m_hour * 60.0 + m_minute) * 60.0 + m_second) * 1000.0 + m_millisecond;
    const double fraction = ms / 86400000.0;
    // The fraction goes the same way as the day sign, mirroring fromDayCount. For example,
    // 28/12/1899 12:00 gives -2.5 and 31/12/1899 18:00 gives 1.75.
    return days < 0 ? static_cast<double>(days) - fraction : static_cast<double>(days) + fraction;
}

void TXSDateTime::setUtcOffsetMinutes(std::optional<int> minutes)
{
    if (minutes && (*minutes < -14 * 60 || *minutes > 14 * 60))
        throw SoapError("time-zone offset out of range");
    m_offset = minutes;
}

std::string TXSDateTime::xsString() const
{
    char buffer[48];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", m_year, m_month, m_day,
                          m_hour, m_minute, m_second);
    // Milliseconds are written only when nonzero, always as three digits, so 500 ms gives ".500".
    if (m_millisecond != 0)
        n += std::snprintf(buffer + n, sizeof buffer - n, ".%03d", m_millisecond);
    if (m_offset) {
        // A zero offset prints "Z" and -330 prints "-05:30". With no offset, no zone is written.
        if (*m_offset == 0) {
            std::snprintf(buffer + n, sizeof buffer - n, "Z");
        } else {
            const int abs = *m_offset < 0 ? -*m_offset : *m_offset;
            std::snprintf(buffer + n, sizeof buffer - n, "%c%02d:%02d", *m_offset < 0 ? '-' : '+', abs / 60,
                          abs % 60);
        }
    }
    return buffer;
}

bool TXSDateTime::operator==(const TXSDateTime& other) const
{
    // Compares fields, not instants. The same moment in two zones differs, and an unset offset
    // differs from "Z".
    return m_year == other.m_year && m_month == other.m_month && m_day == other.m_day &&
           m_hour == other.m_hour && m_minute == other.m_minute && m_second == other.m_second &&
           m_millisecond == other.m_millisecond && m_offset == other.m_offset;
}

} // namespace zarno::soap
