#pragma once
// A TO_CHAR date format model read once: the elements, literal text and FM switches of the
// format in order, ready to write any number of dates. Reading it throws OracleFormatError
// ("ORA-01821: date format not recognized") for an unknown element or an unclosed quote.
// Elements: DD MM YYYY YYY YY Y RR RRRR HH24 HH HH12 MI SS AM PM A.M. P.M. MON MONTH DY DAY D DDD,
// IW (ISO week) Q (quarter),
// separators / - , . ; : and blank, "quoted text"; FM switches padding off and on again. Names
// take the letter case of the element as written ("Mon" → "Mar").

#include <string>
#include <string_view>
#include <vector>

namespace zarno::db::oracle {

class DateFormatModel
{
public:
    explicit DateFormatModel(std::string_view format);

    // Appends the date (a day count since 30/12/1899, the fraction the time of day) to `out`.
    void write(double dayCount, std::string& out) const;

    const std::string& text() const { return m_text; }

private:
    enum class Element : unsigned char
    {
        Literal,
        FillSwitch,
        Year4,
        Year3,
        Year2,
        Year1,
        Month,
        Day,
        DayOfYear,
        WeekDay,
        Hour24,
        Hour12,
        Minute,
        Second,
        Meridian,
        MeridianDots,
        MonthAbbreviation,
        MonthName,
        DayAbbreviation,
        DayName,
        IsoWeek,
        Quarter
    };
    struct Token
    {
        Element element;
        bool firstUpper = false;
        bool secondUpper = false;
        std::string literal;
    };

    void appendName(std::string& out, const Token& token, const char* name, std::size_t length,
                    std::size_t paddedTo) const;

    std::string m_text;
    std::vector<Token> m_tokens;
};

} // namespace zarno::db::oracle
