#pragma once
// An xs:decimal value object, held as its exact decimal text so that no digit is lost to binary
// floating point. Members of type decimal own one of these; it is absent until assigned.
//
// fromXsString accepts the xs:decimal lexical form (optional sign, digits, optional fraction) and
// throws SoapError otherwise. xsString() is the canonical form: no leading zeros in the integer
// part, no trailing zeros in the fraction, no "+", and "0" for any zero.

#include <string>
#include <string_view>

namespace zarno::soap {

class TXSDecimal
{
public:
    TXSDecimal() = default;
    static TXSDecimal fromXsString(std::string_view text);
    static TXSDecimal fromDouble(double value, int decimals);

    const std::string& xsString() const { return m_text; }
    double toDouble() const;

    bool operator==(const TXSDecimal& other) const { return m_text == other.m_text; }
    bool operator!=(const TXSDecimal& other) const { return m_text != other.m_text; }

private:
    explicit TXSDecimal(std::string canonical) : m_text(std::move(canonical)) {}
    std::string m_text = "0";
};

} // namespace zarno::soap
