/*
 * Implements Oracle's value rules over doubles and UTF-8 text. Dates are day counts from
 * 1899-12-30, with the time of day as the fraction; dateParts and dayCount convert between these
 * counts and calendar parts, and month arithmetic, truncation and parsing build on that pair.
 * Numbers are rounded through their decimal digits and printed without a leading zero before the
 * point. String functions count characters rather than bytes, use a byte fast path for all-ASCII
 * text, and return nullopt where Oracle's result is an empty string. Errors throw
 * OracleFormatError carrying the ORA- message.
 */
#include "OracleFormat.h"

#include "DateFormatModel.h"
#include "NumberFormatModel.h"
#include "platform/calendar/CivilDate.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zarno::db::oracle {

namespace {

// Every error in this file passes through here, so the exception's message is the ORA- text.
[[noreturn]] void fail(const char* message)
{
    throw OracleFormatError(message);
}

using calendar::civilFromDays;
using calendar::daysFromCivil;

// Day zero of the day count: 1899-12-31 is day 1 and 1900-01-01 is day 2.
const long long kEpoch = daysFromCivil(1899, 12, 30);

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 is not a leap year, 2000 is. month must be 1 to 12 because it indexes
    // the table.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The month names are upper case because startsWithNoCase folds only the text side.
const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// word must be upper case, since only the characters of s are folded. Running past the end of s
// counts as a mismatch.
bool startsWithNoCase(const std::string& s, std::size_t pos, const char* word)
{
    for (std::size_t i = 0; word[i]; ++i) {
        if (pos + i >= s.size() || std::toupper(static_cast<unsigned char>(s[pos + i])) != word[i])
            return false;
    }
    return true;
}

// The elements of a date format model, longest first so that "MONTH" wins over "MON".
const char* const kDateElements[] = {"HH24", "HH12", "YYYY", "RRRR", "MONTH", "A.M.", "P.M.", "MON",
                                     "DAY",  "DDD",  "YYY",  "DD",   "DY",    "YY",   "RR",   "HH",
                                     "MI",   "SS",   "MM",   "AM",   "PM",    "FM",   "D",    "Y"};

// Returns the first listed element that matches at pos, so the list's order decides: at 'HH24MI'
// the element is HH24, not HH.
const char* dateElementAt(const std::string& format, std::size_t pos)
{
    for (const char* e : kDateElements) {
        if (startsWithNoCase(format, pos, e))
            return e;
    }
    return nullptr;
}

bool isSeparator(char c)
{
    return std::string("/-,.;: ").find(c) != std::string::npos;
}

// A decimal number as digits with the position of the point, for rounding without the noise of
// binary fractions: 2.0005 is rounded as the decimal it was written as.
struct Decimal
{
    bool negative = false;
    std::string digits; // no sign, no point
    int pointAt = 0;    // digits before the point
};

// %.15e prints 16 significant digits, which are kept as a digit string; the exponent plus one is
// the number of digits before the point. Example: 2.0005 prints as 2.000500000000000e+00, giving
// digits '2000500000000000' and pointAt 1.
bool toDecimal(double value, Decimal& d)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15e", value);
    // d.ddddddddddddddde±XX
    std::string s = buf;
    std::size_t i = 0;
    if (s[0] == '-') {
        d.negative = true;
        i = 1;
    }
    const auto e = s.find('e');
    if (e == std::string::npos)
        return false;
    for (std::size_t k = i; k < e; ++k) {
        if (std::isdigit(static_cast<unsigned char>(s[k])))
            d.digits += s[k];
    }
    d.pointAt = std::atoi(s.c_str() + e + 1) + 1;
    return true;
}

// Reads the digits as an integer scaled by 10^(pointAt − digit count), so strtod performs a single
// correctly rounded conversion. Example: digits '2001' with pointAt 1 become '2001e-3', which is
// 2.001.
double fromDecimal(const Decimal& d)
{
    std::string s = d.negative ? "-" : "";
    s += d.digits.empty() ? "0" : d.digits;
    s += "e" + std::to_string(d.pointAt - static_cast<int>(d.digits.size()));
    return std::strtod(s.c_str(), nullptr);
}

