/*
 * Implements Oracle-style conversions as standalone functions over doubles and UTF-8 strings:
 * number text and parsing, number and date format models, conversion between day counts and dates,
 * decimal rounding, character-counted string functions and LIKE matching. A date is a day count
 * from 1899-12-30 whose fraction is the time of day; it passes through civil-calendar helpers that
 * count days from 1970-01-01, with kEpoch converting between the two. Rounding works on a Decimal
 * digit string built from the value's 16 significant digits, so binary noise does not decide a
 * half. The functions that return optional text give no value for an empty result. Invalid input
 * throws ReferenceFormatError with a message that begins with an ORA code.
 */
#include "ReferenceFormat.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zarno::db::oracle::reference {

namespace {

// Every failure in this file throws through here, with a message that begins with an ORA code.
[[noreturn]] void fail(const char* message)
{
    throw ReferenceFormatError(message);
}

// Days since 1970-01-01 for a proleptic Gregorian date, counted in years that start in March so
// the leap day falls last; daysFromCivil(1970, 1, 1) is 0 and earlier dates are negative.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // January and February count as months 11 and 12 of the previous year.
    y -= m <= 2;
    // Floor division into 400-year eras, which also holds for negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: March gives 0, April (153 + 2) / 5 = 31, January 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of daysFromCivil, turning days since 1970-01-01 back into year, month and day.
void civilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 belong to the next civil year, because the computed year began in March.
    year = static_cast<int>(y + (month <= 2));
}

// Day counts in this file run from 1899-12-30; adding kEpoch makes them 1970-based for the civil
// helpers, and subtracting it converts back.
const long long kEpoch = daysFromCivil(1899, 12, 30);

// month must be 1 to 12 because it indexes the table; leap years follow the Gregorian rule, so
// 2000 has 29 February and 1900 does not.
int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The names are upper case because startsWithNoCase compares upper-cased text against them;
// caseLike adjusts them for output.
const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// True when s holds word at pos, ignoring the case of s; word must itself be upper case, and
// running off the end of s fails the match.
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

// Returns the first entry of kDateElements found at pos, so the longest-first order settles
// overlaps, or nullptr when none fits.
const char* dateElementAt(const std::string& format, std::size_t pos)
{
    for (const char* e : kDateElements) {
        if (startsWithNoCase(format, pos, e))
            return e;
    }
    return nullptr;
}

// Separators are copied through when formatting and skipped when parsing.
bool isSeparator(char c)
{
    return std::string("/-,.;: ").find(c) != std::string::npos;
}

// Applies the letter case of the format element to a name: "MON" → "MAR", "Mon" → "Mar".
std::string caseLike(const std::string& element, std::string name)
{
    // Only the first two letters of the written element decide: the first sets the case of the
    // name's first letter, the second the case of all the rest, so Month gives March and month
    // gives march.
    const bool firstUpper = std::isupper(static_cast<unsigned char>(element[0]));
    const bool secondUpper = element.size() > 1 && std::isupper(static_cast<unsigned char>(element[1]));
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool up = i == 0 ? firstUpper : secondUpper;
        name[i] = static_cast<char>(up ? std::toupper(static_cast<unsigned char>(name[i]))
                                       : std::tolower(static_cast<unsigned char>(name[i])));
    }
    return name;
}

std::string twoDigits(int v, bool fill)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, fill ? "%02d" : "%d", v);
    return buf;
}

// A decimal number as digits with the position of the point, for rounding without the noise of
// binary fractions: 2.0005 is rounded as the decimal it was written as.
struct Decimal
{
    bool negative = false;
    std::string digits; // no sign, no point
    int pointAt = 0;    // digits before the point
};

// Prints the value in scientific notation with 15 decimals (16 significant digits) and keeps only
// the digits. 2.0005 becomes digits 2000500000000000 with pointAt 1, because printing at that
// precision rounds away the binary error just below 2.0005.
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
    // An exponent of -1, as in 4.000000000000000e-01, gives pointAt 0, meaning no digits before
    // the point.
    d.pointAt = std::atoi(s.c_str() + e + 1) + 1;
    return true;
}

