#pragma once
// A money value with four decimal places, the way amounts travel to the PSP: a double is rounded to
// the nearest ten-thousandth (ties to even, as the floating-point unit rounds). The PIX API writes
// money with two decimals and a full stop ("1500.00"); apiText() rounds the four-decimal value to
// two, halves away from zero.
//
// The range is that of a signed 64-bit count of ten-thousandths (about ±922 trillion).
// fromDouble() refuses NaN, infinities and values outside that range with a PixError naming the
// value; fromApiText() reads such a text as unreadable, that is zero.

#include <QString>
#include <cstdint>

namespace zarno::pix {

class Currency
{
public:
    Currency() = default;

    static Currency fromDouble(double value);
    // Reads the API's decimal text ("37.00", "-1.5"); an unreadable text gives zero.
    static Currency fromApiText(const QString& text);
    static bool isRepresentable(double value);

    std::int64_t tenThousandths() const { return m_tenThousandths; }
    double toDouble() const { return static_cast<double>(m_tenThousandths) / 10000.0; }
    bool isZero() const { return m_tenThousandths == 0; }
    bool isNegative() const { return m_tenThousandths < 0; }
    // Whether the two-decimal text of a non-zero value reads as zero (|value| < 0.005).
    bool roundsToZeroCents() const;
    QString apiText() const;
    // The value as held, for messages: all four decimals that matter, at least two ("-0.004",
    // "-5.00"), where apiText() would round a small value away ("0.00").
    QString exactText() const;

    bool operator==(const Currency& other) const { return m_tenThousandths == other.m_tenThousandths; }
    bool operator!=(const Currency& other) const { return !(*this == other); }

private:
    explicit Currency(std::int64_t tenThousandths) : m_tenThousandths(tenThousandths) {}

    std::int64_t cents() const;

    std::int64_t m_tenThousandths = 0;
};

} // namespace zarno::pix