// Keeps the digits up to `places` past the point (a negative places cuts left of the point). When
// rounding, it adds one if the first dropped digit is 5 or more. Example: round(2.0005, 3) has
// pointAt 1 and keep 4; digit 4 is '5', so '2000' becomes '2001', giving 2.001.
double roundDecimal(double value, int places, bool roundUp)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    Decimal d;
    if (!toDecimal(value, d))
        return value;
    const int keep = d.pointAt + places; // digits kept
    // No digit falls beyond the kept ones, so the value is already exact at this precision.
    if (keep >= static_cast<int>(d.digits.size()))
        return value;
    // keep below zero means every digit lies more than one place past the cut. Example:
    // round(0.004, 1) has pointAt -2 and keep -1, so the result is 0.
    if (keep < 0)
        return 0.0;
    const bool up = roundUp && d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        // Carry: trailing 9s become 0s. If all kept digits were 9, or none was kept, a leading 1
        // is added and the point moves right. Example: round(0.5, 0) keeps no digit and gives '1'
        // with pointAt 1, which is 1; round(9.96, 1) turns '99' into '100' with pointAt 2, which
        // is 10.
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointAt;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    const double result = fromDecimal(d);
    // Truncating can yield -0, for example trunc(-0.4, 0); it is returned as plain 0.
    return result == 0 ? 0.0 : result;
}

// Byte offsets where each UTF-8 character starts, followed by the text size, so each pair of
// neighbouring entries bounds one character.
std::vector<std::size_t> charStarts(const std::string& s)
{
    std::vector<std::size_t> starts;
    starts.reserve(s.size() + 1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    }
    starts.push_back(s.size());
    return starts;
}

// Continuation bytes before the first character start appear in no entry.
std::vector<std::string> chars(const std::string& s)
{
    std::vector<std::string> out;
    const auto starts = charStarts(s);
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        out.push_back(s.substr(starts[i], starts[i + 1] - starts[i]));
    return out;
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// When no byte is 0x80 or above, bytes and characters coincide, and the functions below use plain
// byte indexes.
bool isAscii(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) & 0x80)
            return false;
    return true;
}

// A character is a byte that does not continue a UTF-8 sequence with the continuation bytes after
// it; stray continuation bytes before the first character belong to no character.
std::size_t charCount(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s)
        n += !isContinuation(c);
    return n;
}

std::size_t firstCharStart(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && isContinuation(s[i]))
        ++i;
    return i;
}

// at must be a character start; the result can be s.size().
std::size_t nextCharStart(std::string_view s, std::size_t at)
{
    ++at;
    while (at < s.size() && isContinuation(s[at]))
        ++at;
    return at;
}

// The start of the character that ends at `end`, never before `first`.
std::size_t previousCharStart(std::string_view s, std::size_t end, std::size_t first)
{
    // end must be greater than first. The result never steps below first, even over stray
    // continuation bytes.
    std::size_t at = end - 1;
    while (at > first && isContinuation(s[at]))
        --at;
    return at;
}

// The byte where character `k` starts; the size of the text for k = number of characters.
std::size_t byteOfChar(std::string_view s, std::size_t k)
{
    // k past the character count stops at s.size(). Example: in 'aé' (three bytes), character 1
    // starts at byte 1 and character 2 at byte 3.
    std::size_t at = firstCharStart(s);
    for (; k > 0 && at < s.size(); --k)
        at = nextCharStart(s, at);
    return at;
}

// Oracle treats an empty string as NULL, so an empty result becomes nullopt.
std::optional<std::string_view> nonEmptyView(std::string_view s)
{
    if (s.empty())
        return std::nullopt;
    return s;
}

} // namespace

// Prints a number as TO_CHAR with no format does. Integers below 1e15 print in full; other values
// print with up to 15 significant digits, never in exponent form; a leading zero before the point
// is dropped. Examples: 42 gives '42', 0.5 gives '.5', -0.25 gives '-.25', 1e20 gives
// '100000000000000000000'.
std::string OracleFormat::numberText(double value)
{
    if (value == 0)
        return "0";
    // Room for %.40f of the largest double: 309 integer digits plus a sign, the point and 40
    // decimals.
    char buf[400];
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    // %.15g chose exponent form, so the value is reprinted in fixed form and trailing zeros and a
    // bare point are stripped.
    if (s.find('e') != std::string::npos) {
        std::snprintf(buf, sizeof buf, "%.40f", value);
        s = buf;
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0')
                s.pop_back();
            if (s.back() == '.')
                s.pop_back();
        }
    }
    if (s.compare(0, 2, "0.") == 0)
        s.erase(0, 1);
    else if (s.compare(0, 3, "-0.") == 0)
        s.erase(1, 1);
    return s;
}