// Reads the digits back times ten to the power pointAt minus the digit count: digits 2001 with
// pointAt 1 become 2001e-3 = 2.001. No digits read as 0.
double fromDecimal(const Decimal& d)
{
    std::string s = d.negative ? "-" : "";
    s += d.digits.empty() ? "0" : d.digits;
    s += "e" + std::to_string(d.pointAt - static_cast<int>(d.digits.size()));
    return std::strtod(s.c_str(), nullptr);
}

// Rounds (roundUp) or truncates toward zero at places decimals by cutting the decimal digit
// string; negative places count left of the point. Zero, infinities and NaN come back unchanged.
double roundDecimal(double value, int places, bool roundUp)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    Decimal d;
    if (!toDecimal(value, d))
        return value;
    // keep is the count of leading digits that survive: 1250 with places -2 has pointAt 4, so keep
    // is 2.
    const int keep = d.pointAt + places; // digits kept
    // The cut falls beyond the 16 digits held, so there is nothing to drop.
    if (keep >= static_cast<int>(d.digits.size()))
        return value;
    // The cut lies left of the first digit, so the value is below half a unit at that place: 4
    // with places -2 gives 0.
    if (keep < 0)
        return 0.0;
    // Only the first dropped digit decides, so a half rounds away from zero (-2.5 gives -3); trunc
    // passes roundUp false and just cuts.
    const bool up = roundUp && d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    // Carry: trailing 9s become 0, and if every kept digit was 9 (or none was kept) a 1 goes in
    // front and the point moves right. So 9.99 to one place becomes digits 100 with pointAt 2,
    // which is 10, and 0.6 to no places becomes 1.
    if (up) {
        int i = keep - 1;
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
    // A small negative value rounded to zero reads back from strtod as -0.0; this returns plain 0
    // instead.
    return result == 0 ? 0.0 : result;
}

// Byte offsets where UTF-8 characters begin (bytes that are not 10xxxxxx continuations), followed
// by the string's size as an end mark. The character count is therefore the vector's size minus
// one.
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

// One string per UTF-8 character, so a multi-byte character compares and counts as one.
std::vector<std::string> chars(const std::string& s)
{
    std::vector<std::string> out;
    const auto starts = charStarts(s);
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        out.push_back(s.substr(starts[i], starts[i + 1] - starts[i]));
    return out;
}

// An empty result becomes no value, as an empty string is NULL in Oracle.
std::optional<std::string> nonEmpty(std::string s)
{
    if (s.empty())
        return std::nullopt;
    return s;
}

} // namespace

// Whole numbers below 1e15 print exactly; other values print with 15 significant digits, and the 0
// before a leading point is dropped.
std::string ReferenceFormat::numberText(double value)
{
    // Also catches -0, which %.0f would print with a sign.
    if (value == 0)
        return "0";
    char buf[400];
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    // 15 significant digits hide binary noise: 0.1 + 0.2 prints as 0.3, and then as .3.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    // Values that %g would write with an exponent are written in fixed notation instead, with
    // trailing zeros and a bare point removed: 1e20 becomes its 21 digits, and 1e-5 becomes
    // 0.00001.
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
    // 0.5 becomes .5 and -0.5 becomes -.5.
    if (s.compare(0, 2, "0.") == 0)
        s.erase(0, 1);
    else if (s.compare(0, 3, "-0.") == 0)
        s.erase(1, 1);
    return s;
}

// Accepts surrounding whitespace, an optional sign, digits with at most one point and at least one
// digit in all, then an optional exponent that needs its own digits. Anything else raises
// ORA-01722; the checked text then goes to strtod.
double ReferenceFormat::parseNumber(const std::string& text)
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
    // Leftover characters, such as the a in 12a or a second point, are refused here.
    if (i != e)
        fail("ORA-01722: invalid number");
    return std::strtod(text.substr(b, e - b).c_str(), nullptr);
}

