#include "Currency.h"

#include <cmath>
#include <cstdlib>

namespace zarno::pix {

Currency Currency::fromDouble(double value)
{
    // nearbyint follows the current rounding mode, round-to-nearest-even by default.
    return Currency(static_cast<std::int64_t>(std::nearbyint(value * 10000.0)));
}

Currency Currency::fromApiText(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? fromDouble(value) : Currency();
}

QString Currency::apiText() const
{
    const std::int64_t magnitude = std::llabs(m_tenThousandths);
    const std::int64_t cents = (magnitude + 50) / 100;
    const QString digits =
        QStringLiteral("%1.%2").arg(cents / 100).arg(static_cast<int>(cents % 100), 2, 10, QLatin1Char('0'));
    return (m_tenThousandths < 0 && cents != 0) ? QLatin1Char('-') + digits : digits;
}

} // namespace zarno::pix
