#pragma once
// A TO_CHAR number format model read once (9, 0, '.', 'D', ',', 'G', a leading 'S' and an FM
// prefix), ready to write any number of values. Reading it throws OracleFormatError
// ("ORA-01481: invalid number format model"). A value that does not fit gives '#' repeated
// (format length + 1) times; a positive value gets a blank where the minus sign would go.

#include <string>
#include <string_view>

namespace zarno::db::oracle {

class NumberFormatModel
{
public:
    explicit NumberFormatModel(std::string_view format);

    static bool isNumberFormat(std::string_view format);

    // Appends the value written with the model to `out`.
    // D and G write the session's decimal and group characters ('.' and ',' are always themselves).
    void setNumericCharacters(char decimal, char group)
    {
        m_decimal = decimal;
        m_group = group;
    }

    void write(double value, std::string& out) const;
    // The same for a whole number of any size, every digit kept (18-digit codes do not fit a double).
    void writeWhole(long long value, std::string& out) const;

    const std::string& text() const { return m_text; }

private:
    void layout(bool negative, const std::string& digits, const std::string& fraction, bool nonZero,
                std::string& out) const;
    double digitsOf(double magnitude, std::string& digits, std::string& fraction) const;

    std::string m_text;
    std::string m_intFormat; // upper case, before the decimal point
    bool m_fm = false;
    bool m_leadingSign = false;
    bool m_hasPoint = false;
    int m_decimals = 0;
    std::size_t m_intSlots = 0;
    std::size_t m_firstZero = std::string::npos;
    std::size_t m_overflowLength = 0;
    bool m_pointIsD = false;
    char m_decimal = '.';
    char m_group = ',';
};

} // namespace zarno::db::oracle
