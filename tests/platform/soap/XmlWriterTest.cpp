// The XML writer on the hand-described contract: only stored members are written, in wire order and in
// their registered namespaces; nil for absent nillable values; items named as registered; enumerations
// by name; unqualified, unbounded and byte-array members; escaping; unregistered types refused; texts
// and embedded documents that would make the document ill-formed refused, read back with Qt's XML reader.

#include "platform/soap/XmlWriter.h"

#include "SoapFixture.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/TRemotable.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace zarno::soap;
using namespace soapfixture;

namespace {

// The root is named by Holder's registered XML name, takes urn:test as its default namespace and
// declares the xsi prefix that nil values use.
const char* const kOpen =
    "<Holder xmlns=\"urn:test\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";

// Each test gets a registry filled by registerFixture. write names the root after the object's
// registered XML name.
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
    // A fresh holder has only Count stored, so Count is written with its zero value and every
    // optional member is left out.
    EXPECT_EQ(write(holder), std::string(kOpen) + "<Count>0</Count></Holder>");
}

TEST_F(XmlWriterTest, writesEachKindOfValue)
{
    // A stored null object is written as nil only when its member is Nillable; otherwise it is an
    // empty element. An enumeration is written by value name even at ordinal 0. The unqualified
    // member resets the default namespace with xmlns="". The child is named by its member rather
    // than its class, and needs no xmlns because kItem shares urn:test.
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
             // Code is the child's only member and is optional, so setting it is what makes it
             // appear inside Child.
             auto c = std::make_unique<TRemotable>(kItem);
             c->setString("Code", "x");
             o.setObject("Child", std::move(c));
         },
         "<Child><Code>x</Code></Child>"},
    };
    // Each case starts from a fresh holder, so the output is the root, Count, and only the one
    // member the case wrote.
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
    // The array holds a filled item, a null item and an item with nothing stored. Each is written
    // as an element named Item, the item name given on the member.
    auto items = std::make_shared<RemotableArray>(kItems);
    auto first = std::make_unique<TRemotable>(kItem);
    first->setString("Code", "1");
    items->appendObject(std::move(first));
    // A null item becomes a nil element.
    items->appendObject(nullptr);
    // An item with no stored member is written as an empty start and end tag, not as nil.
    items->appendObject(std::make_unique<TRemotable>(kItem));
    holder.setArray("Items", items);
    auto tags = std::make_shared<RemotableArray>(kStrings);
    // String items are named string and, because kStrings is registered under urn:arrays, each
    // declares that namespace.
    tags->appendString("t");
    holder.setArray("Tags", tags);
    auto blob = std::make_shared<RemotableArray>(kBytes);
    // A byte array is not written item by item: the four bytes come out as one Base64 text with
    // padding.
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
    // The second argument names the root, and the root takes the derived type's namespace. So the
    // inherited Count, declared by Holder, declares urn:test on itself, while Extra needs no
    // declaration.
    EXPECT_EQ(XmlWriter(m_types).write(derived, "Result"),
              "<Result xmlns=\"urn:derived\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
              "<Count xmlns=\"urn:test\">0</Count><Extra>5</Extra></Result>");
}

TEST_F(XmlWriterTest, refusesUnregisteredTypes)
{
    TRemotableTypeRegistry empty;
    TRemotable holder(kHolder);
    // Holder is not registered in this registry, so its identity cannot be found and write throws.
    EXPECT_THROW(XmlWriter(empty).write(holder), SoapError);
}

// --- Texts and embedded documents: every document written is well-formed ------------------------

namespace {

// Members for the text checks: a string, an any-typed value carrying a string, and an embedded XML
// document.
const MemberInfo kEnvelopeMembers[] = {
    {"Note", ValueKind::String, Optional | Nillable, nullptr, nullptr, nullptr, nullptr},
    {"Value", ValueKind::AnyType, Optional | Nillable, nullptr, nullptr, nullptr, nullptr},
    {"Schema", ValueKind::XmlDocument, Optional, nullptr, nullptr, nullptr, nullptr},
};
// Declares the xsi prefix around documents fed straight to Qt's reader, in the same way the
// writer's root does.
const char* const kXsi = "http://www.w3.org/2001/XMLSchema-instance";
// Registered alone, in its own namespace, by XmlWellFormedTest.
const ClassInfo kEnvelope{"Test",  "Envelope",       "Envelope", "urn:envelope",
                          nullptr, kEnvelopeMembers, 3,          false};

// What a reader makes of a document: the parser's error, if any, and the text of each element.
struct ParsedDocument
{
    std::string error;
    std::map<std::string, std::string> texts;
    std::vector<std::string> elements;
};

// Elements are keyed by local name, so each member's text is found by its name alone, and text
// outside any element is ignored.
ParsedDocument parse(const std::string& xml)
{
    ParsedDocument parsed;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::vector<std::string> open;
    // atEnd also becomes true once the reader meets an error, so the loop stops at the first fault
    // and the error is read after it.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            open.push_back(reader.name().toString().toStdString());
            parsed.elements.push_back(open.back());
        } else if (reader.isEndElement()) {
            open.pop_back();
        } else if (reader.isCharacters() && !open.empty()) {
            // Text may be reported in several pieces, so each piece is appended rather than
            // assigned.
            parsed.texts[open.back()] += reader.text().toString().toStdString();
        }
    }
    if (reader.hasError())
        parsed.error = reader.errorString().toStdString();
    return parsed;
}

