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
//   XML document is written as it is held.
//
// Throws SoapError when a type met while writing was never registered.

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
