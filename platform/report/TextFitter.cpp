#include "TextFitter.h"

#include <QStringList>
#include <algorithm>

namespace zarno::report {
namespace {

// Texts, rules and images closer than this in height do not share a line.
constexpr double kSameLine = 0.25;
const QString kEllipsis = QStringLiteral("\u2026");

bool sharesLine(double top1, double bottom1, double top2, double bottom2)
{
    return std::min(bottom1, bottom2) - std::max(top1, top2) > kSameLine;
}

bool isBreakAfter(QChar c)
{
    return c.isSpace() || c == u',' || c == u';' || c == u'-' || c == u'/';
}

} // namespace

TextFitter::TextFitter(Fonts& fonts, double areaLeft, double areaRight)
    : m_fonts(fonts), m_areaLeft(areaLeft), m_areaRight(areaRight)
{}

void TextFitter::fit(PageDisplayList& band, const std::vector<Candidate>& candidates)
{
    m_widths.assign(band.texts().size(), -1.0);
    m_pending.assign(band.texts().size(), 0);
    for (const Candidate& c : candidates) {
        m_widths[c.item] = c.textWidth;
        m_pending[c.item] = 1;
    }
    for (const Candidate& c : candidates) {
        fitOne(band, c);
        m_pending[c.item] = 0;
    }
}

double TextFitter::inkWidth(const PageDisplayList& band, std::size_t item)
{
    if (item >= m_widths.size())
        m_widths.resize(item + 1, -1.0);
    if (m_widths[item] < 0) {
        const DisplayText& t = band.texts()[item];
        m_widths[item] = t.textLength == 0 ? 0.0 : m_fonts.width(t.font, band.text(t));
    }
    return m_widths[item];
}

// What a text prints, left to right: a text not fitted yet counts as its box; page numbers,
// whose text is known only when drawn, as their box too.
TextFitter::Span TextFitter::inkOf(const PageDisplayList& band, std::size_t item)
{
    const DisplayText& t = band.texts()[item];
    const Span box{t.x, t.x + t.width};
    if ((item < m_pending.size() && m_pending[item]) || t.kind != DisplayText::Plain)
        return box;
    Span ink{t.textX, t.textX + inkWidth(band, item)};
    if (t.flags & DisplayText::Clip)
        ink = {std::max(ink.left, box.left), std::min(ink.right, box.right)};
    return ink;
}

// The room on the item's line between the nearest things printed on its left and on its right
// (less the gap), within the printable width. Only things within `reach` are looked at closely.
TextFitter::Span TextFitter::freeSpan(const PageDisplayList& band, std::size_t item, Span reach)
{
    const DisplayText& self = band.texts()[item];
    const double top = self.y;
    const double bottom = self.y + std::min<double>(self.height, m_fonts.lineHeight(self.font));
    const double centre = self.x + self.width / 2;
    Span free{m_areaLeft, m_areaRight};
    const auto obstacle = [&](Span ink) {
        if (ink.right <= ink.left)
            return;
        if ((ink.left + ink.right) / 2 < centre)
            free.left = std::max(free.left, ink.right + kGapMm);
        else
            free.right = std::min(free.right, ink.left - kGapMm);
    };
    const auto withinReach = [&](double left, double right) {
        return right > reach.left - kGapMm && left < reach.right + kGapMm;
    };

    const auto& texts = band.texts();
    for (std::size_t j = 0; j < texts.size(); ++j) {
        const DisplayText& t = texts[j];
        if (j == item || (t.textLength == 0 && t.kind == DisplayText::Plain))
            continue;
        if (!sharesLine(top, bottom, t.y, t.y + std::min<double>(t.height, m_fonts.lineHeight(t.font))))
            continue;
        // A text that is not fitted yet prints inside its box; one already fitted may reach past it.
        const bool fitted = j < m_pending.size() && !m_pending[j] && j < m_widths.size() && m_widths[j] >= 0;
        const Span outer = fitted ? inkOf(band, j) : Span{t.x, t.x + t.width};
        if (!withinReach(std::min(outer.left, double(t.x)), std::max(outer.right, double(t.x + t.width))))
            continue;
        obstacle(inkOf(band, j));
    }
    for (const DisplayLine& l : band.lines()) {
        const double half = l.weight / 2;
        const Span x{std::min(l.x1, l.x2) - half, std::max(l.x1, l.x2) + half};
        if (sharesLine(top, bottom, std::min(l.y1, l.y2) - half, std::max(l.y1, l.y2) + half) &&
            withinReach(x.left, x.right))
            obstacle(x);
    }
    for (const DisplayImage& i : band.images()) {
        if (sharesLine(top, bottom, i.clip.top(), i.clip.bottom()) && withinReach(i.clip.left(), i.clip.right()))
            obstacle({i.clip.left(), i.clip.right()});
    }
    return free;
}

void TextFitter::fitOne(PageDisplayList& band, const Candidate& candidate)
{
    DisplayText t = band.texts()[candidate.item];
    QString text = band.text(t);
    double width = candidate.textWidth;
    const double boxLeft = t.x;
    const double boxRight = t.x + t.width;
    const double centre = (boxLeft + boxRight) / 2;
    const bool right = candidate.align & Qt::AlignRight;
    const bool centred = !right && (candidate.align & Qt::AlignHCenter);

    const Span wanted = right     ? Span{boxRight - width, boxRight}
                        : centred ? Span{centre - width / 2, centre + width / 2}
                                  : Span{boxLeft, boxLeft + width};
    const Span free = freeSpan(band, candidate.item, wanted);
    const double room = std::max(0.0, right     ? boxRight - free.left
                                      : centred ? 2 * std::min(centre - free.left, free.right - centre)
                                                : free.right - boxLeft);

    QStringList more; // lines of a wrapped label after the first
    if (width > room + 1e-6) {
        const int original = t.font;
        int font = original;
        const double size = m_fonts.pointSize(original);
        for (double points = size - kStepPoints; points >= kFloorPoints - 1e-9; points -= kStepPoints) {
            font = m_fonts.resized(original, points);
            width = m_fonts.width(font, text);
            if (width <= room + 1e-6)
                break;
        }
        if (font != original) {
            t.y += static_cast<float>(m_fonts.ascent(original) - m_fonts.ascent(font));
            t.font = static_cast<std::uint16_t>(font);
        }
        if (width > room + 1e-6) {
            if (candidate.overflow == Overflow::Wrap) {
                more = wrapped(font, text, room);
                text = more.takeFirst();
            } else {
                text = withEllipsis(font, text, room, right);
            }
            width = m_fonts.width(font, text);
        }
    }
    const auto placedAt = [&](double w) {
        return right ? boxRight - w : centred ? centre - w / 2 : boxLeft;
    };
    t.textX = static_cast<float>(placedAt(width));
    t.flags &= static_cast<std::uint8_t>(~DisplayText::Clip);
    band.replace(candidate.item, t, text);
    m_widths[candidate.item] = width;

    const double lineHeight = m_fonts.lineHeight(t.font);
    for (int i = 0; i < more.size(); ++i) {
        DisplayText line = t;
        line.y = static_cast<float>(t.y + (i + 1) * lineHeight);
        const double w = m_fonts.width(t.font, more[i]);
        line.textX = static_cast<float>(placedAt(w));
        band.addText(line, more[i]);
        m_widths.push_back(w);
        m_pending.push_back(0);
    }
}

QString TextFitter::withEllipsis(int font, const QString& text, double width, bool cutLeft)
{
    QString kept = text;
    while (!kept.isEmpty()) {
        kept = cutLeft ? kept.mid(1) : kept.chopped(1);
        const QString signed_ = cutLeft ? kEllipsis + kept : kept + kEllipsis;
        if (m_fonts.width(font, signed_) <= width + 1e-6)
            return signed_;
    }
    return kEllipsis;
}

// Greedy lines no wider than `width`, broken after a blank or punctuation where the line has one,
// else between any two characters; a line holds at least one character.
QStringList TextFitter::wrapped(int font, const QString& text, double width)
{
    QStringList lines;
    QString rest = text.trimmed();
    while (!rest.isEmpty()) {
        int fit = 1;
        while (fit < rest.size() && m_fonts.width(font, rest.left(fit + 1).trimmed()) <= width + 1e-6)
            ++fit;
        if (fit < rest.size()) {
            for (int i = fit; i > 0; --i)
                if (isBreakAfter(rest[i - 1])) {
                    fit = i;
                    break;
                }
        }
        lines << rest.left(fit).trimmed();
        rest = rest.mid(fit).trimmed();
    }
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

} // namespace zarno::report
