// Oracle's conversions as plain functions: the cases that the SQL tests do not reach.

#include "platform/db/oracle/OracleFormat.h"

#include <gtest/gtest.h>

using zarno::db::oracle::DateParts;
using zarno::db::oracle::OracleFormat;
using zarno::db::oracle::OracleFormatError;

// Expected text drops the 0 before a leading point and writes whole numbers in full even past 15
// digits (1e20 gives 21 characters). 0.1 + 0.2 must show as .3, so binary noise in the last digits
// never appears.
TEST(OracleFormat, numberText)
{
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "0"},
        {1, "1"},
        {-7, "-7"},
        {0.5, ".5"},
        {-0.5, "-.5"},
        {2.25, "2.25"},
        {0.1 + 0.2, ".3"},
        {1e20, "100000000000000000000"},
        {123456.789, "123456.789"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(OracleFormat::numberText(value), text) << value;
}

// Surrounding blanks, a sign, a bare fraction and an exponent are accepted. An empty text,
// leftover letters, a second point, a sign or point with no digits, or an exponent with no digits
// must throw.
TEST(OracleFormat, parseNumberIsStrict)
{
    EXPECT_EQ(OracleFormat::parseNumber(" 12.5 "), 12.5);
    EXPECT_EQ(OracleFormat::parseNumber("-.5"), -0.5);
    EXPECT_EQ(OracleFormat::parseNumber("1e3"), 1000);
    for (const char* bad : {"", "12a", "1.2.3", "-", ". ", "1e"})
        EXPECT_THROW(OracleFormat::parseNumber(bad), OracleFormatError) << bad;
}

TEST(OracleFormat, numberFormatsWithGroupsAndDecimals)
{
    // Worked case: 1234.5 by 9,999.99 rounds to two decimals, fills four digit slots from the
    // right and keeps the comma after a digit, giving 1,234.50 behind one blank held for the sign.
    // A 0 slot forces a zero before the point, and S writes + for a positive value.
    const std::vector<std::tuple<double, const char*, const char*>> cases = {
        {1234.5, "9,999.99", " 1,234.50"},
        {5, "9,999", "     5"},
        {0.5, "999.99", "    .50"},
        {-0.5, "990.99", "  -0.50"},
        {7, "FM0000", "0007"},
        {-7, "FM999", "-7"},
        {3, "S99", " +3"},
    };
    for (const auto& [value, format, text] : cases)
        EXPECT_EQ(OracleFormat::formatNumber(value, format), text) << value << " " << format;
    // X is not a number format element, so the model is refused.
    EXPECT_THROW(OracleFormat::formatNumber(1, "99X"), OracleFormatError);
}

TEST(OracleFormat, dateCountsRoundTrip)
{
    // The whole part of 46086 is the date, 2026-03-05, and the fraction of 86400 seconds is the
    // time of day, 14:07:09.
    const DateParts p = OracleFormat::dateParts(46086.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0);
    EXPECT_EQ(p.year, 2026);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 5);
    EXPECT_EQ(p.hour, 14);
    EXPECT_EQ(p.minute, 7);
    EXPECT_EQ(p.second, 9);
    // Day 0 is 1899-12-30, and counting from there across the leap day of 2000 reaches 36585.
    EXPECT_EQ(OracleFormat::dayCount(DateParts{1899, 12, 30}), 0);
    EXPECT_EQ(OracleFormat::dayCount(DateParts{2000, 2, 29}), 36585);
    // 23:59:59.6 rounds to the next day, never to second 60.
    const DateParts late = OracleFormat::dateParts(46086.0 + 86399.6 / 86400.0);
    EXPECT_EQ(late.day, 6);
    EXPECT_EQ(late.hour, 0);
}

TEST(OracleFormat, dateFormatElements)
{
    const double d = 46086.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0; // Thursday
    // Each FM flips padding, so in FMDD/FMMM the day loses its zero and the month gets it back.
    // DDD is the day of the year (31 + 28 + 5 = 64), and D counts the weekday from Sunday as 1, so
    // Thursday is 5.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"DD/MM/YYYY", "05/03/2026"},
        {"HH24:MI:SS", "14:07:09"},
        {"DDMMYY", "050326"},
        {"HH:MI AM", "02:07 PM"},
        {"DD-MON-RR", "05-MAR-26"},
        {"Mon", "Mar"},
        {"fmMonth", "March"},
        {"DY", "THU"},
        {"YYYY\"x\"MM", "2026x03"},
        {"FMDD/FMMM", "5/03"} /* FM toggles */,
        {"DDD", "064"},
        {"D", "5"},
    };
    for (const auto& [format, text] : cases)
        EXPECT_EQ(OracleFormat::formatDate(d, format), text) << format;
}