// Accepts optional surrounding whitespace, a sign, digits with an optional point and at least one
// digit overall, then an optional exponent that must have digits. Anything else raises ORA-01722.
// Examples: ' -.5 ' gives -0.5 and '1e3' gives 1000, while '.' and '1e' fail.
double OracleFormat::parseNumber(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    std::size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < e && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i, ++digits;
    if (i < e && text[i] == '.') {
        ++i;
        while (i < e && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++digits;
    }
    if (digits == 0)
        fail("ORA-01722: invalid number");
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < e && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++expDigits;
        if (expDigits == 0)
            fail("ORA-01722: invalid number");
    }
    if (i != e)
        fail("ORA-01722: invalid number");
    char buf[64];
    const std::string_view number = text.substr(b, e - b);
    // strtod needs a terminating NUL, which the view lacks, so short numbers are copied into a
    // stack buffer and longer ones into a temporary string.
    if (number.size() < sizeof buf) {
        number.copy(buf, number.size());
        buf[number.size()] = '\0';
        return std::strtod(buf, nullptr);
    }
    return std::strtod(std::string(number).c_str(), nullptr);
}

// The time is rounded to the nearest second, and 86400 rounded seconds roll into the next day.
// floor keeps negative counts on the right day: -0.25 is 1899-12-29 18:00.
DateParts OracleFormat::dateParts(double dayCount)
{
    double days = std::floor(dayCount);
    long long seconds = std::llround((dayCount - days) * 86400.0);
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    DateParts p;
    civilFromDays(static_cast<long long>(days) + kEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

double OracleFormat::dayCount(const DateParts& p)
{
    const long long days =
        daysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) - kEpoch;
    return static_cast<double>(days) + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

// Rounds the time part to the nearest second, as dateParts does, while keeping the day-count form.
double OracleFormat::wholeSeconds(double value)
{
    const double days = std::floor(value);
    return days + std::round((value - days) * 86400.0) / 86400.0;
}

int OracleFormat::daysInMonth(int year, int month)
{
    return oracle::daysInMonth(year, month);
}

// Moves by whole months on a year*12+month index. A day that was the last of its month, or that
// the target month lacks, becomes the target's last day. Examples: 31 Jan 2024 + 1 gives 29 Feb
// 2024; 28 Feb 2023 + 1 gives 31 Mar 2023. The time of day is kept.
double OracleFormat::addMonths(double value, long long months)
{
    // Beyond 10 000 years either way no date is left; also keeps the month arithmetic in range.
    if (months > 120000 || months < -120000)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    DateParts p = dateParts(value);
    const bool lastDay = p.day == daysInMonth(p.year, p.month);
    long long index = static_cast<long long>(p.year) * 12 + (p.month - 1) + months;
    // Floor division, so a negative index still gives the lower year: index -1 gives year -1 and
    // month 12.
    const long long year = index >= 0 ? index / 12 : (index - 11) / 12;
    if (year < 1 || year > 9999)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    p.year = static_cast<int>(year);
    p.month = static_cast<int>(index - year * 12) + 1;
    const int last = daysInMonth(p.year, p.month);
    if (lastDay || p.day > last)
        p.day = last;
    return dayCount(p);
}

double OracleFormat::lastDay(double value)
{
    DateParts p = dateParts(value);
    p.day = daysInMonth(p.year, p.month);
    return dayCount(p);
}

// The result is whole months when the days of month are equal or both dates are month ends.
// Otherwise the day-and-time difference counts in 31-day months. Examples: 2024-03-31 against
// 2024-02-29 gives 1; 2024-03-15 against 2024-02-29 gives 1 − 14/31 ≈ 0.548.
double OracleFormat::monthsBetween(double first, double second)
{
    const DateParts a = dateParts(first);
    const DateParts b = dateParts(second);
    const double months = (a.year - b.year) * 12.0 + (a.month - b.month);
    const bool bothLast = a.day == daysInMonth(a.year, a.month) && b.day == daysInMonth(b.year, b.month);
    if (a.day == b.day || bothLast)
        return months;
    auto dayAndTime = [](const DateParts& p) {
        return p.day + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
    };
    return months + (dayAndTime(a) - dayAndTime(b)) / 31.0;
}

// The unit is matched case-insensitively, and the value is first rounded to whole seconds. Day
// units floor the count. The other units start the period on its first day at midnight and, when
// rounding, move one period on past the midpoint. An unknown unit raises ORA-01898.
double OracleFormat::truncDate(double value, const std::string& unit, bool rounding)
{
    std::string u;
    for (char c : unit)
        u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const double whole = wholeSeconds(value);
    if (u == "DD" || u == "DDD" || u == "J")
        return rounding ? std::floor(whole + 0.5) : std::floor(whole);
    DateParts p = dateParts(whole);
    const DateParts original = p;
    p.hour = p.minute = p.second = 0;
    p.day = 1;
    if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM") {
        // ROUND goes up from the 16th day.
        if (rounding && original.day >= 16)
            return addMonths(dayCount(p), 1);
        return dayCount(p);
    }
    if (u == "Q") {
        // The first month of the quarter: months 4 to 6 give 4. With rounding, 15 May gives 1
        // April and 16 May gives 1 July.
        const int firstMonth = (p.month - 1) / 3 * 3 + 1;
        p.month = firstMonth;
        // ROUND goes up from the 16th day of the quarter's second month.
        const bool up =
            original.month > firstMonth + 1 || (original.month == firstMonth + 1 && original.day >= 16);
        return rounding && up ? addMonths(dayCount(p), 3) : dayCount(p);
    }
    if (u == "YYYY" || u == "YYY" || u == "YY" || u == "Y" || u == "YEAR" || u == "SYYYY" || u == "SYEAR") {
        p.month = 1;
        // ROUND goes up from the first of July.
        return rounding && original.month >= 7 ? addMonths(dayCount(p), 12) : dayCount(p);
    }
    fail("ORA-01898: too many precision specifiers");
}

std::string OracleFormat::formatDate(double value, const std::string& format)
{
    std::string out;
    DateFormatModel(format).write(value, out);
    return out;
}

// Reads text against the format element by element. Parts the format omits default to today's year
// and month, day 1 and midnight. Punctuation in the text is skipped before each field, so
// separators need not match the format's. A quoted literal skips as many text bytes as it holds
// without comparing them. If the text runs out first, the rest of the format is ignored; text left
// after the format raises ORA-01830.
double OracleFormat::parseDate(const std::string& text, const std::string& format, const DateParts& today)
{
    DateParts p{today.year, today.month, 1, 0, 0, 0};
    bool pm = false, twelveHour = false;
    std::size_t t = 0;
    auto skipPunctuation = [&] {
        while (t < text.size() && !std::isalnum(static_cast<unsigned char>(text[t])))
            ++t;
    };
    // At most maxDigits digits are read, so fields without separators split by width: 'DDMMYYYY'
    // on '01022024' reads 01, 02 and 2024.
    auto readNumber = [&](std::size_t maxDigits) {
        skipPunctuation();
        if (t >= text.size() || !std::isdigit(static_cast<unsigned char>(text[t])))
            fail("ORA-01858: a non-numeric character was found where a numeric was expected");
        int v = 0;
        std::size_t n = 0;
        while (t < text.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(text[t]))) {
            v = v * 10 + (text[t] - '0');
            ++t, ++n;
        }
        return std::make_pair(v, n);
    };
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '"') {
            const auto close = format.find('"', i + 1);
            if (close == std::string::npos)
                fail("ORA-01821: date format not recognized");
            t += close - i - 1;
            i = close + 1;
            continue;
        }
        if (isSeparator(c)) {
            skipPunctuation();
            ++i;
            continue;
        }
        const char* e = dateElementAt(format, i);
        if (!e)
            fail("ORA-01821: date format not recognized");
        const std::string element = e;
        i += element.size();
        skipPunctuation();
        if (t >= text.size())
            break;
        if (element == "FM") {
            continue;
        } else if (element == "YYYY" || element == "RRRR") {
            const auto [v, n] = readNumber(4);
            // RRRR with one or two digits follows the RR century rule; with three or four digits
            // the year is taken as written.
            p.year = (element == "RRRR" && n <= 2) ? (v < 50 ? 2000 + v : 1900 + v) : v;
        } else if (element == "YY") {
            // YY keeps today's century: in 2024, '99' is 2099.
            p.year = today.year / 100 * 100 + readNumber(2).first;
        } else if (element == "RR") {
            const int v = readNumber(2).first;
            // 00 to 49 fall in the 2000s and 50 to 99 in the 1900s, whatever today's date is.
            p.year = v < 50 ? 2000 + v : 1900 + v;
        } else if (element == "MM") {
            p.month = readNumber(2).first;
        } else if (element == "DD") {
            p.day = readNumber(2).first;
        } else if (element == "HH24") {
            p.hour = readNumber(2).first;
            if (p.hour > 23)
                fail("ORA-01850: hour must be between 0 and 23");
        } else if (element == "HH" || element == "HH12") {
            p.hour = readNumber(2).first;
            twelveHour = true;
            if (p.hour < 1 || p.hour > 12)
                fail("ORA-01849: hour must be between 1 and 12");
        } else if (element == "MI") {
            p.minute = readNumber(2).first;
            if (p.minute > 59)
                fail("ORA-01851: minutes must be between 0 and 59");
        } else if (element == "SS") {
            p.second = readNumber(2).first;
            if (p.second > 59)
                fail("ORA-01852: seconds must be between 0 and 59");
        } else if (element == "MON" || element == "MONTH") {
            int found = 0;
            // A month's full name is tried before its three-letter form, so 'MARCH' consumes five
            // letters and 'MAR' three. Both MON and MONTH accept either spelling.
            for (int m = 0; m < 12 && !found; ++m) {
                const std::string full = kMonths[m];
                if (startsWithNoCase(text, t, full.c_str())) {
                    found = m + 1;
                    t += full.size();
                } else if (startsWithNoCase(text, t, full.substr(0, 3).c_str())) {
                    found = m + 1;
                    t += 3;
                }
            }
            if (!found)
                fail("ORA-01843: not a valid month");
            p.month = found;
        } else if (element == "AM" || element == "PM" || element == "A.M." || element == "P.M.") {
            // Any of the four marker elements accepts PM in either spelling; only PM sets the
            // afternoon flag.
            if (startsWithNoCase(text, t, "PM") || startsWithNoCase(text, t, "P.M."))
                pm = true;
            t += startsWithNoCase(text, t, "A.M.") || startsWithNoCase(text, t, "P.M.") ? 4 : 2;
        } else {
            fail("ORA-01821: date format not recognized");
        }
    }
    while (t < text.size() && std::isspace(static_cast<unsigned char>(text[t])))
        ++t;
    if (t < text.size())
        fail("ORA-01830: date format picture ends before converting entire input string");
    if (twelveHour)
        p.hour = p.hour % 12 + (pm ? 12 : 0);
    // The range checks run on the assembled date, so day 31 with month 2 raises ORA-01839 whatever
    // order the fields came in.
    if (p.month < 1 || p.month > 12)
        fail("ORA-01843: not a valid month");
    if (p.year < 1 || p.year > 9999)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    if (p.day < 1 || p.day > 31)
        fail("ORA-01847: day of month must be between 1 and last day of month");
    if (p.day > daysInMonth(p.year, p.month))
        fail("ORA-01839: date not valid for month specified");
    return dayCount(p);
}