DateParts ReferenceFormat::dateParts(double dayCount)
{
    // floor keeps the fraction non-negative for counts before day 0.
    double days = std::floor(dayCount);
    long long seconds = std::llround((dayCount - days) * 86400.0);
    // A fraction that rounds to 86400 seconds, such as 86399.6 seconds, becomes 00:00:00 of the
    // next day rather than hour 24.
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

// Inverse of dateParts. The parts are not range-checked here; parseDate validates them before
// calling.
double ReferenceFormat::dayCount(const DateParts& p)
{
    const long long days =
        daysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) - kEpoch;
    // The time of day becomes the fraction: 14:07:09 is 50829 / 86400.
    return static_cast<double>(days) + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

// Rounds the time of day to the nearest whole second and keeps the day part.
double ReferenceFormat::wholeSeconds(double value)
{
    const double days = std::floor(value);
    return days + std::round((value - days) * 86400.0) / 86400.0;
}

// Walks the format from left to right. Quoted text and separators are copied, every other position
// must start a known element, and each FM flips padding for the elements after it.
std::string ReferenceFormat::formatDate(double value, const std::string& format)
{
    const DateParts p = dateParts(value);
    // serial is the day count at midnight of that date; it feeds the weekday and the day of the
    // year.
    const long long serial = static_cast<long long>(std::floor(dayCount(DateParts{p.year, p.month, p.day})));
    // Days since 1970-01-01, shifted by 4 and corrected for negative counts, modulo 7: 0 is Sunday
    // and 6 is Saturday.
    const int weekday = static_cast<int>(((serial + kEpoch) % 7 + 7 + 4) % 7); // 1970-01-01 was a Thursday
    bool fill = true;
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '"') {
            const auto close = format.find('"', i + 1);
            if (close == std::string::npos)
                fail("ORA-01821: date format not recognized");
            out += format.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (isSeparator(c)) {
            out += c;
            ++i;
            continue;
        }
        const char* e = dateElementAt(format, i);
        if (!e)
            fail("ORA-01821: date format not recognized");
        const std::string element = e;
        // written keeps the format's own letter case, which caseLike applies to names.
        const std::string written = format.substr(i, element.size());
        i += element.size();
        char buf[32];
        if (element == "FM") {
            fill = !fill;
        } else if (element == "YYYY" || element == "RRRR") {
            std::snprintf(buf, sizeof buf, fill ? "%04d" : "%d", p.year);
            out += buf;
        } else if (element == "YYY") {
            std::snprintf(buf, sizeof buf, "%03d", p.year % 1000);
            out += buf;
        } else if (element == "YY" || element == "RR") {
            // YY and RR always give two digits, with or without FM.
            out += twoDigits(p.year % 100, true);
        } else if (element == "Y") {
            out += std::to_string(p.year % 10);
        } else if (element == "MM") {
            out += twoDigits(p.month, fill);
        } else if (element == "DD") {
            out += twoDigits(p.day, fill);
        } else if (element == "DDD") {
            // Day of the year: 2026-03-05 minus 2026-01-01 plus 1 is 64, printed as 064 when
            // padded.
            const int doy = static_cast<int>(serial - std::floor(dayCount(DateParts{p.year, 1, 1}))) + 1;
            std::snprintf(buf, sizeof buf, fill ? "%03d" : "%d", doy);
            out += buf;
        } else if (element == "D") {
            // 1 for Sunday through 7 for Saturday.
            out += std::to_string(weekday + 1);
        } else if (element == "HH24") {
            out += twoDigits(p.hour, fill);
        } else if (element == "HH" || element == "HH12") {
            // Hours 0 and 12 show as 12, and 14 shows as 02.
            out += twoDigits(p.hour % 12 == 0 ? 12 : p.hour % 12, fill);
        } else if (element == "MI") {
            out += twoDigits(p.minute, fill);
        } else if (element == "SS") {
            out += twoDigits(p.second, fill);
        } else if (element == "AM" || element == "PM") {
            out += caseLike(written, p.hour < 12 ? "AM" : "PM");
        } else if (element == "A.M." || element == "P.M.") {
            out += caseLike(written, p.hour < 12 ? "A.M." : "P.M.");
        } else if (element == "MON") {
            out += caseLike(written, std::string(kMonths[p.month - 1]).substr(0, 3));
        } else if (element == "MONTH") {
            std::string name = kMonths[p.month - 1];
            // Padded to 9 characters, the length of the longest name; FM turns this off.
            if (fill)
                name.resize(9, ' ');
            out += caseLike(written, name);
        } else if (element == "DY") {
            out += caseLike(written, std::string(kDays[weekday]).substr(0, 3));
        } else if (element == "DAY") {
            std::string name = kDays[weekday];
            if (fill)
                name.resize(9, ' ');
            out += caseLike(written, name);
        }
    }
    return out;
}

