/*
 * Makes an XML document fit to be written inside an element. It cuts off the leading byte-order
 * mark and XML declaration, and XmlText checks the characters. ContentChecker then scans the rest
 * once from left to right, keeping a stack of open element names and a stack of prefix scopes. Any
 * fault throws SoapError at the first problem, with an offset counted from the start of the text
 * after the prolog.
 */
#include "platform/soap/EmbeddedXml.h"

#include "platform/soap/SoapError.h"
#include "platform/soap/XmlText.h"

#include <algorithm>
#include <set>
#include <vector>

namespace zarno::soap {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above count as name characters, so UTF-8 multibyte sequences pass in names
    // without being decoded.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80;
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

std::string_view prefixOf(std::string_view qualifiedName)
{
    const std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, colon);
}

// Checks element content with a recursive-descent scan over the text; fail() throws.
class ContentChecker
{
public:
    explicit ContentChecker(std::string_view text) : m_text(text) {}

    void check()
    {
        // This bottom scope holds the enclosing document's prefixes. It is never popped, since
        // each pop by an end tag or self-closing tag follows that tag's own push.
        m_scopes.push_back({"xml", "xsi"});
        while (m_at < m_text.size()) {
            if (m_text[m_at] == '<') {
                markup();
            } else if (m_text[m_at] == '&') {
                reference();
            } else {
                // Text bytes are skipped one by one, and only the sequence that would end a CDATA
                // section is refused in character data.
                if (m_text.substr(m_at, 3) == "]]>")
                    fail("\"]]>\" in text");
                ++m_at;
            }
        }
        if (!m_open.empty())
            fail("element <" + m_open.back() + "> is not closed");
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw SoapError("embedded XML is not well-formed: " + what + " at byte " + std::to_string(m_at));
    }

    bool startsWith(std::string_view prefix) const { return m_text.substr(m_at, prefix.size()) == prefix; }

    void skipTo(std::string_view end, const char* what)
    {
        const std::size_t found = m_text.find(end, m_at);
        if (found == std::string_view::npos)
            fail(std::string(what) + " is not closed");
        m_at = found + end.size();
    }

    void skipSpaces()
    {
        while (m_at < m_text.size() && isSpace(m_text[m_at]))
            ++m_at;
    }

    void expect(char c)
    {
        if (m_at >= m_text.size() || m_text[m_at] != c)
            fail(std::string("'") + c + "' expected");
        ++m_at;
    }

    std::string name()
    {
        const std::size_t begin = m_at;
        if (m_at >= m_text.size() || !isNameStart(m_text[m_at]))
            fail("name expected");
        while (m_at < m_text.size() && isNameChar(m_text[m_at]))
            ++m_at;
        const std::string_view found = m_text.substr(begin, m_at - begin);
        const std::size_t colon = found.find(':');
        // At most one colon is allowed, with text on both sides: "a:b" passes, while ":a", "a:"
        // and "a:b:c" fail.
        if (colon != std::string_view::npos &&
            (colon == 0 || colon + 1 == found.size() || found.find(':', colon + 1) != std::string_view::npos))
            fail("name \"" + std::string(found) + "\" is not a qualified name");
        return std::string(found);
    }

