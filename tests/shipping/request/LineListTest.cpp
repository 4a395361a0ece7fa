// The product-line list of the line box: accepted lists give their codes in order; the first entry
// that is not a whole number is named and nothing else is kept.

#include "shipping/request/LineList.h"

#include <gtest/gtest.h>

using zarno::shipping::LineList;

namespace {

// An accepted list: its text and the codes expected, in order.
struct ValidCase
{
    const char* name;
    const char* text;
    std::vector<std::int64_t> codes;
};

class LineListValid : public ::testing::TestWithParam<ValidCase>
{
};

TEST_P(LineListValid, GivesTheCodesInOrder)
{
    const LineList list = LineList::parse(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(list.isValid()) << list.errorMessage().toStdString();
    // Compares the whole vector, so order and repeats count: "5,5" must give two fives.
    EXPECT_EQ(list.codes(), GetParam().codes);
}

// Blanks and tabs around entries are dropped, and leading zeros vanish ("007" gives 7). Eighteen
// digits are accepted while nineteen are rejected in the table below. Since 1234567890123456789
// still fits in std::int64_t, the limit is the number of digits, not the type's range.
INSTANTIATE_TEST_SUITE_P(
    Lists, LineListValid,
    ::testing::Values(ValidCase{"one", "10", {10}},
                      ValidCase{"as the picker writes them", "10,20,7", {10, 20, 7}},
                      ValidCase{"blanks around entries", "  10 ,\t20 ,  7  ", {10, 20, 7}},
                      ValidCase{"leading zeros", "007", {7}}, ValidCase{"a repeated code", "5,5", {5, 5}},
                      ValidCase{"eighteen digits", "999999999999999999", {999999999999999999LL}}),
    [](const auto& info) {
        // Same sanitising as the command table: every byte that is not a letter or digit becomes
        // '_'.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A rejected list: its text, and the exact entry that must be named, which is "" when the bad
// entry is empty.
struct InvalidCase
{
    const char* name;
    const char* text;
    const char* entry;
};

class LineListInvalid : public ::testing::TestWithParam<InvalidCase>
{
};

TEST_P(LineListInvalid, NamesTheFirstBadEntry)
{
    const LineList list = LineList::parse(QString::fromUtf8(GetParam().text));
    ASSERT_FALSE(list.isValid());
    // Nothing is kept on failure, not even the good codes before the bad entry: "10,abc" gives no
    // 10.
    EXPECT_TRUE(list.codes().empty());
    ASSERT_TRUE(list.invalidEntry().has_value());
    EXPECT_EQ(list.invalidEntry()->toStdString(), GetParam().entry);
    // The entry must appear between double quotes in the message. For an empty entry, that is the
    // two quotes side by side.
    EXPECT_NE(list.errorMessage().indexOf(QLatin1Char('"') + QString::fromUtf8(GetParam().entry) +
                                          QLatin1Char('"')),
              -1)
        << list.errorMessage().toStdString();
}

// "1 0" is one entry, because a blank inside an entry is not dropped. Only blanks, an empty text
// or a trailing comma leave an empty entry. With "x,y", only the first bad entry is named.
INSTANTIATE_TEST_SUITE_P(
    Lists, LineListInvalid,
    ::testing::Values(InvalidCase{"empty text", "", ""}, InvalidCase{"only blanks", "   ", ""},
                      InvalidCase{"empty entry between commas", "10,,20", ""},
                      InvalidCase{"trailing comma", "10,", ""}, InvalidCase{"letters", "10,abc", "abc"},
                      InvalidCase{"a decimal", "10,2.5", "2.5"},
                      InvalidCase{"a decimal comma list", "1 0", "1 0"}, InvalidCase{"negative", "-3", "-3"},
                      InvalidCase{"plus sign", "+3", "+3"},
                      InvalidCase{"nineteen digits", "1234567890123456789", "1234567890123456789"},
                      InvalidCase{"quote and comment", "1) OR 1=1 --", "1) OR 1=1 --"},
                      InvalidCase{"semicolon", "1;DROP TABLE X", "1;DROP TABLE X"},
                      InvalidCase{"first bad entry wins", "x,y", "x"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
