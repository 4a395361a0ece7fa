// TXSDecimal and TXSDateTime: lexical forms accepted and refused, canonical output, day counts.

#include "platform/soap/SoapError.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"

#include <gtest/gtest.h>

using namespace zarno::soap;

TEST(TXSDecimal, readsTheXsDecimalFormsAndWritesTheCanonicalOne)
{
    const struct
    {
        const char* text;
        const char* canonical;
    } cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"+0.000", "0"},
        {"12", "12"},
        {"0012.50", "12.5"},
        {"-.5", "-0.5"},
        {"7.", "7"},
        {"+3.14159", "3.14159"},
        {"-000.010", "-0.01"},
        {"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789"},
    };
    // Canonical output drops a plus sign, leading zeros, trailing fractional zeros and a bare
    // trailing point. It writes negative zero as 0 and adds a zero before a leading point, so -.5
    // becomes -0.5. The 39-digit case shows digits beyond double precision survive unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TXSDecimal::fromXsString(c.text).xsString(), c.canonical);
    }
}

TEST(TXSDecimal, refusesWhatIsNotADecimal)
{
    // Refused: a sign or point alone, an exponent, a comma, a leading space, a second point or
    // sign, and the named special values.
    for (const char* text : {"", "-", ".", "1e5", "1,5", "12a", " 1", "1.2.3", "--1", "NaN", "INF"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TXSDecimal::fromXsString(text), SoapError);
    }
}

TEST(TXSDecimal, convertsFromAndToDouble)
{
    // Rounded to two places, 1234.5678 gives 1234.57, and -0.001 rounds to zero and is written
    // without a sign.
    EXPECT_EQ(TXSDecimal::fromDouble(1234.5678, 2).xsString(), "1234.57");
    EXPECT_EQ(TXSDecimal::fromDouble(-0.001, 2).xsString(), "0");
    EXPECT_DOUBLE_EQ(TXSDecimal::fromXsString("-42.25").toDouble(), -42.25);
    // An infinite double has no decimal form, so it throws.
    EXPECT_THROW(TXSDecimal::fromDouble(1.0 / 0.0, 2), SoapError);
}

TEST(TXSDateTime, readsAndWritesTheXsDateTimeForms)
{
    const struct
    {
        const char* text;
        const char* written;
    } cases[] = {
        {"2024-02-29T23:59:59", "2024-02-29T23:59:59"},
        {"2024-01-31T08:05:00.5", "2024-01-31T08:05:00.500"},
        {"2024-01-31T08:05:00.123456", "2024-01-31T08:05:00.123"},
        {"2024-01-31T08:05:00Z", "2024-01-31T08:05:00Z"},
        {"2024-01-31T08:05:00-03:00", "2024-01-31T08:05:00-03:00"},
        {"1999-12-31T00:00:00+05:30", "1999-12-31T00:00:00+05:30"},
    };
    // Fractional seconds are written with exactly three digits, so .5 becomes .500 and .123456
    // becomes .123. Z or an offset is written back as read, and none is added when the input had
    // none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TXSDateTime::fromXsString(c.text).xsString(), c.written);
    }
}

TEST(TXSDateTime, refusesImpossibleOrMalformedValues)
{
    // Refused: 29 February in 2023, month 13, 31 April, hour 24, minute 60, a space in place of T,
    // a point with no digits, a one-digit offset hour, an offset of fifteen hours, a date with no
    // time, and text after Z.
    for (const char* text :
         {"", "2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-04-31T00:00:00", "2024-01-01T24:00:00",
          "2024-01-01T00:60:00", "2024-01-01 00:00:00", "2024-01-01T00:00:00.", "2024-01-01T00:00:00+1:00",
          "2024-01-01T00:00:00+15:00", "2024-01-01", "2024-01-01T00:00:00Zjunk"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TXSDateTime::fromXsString(text), SoapError);
    }
}

TEST(TXSDateTime, convertsDayCountsBothWays)
{
    const struct
    {
        double days;
        const char* written;
    } cases[] = {
        {0.0, "1899-12-30T00:00:00"},      {2.0, "1900-01-01T00:00:00"},   {45000.5, "2023-03-15T12:00:00"},
        {45351.75, "2024-02-29T18:00:00"}, {-1.25, "1899-12-29T06:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // Day 0 is 1899-12-30 and the fraction is the time of day, so 45000.5 is noon. For -1.25
        // the whole part picks the day and the fraction still counts forward from that day's
        // midnight, giving 06:00 on 1899-12-29 rather than 18:00 on the 28th.
        const TXSDateTime value = TXSDateTime::fromDayCount(c.days);
        EXPECT_EQ(value.xsString(), c.written);
        EXPECT_NEAR(value.toDayCount(), c.days, 1e-9);
    }
}
