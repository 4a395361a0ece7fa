#include "TextMeasure.h"

namespace zarno::report {
namespace {
// The characters whose advances are added up instead of shaped, when the font allows it.
const QString kSummable = QStringLiteral("0123456789 .,-+/:%()");
} // namespace

TextMeasure::TextMeasure(const QFontMetricsF& metrics) : m_metrics(metrics), m_advance(checkAdditive()) {}

TextMeasure::TextMeasure(const QFontMetricsF& metrics, const QString& fontKey) : m_metrics(metrics)
{
    constexpr qsizetype kRememberedFonts = 256; // forgotten all at once past this many
    thread_local QHash<QString, Advances> known;
    auto it = known.constFind(fontKey);
    if (it == known.constEnd()) {
        if (known.size() >= kRememberedFonts)
            known.clear();
        it = known.insert(fontKey, checkAdditive());
    }
    m_advance = it.value();
}

// Keeps the advances only if every pair of the characters measures as the sum of its two: then
// no kerning or substitution applies among them and any run of them measures as its sum. Those
// left to shaping are negative.
TextMeasure::Advances TextMeasure::checkAdditive() const
{
    Advances none;
    none.fill(-1);
    Advances advance{};
    for (QChar c : kSummable)
        advance[c.unicode() - kFirst] = m_metrics.horizontalAdvance(QString(c));
    for (QChar a : kSummable) {
        for (QChar b : kSummable) {
            const double pair = m_metrics.horizontalAdvance(QString(a) + b);
            if (pair != advance[a.unicode() - kFirst] + advance[b.unicode() - kFirst])
                return none;
        }
    }
    Advances kept = none;
    for (QChar c : kSummable)
        kept[c.unicode() - kFirst] = advance[c.unicode() - kFirst];
    return kept;
}

bool TextMeasure::sumOfAdvances(const QString& text, double& width) const
{
    double sum = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < kFirst || u > kLast || m_advance[u - kFirst] < 0)
            return false;
        sum += m_advance[u - kFirst];
    }
    width = sum;
    return true;
}

double TextMeasure::width(const QString& text)
{
    double width = 0;
    if (sumOfAdvances(text, width))
        return width;
    auto it = m_shaped.constFind(text);
    if (it != m_shaped.constEnd())
        return it.value();
    if (m_shaped.size() >= kRemembered)
        m_shaped.clear();
    width = m_metrics.horizontalAdvance(text);
    m_shaped.insert(text, width);
    return width;
}

} // namespace zarno::report
