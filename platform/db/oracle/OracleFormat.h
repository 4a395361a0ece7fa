#pragma once
// Oracle's conversions and string rules as plain functions: number ↔ text, date ↔ text with
// format models, ROUND/TRUNC, the character functions on UTF-8 text, LIKE matching. Dates are
// day counts since 30/12/1899 (local time, the fraction is the time of day, whole seconds).
// Results that Oracle returns as an empty string are std::nullopt (Oracle has no empty string).
//
// Invalid input throws OracleFormatError carrying Oracle's message ("ORA-01722: invalid number").

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zarno::db::oracle {

class OracleFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct DateParts
{
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class OracleFormat
{
public:
    // Text of a number as Oracle writes it without a format: "1", ".5", "-.5", "2.25".
    static std::string numberText(double value);
    // Oracle's implicit text → number: blanks around, sign, digits, one point, exponent.
    static double parseNumber(std::string_view text);

    static DateParts dateParts(double dayCount);
    static double dayCount(const DateParts& parts);
    static double wholeSeconds(double dayCount);
    static int daysInMonth(int year, int month);

    // ADD_MONTHS: the last day of a month stays the last day; a day the target month lacks
    // becomes its last day. The time of day is kept.
    static double addMonths(double dayCount, long long months);
    static double lastDay(double dayCount);
    // MONTHS_BETWEEN: whole months when the days of month are equal or both last days, else the
    // fraction of a 31-day month, times of day included.
    static double monthsBetween(double first, double second);
    // TRUNC / ROUND of a date to the unit of a format element: DD DDD J (day), MM MON MONTH RM,
    // Q, YYYY YYY YY Y YEAR SYYYY SYEAR (any letter case).
    static double truncDate(double dayCount, const std::string& unit, bool rounding);

    // TO_CHAR(date, format): DD MM YYYY YY RR RRRR HH24 HH HH12 MI SS AM PM MON MONTH DY DAY D DDD
    // and literal punctuation or "quoted text"; FM suppresses padding.
    static std::string formatDate(double dayCount, const std::string& format);
    // TO_DATE(text, format): numbers may be shorter than their element, any punctuation matches a
    // separator of the format. Missing year and month come from `today`, a missing day is 1.
    static double parseDate(const std::string& text, const std::string& format, const DateParts& today);

    // TO_CHAR(number, format) for formats of 9, 0, '.', 'D', ',', 'G', 'S' and an FM prefix.
    static std::string formatNumber(double value, const std::string& format);
    static bool isNumberFormat(const std::string& format);

    static double round(double value, int places);
    static double trunc(double value, int places);

    // Character functions, counting characters (not bytes) of UTF-8 text.
    // substr and trim return a part of `text`; padInto appends to `out` and returns false for a
    // NULL result.
    static std::size_t length(std::string_view text);
    static std::optional<std::string_view> substr(std::string_view text, long long start,
                                                  std::optional<long long> count);
    static std::optional<std::string_view> trim(std::string_view text, std::string_view set, bool left,
                                                bool right);
    static bool padInto(std::string_view text, long long width, std::string_view fill, bool left,
                        std::string& out);
    static std::optional<std::string> pad(const std::string& text, long long width, const std::string& fill,
                                          bool left);
    static long long instr(std::string_view text, std::string_view sought, long long start,
                           long long occurrence);
    static std::string upper(std::string_view text);
    static std::string lower(std::string_view text);
    // Oracle LIKE: case-sensitive, '%' and '_' over characters, optional escape character.
    static bool like(const std::string& text, const std::string& pattern, const std::string& escape);
};

} // namespace zarno::db::oracle
