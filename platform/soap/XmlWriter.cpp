/*
 * Serialises a TRemotable tree into one document-literal XML string. XmlWriter::write builds a
 * fresh Writer over the type registry. The Writer appends the root start tag with its namespace
 * and the xsi declaration, then recurses through writeObjectContent, writeMember, writeArray and
 * writeItems, appending to one output buffer. Each step passes along the namespace currently in
 * scope, so xmlns is written only where it changes. Texts pass the XmlText checks before they are
 * appended, and any failure throws SoapError out of write.
 */
#include "platform/soap/XmlWriter.h"

#include "platform/soap/EmbeddedXml.h"
#include "platform/soap/EnumInfo.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/SoapFlag.h"
#include "platform/soap/TRemotable.h"
#include "platform/soap/TRemotableTypeRegistry.h"
#include "platform/soap/XmlText.h"

#include <charconv>
#include <cmath>

namespace zarno::soap {

namespace {

const char* const kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// Uses the xs:double spellings for the special values. std::to_chars with no format gives the
// shortest text that reads back to the same double, for example "0.1" for 0.1.
std::string doubleText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Encodes the byte items as standard padded base64. Each full group of three bytes gives four
// characters. A tail of one or two bytes gives two or three characters, padded with "=" to four.
std::string base64(const RemotableArray& bytes)
{
    static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    for (; i + 2 < n; i += 3) {
        const unsigned v = unsigned(bytes.integerAt(i)) << 16 | unsigned(bytes.integerAt(i + 1)) << 8 |
                           unsigned(bytes.integerAt(i + 2));
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += alphabet[v & 63];
    }
    // For example, the two bytes 0x4D 0x61 give v = 0x4D6100 and the text "TWE=", and a single
    // 0x4D gives "TQ==".
    if (i < n) {
        unsigned v = unsigned(bytes.integerAt(i)) << 16;
        if (i + 1 < n)
            v |= unsigned(bytes.integerAt(i + 1)) << 8;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += i + 1 < n ? alphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string anyText(const AnyValue& value)
{
    struct Visitor
    {
        // An empty any-value becomes empty text; writeAny decides beforehand whether to write it
        // as nil instead.
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return doubleText(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

// Holds the output buffer for one write, fed by writeRoot and handed out by take().
class Writer
{
public:
    explicit Writer(const TRemotableTypeRegistry& types) : m_types(types) {}

    std::string take() { return std::move(m_out); }

    void writeRoot(const TRemotable& object, std::string_view elementName)
    {
        const XmlIdentity identity = m_types.identityOf(object.type());
        // The registered XML name is the default element name; for example, a type registered as
        // "Order" opens <Order when no elementName is given.
        const std::string_view name = elementName.empty() ? identity.xmlName : elementName;
        m_out += '<';
        m_out += name;
        // The in-scope namespace starts out empty, so the root gets xmlns only when its type's
        // namespace is non-empty.
        appendNamespace(identity.nameSpace, {});
        // The xsi prefix is declared once, on the root, so that every xsi:nil below it resolves.
        m_out += " xmlns:xsi=\"";
        m_out += kXsiNamespace;
        m_out += '"';
        writeObjectContent(object, identity.nameSpace, name);
    }

private:
    void appendNamespace(std::string_view ns, std::string_view current)
    {
        // Children inherit the default namespace, so it is declared only when it differs from the
        // one in scope. An unqualified member inside a qualified parent gets xmlns="", which puts
        // it in no namespace.
        if (ns == current)
            return;
        m_out += " xmlns=\"";
        XmlText::appendEscaped(m_out, ns);
        m_out += '"';
    }

    // Leaves the start tag open so that the caller can add an attribute, "/>" or ">".
    void open(std::string_view name, std::string_view ns, std::string_view current)
    {
        m_out += '<';
        m_out += name;
        appendNamespace(ns, current);
    }

    void close(std::string_view name)
    {
        m_out += "</";
        m_out += name;
        m_out += '>';
    }

    void writeNil(std::string_view name, std::string_view ns, std::string_view current)
    {
        open(name, ns, current);
        m_out += " xsi:nil=\"true\"/>";
    }

    void writeText(std::string_view name, std::string_view ns, std::string_view current,
                   std::string_view text)
    {
        // The whole text is checked before anything is appended, so a refused text leaves no
        // partial element in the buffer.
        const std::string fault = XmlText::fault(text);
        if (!fault.empty())
            throw SoapError("text of element <" + std::string(name) + ">: " + fault);
        open(name, ns, current);
        m_out += '>';
        XmlText::appendEscaped(m_out, text);
        close(name);
    }

    // Writes "...>" children "</name>" of an element whose start tag is open.
    void writeObjectContent(const TRemotable& object, std::string_view elementNs, std::string_view name)
    {
        m_out += '>';
        // Slots are visited in order. A slot whose storage test fails is skipped entirely rather
        // than written as empty.
        for (std::size_t slot = 0; slot < object.slotCount(); ++slot) {
            if (object.isStored(slot))
                writeMember(object, slot, elementNs);
        }
        close(name);
    }

    void writeMember(const TRemotable& object, std::size_t slot, std::string_view current)
    {
        const MemberInfo& member = object.memberAt(slot);
        // Each member's namespace comes from the class that declares its slot, so inherited
        // members keep their base type's namespace. An Unqualified member has no namespace.
        const std::string_view ns = (member.flags & Unqualified)
                                        ? std::string_view()
                                        : m_types.identityOf(object.type().declaringClass(slot)).nameSpace;
        const std::string_view name = member.name;
        // Absent values return here, so the pointers read in the switch below are dereferenced
        // only after isAbsent has answered false.
        if (object.isAbsent(slot)) {
            if (member.flags & Nillable) {
                writeNil(name, ns, current);
            } else {
                open(name, ns, current);
                m_out += "/>";
            }
            return;
        }
        switch (member.kind) {
        case ValueKind::String:
            writeText(name, ns, current, object.stringAt(slot));
            break;
        case ValueKind::Int:
        case ValueKind::Long:
        case ValueKind::Short:
        case ValueKind::UnsignedByte:
            // The four integral kinds share the decimal integer text; their ranges are not
            // rechecked here.
            writeText(name, ns, current, std::to_string(object.integerAt(slot)));
            break;
        case ValueKind::Enumeration:
            // An enumeration is held by ordinal and written as the value name at that index in its
            // EnumInfo.
            writeText(name, ns, current, enumText(*member.enumType, object.integerAt(slot)));
            break;
        case ValueKind::Boolean:
            writeText(name, ns, current, object.booleanAt(slot) ? "true" : "false");
            break;
        case ValueKind::Double:
            writeText(name, ns, current, doubleText(object.doubleAt(slot)));
            break;
        case ValueKind::Decimal:
            writeText(name, ns, current, object.decimalAt(slot)->xsString());
            break;
        case ValueKind::DateTime:
            writeText(name, ns, current, object.dateTimeAt(slot)->xsString());
            break;
        case ValueKind::AnyType:
            writeAny(name, ns, current, object.anyTypeAt(slot), member.flags);
            break;
        case ValueKind::XmlDocument:
            writeDocument(name, ns, current, object.stringAt(slot));
            break;
        case ValueKind::Object: {
            const TRemotable& child = *object.objectAt(slot);
            open(name, ns, current);
            // The child's own members are written with the child element's namespace as the one in
            // scope.
            writeObjectContent(child, ns, name);
            break;
        }
        case ValueKind::Array:
            writeArray(member, *object.arrayAt(slot), ns, current);
            break;
        }
    }

    void writeDocument(std::string_view name, std::string_view ns, std::string_view current,
                       std::string_view document)
    {
        std::string content;
        try {
            // The document's own error is rethrown with the element name in front, as in "element
            // <Name>: ...". Nothing is appended unless this step succeeds.
            content = EmbeddedXml::embeddable(document);
        } catch (const SoapError& error) {
            throw SoapError("element <" + std::string(name) + ">: " + error.what());
        }
        open(name, ns, current);
        m_out += '>';
        m_out += content;
        close(name);
    }

    void writeAny(std::string_view name, std::string_view ns, std::string_view current, const AnyValue& value,
                  unsigned flags)
    {
        // Only an empty value on a nillable member becomes nil. Any other empty value is written
        // as an element with a start tag, an end tag and no text.
        if (std::holds_alternative<std::monostate>(value) && (flags & Nillable))
            writeNil(name, ns, current);
        else
            writeText(name, ns, current, anyText(value));
    }

    static std::string enumText(const EnumInfo& enumeration, std::int64_t ordinal)
    {
        return enumeration.values[ordinal];
    }

    std::string itemName(const MemberInfo& member, const ArrayInfo& array) const
    {
        // A registered item name wins. Otherwise, objects and enumerations use their registered
        // XML name, and built-in kinds use their schema name, for example "string" for an array of
        // strings.
        if (member.itemName)
            return member.itemName;
        switch (array.itemKind) {
        case ValueKind::Object:
            return std::string(m_types.identityOf(*array.itemClass).xmlName);
        case ValueKind::Enumeration:
            return std::string(m_types.identityOf(*array.itemEnum).xmlName);
        default:
            return xsTypeName(array.itemKind);
        }
    }

    void writeArray(const MemberInfo& member, const RemotableArray& array, std::string_view ns,
                    std::string_view current)
    {
        const ArrayInfo& type = array.type();
        // A byte array is written as one element holding base64, whatever its Unbounded flag says.
        if (type.itemKind == ValueKind::UnsignedByte) {
            writeText(member.name, ns, current, base64(array));
            return;
        }
        const std::string item = itemName(member, type);
        // Unbounded items are written directly in the parent, in the member's namespace, with no
        // wrapper element.
        if (member.flags & Unbounded) {
            writeItems(array, item, ns, current);
            return;
        }
        open(member.name, ns, current);
        m_out += '>';
        // Items inside the wrapper take the array type's namespace, and the wrapper's namespace is
        // the one they see as in scope.
        const std::string_view itemNs =
            (member.flags & Unqualified) ? std::string_view() : m_types.identityOf(type).nameSpace;
        writeItems(array, item, itemNs, ns);
        close(member.name);
    }

    void writeItems(const RemotableArray& array, std::string_view item, std::string_view ns,
                    std::string_view current)
    {
        const ArrayInfo& type = array.type();
        for (std::size_t i = 0; i < array.size(); ++i) {
            switch (type.itemKind) {
            case ValueKind::Object:
                // A null object item is written as nil, so it still takes its place in the
                // sequence.
                if (const TRemotable* object = array.objectAt(i)) {
                    open(item, ns, current);
                    writeObjectContent(*object, ns, item);
                } else {
                    writeNil(item, ns, current);
                }
                break;
            case ValueKind::String:
                writeText(item, ns, current, array.stringAt(i));
                break;
            case ValueKind::Enumeration:
                writeText(item, ns, current, enumText(*type.itemEnum, array.integerAt(i)));
                break;
            case ValueKind::Boolean:
                writeText(item, ns, current, array.booleanAt(i) ? "true" : "false");
                break;
            case ValueKind::Double:
                writeText(item, ns, current, doubleText(array.doubleAt(i)));
                break;
            case ValueKind::Decimal:
                writeText(item, ns, current, array.decimalAt(i)->xsString());
                break;
            case ValueKind::DateTime:
                writeText(item, ns, current, array.dateTimeAt(i)->xsString());
                break;
            case ValueKind::AnyType:
                // Array items of type anyType are always treated as nillable, so an empty item
                // becomes nil.
                writeAny(item, ns, current, array.anyTypeAt(i), Nillable);
                break;
            default:
                // The remaining kinds, the integral ones among them, are written as decimal
                // integers.
                writeText(item, ns, current, std::to_string(array.integerAt(i)));
                break;
            }
        }
    }

    const TRemotableTypeRegistry& m_types;
    std::string m_out;
};

} // namespace

std::string XmlWriter::write(const TRemotable& object, std::string_view elementName) const
{
    // A new Writer per call lets write stay const and shares no buffer between calls.
    Writer writer(m_types);
    writer.writeRoot(object, elementName);
    return writer.take();
}

} // namespace zarno::soap