// Reads text by the format into parts that start as today's year and month, day 1 and midnight.
// Anything the format or the text leaves out keeps these defaults; the parts are then validated
// and returned as a day count.
double ReferenceFormat::parseDate(const std::string& text, const std::string& format, const DateParts& today)
{
    DateParts p{today.year, today.month, 1, 0, 0, 0};
    bool pm = false, twelveHour = false;
    std::size_t t = 0;
    // Skips every character that is not a letter or digit, not only the format's separators.
    auto skipPunctuation = [&] {
        while (t < text.size() && !std::isalnum(static_cast<unsigned char>(text[t])))
            ++t;
    };
    // Reads at most maxDigits digits, so fields need no separators: 050326 read by DDMMYY gives
    // 05, 03 and 26. At least one digit must be present, else ORA-01858.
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
            // A quoted literal consumes as many text characters as it holds, without comparing
            // them.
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
        // Once the text runs out, the remaining format elements are not read and the defaults
        // stand.
        if (t >= text.size())
            break;
        if (element == "FM") {
            continue;
        } else if (element == "YYYY" || element == "RRRR") {
            const auto [v, n] = readNumber(4);
            // RRRR given two digits or fewer behaves like RR.
            p.year = (element == "RRRR" && n <= 2) ? (v < 50 ? 2000 + v : 1900 + v) : v;
        } else if (element == "YY") {
            // YY takes today's century: 26 read in 2026 gives 2026.
            p.year = today.year / 100 * 100 + readNumber(2).first;
        } else if (element == "RR") {
            const int v = readNumber(2).first;
            // RR puts 0 to 49 in the 2000s and 50 to 99 in the 1900s, so 99 gives 1999.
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
            // For each month the full name is tried before the three-letter form, ignoring case;
            // the loop stops at the first month that matches.
            int found = 0;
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
            if (startsWithNoCase(text, t, "PM") || startsWithNoCase(text, t, "P.M."))
                pm = true;
            t += startsWithNoCase(text, t, "A.M.") || startsWithNoCase(text, t, "P.M.") ? 4 : 2;
        } else {
            // DY, DAY, DDD, D, YYY and Y are recognised in the format but cannot be read, so they
            // raise ORA-01821.
            fail("ORA-01821: date format not recognized");
        }
    }
    // Only blanks may follow the last element read; any other leftover character raises ORA-01830.
    while (t < text.size() && std::isspace(static_cast<unsigned char>(text[t])))
        ++t;
    if (t < text.size())
        fail("ORA-01830: date format picture ends before converting entire input string");
    // On the 12-hour clock, 12 AM becomes 0, 12 PM stays 12 and 2 PM becomes 14.
    if (twelveHour)
        p.hour = p.hour % 12 + (pm ? 12 : 0);
    // The month is checked before the day because daysInMonth indexes its table by month.
    if (p.month < 1 || p.month > 12)
        fail("ORA-01843: not a valid month");
    if (p.year < 1 || p.year > 9999)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    // The day must exist in that month: 29/02/2024 passes and 29/02/2026 fails.
    if (p.day < 1 || p.day > daysInMonth(p.year, p.month))
        fail("ORA-01847: day of month must be between 1 and last day of month");
    return dayCount(p);
}

// True when, after an optional FM, the format is non-empty and built only from 9, 0, point, comma,
// D, G and S in either case.
bool ReferenceFormat::isNumberFormat(const std::string& format)
{
    std::size_t i = startsWithNoCase(format, 0, "FM") ? 2 : 0;
    if (i >= format.size())
        return false;
    for (; i < format.size(); ++i) {
        if (std::string("90.,DGSdgs").find(format[i]) == std::string::npos)
            return false;
    }
    return true;
}