bool OracleFormat::isNumberFormat(const std::string& format)
{
    return NumberFormatModel::isNumberFormat(format);
}

std::string OracleFormat::formatNumber(double value, const std::string& format)
{
    std::string out;
    NumberFormatModel(format).write(value, out);
    return out;
}

double OracleFormat::round(double value, int places)
{
    return roundDecimal(value, places, true);
}
double OracleFormat::trunc(double value, int places)
{
    return roundDecimal(value, places, false);
}

std::size_t OracleFormat::length(std::string_view text)
{
    // In ASCII text bytes are characters; otherwise continuation bytes are not counted, so 'aé'
    // has length 2.
    return isAscii(text) ? text.size() : charCount(text);
}

// Positions are 1-based; a start of 0 acts as 1, and a negative start counts back from the end.
// Example: 'abcdef' with start -3 and count 2 gives 'de'. A start past the end, or a count below
// 1, gives nullopt.
std::optional<std::string_view> OracleFormat::substr(std::string_view text, long long start,
                                                     std::optional<long long> count)
{
    const bool ascii = isAscii(text);
    const long long n = static_cast<long long>(ascii ? text.size() : charCount(text));
    long long from;
    if (start > 0)
        from = start - 1;
    else if (start == 0)
        from = 0;
    else
        from = n + start;
    if (from < 0 || from >= n)
        return std::nullopt;
    long long to = n;
    if (count) {
        if (*count < 1)
            return std::nullopt;
        to = std::min(n, from + *count);
    }
    const std::size_t b =
        ascii ? static_cast<std::size_t>(from) : byteOfChar(text, static_cast<std::size_t>(from));
    const std::size_t e =
        ascii ? static_cast<std::size_t>(to) : byteOfChar(text, static_cast<std::size_t>(to));
    return nonEmptyView(text.substr(b, e - b));
}

