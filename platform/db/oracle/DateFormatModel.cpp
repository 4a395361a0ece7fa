/*
 * Compiles a TO_CHAR date format model into a token list once, then renders any number of dates
 * from it. The constructor walks the format left to right. Quoted text and runs of separators
 * become literal tokens. Anything else must match an entry of kElements, with the longest match
 * winning; kKinds maps that match to an Element, and the case of its first two letters is
 * recorded. write splits the day count with OracleFormat::dateParts and computes the whole-day
 * serial and weekday once. It then emits the tokens in order, with a running FM flag deciding
 * zero-padding of numbers and blank-padding of names, and appendName applying the recorded case.
 */
#include "DateFormatModel.h"

#include "OracleFormat.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zarno::db::oracle {

namespace {

// Indexed by month - 1 in write. MON uses the first three letters and MONTH the whole name.
const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Indexed by the weekday write computes, 0 for Sunday.
const char* const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// The elements of a date format model, longest first so that "MONTH" wins over "MON".
const char* const kElements[] = {"HH24", "HH12", "YYYY", "RRRR", "MONTH", "A.M.", "P.M.", "MON", "DAY",
                                 "DDD",  "YYY",  "DD",   "DY",   "YY",    "RR",   "HH",   "MI",  "SS",
                                 "MM",   "AM",   "PM",   "FM",   "IW",    "D",    "Y",    "Q"};

// Upper-cases each character of s from pos and compares it with word, which must be upper case. It
// returns false when s ends before word does, so it never reads past the view.
bool startsWithNoCase(std::string_view s, std::size_t pos, const char* word)
{
    for (std::size_t i = 0; word[i]; ++i) {
        if (pos + i >= s.size() || std::toupper(static_cast<unsigned char>(s[pos + i])) != word[i])
            return false;
    }
    return true;
}

// The '\0' test is needed because strchr also finds the terminating null of the set.
bool isSeparator(char c)
{
    return c != '\0' && std::strchr("/-,.;: ", c) != nullptr;
}

// Returns the first kElements entry matching at pos, which the table order makes the longest one:
// "DDD-" yields "DDD", not "DD". Returns null when nothing matches.
const char* elementAt(std::string_view format, std::size_t pos)
{
    for (const char* e : kElements) {
        if (startsWithNoCase(format, pos, e))
            return e;
    }
    return nullptr;
}

// printf("%0*d") and ("%d") for the small non-negative numbers of a date, without printf.
void appendNumber(std::string& out, int value, int width, bool fill)
{
    // Negative values go through snprintf. The loop below handles only non-negative ones.
    if (value < 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, fill ? "%0*d" : "%d", width, value);
        out += buf;
        return;
    }
    char digits[16];
    int n = 0;
    // Digits are collected least significant first and emitted in reverse. Width only pads and
    // never truncates: 7 at width 2 gives "07" with fill and "7" without, and 12345 at width 4
    // stays "12345".
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    if (fill)
        for (int i = n; i < width; ++i)
            out += '0';
    while (n > 0)
        out += digits[--n];
}

// ISO 8601 week of the year (01-53): weeks start on Monday and week 1 holds the year's first
// Thursday. `weekday` is 0 for Sunday.
int isoWeek(long long serial, int weekday)
{
    // Remaps to Monday = 1 … Sunday = 7, so subtracting isoWeekday - 1 reaches that week's Monday
    // and + 3 its Thursday. The Thursday's calendar year is the ISO year. A Wednesday at serial s
    // gives thursday = s + 1.
    const int isoWeekday = weekday == 0 ? 7 : weekday;
    const long long thursday = serial - (isoWeekday - 1) + 3;
    const DateParts t = OracleFormat::dateParts(static_cast<double>(thursday));
    const long long januaryFirst = static_cast<long long>(OracleFormat::dayCount(DateParts{t.year, 1, 1}));
    // A Thursday on 1 January gives 0 / 7 + 1 = week 1, and one on 8 January gives week 2.
    return static_cast<int>((thursday - januaryFirst) / 7 + 1);
}

} // namespace

// Every string in kElements has an entry in kKinds, so each recognised element gets its own
// Element rather than staying Literal. Any failure throws before the object exists.
DateFormatModel::DateFormatModel(std::string_view format) : m_text(format)
{
    static const struct
    {
        const char* name;
        Element element;
    } kKinds[] = {{"FM", Element::FillSwitch},
                  {"YYYY", Element::Year4},
                  {"RRRR", Element::Year4},
                  {"YYY", Element::Year3},
                  {"YY", Element::Year2},
                  {"RR", Element::Year2},
                  {"Y", Element::Year1},
                  {"MM", Element::Month},
                  {"DD", Element::Day},
                  {"DDD", Element::DayOfYear},
                  {"D", Element::WeekDay},
                  {"HH24", Element::Hour24},
                  {"HH", Element::Hour12},
                  {"HH12", Element::Hour12},
                  {"MI", Element::Minute},
                  {"SS", Element::Second},
                  {"AM", Element::Meridian},
                  {"PM", Element::Meridian},
                  {"A.M.", Element::MeridianDots},
                  {"P.M.", Element::MeridianDots},
                  {"MON", Element::MonthAbbreviation},
                  {"MONTH", Element::MonthName},
                  {"DY", Element::DayAbbreviation},
                  {"DAY", Element::DayName},
                  {"IW", Element::IsoWeek},
                  {"Q", Element::Quarter}};
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        // Quoted text becomes its own literal token without the quotes. An unclosed quote throws
        // ORA-01821.
        if (c == '"') {
            const auto close = format.find('"', i + 1);
            if (close == std::string_view::npos)
                throw OracleFormatError("ORA-01821: date format not recognized");
            m_tokens.push_back(
                {Element::Literal, false, false, std::string(format.substr(i + 1, close - i - 1))});
            i = close + 1;
            continue;
        }
        if (isSeparator(c)) {
            // Separators join the previous token when it is a literal, quoted ones included, so
            // "a"/ yields a single literal "a/".
            if (m_tokens.empty() || m_tokens.back().element != Element::Literal)
                m_tokens.push_back({Element::Literal, false, false, {}});
            m_tokens.back().literal += c;
            ++i;
            continue;
        }
        // A character that is neither a quote, a separator nor the start of an element, such as
        // "X", throws ORA-01821.
        const char* e = elementAt(format, i);
        if (!e)
            throw OracleFormatError("ORA-01821: date format not recognized");
        const std::size_t length = std::strlen(e);
        Token token{Element::Literal, false, false, {}};
        for (const auto& kind : kKinds)
            if (std::strcmp(kind.name, e) == 0)
                token.element = kind.element;
        // Names later take this case: "Mon" gives "Mar", "MON" gives "MAR" and "mon" gives "mar".
        token.firstUpper = std::isupper(static_cast<unsigned char>(format[i]));
        token.secondUpper = length > 1 && std::isupper(static_cast<unsigned char>(format[i + 1]));
        m_tokens.push_back(std::move(token));
        i += length;
    }
}