// Rounds the magnitude to the number of decimal slots and fills the integer slots from the right.
// One leading position is reserved for the sign, and S is honoured only as the first character
// after FM.
std::string ReferenceFormat::formatNumber(double value, const std::string& formatText)
{
    std::string format = formatText;
    bool fm = false;
    if (startsWithNoCase(format, 0, "FM")) {
        fm = true;
        format.erase(0, 2);
    }
    for (char& c : format)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (format.empty() || !isNumberFormat(format))
        fail("ORA-01481: invalid number format model");
    bool leadingSign = false;
    if (format[0] == 'S') {
        leadingSign = true;
        format.erase(0, 1);
    }
    // The first point or D splits the model: the decimal slots set the rounding places, and the
    // integer slots set the room for digits.
    const auto point = format.find_first_of(".D");
    const std::string intFormat = format.substr(0, point);
    const std::string decFormat = point == std::string::npos ? "" : format.substr(point + 1);
    int decimals = 0;
    for (char c : decFormat)
        decimals += (c == '9' || c == '0');
    std::size_t intSlots = 0;
    for (char c : intFormat)
        intSlots += (c == '9' || c == '0');

    const bool negative = value < 0;
    // The magnitude is rounded as a decimal, so 1.005 to two places gives 1.01; the sign is
    // handled separately.
    const double rounded = roundDecimal(std::fabs(value), decimals, true);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    std::string digits = buf;
    std::string fraction;
    if (const auto dot = digits.find('.'); dot != std::string::npos) {
        fraction = digits.substr(dot + 1);
        digits.resize(dot);
    }
    // A zero integer part counts as no digits, so 0.5 by 999.99 prints .50, unless a 0 slot asks
    // for the zero.
    if (digits == "0")
        digits.clear();
    // Too many integer digits give a string of # one longer than the model without FM: 1234 by 99
    // gives ###.
    const std::string overflow(formatText.size() - (fm ? 2 : 0) + 1, '#');
    if (digits.size() > intSlots)
        return overflow;

    // Integer field, filled from the right; slots from the first '0' on are zero-filled.
    const auto firstZero = intFormat.find('0');
    std::string field(intFormat.size(), ' ');
    std::size_t used = 0;
    for (std::size_t k = intFormat.size(); k-- > 0;) {
        const char f = intFormat[k];
        // Digits are placed right to left. Slots left over stay blank, or hold 0 when at or right
        // of the model's first 0, so 0.5 by 990.99 shows 0 before the point.
        if (f == '9' || f == '0') {
            if (used < digits.size())
                field[k] = digits[digits.size() - 1 - used];
            else if (firstZero != std::string::npos && k >= firstZero)
                field[k] = '0';
            ++used;
        }
    }
    for (std::size_t k = 0; k < intFormat.size(); ++k) {
        // A comma or G shows as a comma only once a digit stands to its left; before the first
        // digit it stays blank, so 5 by 9,999 shows no comma.
        if (intFormat[k] == ',' || intFormat[k] == 'G') {
            bool digitBefore = false;
            for (std::size_t j = 0; j < k; ++j)
                digitBefore = digitBefore || std::isdigit(static_cast<unsigned char>(field[j]));
            field[k] = digitBefore ? ',' : ' ';
        }
    }
    // A value that leaves every integer slot blank, with no decimals, shows a single 0, as 0 by
    // 999 does.
    if (field.find_first_not_of(' ') == std::string::npos && decimals == 0 && !field.empty())
        field.back() = '0';
    if (point != std::string::npos)
        field += "." + fraction;
    // A value that rounds to zero gets no minus sign: -0.001 by 9.99 prints .00 with none.
    const bool showMinus = negative && rounded != 0;
    // The extra blank in front makes out one character longer than field, so out[signAt] is the
    // position just left of field's first non-blank. The sign therefore sits next to the digits: 3
    // by S99 gives " +3".
    std::string out = " " + field;
    const auto first = field.find_first_not_of(' ');
    const std::size_t signAt = first == std::string::npos ? field.size() : first;
    if (leadingSign)
        out[signAt] = showMinus ? '-' : '+';
    else if (showMinus)
        out[signAt] = '-';
    // FM removes the blanks on both sides, including an unused sign position.
    if (fm) {
        const auto b = out.find_first_not_of(' ');
        const auto e = out.find_last_not_of(' ');
        out = b == std::string::npos ? "" : out.substr(b, e - b + 1);
    }
    return out;
}

// Rounds half away from zero at places decimals, judged on the decimal digits.
double ReferenceFormat::round(double value, int places)
{
    return roundDecimal(value, places, true);
}
double ReferenceFormat::trunc(double value, int places)
{
    return roundDecimal(value, places, false);
}

// Counts UTF-8 characters, not bytes.
std::size_t ReferenceFormat::length(const std::string& text)
{
    return charStarts(text).size() - 1;
}