class XmlWellFormedTest : public ::testing::Test
{
protected:
    void SetUp() override { m_types.RegisterXSClass(kEnvelope, "urn:envelope", "Envelope"); }
    std::string write(const TRemotable& object) { return XmlWriter(m_types).write(object); }

    TRemotableTypeRegistry m_types;
};

} // namespace

TEST_F(XmlWellFormedTest, textsXmlAllowsAreWrittenSoAReaderGetsThemBack)
{
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"tab, line feed and carriage return", "a\tb\nc\r\nd\re"},
        {"markup characters", "<a href=\"x\">&amp;</a> ]]>"},
        {"accented letters", "S\xC3\xA3o Jo\xC3\xA3o"},
        {"four-byte character", "\xF0\x9F\x90\x84 boi"},
        {"last character before the forbidden pair", "\xEF\xBF\xBD"},
        {"highest code point", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRemotable envelope(kEnvelope);
        envelope.setString("Note", c.text);
        envelope.setAnyType("Value", AnyValue(c.text));
        // A reader turns a literal carriage return into a line feed, so the first case passes only
        // if the writer writes CR as a character reference. Likewise, "]]>" must not appear
        // literally in text.
        const std::string xml = write(envelope);
        const ParsedDocument parsed = parse(xml);
        // ASSERT, so texts.at is never reached on a document that failed to parse.
        ASSERT_EQ(parsed.error, "") << xml;
        EXPECT_EQ(parsed.texts.at("Note"), c.text) << xml;
        EXPECT_EQ(parsed.texts.at("Value"), c.text) << xml;
    }
}

TEST_F(XmlWellFormedTest, textsXmlForbidsAreRefusedNamingTheElement)
{
    const struct
    {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"NUL", std::string("a\0b", 3), "character U+0000 not allowed in XML at byte 1"},
        {"bell", "a\x07", "character U+0007 not allowed in XML at byte 1"},
        {"vertical tab", "\x0B", "character U+000B not allowed in XML at byte 0"},
        {"escape", "x\x1B[0m", "character U+001B not allowed in XML at byte 1"},
        {"U+FFFE", "\xEF\xBF\xBE", "character U+FFFE not allowed in XML at byte 0"},
        {"U+FFFF", "ab\xEF\xBF\xBF", "character U+FFFF not allowed in XML at byte 2"},
        {"Latin-1 byte", "S\xE3o", "invalid UTF-8 at byte 1"},
        {"lone continuation byte", "\x80", "invalid UTF-8 at byte 0"},
        {"truncated sequence", "ok\xC3", "invalid UTF-8 at byte 2"},
        {"overlong slash", "\xC0\xAF", "invalid UTF-8 at byte 0"},
        {"encoded surrogate", "\xED\xA0\x80", "invalid UTF-8 at byte 0"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "invalid UTF-8 at byte 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Qt's reader refuses the same raw text, so each refusal here matches what a reader would
        // reject.
        EXPECT_NE(parse("<a>" + c.text + "</a>").error, "") << "a reader refuses the text as well";
        // The string member and the any-typed member must both refuse the text with the same
        // fault, each message naming its own element.
        for (const char* member : {"Note", "Value"}) {
            TRemotable envelope(kEnvelope);
            if (std::string_view(member) == "Note")
                envelope.setString(member, c.text);
            else
                envelope.setAnyType(member, AnyValue(c.text));
            // try and catch instead of EXPECT_THROW, so the message can be compared. Its byte
            // offset counts from the start of the text and points at the first byte of the
            // offending character, as with byte 2 for the U+FFFF case.
            try {
                write(envelope);
                ADD_FAILURE() << member << " was written";
            } catch (const SoapError& error) {
                EXPECT_EQ(std::string(error.what()),
                          std::string("text of element <") + member + ">: " + c.fault);
            }
        }
    }
}