std::optional<std::string_view> OracleFormat::trim(std::string_view text, std::string_view set, bool left,
                                                   bool right)
{
    // Strips leading and/or trailing characters that appear in set, comparing whole UTF-8
    // characters so a multi-byte character matches only itself. A fully stripped text gives
    // nullopt.
    const std::size_t first = firstCharStart(text);
    const std::size_t setFirst = firstCharStart(set);
    // Is the character that starts at `at` and ends before `end` one of the set's characters?
    auto inSet = [&](std::size_t at, std::size_t end) {
        const std::string_view ch = text.substr(at, end - at);
        for (std::size_t i = setFirst; i < set.size();) {
            const std::size_t next = nextCharStart(set, i);
            if (set.substr(i, next - i) == ch)
                return true;
            i = next;
        }
        return false;
    };
    std::size_t b = first, e = text.size();
    if (left)
        while (b < e) {
            const std::size_t next = nextCharStart(text, b);
            if (!inSet(b, next))
                break;
            b = next;
        }
    if (right)
        while (e > b) {
            // previousCharStart never goes below b, so right trimming stops where left trimming
            // ended.
            const std::size_t previous = previousCharStart(text, e, b);
            if (!inSet(previous, e))
                break;
            e = previous;
        }
    return nonEmptyView(text.substr(b, e - b));
}

