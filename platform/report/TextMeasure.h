#pragma once
// Widths of single lines of text in one font, as QFontMetricsF::horizontalAdvance() gives them,
// without shaping every string again: most of a report's measured texts are numbers, dates and
// codes, whose width is the sum of their characters' advances when the font has no kerning or
// substitution among those characters (checked pair by pair when the font is first used); other
// texts are shaped once and remembered, for a report repeats its names and descriptions.

#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <array>

namespace zarno::report {

class TextMeasure
{
public:
    explicit TextMeasure(const QFontMetricsF& metrics);
    // As above; the character advances found for `fontKey` (a font and the resolution of the
    // metrics' device) are kept for the thread and reused by the next measure of the same key,
    // which skips checking the pairs again.
    TextMeasure(const QFontMetricsF& metrics, const QString& fontKey);

    // In the metrics' pixels.
    double width(const QString& text);

private:
    static constexpr char16_t kFirst = u' ';
    static constexpr char16_t kLast = u':';
    static constexpr qsizetype kRemembered = 4096; // forgotten all at once past this many

    using Advances = std::array<double, kLast - kFirst + 1>;

    bool sumOfAdvances(const QString& text, double& width) const;
    Advances checkAdditive() const;

    QFontMetricsF m_metrics;
    // Advances of the characters from the space to ':' (digits, separators, signs); negative for
    // those left to shaping.
    Advances m_advance{};
    QHash<QString, double> m_shaped;
};

} // namespace zarno::report
