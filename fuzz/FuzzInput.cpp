/*
 * Splits the input on line feeds once, at construction; field() decodes one field as UTF-8.
 */
#include "FuzzInput.h"

namespace zarno::fuzz {

FuzzInput::FuzzInput(const std::uint8_t* data, std::size_t size)
    : m_bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
      m_fields(m_bytes.split('\n'))
{}

QString FuzzInput::field(int index) const
{
    // An index past the last field reads as an empty string.
    return index < m_fields.size() ? QString::fromUtf8(m_fields.at(index)) : QString();
}

} // namespace zarno::fuzz
