#pragma once
// An xs:dateTime value object. Members of type dateTime own one of these; it is absent until assigned.
//
// The value is a calendar date and time of day with milliseconds and, optionally, a time-zone offset.
// fromXsString reads "YYYY-MM-DDThh:mm:ss[.fff][Z|(+|-)hh:mm]" and throws SoapError on anything else
// or on an impossible date or time. fromDayCount/toDayCount convert from and to the module's date-time
// values (days since 30/12/1899, time of day as the fraction, no time zone).

#include <optional>
#include <string>
#include <string_view>

namespace zarno::soap {

class TXSDateTime
{
public:
    TXSDateTime() = default; // 30/12/1899 00:00:00, no time zone
    static TXSDateTime fromXsString(std::string_view text);
    static TXSDateTime fromDayCount(double days);
    static TXSDateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                 int millisecond = 0);

    std::string xsString() const;
    double toDayCount() const;
    void setUtcOffsetMinutes(std::optional<int> minutes);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int second() const { return m_second; }
    int millisecond() const { return m_millisecond; }
    std::optional<int> utcOffsetMinutes() const { return m_offset; }

    bool operator==(const TXSDateTime& other) const;
    bool operator!=(const TXSDateTime& other) const { return !(*this == other); }

private:
    int m_year = 1899;
    int m_month = 12;
    int m_day = 30;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    int m_millisecond = 0;
    std::optional<int> m_offset;
};

} // namespace zarno::soap