    void markup()
    {
        if (startsWith("<!--")) {
            const std::size_t begin = m_at + 4;
            skipTo("-->", "comment");
            // Checks the comment body between "<!--" and "-->" for a double hyphen.
            if (m_text.substr(begin, m_at - 3 - begin).find("--") != std::string_view::npos)
                fail("\"--\" inside a comment");
        } else if (startsWith("<![CDATA[")) {
            skipTo("]]>", "CDATA section");
        } else if (startsWith("<?")) {
            m_at += 2;
            const std::string target = name();
            std::string lower = target;
            // Setting bit 0x20 lowers ASCII letters, so "XML" is caught as the reserved target
            // too. "xml-stylesheet" differs and passes as an ordinary processing instruction.
            std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(c | 0x20); });
            if (lower == "xml")
                fail("XML declaration inside the document");
            skipTo("?>", "processing instruction");
        } else if (startsWith("<!")) {
            fail("document type or other declaration");
        } else if (startsWith("</")) {
            endTag();
        } else {
            startTag();
        }
    }

    void startTag()
    {
        ++m_at;
        const std::string element = name();
        std::set<std::string> attributes;
        std::vector<std::string> attributePrefixes;
        std::set<std::string> declared;
        while (true) {
            // Comparing against the position before skipping requires whitespace before each
            // attribute, so "<a b='1'c='2'>" fails at c.
            const std::size_t before = m_at;
            skipSpaces();
            if (m_at >= m_text.size())
                fail("start tag <" + element + "> is not closed");
            if (m_text[m_at] == '>' || startsWith("/>"))
                break;
            if (m_at == before)
                fail("space expected between attributes");
            const std::string attribute = name();
            if (!attributes.insert(attribute).second)
                fail("attribute \"" + attribute + "\" repeated");
            skipSpaces();
            expect('=');
            skipSpaces();
            attributeValue();
            // "xmlns:p" declares p, while a plain "xmlns" has an empty prefix and neither declares
            // nor needs anything. Other prefixes are checked after the whole tag is read, because
            // a declaration may follow its use.
            if (attribute.rfind("xmlns:", 0) == 0)
                declared.insert(attribute.substr(6));
            else if (!prefixOf(attribute).empty())
                attributePrefixes.emplace_back(prefixOf(attribute));
        }
        // The scope is pushed before the checks so that <p:a xmlns:p='u'> is accepted.
        m_scopes.push_back(declared);
        requireDeclared(std::string(prefixOf(element)));
        for (const std::string& prefix : attributePrefixes)
            requireDeclared(prefix);
        // A self-closing tag opens and closes at once, so its scope is dropped here and nothing
        // enters m_open.
        if (startsWith("/>")) {
            m_at += 2;
            m_scopes.pop_back();
        } else {
            ++m_at;
            m_open.push_back(element);
        }
    }

    void requireDeclared(const std::string& prefix)
    {
        if (prefix.empty())
            return;
        if (prefix == "xmlns")
            fail("prefix \"xmlns\" used on a name");
        // Searches every open scope, from the document's base outward; only presence matters.
        for (const auto& scope : m_scopes) {
            if (scope.count(prefix))
                return;
        }
        fail("namespace prefix \"" + prefix + "\" is not declared");
    }

    void attributeValue()
    {
        if (m_at >= m_text.size() || (m_text[m_at] != '"' && m_text[m_at] != '\''))
            fail("quoted attribute value expected");
        const char quote = m_text[m_at++];
        // References are checked as in text. The closing quote must match the opening one, so
        // 'a"b' is one value.
        while (m_at < m_text.size() && m_text[m_at] != quote) {
            if (m_text[m_at] == '<')
                fail("'<' in an attribute value");
            if (m_text[m_at] == '&')
                reference();
            else
                ++m_at;
        }
        expect(quote);
    }

    void endTag()
    {
        m_at += 2;
        const std::string element = name();
        skipSpaces();
        expect('>');
        // Tags close in reverse order of opening: in <a><b></a> the top of the stack is b, so </a>
        // fails.
        if (m_open.empty() || m_open.back() != element)
            fail("end tag </" + element + "> does not match");
        m_open.pop_back();
        m_scopes.pop_back();
    }

    void reference()
    {
        std::size_t end = m_at + 1;
        // Collects name characters and '#' up to ';', so "&amp;" gives "amp" and "&#x41;" gives
        // "#x41". A bare '&' or one without ';' fails.
        while (end < m_text.size() && (isNameChar(m_text[end]) || m_text[end] == '#'))
            ++end;
        if (end >= m_text.size() || m_text[end] != ';' || end == m_at + 1)
            fail("'&' that does not start a reference");
        const std::string_view body = m_text.substr(m_at + 1, end - m_at - 1);
        static const std::set<std::string_view> predefined{"lt", "gt", "amp", "apos", "quot"};
        if (predefined.count(body) == 0 && !isCharacterReference(body))
            fail("unknown or invalid reference \"&" + std::string(body) + ";\"");
        m_at = end + 1;
    }

    static bool isCharacterReference(std::string_view body)
    {
        if (body.size() < 2 || body[0] != '#')
            return false;
        const bool hex = body[1] == 'x';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        // Eight digits at most keep the running code below 2^32 in either base, so it cannot
        // overflow.
        if (digits.empty() || digits.size() > 8)
            return false;
        unsigned long code = 0;
        for (char c : digits) {
            int value = -1;
            if (c >= '0' && c <= '9')
                value = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                value = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                value = c - 'A' + 10;
            if (value < 0)
                return false;
            code = code * (hex ? 16 : 10) + static_cast<unsigned long>(value);
        }
        // Accepts only code points XML allows: tab, line feed, carriage return and ranges that
        // leave out other controls, surrogates and 0xFFFE and 0xFFFF. For "#x10FFFF" the code is
        // 1114111, the highest allowed.
        return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
               (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::vector<std::string> m_open;
    std::vector<std::set<std::string>> m_scopes;
};

std::string_view withoutProlog(std::string_view document)
{
    if (document.substr(0, 3) == "\xEF\xBB\xBF")
        document.remove_prefix(3);
    // The declaration must sit at the very start and be followed by whitespace. With leading
    // spaces it stays in place and is later refused as a processing instruction named xml.
    if (document.substr(0, 5) == "<?xml" && document.size() > 5 && isSpace(document[5])) {
        const std::size_t end = document.find("?>");
        if (end == std::string_view::npos)
            throw SoapError("embedded XML is not well-formed: XML declaration is not closed");
        // The declaration's inside is not checked; everything up to and including the first "?>"
        // is dropped.
        document.remove_prefix(end + 2);
    }
    return document;
}

} // namespace

std::string EmbeddedXml::embeddable(std::string_view document)
{
    const std::string_view content = withoutProlog(document);
    // Characters are checked before structure, and a non-empty answer from XmlText::fault becomes
    // the error text.
    const std::string fault = XmlText::fault(content);
    if (!fault.empty())
        throw SoapError("embedded XML: " + fault);
    ContentChecker(content).check();
    return std::string(content);
}

} // namespace zarno::soap
