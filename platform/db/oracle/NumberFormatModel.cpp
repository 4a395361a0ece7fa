/*
 * Compiles a TO_CHAR number format once into an integer pattern, slot and decimal counts, a point
 * kind and sign and FM flags. write and writeWhole turn a value into an integer digit string and a
 * fraction string. layout then right-fills the integer slots, resolves group separators, adds the
 * point and fraction, places the sign and trims the result under FM. setNumericCharacters changes
 * what D and G write for later calls.
 */
#include "NumberFormatModel.h"

#include "OracleFormat.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zarno::db::oracle {

namespace {

// Case-insensitive FM prefix test, shared by the validator and the constructor.
bool startsWithFm(std::string_view s)
{
    return s.size() >= 2 && std::toupper(static_cast<unsigned char>(s[0])) == 'F' &&
           std::toupper(static_cast<unsigned char>(s[1])) == 'M';
}

} // namespace

// After an optional FM, at least one character must follow and every character must be in the set.
// Only the characters are checked, not their order. The '\0' test is there because strchr would
// match the set's terminator.
bool NumberFormatModel::isNumberFormat(std::string_view format)
{
    std::size_t i = startsWithFm(format) ? 2 : 0;
    if (i >= format.size())
        return false;
    for (; i < format.size(); ++i) {
        if (format[i] == '\0' || std::strchr("90.,DGSdgs", format[i]) == nullptr)
            return false;
    }
    return true;
}

NumberFormatModel::NumberFormatModel(std::string_view formatText) : m_text(formatText)
{
    std::string format(formatText);
    if (startsWithFm(format)) {
        m_fm = true;
        format.erase(0, 2);
    }
    // The text is upper-cased so that d, g and s match the upper-case tests below. A bare "FM"
    // leaves it empty and is rejected.
    for (char& c : format)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (format.empty() || !isNumberFormat(format))
        throw OracleFormatError("ORA-01481: invalid number format model");
    if (format[0] == 'S') {
        m_leadingSign = true;
        format.erase(0, 1);
    }
    // Only the first '.' or 'D' splits the model. Without one, substr(0, npos) keeps the whole
    // text as integer pattern. For "S9,990.99": m_intFormat is "9,990", with 4 slots, m_firstZero
    // 4 and 2 decimals, and m_overflowLength is 10.
    const auto point = format.find_first_of(".D");
    m_hasPoint = point != std::string::npos;
    m_pointIsD = m_hasPoint && format[point] == 'D';
    m_intFormat = format.substr(0, point);
    const std::string decFormat = m_hasPoint ? format.substr(point + 1) : std::string();
    for (char c : decFormat)
        m_decimals += (c == '9' || c == '0');
    for (char c : m_intFormat)
        m_intSlots += (c == '9' || c == '0');
    m_firstZero = m_intFormat.find('0');
    m_overflowLength = formatText.size() - (m_fm ? 2 : 0) + 1;
}

// The integer digits ("" for zero) and the fraction of |value| rounded half away from zero to the
// model's decimals, as the decimal it was written as; returns the rounded magnitude.
double NumberFormatModel::digitsOf(double magnitude, std::string& digits, std::string& fraction) const
{
    double rounded = magnitude;
    // The 1e15 bound keeps the cast within long long and within the integers a double holds
    // exactly.
    if (magnitude == std::trunc(magnitude) && magnitude < 1e15) {
        // Whole numbers need no rounding and print exactly.
        auto whole = static_cast<long long>(magnitude);
        char buf[24];
        int n = 0;
        do {
            buf[n++] = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole > 0);
        while (n > 0)
            digits += buf[--n];
        fraction.assign(static_cast<std::size_t>(m_decimals), '0');
    } else {
        // Both parts come from the printed rounded value. With 0 decimals "%.*f" prints no '.', so
        // fraction stays empty.
        rounded = OracleFormat::round(magnitude, m_decimals);
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", m_decimals, rounded);
        digits = buf;
        if (const auto dot = digits.find('.'); dot != std::string::npos) {
            fraction = digits.substr(dot + 1);
            digits.resize(dot);
        }
    }
    // A zero integer part uses no slot, so 0.5 fits ".99". layout supplies the lone '0' when one
    // is needed.
    if (digits == "0")
        digits.clear();
    return rounded;
}

