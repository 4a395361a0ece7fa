#pragma once
// An XML document held by a data object and written inside one of its elements.
//
// embeddable() answers the text to place inside the element: the document without its leading
// byte-order mark and XML declaration (a declaration is only allowed at the very start of the
// enclosing document). It throws SoapError, naming the fault and its byte offset, unless what is
// left is well-formed element content: valid XML characters in UTF-8 (XmlText), elements properly
// nested and closed, attributes quoted and not repeated, only the predefined entities and valid
// character references, comments, CDATA sections and processing instructions closed, no document
// type declaration, and every namespace prefix declared within the text or one of the prefixes the
// enclosing document declares ("xml", "xsi").

#include <string>
#include <string_view>

namespace zarno::soap {

class EmbeddedXml
{
public:
    static std::string embeddable(std::string_view document);
};

} // namespace zarno::soap
