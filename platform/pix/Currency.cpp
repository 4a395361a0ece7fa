#include "Currency.h"

#include "PixError.h"

#include <cmath>
#include <cstdlib>

namespace zarno::pix {

namespace {

// 2^63 as a double: the first count of ten-thousandths an int64 cannot hold. Values are compared
// after scaling and rounding, so the test is exact.
constexpr double kLimit = 9223372036854775808.0;

double scaled(double value)
{
    // nearbyint follows the current rounding mode, round-to-nearest-even by default.
    return std::nearbyint(value * 10000.0);
}

} // namespace

bool Currency::isRepresentable(double value)
{
    if (!std::isfinite(value)) {
        return false;
    }
    const double count = scaled(value);
    return count > -kLimit && count < kLimit;
}

Currency Currency::fromDouble(double value)
{
    if (!isRepresentable(value)) {
        throw PixError(QStringLiteral("Valor monetário fora da faixa aceita: %1").arg(value));
    }
    return Currency(static_cast<std::int64_t>(scaled(value)));
}

Currency Currency::fromApiText(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && isRepresentable(value) ? fromDouble(value) : Currency();
}

std::int64_t Currency::cents() const
{
    // Works on the magnitude in unsigned arithmetic: the most negative count has no positive twin.
    const std::uint64_t magnitude = m_tenThousandths < 0 ? 0 - static_cast<std::uint64_t>(m_tenThousandths)
                                                         : static_cast<std::uint64_t>(m_tenThousandths);
    return static_cast<std::int64_t>((magnitude + 50) / 100);
}

bool Currency::roundsToZeroCents() const
{
    return m_tenThousandths != 0 && cents() == 0;
}

QString Currency::apiText() const
{
    const std::int64_t wholeCents = cents();
    const QString digits = QStringLiteral("%1.%2")
                               .arg(wholeCents / 100)
                               .arg(static_cast<int>(wholeCents % 100), 2, 10, QLatin1Char('0'));
    return (m_tenThousandths < 0 && wholeCents != 0) ? QLatin1Char('-') + digits : digits;
}

QString Currency::exactText() const
{
    const std::uint64_t magnitude = m_tenThousandths < 0 ? 0 - static_cast<std::uint64_t>(m_tenThousandths)
                                                         : static_cast<std::uint64_t>(m_tenThousandths);
    QString fraction = QStringLiteral("%1").arg(static_cast<int>(magnitude % 10000), 4, 10, QLatin1Char('0'));
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0'))) {
        fraction.chop(1);
    }
    const QString digits = QString::number(magnitude / 10000) + QLatin1Char('.') + fraction;
    return m_tenThousandths < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace zarno::pix
