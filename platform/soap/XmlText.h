#pragma once
// Character data for XML 1.0 documents.
//
// - fault() describes the first thing that keeps a text out of an XML 1.0 document, or answers an
//   empty string: bytes that are not well-formed UTF-8 (truncated or overlong sequences,
//   surrogates, code points above U+10FFFF) and characters XML forbids (controls other than tab,
//   line feed and carriage return, U+FFFE, U+FFFF). The place is given as a byte offset.
// - appendEscaped() writes a checked text as element or attribute content: & < > " escaped and a
//   carriage return as &#13;, so that a reader's line-end handling keeps it.

#include <string>
#include <string_view>

namespace zarno::soap {

class XmlText
{
public:
    static std::string fault(std::string_view text);
    static void appendEscaped(std::string& out, std::string_view text);
};

} // namespace zarno::soap