TEST(OracleFormat, parseDate)
{
    // today supplies the year and month that a format leaves out, so reading 05 by DD alone gives
    // 2026-07-05.
    const DateParts today{2026, 7, 20};
    EXPECT_EQ(OracleFormat::parseDate("05/03/2026 14:07:09", "DD/MM/YYYY HH24:MI:SS", today),
              46086.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0);
    EXPECT_EQ(OracleFormat::parseDate("050326", "DDMMYY", today), 46086.0);
    EXPECT_EQ(OracleFormat::parseDate("05-mar-26", "DD-MON-RR", today), 46086.0);
    // RR puts 99 in the 1900s, while 26 stays in the 2000s.
    EXPECT_EQ(OracleFormat::parseDate("05/03/99", "DD/MM/RR", today),
              OracleFormat::dayCount(DateParts{1999, 3, 5}));
    EXPECT_EQ(OracleFormat::parseDate("05", "DD", today), OracleFormat::dayCount(DateParts{2026, 7, 5}));
    EXPECT_EQ(OracleFormat::parseDate("29/02/2024", "DD/MM/YYYY", today),
              OracleFormat::dayCount(DateParts{2024, 2, 29}));
    // Each must throw: 29 February in 2026, a day or month of 0, letters where digits belong, and
    // text left after the format ends.
    for (const char* bad : {"29/02/2026", "00/01/2026", "01/00/2026", "aa/01/2026", "01/01/2026x"})
        EXPECT_THROW(OracleFormat::parseDate(bad, "DD/MM/YYYY", today), OracleFormatError) << bad;
}

TEST(OracleFormat, roundAndTruncAsDecimals)
{
    // Rounding works on the decimal as written. 2.0005 and 1.005 lie just below their halves as
    // doubles yet round up; halves go away from zero, negative places round left of the point, and
    // a carry can add a digit (9.99 to 10). trunc cuts toward zero.
    EXPECT_EQ(OracleFormat::round(2.0005, 3), 2.001);
    EXPECT_EQ(OracleFormat::round(1.005, 2), 1.01);
    EXPECT_EQ(OracleFormat::round(-2.5, 0), -3);
    EXPECT_EQ(OracleFormat::round(1250, -2), 1300);
    EXPECT_EQ(OracleFormat::round(0.4, 0), 0);
    EXPECT_EQ(OracleFormat::round(9.99, 1), 10);
    EXPECT_EQ(OracleFormat::trunc(-2.7, 0), -2);
    EXPECT_EQ(OracleFormat::trunc(2.0999, 2), 2.09);
}

TEST(OracleFormat, likeMatching)
{
    // Matching is case-sensitive. _ takes one character even when it spans several bytes (ç, ã),
    // an escaped % is a literal percent, and % can match nothing, as with an empty text.
    const std::vector<std::tuple<const char*, const char*, const char*, bool>> cases = {
        {"abc", "a%", "", true},     {"abc", "%c", "", true},  {"abc", "a_c", "", true},
        {"abc", "A%", "", false},    {"abc", "%b%", "", true}, {"abc", "ab", "", false},
        {"aXbXc", "%X%c", "", true}, {"ção", "_ã_", "", true}, {"10%", "10!%", "!", true},
        {"105", "10!%", "!", false}, {"", "%", "", true},      {"abcbc", "%bc", "", true},
    };
    for (const auto& [text, pattern, escape, match] : cases)
        EXPECT_EQ(OracleFormat::like(text, pattern, escape), match) << text << " LIKE " << pattern;
    // The escape character must precede %, _ or itself; followed by a plain letter, it throws.
    EXPECT_THROW(OracleFormat::like("a", "!a", "!"), OracleFormatError);
}

TEST(OracleFormat, padStopsAtTheLongestValue)
{
    // A huge width is capped at 32767 characters and a width of 0 gives no value; a two-character
    // fill repeats and is cut at the width.
    EXPECT_EQ(OracleFormat::pad("a", 1000000000, "x", true)->size(), 32767u);
    EXPECT_FALSE(OracleFormat::pad("a", 0, "x", true).has_value());
    EXPECT_EQ(OracleFormat::pad("ab", 5, "xy", false), "abxyx");
}
