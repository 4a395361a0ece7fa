/*
 * Checks DateFormat's conversions. Dates are written as two-digit day, two-digit month and
 * four-digit year with slashes between them. A time is added only when it is not midnight. Reading
 * accepts that exact pattern only, and any other text gives an invalid date.
 */
#include "platform/ui/DateFormat.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using zarno::ui::DateFormat;

TEST(DateFormat, ModuleFormatIsDayMonthFourDigitYear)
{
    EXPECT_EQ(DateFormat::shortDateFormat(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(DateFormat::toText(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(DateFormat::toText(QDate(1999, 12, 31)), QStringLiteral("31/12/1999"));
    // An invalid date gives an empty string, not a formatted placeholder.
    EXPECT_EQ(DateFormat::toText(QDate()), QString());
}

TEST(DateFormat, DateTimeShowsTheTimeOnlyWhenThereIsOne)
{
    // Midnight counts as no time, so a date-time at 00:00 prints like a plain date.
    EXPECT_EQ(DateFormat::toText(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QStringLiteral("05/03/2024"));
    EXPECT_EQ(DateFormat::toText(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("05/03/2024 14:07:09"));
}

TEST(DateFormat, ReadsOnlyItsOwnFormat)
{
    struct Case
    {
        const char* text;
        QDate expected;
    };
    // Spaces around the text are accepted. 29/02/2024 is a real leap day and is read, while 31/02
    // does not exist and gives an invalid date. Year-first order, a two-digit year and empty text
    // are all refused.
    const Case cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {" 29/02/2024 ", QDate(2024, 2, 29)},
        {"31/02/2024", QDate()},
        {"2024-03-05", QDate()},
        {"03/05/24", QDate()},
        {"", QDate()},
    };
    for (const Case& c : cases) {
        // Streaming the text into the failure message shows which case failed, since all cases
        // share one test.
        EXPECT_EQ(DateFormat::fromText(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
}