// Appends text, padded or cut to width characters, to out. Example: padding 'abc' on the left to 5
// with 'xy' gives 'xyabc', and width 2 cuts it to 'ab' from either side. Returns false when
// nothing usable results: a width below 1, a fill with no character, or a text cut to nothing.
bool OracleFormat::padInto(std::string_view text, long long width, std::string_view fill, bool left,
                           std::string& out)
{
    const std::size_t fillFirst = firstCharStart(fill);
    if (width < 1 || fillFirst >= fill.size())
        return false;
    // Oracle's longest character value; also keeps a runaway width from exhausting memory.
    const auto w = static_cast<std::size_t>(std::min<long long>(width, 32767));
    const bool ascii = isAscii(text);
    const std::size_t n = ascii ? text.size() : charCount(text);
    if (n >= w) {
        const std::size_t b = firstCharStart(text);
        const std::size_t e = ascii ? w : byteOfChar(text, w);
        out.append(text.substr(b, e - b));
        return e > b;
    }
    if (!left)
        out.append(text);
    std::size_t missing = w - n;
    if (fill.size() == 1) {
        out.append(missing, fill[0]);
    } else {
        // Cycles through the fill's characters, starting over after the last; missing counts
        // characters, not bytes.
        for (std::size_t i = fillFirst; missing > 0; --missing) {
            const std::size_t next = nextCharStart(fill, i);
            out.append(fill.substr(i, next - i));
            i = next < fill.size() ? next : fillFirst;
        }
    }
    if (left)
        out.append(text);
    return true;
}

std::optional<std::string> OracleFormat::pad(const std::string& text, long long width,
                                             const std::string& fill, bool left)
{
    std::string out;
    // nullopt is the NULL result, and an empty padded text counts as NULL too.
    if (!padInto(text, width, fill, left, out) || out.empty())
        return std::nullopt;
    return out;
}

