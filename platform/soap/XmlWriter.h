#pragma once
// Writes a data object as a document-literal XML element, so that what would go on the wire can be
// seen and tested.
//
// - The element and each member are in the namespace their type was registered with (inherited
//   members in their declaring type's namespace); unqualified members carry no namespace.
// - A member is written only when its storage test answers true.
// - A member whose storage test answers true is always written: an absent object, decimal,
//   date-time or array becomes <Member xsi:nil="true"/> when nillable and an empty <Member/> otherwise.
// - Array items are elements named after the member's registered item name, else after the item
//   type, in the array type's namespace; an unbounded member repeats its items in place of a wrapper.
//   Arrays of bytes are written as one base64 text.
// - Enumerations are written by value name; decimals and date-times in their xs forms; an embedded
//   XML document is written as it is held, less its XML declaration (EmbeddedXml).
// - Texts are escaped (& < > ", and a carriage return as &#13; so that it survives a reader's
//   line-end handling).
//
// Every document written is well-formed XML 1.0. Throws SoapError, naming the element, when a type
// met while writing was never registered, when a text holds invalid UTF-8 or a character XML 1.0
// forbids (controls other than tab, line feed and carriage return; U+FFFE, U+FFFF), and when an
// embedded document is not well-formed. Texts are refused rather than altered: a changed value
// would reach the service as if it were the caller's.

#include <string>
#include <string_view>

namespace zarno::soap {

class TRemotable;
class TRemotableTypeRegistry;

class XmlWriter
{
public:
    explicit XmlWriter(const TRemotableTypeRegistry& types) : m_types(types) {}

    // The object as one element, named elementName or else after its registered XML type name.
    std::string write(const TRemotable& object, std::string_view elementName = {}) const;

private:
    const TRemotableTypeRegistry& m_types;
};

} // namespace zarno::soap
