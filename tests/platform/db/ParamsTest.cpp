// Reading named parameters from a statement text.

#include "platform/db/Params.h"

#include <gtest/gtest.h>

using zarno::db::Params;

// name becomes the generated test name, sql is the statement, and expected lists the names in
// order of first use.
struct ParseCase
{
    const char* name;
    const char* sql;
    QStringList expected;
};

class ParseNamesTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseNamesTest, FindsTheParametersOfTheText)
{
    EXPECT_EQ(Params::parseNames(QString::fromUtf8(GetParam().sql)), GetParam().expected);
}

// Names keep the spelling of their first use, and case-only repeats collapse into one, so
// :emp/:EMP gives "emp". A colon inside a string literal, quoted identifier or comment, in ":=" or
// "::", or with no name after it starts no parameter. Names may be digits or contain _, $ and #.
INSTANTIATE_TEST_SUITE_P(
    Statements, ParseNamesTest,
    ::testing::Values(
        ParseCase{"plain", "select * from t where a = :a and b = :B", {"a", "B"}},
        ParseCase{"repeated name is one parameter", "where x = :emp or y = :EMP or :emp is null", {"emp"}},
        ParseCase{"numeric name", "SELECT c FROM t WHERE k = :1", {"1"}},
        ParseCase{"inside a literal", "where a = ':x' and b = 'it''s :y' and c = :z", {"z"}},
        ParseCase{"time format in a literal", "select to_char(d, 'HH24:MI:SS') from dual", {}},
        ParseCase{"quoted identifier", "select \"a:b\" from t where c = :c", {"c"}},
        ParseCase{"line comment", "select 1 -- :ignored\nfrom t where a = :a", {"a"}},
        ParseCase{"block comment", "/* Clausula :WHERE */ select :p from dual", {"p"}},
        ParseCase{"assignment and double colon", "begin x := 1; y := a::b; end; :v", {"v"}},
        ParseCase{"underscore dollar hash", "where a = :data_ini and b = :v$x and c = :n#1", {"data_ini", "v$x", "n#1"}},
        ParseCase{"no name after colon", "select ': ' || : from dual", {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) {
        // gtest accepts only letters, digits and '_' in test names, so "line comment" becomes
        // "line_comment".
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

// rebuild() keeps the values of names present in both lists ("b" keeps "x"). It adds new names
// unbound ("c") and drops the rest, so byName("a") throws. Lookup ignores case ("A").
TEST(ParamsTest, RebuildKeepsValuesOfNamesStillUsed)
{
    Params p;
    p.rebuild({"a", "b"});
    p.byName("A").setAsInteger(7);
    p.byName("b").setAsString("x");
    p.rebuild({"b", "c"});
    EXPECT_EQ(p.count(), 2);
    EXPECT_EQ(p.byName("b").value().asString(), "x");
    EXPECT_FALSE(p.byName("c").isBound());
    EXPECT_THROW(p.byName("a"), std::exception);
}
