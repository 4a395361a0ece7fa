/*
 * Fits texts that are too wide into the room their line of a band leaves free. fit() marks every
 * candidate pending and then handles them in order. fitOne measures the free span between the
 * nearest printed text, rule or image on each side, steps the font down to a floor size, may
 * shrink a neighbouring value to that floor, and finally wraps a label onto lines below or cuts
 * the text with an ellipsis. m_widths caches measured widths and m_pending marks texts that still
 * count as their whole box; both grow as wrapped lines are appended.
 */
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
    // Wrapping may break after whitespace, a comma, a semicolon, a hyphen or a slash.
    return c.isSpace() || c == u',' || c == u';' || c == u'-' || c == u'/';
}

} // namespace

// True once the text holds both a blank and a letter anywhere: "Total geral" is descriptive,
// "1.234,56" and "ABC" are not. Descriptive texts are never shrunk as values.
bool TextFitter::isDescriptive(const QString& text)
{
    bool blank = false;
    bool letter = false;
    for (QChar c : text) {
        blank = blank || c.isSpace();
        letter = letter || c.isLetter();
        if (blank && letter)
            return true;
    }
    return false;
}

TextFitter::TextFitter(Fonts& fonts, double areaLeft, double areaRight)
    : m_fonts(fonts), m_areaLeft(areaLeft), m_areaRight(areaRight)
{}

void TextFitter::fit(PageDisplayList& band, const std::vector<Candidate>& candidates)
{
    // Candidates come with their widths already measured; every other entry starts at -1, meaning
    // not measured yet.
    m_widths.assign(band.texts().size(), -1.0);
    m_pending.assign(band.texts().size(), 0);
    for (const Candidate& c : candidates) {
        m_widths[c.item] = c.textWidth;
        m_pending[c.item] = 1;
    }
    // Candidates are fitted in order, so each one sees earlier candidates at their fitted ink and
    // later ones at their whole box.
    for (const Candidate& c : candidates) {
        fitOne(band, c);
        m_pending[c.item] = 0;
    }
}