// Returns the 1-based character position of the occurrence-th match, or 0 if there is none. A
// positive start scans forward; a negative one scans backward from character n+start, where -1 is
// the last character. Examples: INSTR('banana','an',1,2) gives 4, and INSTR('banana','an',-1,1)
// also gives 4, found while scanning back from the final 'a'.
long long OracleFormat::instr(std::string_view text, std::string_view sought, long long start,
                              long long occurrence)
{
    if (start == 0 || occurrence < 1)
        return 0;
    const bool ascii = isAscii(text);
    const long long n = static_cast<long long>(ascii ? text.size() : charCount(text));
    // Compares bytes from a character start; substr clips at the end of the text, so a match
    // running past the end fails.
    auto matchesAt = [&](std::size_t at) { return text.substr(at, sought.size()) == sought; };
    long long found = 0;
    if (start > 0) {
        if (start - 1 >= n)
            return 0;
        std::size_t at = ascii ? static_cast<std::size_t>(start - 1)
                               : byteOfChar(text, static_cast<std::size_t>(start - 1));
        for (long long ch = start - 1; ch < n; ++ch) {
            if (matchesAt(at) && ++found == occurrence)
                return ch + 1;
            at = ascii ? at + 1 : nextCharStart(text, at);
        }
    } else {
        if (n + start < 0)
            return 0;
        std::size_t at = ascii ? static_cast<std::size_t>(n + start)
                               : byteOfChar(text, static_cast<std::size_t>(n + start));
        const std::size_t first = firstCharStart(text);
        for (long long ch = n + start; ch >= 0; --ch) {
            if (matchesAt(at) && ++found == occurrence)
                return ch + 1;
            // At character 0 there is nothing earlier to step to, and the loop ends.
            if (ch > 0)
                at = ascii ? at - 1 : previousCharStart(text, at, first);
        }
    }
    return 0;
}

std::string OracleFormat::upper(std::string_view text)
{
    // ASCII text is case-folded byte by byte; any other text goes through QString's Unicode case
    // mapping and back to UTF-8.
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUpper().toStdString();
}
std::string OracleFormat::lower(std::string_view text)
{
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

// Compiles the pattern into literal characters, single-character wildcards and any-run wildcards,
// then matches character by character, backtracking to the most recent %. Example: 'abcbd' LIKE
// 'a%bd' first fails at 'c', lets % absorb 'bc', and then matches 'bd'.
bool OracleFormat::like(const std::string& text, const std::string& pattern, const std::string& escape)
{
    enum class Kind
    {
        Char,
        One,
        Any
    };
    struct Item
    {
        Kind kind;
        std::string ch;
    };
    std::vector<Item> items;
    const auto pc = chars(pattern);
    // An escape must be exactly one character and may precede only %, _ or itself, which makes
    // that character literal. With escape '\', 'a\_b' matches only 'a_b'.
    if (!escape.empty() && length(escape) != 1)
        fail("ORA-01425: escape character must be character string of length 1");
    for (std::size_t i = 0; i < pc.size(); ++i) {
        if (!escape.empty() && pc[i] == escape) {
            if (i + 1 >= pc.size() || (pc[i + 1] != "%" && pc[i + 1] != "_" && pc[i + 1] != escape))
                fail("ORA-01424: missing or illegal character following the escape character");
            items.push_back({Kind::Char, pc[++i]});
        } else if (pc[i] == "%") {
            items.push_back({Kind::Any, {}});
        } else if (pc[i] == "_") {
            items.push_back({Kind::One, {}});
        } else {
            items.push_back({Kind::Char, pc[i]});
        }
    }
    const auto tc = chars(text);
    std::size_t t = 0, p = 0;
    std::size_t starP = std::string::npos, starT = 0;
    while (t < tc.size()) {
        if (p < items.size() &&
            (items[p].kind == Kind::One || (items[p].kind == Kind::Char && items[p].ch == tc[t]))) {
            ++t, ++p;
        } else if (p < items.size() && items[p].kind == Kind::Any) {
            starP = p++;
            starT = t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing % items match the empty remainder, so 'ab' LIKE 'ab%' is true.
    while (p < items.size() && items[p].kind == Kind::Any)
        ++p;
    return p == items.size();
}

} // namespace zarno::db::oracle
