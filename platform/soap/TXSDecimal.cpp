#include "platform/soap/TXSDecimal.h"

#include "platform/soap/SoapError.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zarno::soap {

namespace {

bool allDigits(std::string_view s)
{
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// Leading integer zeros and trailing fraction zeros are stripped before the sign is considered. So
// "-000.000" gives "0" with no sign, and "-00.50" gives "-0.5", because an emptied integer part is
// written as "0".
std::string canonical(bool negative, std::string_view integral, std::string_view fraction)
{
    while (!integral.empty() && integral.front() == '0')
        integral.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    std::string text;
    if (integral.empty() && fraction.empty())
        return "0";
    if (negative)
        text += '-';
    text += integral.empty() ? std::string_view("0") : integral;
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    return text;
}

} // namespace

TXSDecimal TXSDecimal::fromXsString(std::string_view text)
{
    std::string_view rest = text;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    const auto dot = rest.find('.');
    const std::string_view integral = rest.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    // Either part may be empty, but not both: ".5" and "5." pass, while "", "+" and "." are
    // refused. A second dot ends up in the fraction and fails the digit test.
    if ((integral.empty() && fraction.empty()) || !allDigits(integral) || !allDigits(fraction))
        throw SoapError("not an xs:decimal: \"" + std::string(text) + "\"");
    return TXSDecimal(canonical(negative, integral, fraction));
}

TXSDecimal TXSDecimal::fromDouble(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0 || decimals > 15)
        throw SoapError("a decimal needs a finite value and 0 to 15 decimals");
    char buffer[64];
    // The printed text is then canonicalised; for example, fromDouble(2.5, 3) prints "2.500",
    // which is stored as "2.5".
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return fromXsString(buffer);
}

double TXSDecimal::toDouble() const
{
    return std::strtod(m_text.c_str(), nullptr);
}

} // namespace zarno::soap
