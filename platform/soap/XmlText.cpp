/*
 * Checks and escapes text for XML 1.0 character data. fault walks the bytes one UTF-8 sequence at
 * a time with decode and tests each decoded code point with isXmlChar. It stops at the first
 * problem and reports that byte offset. appendEscaped copies a text byte by byte, replacing the
 * markup characters and the carriage return.
 */
#include "platform/soap/XmlText.h"

#include <cstdio>

namespace zarno::soap {

namespace {

bool isXmlChar(char32_t c)
{
    // Leaves out the other C0 controls, the surrogate block, U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes the sequence at text[at]; answers its length, or 0 when it is not well-formed UTF-8.
std::size_t decode(std::string_view text, std::size_t at, char32_t& code)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // The top bits of the lead byte give the sequence length, and its remaining low bits start the
    // code point. minimum is the smallest code point that needs that many bytes.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte)) {
            return 0;
        }
        code = code << 6 | (byte & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Rejects overlong forms; for example, C0 80 decodes to 0, which is below the two-byte minimum
    // of 0x80. Leads F5 to F7 pass the mask but give code points above 0x10FFFF.
    if (code < minimum || surrogate || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

} // namespace

std::string XmlText::fault(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t code = 0;
        const std::size_t length = decode(text, at, code);
        if (length == 0) {
            // The offset reported is that of the sequence's lead byte, not of the bad continuation
            // byte.
            return "invalid UTF-8 at byte " + std::to_string(at);
        }
        if (!isXmlChar(code)) {
            char name[16];
            // Prints at least four hex digits, for example U+0001 for a control character.
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
            return std::string("character ") + name + " not allowed in XML at byte " + std::to_string(at);
        }
        at += length;
    }
    return {};
}

void XmlText::appendEscaped(std::string& out, std::string_view text)
{
    // Working byte by byte is sound for UTF-8, because every byte of a multi-byte sequence is 0x80
    // or above and matches none of the cases. A single quote is left as it is.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace zarno::soap