// The first character follows token.firstUpper and all later ones follow secondUpper. Blanks are
// then added up to paddedTo, which does nothing when paddedTo is not above length.
void DateFormatModel::appendName(std::string& out, const Token& token, const char* name, std::size_t length,
                                 std::size_t paddedTo) const
{
    for (std::size_t i = 0; i < length; ++i) {
        const auto ch = static_cast<unsigned char>(name[i]);
        const bool up = i == 0 ? token.firstUpper : token.secondUpper;
        out += static_cast<char>(up ? std::toupper(ch) : std::tolower(ch));
    }
    for (std::size_t i = length; i < paddedTo; ++i)
        out += ' ';
}

void DateFormatModel::write(double value, std::string& out) const
{
    const DateParts p = OracleFormat::dateParts(value);
    // The serial is built from the date parts alone, so the time of day is dropped. In the weekday
    // below, + 7 keeps negative remainders for dates before 1899 in range, and + 6 maps serial 0
    // to Saturday: serial 1 gives 14 % 7 = 0 (Sunday), and serial -1 gives 12 % 7 = 5 (Friday).
    const long long serial =
        static_cast<long long>(std::floor(OracleFormat::dayCount(DateParts{p.year, p.month, p.day})));
    // Day 0 (30/12/1899) was a Saturday.
    const int weekday = static_cast<int>(((serial % 7) + 7 + 6) % 7);
    // Padding starts on, and each FM token flips it for every later token until the next FM.
    bool fill = true;
    for (const Token& t : m_tokens) {
        switch (t.element) {
        case Element::Literal:
            out += t.literal;
            break;
        case Element::FillSwitch:
            fill = !fill;
            break;
        case Element::Year4:
            appendNumber(out, p.year, 4, fill);
            break;
        case Element::Year3:
            // YYY and YY are zero-padded even after FM. Y, Q and D are a single digit.
            appendNumber(out, p.year % 1000, 3, true);
            break;
        case Element::Year2:
            appendNumber(out, p.year % 100, 2, true);
            break;
        case Element::Year1:
            appendNumber(out, p.year % 10, 1, false);
            break;
        case Element::Month:
            appendNumber(out, p.month, 2, fill);
            break;
        case Element::Day:
            appendNumber(out, p.day, 2, fill);
            break;
        case Element::DayOfYear: {
            // 1 February lies 31 days after 1 January, so it gives 32: "032", or "32" after FM.
            const int doy =
                static_cast<int>(serial - std::floor(OracleFormat::dayCount(DateParts{p.year, 1, 1}))) + 1;
            appendNumber(out, doy, 3, fill);
            break;
        }
        case Element::IsoWeek:
            appendNumber(out, isoWeek(serial, weekday), 2, fill);
            break;
        case Element::Quarter:
            appendNumber(out, (p.month - 1) / 3 + 1, 1, false);
            break;
        case Element::WeekDay:
            // Sunday is 1 and Saturday is 7.
            appendNumber(out, weekday + 1, 1, false);
            break;
        case Element::Hour24:
            appendNumber(out, p.hour, 2, fill);
            break;
        case Element::Hour12:
            // Hour 0 shows as 12 and hour 13 as 1.
            appendNumber(out, p.hour % 12 == 0 ? 12 : p.hour % 12, 2, fill);
            break;
        case Element::Minute:
            appendNumber(out, p.minute, 2, fill);
            break;
        case Element::Second:
            appendNumber(out, p.second, 2, fill);
            break;
        case Element::Meridian:
            appendName(out, t, p.hour < 12 ? "AM" : "PM", 2, 0);
            break;
        case Element::MeridianDots:
            appendName(out, t, p.hour < 12 ? "A.M." : "P.M.", 4, 0);
            break;
        case Element::MonthAbbreviation:
            appendName(out, t, kMonths[p.month - 1], 3, 0);
            break;
        case Element::MonthName:
            // Month and day names are blank-padded to 9, the length of SEPTEMBER and WEDNESDAY,
            // unless FM is on: "MAY" becomes "MAY" followed by six blanks.
            appendName(out, t, kMonths[p.month - 1], std::strlen(kMonths[p.month - 1]), fill ? 9 : 0);
            break;
        case Element::DayAbbreviation:
            appendName(out, t, kDays[weekday], 3, 0);
            break;
        case Element::DayName:
            appendName(out, t, kDays[weekday], std::strlen(kDays[weekday]), fill ? 9 : 0);
            break;
        }
    }
}

} // namespace zarno::db::oracle
