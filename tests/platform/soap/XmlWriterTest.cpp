// The XML writer on the hand-described contract: only stored members are written, in wire order and in
// their registered namespaces; nil for absent nillable values; items named as registered; enumerations
// by name; unqualified, unbounded and byte-array members; escaping; unregistered types refused.

#include "platform/soap/XmlWriter.h"

#include "SoapFixture.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/TRemotable.h"

#include <gtest/gtest.h>

using namespace zarno::soap;
using namespace soapfixture;

namespace {

const char* const kOpen =
    "<Holder xmlns=\"urn:test\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";

class XmlWriterTest : public ::testing::Test
{
protected:
    void SetUp() override { registerFixture(m_types); }
    std::string write(const TRemotable& object) { return XmlWriter(m_types).write(object); }

    TRemotableTypeRegistry m_types;
};

} // namespace

TEST_F(XmlWriterTest, newObjectWritesOnlyItsRequiredMembers)
{
    TRemotable holder(kHolder);
    EXPECT_EQ(write(holder), std::string(kOpen) + "<Count>0</Count></Holder>");
}

TEST_F(XmlWriterTest, writesEachKindOfValue)
{
    const struct
    {
        const char* what;
        void (*fill)(TRemotable&);
        const char* expected; // members after Count
    } cases[] = {
        {"empty string", [](TRemotable& o) { o.setString("Name", ""); }, "<Name></Name>"},
        {"escaped string", [](TRemotable& o) { o.setString("Name", "a<b & \"c\""); },
         "<Name>a&lt;b &amp; &quot;c&quot;</Name>"},
        {"enumeration at ordinal 0", [](TRemotable& o) { o.setEnum("Colour", 0); }, "<Colour>Red</Colour>"},
        {"enumeration by name", [](TRemotable& o) { o.setEnum("Colour", 2); }, "<Colour>Blue</Colour>"},
        {"absent nillable object", [](TRemotable& o) { o.setObject("Child", nullptr); },
         "<Child xsi:nil=\"true\"/>"},
        {"absent object not nillable", [](TRemotable& o) { o.setObject("Other", nullptr); }, "<Other/>"},
        {"absent nillable array", [](TRemotable& o) { o.setArray("Items", nullptr); },
         "<Items xsi:nil=\"true\"/>"},
        {"decimal",
         [](TRemotable& o) {
             o.setDecimal("Price", std::make_unique<TXSDecimal>(TXSDecimal::fromXsString("010.50")));
         },
         "<Price>10.5</Price>"},
        {"date-time",
         [](TRemotable& o) {
             o.setDateTime("When",
                           std::make_unique<TXSDateTime>(TXSDateTime::fromParts(2024, 5, 6, 7, 8, 9)));
         },
         "<When>2024-05-06T07:08:09</When>"},
        {"false boolean", [](TRemotable& o) { o.setBoolean("Flag", false); }, "<Flag>false</Flag>"},
        {"double", [](TRemotable& o) { o.setDouble("Ratio", -0.125); }, "<Ratio>-0.125</Ratio>"},
        {"short", [](TRemotable& o) { o.setInteger("Small", -32768); }, "<Small>-32768</Small>"},
        {"unqualified", [](TRemotable& o) { o.setString("Plain", "p"); }, "<Plain xmlns=\"\">p</Plain>"},
        {"child object",
         [](TRemotable& o) {
             auto c = std::make_unique<TRemotable>(kItem);
             c->setString("Code", "x");
             o.setObject("Child", std::move(c));
         },
         "<Child><Code>x</Code></Child>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRemotable holder(kHolder);
        c.fill(holder);
        EXPECT_EQ(write(holder), std::string(kOpen) + "<Count>0</Count>" + c.expected + "</Holder>");
    }
}

TEST_F(XmlWriterTest, writesArraysWithTheirItemNamesAndNamespaces)
{
    TRemotable holder(kHolder);
    auto items = std::make_shared<RemotableArray>(kItems);
    auto first = std::make_unique<TRemotable>(kItem);
    first->setString("Code", "1");
    items->appendObject(std::move(first));
    items->appendObject(nullptr);
    items->appendObject(std::make_unique<TRemotable>(kItem));
    holder.setArray("Items", items);
    auto tags = std::make_shared<RemotableArray>(kStrings);
    tags->appendString("t");
    holder.setArray("Tags", tags);
    auto blob = std::make_shared<RemotableArray>(kBytes);
    for (int b : {'M', 'a', 'n', 'y'})
        blob->appendInteger(b);
    holder.setArray("Blob", blob);
    EXPECT_EQ(write(holder),
              std::string(kOpen) +
                  "<Count>0</Count>"
                  "<Items><Item><Code>1</Code></Item><Item xsi:nil=\"true\"/><Item></Item></Items>"
                  "<Tags><string xmlns=\"urn:arrays\">t</string></Tags>"
                  "<Blob>TWFueQ==</Blob></Holder>");
}

TEST_F(XmlWriterTest, writesInheritedMembersInTheirDeclaringNamespace)
{
    TRemotable derived(kDerived);
    derived.setInteger("Extra", 5);
    EXPECT_EQ(XmlWriter(m_types).write(derived, "Result"),
              "<Result xmlns=\"urn:derived\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
              "<Count xmlns=\"urn:test\">0</Count><Extra>5</Extra></Result>");
}

TEST_F(XmlWriterTest, refusesUnregisteredTypes)
{
    TRemotableTypeRegistry empty;
    TRemotable holder(kHolder);
    EXPECT_THROW(XmlWriter(empty).write(holder), SoapError);
}