double TextFitter::inkWidth(const PageDisplayList& band, std::size_t item)
{
    // Lines appended by wrapping can lie past the cache; they are measured on demand.
    if (item >= m_widths.size())
        m_widths.resize(item + 1, -1.0);
    if (m_widths[item] < 0) {
        const DisplayText& t = band.texts()[item];
        // An empty text has zero width without asking the font.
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
    // A clipped text prints nothing beyond its box, so its ink is cut to the box.
    if (t.flags & DisplayText::Clip)
        ink = {std::max(ink.left, box.left), std::min(ink.right, box.right)};
    return ink;
}

// The room on the item's line between the nearest things printed on its left and on its right
// (less the gap), within the printable width. Only things within `reach` are looked at closely.
TextFitter::Span TextFitter::freeSpan(const PageDisplayList& band, std::size_t item, Span reach, double gap)
{
    const DisplayText& self = band.texts()[item];
    const double top = self.y;
    // Only the first line of a tall box decides which things share its line.
    const double bottom = self.y + std::min<double>(self.height, m_fonts.lineHeight(self.font));
    const double centre = self.x + self.width / 2;
    Span free{m_areaLeft, m_areaRight};
    // The texts that set each bound are kept for fitOne; -1 means the area edge, a rule or an
    // image.
    m_leftBound = m_rightBound = -1;
    const auto obstacle = [&](Span ink, std::ptrdiff_t text) {
        if (ink.right <= ink.left)
            return;
        // An obstacle falls on the left or right by whether its midpoint lies left of the item's
        // centre, and the nearest one on each side narrows the span: ink 10–30 against centre 50
        // with gap 2 sets free.left to 32.
        if ((ink.left + ink.right) / 2 < centre) {
            if (ink.right + gap > free.left) {
                free.left = ink.right + gap;
                m_leftBound = text;
            }
        } else if (ink.left - gap < free.right) {
            free.right = ink.left - gap;
            m_rightBound = text;
        }
    };
    const auto withinReach = [&](double left, double right) {
        return right > reach.left - gap && left < reach.right + gap;
    };

    const auto& texts = band.texts();
    for (std::size_t j = 0; j < texts.size(); ++j) {
        const DisplayText& t = texts[j];
        // Empty plain texts print nothing; page-number items are kept because their text appears
        // only when drawn.
        if (j == item || (t.textLength == 0 && t.kind == DisplayText::Plain))
            continue;
        if (!sharesLine(top, bottom, t.y, t.y + std::min<double>(t.height, m_fonts.lineHeight(t.font))))
            continue;
        // A text that is not fitted yet prints inside its box; one already fitted may reach past it.
        const bool fitted = j < m_pending.size() && !m_pending[j] && j < m_widths.size() && m_widths[j] >= 0;
        const Span outer = fitted ? inkOf(band, j) : Span{t.x, t.x + t.width};
        // Texts whose box and fitted ink both lie outside the reach plus the gap are skipped.
        if (!withinReach(std::min(outer.left, double(t.x)), std::max(outer.right, double(t.x + t.width))))
            continue;
        obstacle(inkOf(band, j), std::ptrdiff_t(j));
    }
    for (const DisplayLine& l : band.lines()) {
        // A rule takes up its extent widened by half its weight on each side.
        const double half = l.weight / 2;
        const Span x{std::min(l.x1, l.x2) - half, std::max(l.x1, l.x2) + half};
        if (sharesLine(top, bottom, std::min(l.y1, l.y2) - half, std::max(l.y1, l.y2) + half) &&
            withinReach(x.left, x.right))
            obstacle(x, -1);
    }
    for (const DisplayImage& i : band.images()) {
        if (sharesLine(top, bottom, i.clip.top(), i.clip.bottom()) && withinReach(i.clip.left(), i.clip.right()))
            obstacle({i.clip.left(), i.clip.right()}, -1);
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
    // Right alignment wins when both right and centre flags are set.
    const bool right = candidate.align & Qt::AlignRight;
    const bool centred = !right && (candidate.align & Qt::AlignHCenter);

    // The span the text would take at full width, anchored where it is aligned.
    const Span wanted = right     ? Span{boxRight - width, boxRight}
                        : centred ? Span{centre - width / 2, centre + width / 2}
                                  : Span{boxLeft, boxLeft + width};
    const bool label = candidate.overflow == Overflow::Wrap;
    const double gap = label ? kLabelGapMm : kGapMm;
    Span free = freeSpan(band, candidate.item, wanted, gap);
    // A centred text is limited by its nearer free side, doubled: centre 50 with free 40–70 gives
    // 2 × min(10, 20) = 20.
    const auto roomIn = [&](Span span) {
        return std::max(0.0, right     ? boxRight - span.left
                             : centred ? 2 * std::min(centre - span.left, span.right - centre)
                                       : span.right - boxLeft);
    };
    double room = roomIn(free);

    QStringList more; // lines of a wrapped label after the first
    if (width > room + 1e-6) {
        const int original = t.font;
        int font = original;
        const double size = m_fonts.pointSize(original);
        // The size drops by kStepPoints until the text fits or the floor is passed; font keeps the
        // last size tried even when none fits.
        for (double points = size - kStepPoints; points >= kFloorPoints - 1e-9; points -= kStepPoints) {
            font = m_fonts.resized(original, points);
            width = m_fonts.width(font, text);
            if (width <= room + 1e-6)
                break;
        }
        if (font != original) {
            // Moving the top down by the ascent difference keeps the baseline where the original
            // font put it.
            t.y += static_cast<float>(m_fonts.ascent(original) - m_fonts.ascent(font));
            t.font = static_cast<std::uint16_t>(font);
        }
        // Too wide at the floor: a value bounding the room on the open side goes down to the floor too.
        const std::ptrdiff_t bound = right ? m_leftBound : centred ? -1 : m_rightBound;
        // Labels never shrink a neighbour; when a value is shrunk, the free span and room are
        // measured again.
        if (width > room + 1e-6 && !label && bound >= 0 && shrinkToFloor(band, std::size_t(bound))) {
            free = freeSpan(band, candidate.item, wanted, gap);
            room = roomIn(free);
        }
        if (width > room + 1e-6) {
            // Only labels wrap: the first line replaces the text and the rest go below when the
            // space beneath is free; otherwise the text is cut with an ellipsis on the side away
            // from its anchor.
            if (label)
                more = wrapped(font, text, room);
            const double left = right ? boxRight - room : centred ? centre - room / 2 : boxLeft;
            if (label && roomBelow(band, candidate.item, t, int(more.size()) - 1, {left, left + room}, gap)) {
                text = more.takeFirst();
            } else {
                more.clear();
                text = withEllipsis(font, text, room, right);
            }
            width = m_fonts.width(font, text);
        }
    }
    const auto placedAt = [&](double w) {
        return right ? boxRight - w : centred ? centre - w / 2 : boxLeft;
    };
    t.textX = static_cast<float>(placedAt(width));
    // The fitted text is no longer clipped at its box, since it may now run into free room beyond
    // it.
    t.flags &= static_cast<std::uint8_t>(~DisplayText::Clip);
    band.replace(candidate.item, t, text);
    // The cache holds the final width, so later candidates see this text at its fitted ink.
    m_widths[candidate.item] = width;

    const double lineHeight = m_fonts.lineHeight(t.font);
    for (int i = 0; i < more.size(); ++i) {
        DisplayText line = t;
        // Each further line sits one line height lower and is aligned like the first.
        line.y = static_cast<float>(t.y + (i + 1) * lineHeight);
        const double w = m_fonts.width(t.font, more[i]);
        line.textX = static_cast<float>(placedAt(w));
        band.addText(line, more[i]);
        m_widths.push_back(w);
        // Appended lines count as fitted at once, so later candidates treat them by their ink.
        m_pending.push_back(0);
    }
}

// Whether `lines` further lines of a wrapped label, below `first` and within [left, right], would
// fall on nothing printed there.
bool TextFitter::roomBelow(const PageDisplayList& band, std::size_t item, const DisplayText& first, int lines,
                          Span within, double gap)
{
    const double lineHeight = m_fonts.lineHeight(first.font);
    const auto& texts = band.texts();
    // The checked band runs from one line below the first down to the bottom of the last added
    // line.
    const double top = first.y + lineHeight;
    const double bottom = first.y + (lines + 1) * lineHeight;
    for (std::size_t j = 0; j < texts.size(); ++j) {
        const DisplayText& t = texts[j];
        if (j == item || (t.textLength == 0 && t.kind == DisplayText::Plain))
            continue;
        if (!sharesLine(top, bottom, t.y, t.y + std::min<double>(t.height, m_fonts.lineHeight(t.font))))
            continue;
        const Span ink = inkOf(band, j);
        // Any ink that comes within the gap of the span blocks the wrap.
        if (ink.right + gap > within.left && ink.left - gap < within.right)
            return false;
    }
    return true;
}

// Sets a value at the floor size, keeping the edge it is aligned on; false when it is not a
// value, is already that small or is cut at its box.
bool TextFitter::shrinkToFloor(PageDisplayList& band, std::size_t item)
{
    DisplayText t = band.texts()[item];
    if (t.kind != DisplayText::Plain || (t.flags & DisplayText::Clip) ||
        m_fonts.pointSize(t.font) <= kFloorPoints + 1e-9)
        return false;
    const QString text = band.text(t);
    if (isDescriptive(text))
        return false;
    const double width = inkWidth(band, item);
    // Alignment is read from where the ink sits in the box; a value touching neither edge is left
    // alone.
    const bool leftAligned = std::abs(t.textX - t.x) < 0.01;
    const bool rightAligned = std::abs(t.textX + width - (t.x + t.width)) < 0.01;
    if (!leftAligned && !rightAligned)
        return false;
    const int small = m_fonts.resized(t.font, kFloorPoints);
    const double smallWidth = m_fonts.width(small, text);
    // A right-aligned value keeps its right edge: ink 30 wide shrunk to 24 moves textX 6 to the
    // right.
    if (rightAligned && !leftAligned)
        t.textX = static_cast<float>(t.textX + width - smallWidth);
    t.y += static_cast<float>(m_fonts.ascent(t.font) - m_fonts.ascent(small));
    t.font = static_cast<std::uint16_t>(small);
    band.replace(item, t, text);
    m_widths[item] = smallWidth;
    return true;
}

QString TextFitter::withEllipsis(int font, const QString& text, double width, bool cutLeft)
{
    QString kept = text;
    // Characters come off the cut side one at a time until text plus ellipsis fits; when nothing
    // fits, the ellipsis alone is returned.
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
        // The line grows one character at a time while it fits; trimming means a trailing blank
        // costs no width.
        while (fit < rest.size() && m_fonts.width(font, rest.left(fit + 1).trimmed()) <= width + 1e-6)
            ++fit;
        if (fit < rest.size()) {
            // The line backs off to the last break character inside the fitted part; without one
            // the hard break stands.
            for (int i = fit; i > 0; --i)
                if (isBreakAfter(rest[i - 1])) {
                    fit = i;
                    break;
                }
        }
        lines << rest.left(fit).trimmed();
        rest = rest.mid(fit).trimmed();
    }
    // A blank text still yields one empty line, so fitOne always has a first line to take.
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

} // namespace zarno::report