// Start 1 and start 0 both mean the first character, and a negative start counts from the end (-2
// on abcde gives de). A start outside the text, a count below 1 or an empty result give no value.
std::optional<std::string> ReferenceFormat::substr(const std::string& text, long long start,
                                                   std::optional<long long> count)
{
    const auto starts = charStarts(text);
    const long long n = static_cast<long long>(starts.size()) - 1;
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
    return nonEmpty(
        text.substr(starts[static_cast<std::size_t>(from)],
                    starts[static_cast<std::size_t>(to)] - starts[static_cast<std::size_t>(from)]));
}

// Removes whole characters found in set from the chosen ends, so a multi-byte character in set
// matches only that same character; text trimmed to nothing gives no value.
std::optional<std::string> ReferenceFormat::trim(const std::string& text, const std::string& set, bool left,
                                                 bool right)
{
    const auto cs = chars(text);
    const auto setChars = chars(set);
    auto inSet = [&](const std::string& c) {
        for (const auto& s : setChars)
            if (s == c)
                return true;
        return false;
    };
    std::size_t b = 0, e = cs.size();
    if (left)
        while (b < e && inSet(cs[b]))
            ++b;
    if (right)
        while (e > b && inSet(cs[e - 1]))
            --e;
    std::string out;
    for (std::size_t i = b; i < e; ++i)
        out += cs[i];
    return nonEmpty(out);
}

// Below width 1, or with an empty fill, there is no value. A longer text is cut to its first width
// characters; otherwise the fill repeats character by character, so ab padded to 5 with xy gives
// abxyx.
std::optional<std::string> ReferenceFormat::pad(const std::string& text, long long width,
                                                const std::string& fill, bool left)
{
    if (width < 1 || fill.empty())
        return std::nullopt;
    // Oracle's longest character value; also keeps a runaway width from exhausting memory.
    width = std::min<long long>(width, 32767);
    const auto cs = chars(text);
    const auto w = static_cast<std::size_t>(width);
    if (cs.size() >= w) {
        std::string out;
        for (std::size_t i = 0; i < w; ++i)
            out += cs[i];
        return nonEmpty(out);
    }
    const auto fillChars = chars(fill);
    std::string padding;
    for (std::size_t i = 0; i < w - cs.size(); ++i)
        padding += fillChars[i % fillChars.size()];
    return nonEmpty(left ? padding + text : text + padding);
}

// Returns the 1-based character position of the occurrence-th match, or 0 when there is none. A
// positive start searches forward from that character; a negative start searches backward, with -1
// meaning the last character. Start 0 or an occurrence below 1 gives 0.
long long ReferenceFormat::instr(const std::string& text, const std::string& sought, long long start,
                                 long long occurrence)
{
    if (start == 0 || occurrence < 1)
        return 0;
    const auto starts = charStarts(text);
    const long long n = static_cast<long long>(starts.size()) - 1;
    auto matchesAt = [&](long long ch) {
        return text.compare(starts[static_cast<std::size_t>(ch)], sought.size(), sought) == 0;
    };
    long long found = 0;
    if (start > 0) {
        for (long long ch = start - 1; ch < n; ++ch)
            if (matchesAt(ch) && ++found == occurrence)
                return ch + 1;
    } else {
        for (long long ch = n + start; ch >= 0; --ch)
            if (matchesAt(ch) && ++found == occurrence)
                return ch + 1;
    }
    return 0;
}

// QString maps case by Unicode, so accented letters such as ç change case too.
std::string ReferenceFormat::upper(const std::string& text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}
std::string ReferenceFormat::lower(const std::string& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

// Compiles the pattern into literal, single-character and any-run items, then matches character by
// character while remembering the last % seen. On a mismatch, matching resumes after that % with
// it absorbing one more text character.
bool ReferenceFormat::like(const std::string& text, const std::string& pattern, const std::string& escape)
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
    if (!escape.empty() && length(escape) != 1)
        fail("ORA-01425: escape character must be character string of length 1");
    for (std::size_t i = 0; i < pc.size(); ++i) {
        if (!escape.empty() && pc[i] == escape) {
            // An escape must be followed by %, _ or itself, and that character then matches
            // literally.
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
    // Trace of abcbc LIKE %bc: % first matches nothing and a fails b, so % takes the a. bc then
    // matches the second and third characters, but text remains, so % grows again until bc matches
    // the fourth and fifth.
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
    // Trailing % items match nothing, so abc LIKE abc% holds; any other unused item means no
    // match.
    while (p < items.size() && items[p].kind == Kind::Any)
        ++p;
    return p == items.size();
}

} // namespace zarno::db::oracle::reference
