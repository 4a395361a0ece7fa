#pragma once
// Frozen copy of the dialect's SQL functions as they were before they were rewritten for speed,
// kept unchanged so that the rewrite can be held to the same output on awkward inputs. Registered
// with the prefix "ref_" instead of "ora_". Do not edit: it is the yardstick, not the code.
//
// Oracle's conversions and string rules as plain functions: number ↔ text, date ↔ text with
// format models, ROUND/TRUNC, the character functions on UTF-8 text, LIKE matching. Dates are
// day counts since 30/12/1899 (local time, the fraction is the time of day, whole seconds).
// Results that Oracle returns as an empty string are std::nullopt (Oracle has no empty string).
//
// Invalid input throws ReferenceFormatError carrying Oracle's message ("ORA-01722: invalid number").

#include <optional>
#include <stdexcept>
#include <string>

namespace zarno::db::oracle::reference {

class ReferenceFormatError : public std::runtime_error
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

class ReferenceFormat
{
public:
    // Text of a number as Oracle writes it without a format: "1", ".5", "-.5", "2.25".
    static std::string numberText(double value);
    // Oracle's implicit text → number: blanks around, sign, digits, one point, exponent.
    static double parseNumber(const std::string& text);

    static DateParts dateParts(double dayCount);
    static double dayCount(const DateParts& parts);
    static double wholeSeconds(double dayCount);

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
    static std::size_t length(const std::string& text);
    static std::optional<std::string> substr(const std::string& text, long long start,
                                             std::optional<long long> count);
    static std::optional<std::string> trim(const std::string& text, const std::string& set, bool left,
                                           bool right);
    static std::optional<std::string> pad(const std::string& text, long long width, const std::string& fill,
                                          bool left);
    static long long instr(const std::string& text, const std::string& sought, long long start,
                           long long occurrence);
    static std::string upper(const std::string& text);
    static std::string lower(const std::string& text);
    // Oracle LIKE: case-sensitive, '%' and '_' over characters, optional escape character.
    static bool like(const std::string& text, const std::string& pattern, const std::string& escape);
};

} // namespace zarno::db::oracle::reference