void NumberFormatModel::write(double value, std::string& out) const
{
    std::string digits, fraction;
    // The rounded magnitude is passed on so that -0.001 under "9.99", which rounds to 0, prints
    // without a minus.
    const double rounded = digitsOf(std::fabs(value), digits, fraction);
    layout(value < 0, digits, fraction, rounded != 0, out);
}

void NumberFormatModel::writeWhole(long long value, std::string& out) const
{
    // Negating in unsigned arithmetic is defined even for the most negative long long.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    std::string digits = magnitude == 0 ? std::string() : std::to_string(magnitude);
    layout(value < 0, digits, std::string(static_cast<std::size_t>(m_decimals), '0'), value != 0, out);
}

void NumberFormatModel::layout(bool negative, const std::string& digits, const std::string& fraction,
                               bool nonZero, std::string& out) const
{
    // Too many integer digits gives only '#' characters, e.g. 1000 under "999" gives "####".
    if (digits.size() > m_intSlots) {
        out.append(m_overflowLength, '#');
        return;
    }
    // Integer field, filled from the right; slots from the first '0' on are zero-filled.
    const std::string& intFormat = m_intFormat;
    std::string field(intFormat.size(), ' ');
    std::size_t used = 0;
    // Digits fill the 9 and 0 slots from the right, and non-slot characters stay blank for now.
    // 1234 under "99,999" gives " 1 234" here and " 1,234" after the next loop.
    for (std::size_t k = intFormat.size(); k-- > 0;) {
        const char f = intFormat[k];
        if (f == '9' || f == '0') {
            if (used < digits.size())
                field[k] = digits[digits.size() - 1 - used];
            else if (m_firstZero != std::string::npos && k >= m_firstZero)
                field[k] = '0';
            ++used;
        }
    }
    bool digitBefore = false;
    for (std::size_t k = 0; k < intFormat.size(); ++k) {
        // A separator with no digit before it becomes a blank, so 12 under "99,999" gives "
        // 12". G writes m_group, while ',' is always a comma.
        if (intFormat[k] == ',' || intFormat[k] == 'G')
            field[k] = digitBefore ? (intFormat[k] == 'G' ? m_group : ',') : ' ';
        digitBefore = digitBefore || std::isdigit(static_cast<unsigned char>(field[k]));
    }
    // Zero under "999" would be all blanks, so it becomes "  0". With decimals, zero instead shows
    // as ".00".
    if (field.find_first_not_of(' ') == std::string::npos && m_decimals == 0 && !field.empty())
        field.back() = '0';
    if (m_hasPoint) {
        field += m_pointIsD ? m_decimal : '.';
        field += fraction;
    }
    // A zero after rounding has no sign.
    const bool showMinus = negative && nonZero;
    const auto first = field.find_first_not_of(' ');
    // text is field shifted right by one, so text[signAt] is the blank just before the first
    // printed character: " 1,234" becomes " -1,234". For an all-blank field it is the last blank.
    const std::size_t signAt = first == std::string::npos ? field.size() : first;
    std::string text = " " + field;
    // With S a sign is always written, '+' for positive and for zero. Without S a positive value
    // keeps the leading blank.
    if (m_leadingSign)
        text[signAt] = showMinus ? '-' : '+';
    else if (showMinus)
        text[signAt] = '-';
    // FM trims blanks at both ends. An all-blank text appends nothing.
    if (m_fm) {
        const auto b = text.find_first_not_of(' ');
        const auto e = text.find_last_not_of(' ');
        if (b != std::string::npos)
            out.append(text, b, e - b + 1);
        return;
    }
    out += text;
}

} // namespace zarno::db::oracle