TEST_F(XmlWellFormedTest, embeddedDocumentsThatAreWellFormedAreWrittenWithoutTheirDeclaration)
{
    const struct
    {
        const char* what;
        std::string document;
        std::string written;
    } cases[] = {
        {"plain element", "<s:schema xmlns:s=\"urn:s\"><s:element name='a'/></s:schema>",
         "<s:schema xmlns:s=\"urn:s\"><s:element name='a'/></s:schema>"},
        {"declaration dropped", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>1</a>", "\n<a>1</a>"},
        {"byte-order mark and declaration dropped", "\xEF\xBB\xBF<?xml version=\"1.0\"?><a/>", "<a/>"},
        {"comment, CDATA, references", "<a><!-- c --><![CDATA[<x>&]]>&lt;&#233;&#x1F404;</a>",
         "<a><!-- c --><![CDATA[<x>&]]>&lt;&#233;&#x1F404;</a>"},
        {"prefix of the enclosing document", "<a xsi:nil=\"true\"/>", "<a xsi:nil=\"true\"/>"},
        {"processing instruction", "<?process now?><a/>", "<?process now?><a/>"},
        {"empty", "", ""},
    };
    // Only Schema is stored, so the output is the root and this member. A declaration and any
    // byte-order mark before it are dropped, whitespace after the declaration is kept, and an
    // empty document gives an empty Schema element.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRemotable envelope(kEnvelope);
        envelope.setXml("Schema", c.document);
        const std::string xml = write(envelope);
        // A substring search, because the root's start tag with its namespace declarations comes
        // first.
        EXPECT_NE(xml.find("<Schema>" + c.written + "</Schema>"), std::string::npos) << xml;
        // The xsi prefix case parses because the writer's root declares xsi, and the embedded
        // element inherits it.
        EXPECT_EQ(parse(xml).error, "") << xml;
    }
}

TEST_F(XmlWellFormedTest, embeddedDocumentsThatAreNotWellFormedAreRefused)
{
    const struct
    {
        const char* what;
        std::string document;
        const char* fault;
        // Qt's reader lets a document type inside an element pass; XML 1.0 allows one only in the
        // prolog of the document.
        bool qtReaderCatchesIt = true;
    } cases[] = {
        {"element not closed", "<a><b></b>", "element <a> is not closed"},
        {"end tag of another element", "<a></b>", "end tag </b> does not match"},
        {"end tag without start", "</a>", "end tag </a> does not match"},
        {"repeated attribute", "<a x='1' x='2'/>", "attribute \"x\" repeated"},
        {"unquoted attribute", "<a x=1/>", "quoted attribute value expected"},
        {"less-than in an attribute", "<a x='<'/>", "'<' in an attribute value"},
        {"document type", "<!DOCTYPE a><a/>", "document type or other declaration", false},
        {"entity of a DTD", "<a>&nbsp;</a>", "unknown or invalid reference \"&nbsp;\""},
        {"reference to a control character", "<a>&#1;</a>", "unknown or invalid reference \"&#1;\""},
        {"bare ampersand", "<a>fish & chips; more</a>", "'&' that does not start a reference"},
        {"undeclared prefix", "<p:a/>", "namespace prefix \"p\" is not declared"},
        {"second declaration", "<?xml version='1.0'?><?xml version='1.0'?><a/>",
         "XML declaration inside the document"},
        {"double hyphen in a comment", "<a><!-- x -- y --></a>", "\"--\" inside a comment"},
        {"CDATA end in text", "<a>]]></a>", "\"]]>\" in text"},
        {"comment not closed", "<a><!-- x</a>", "comment is not closed"},
        {"control character", "<a>\x01</a>", "character U+0001 not allowed in XML"},
        {"invalid UTF-8", "<a>\xFF</a>", "invalid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The wrapper declares xsi as the writer's root does, so only the document's own faults
        // make Qt's reader fail. Cases flagged false skip this check.
        if (c.qtReaderCatchesIt) {
            EXPECT_NE(parse(std::string("<w xmlns:xsi=\"") + kXsi + "\">" + c.document + "</w>").error, "")
                << "a reader refuses the document inside an element as well";
        }
        TRemotable envelope(kEnvelope);
        envelope.setXml("Schema", c.document);
        try {
            const std::string xml = write(envelope);
            ADD_FAILURE() << "written: " << xml;
        } catch (const SoapError& error) {
            const std::string text = error.what();
            // rfind from position 0 is a prefix test: the message must begin by naming Schema and
            // embedded XML.
            EXPECT_EQ(text.rfind("element <Schema>: embedded XML", 0), 0u) << text;
            // The fault only has to appear somewhere in the message after that prefix.
            EXPECT_NE(text.find(c.fault), std::string::npos) << text;
        }
    }
}
