#include "GlyphRunCache.h"

#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace zarno::report {
namespace {

// The characters put together from their glyphs, when the font allows it.
const QString kSummable = QStringLiteral("0123456789 .,-+/:%()");

// Forgotten all at once past this many (hashes of texts drawn once, all fonts together).
constexpr qsizetype kSeenTexts = 8 * GlyphRunCache::kKeptTexts;

bool isPlainFont(const QFont& font)
{
    return !font.underline() && !font.overline() && !font.strikeOut() && font.letterSpacing() == 0 &&
           font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase;
}

// Controls, line and paragraph separators and right-to-left scripts are laid out by drawText
// in ways a single prepared line does not copy; blanks at either end are left out of a line.
bool isPlainLine(const QString& text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029)
            return false;
        if (u >= 0x0590 &&
            (c.isSurrogate() || c.direction() == QChar::DirR || c.direction() == QChar::DirAL ||
             c.direction() == QChar::DirRLE || c.direction() == QChar::DirRLO ||
             c.direction() == QChar::DirRLI || c.direction() == QChar::DirAN))
            return false;
    }
    return true;
}

// Starts laying the layout's text out left to right without wrapping; the caller adds the line.
void beginUnwrappedLine(QTextLayout& layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
}

// The text shaped as one left-to-right line, its glyphs placed from the start of its baseline.
QList<QGlyphRun> shapedLine(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    beginUnwrappedLine(layout);
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    const bool oneLine = !layout.createLine().isValid();
    layout.endLayout();
    if (!oneLine || line.textLength() != text.size())
        return {};
    QList<QGlyphRun> runs = layout.glyphRuns();
    const QPointF baseline(0, line.y() + line.ascent());
    for (QGlyphRun& run : runs) {
        if (run.isRightToLeft())
            return {};
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p -= baseline;
        run.setPositions(positions);
    }
    return runs;
}

} // namespace

struct GlyphRunCache::Font
{
    QFont font;
    bool plain = false;
    // The characters' glyphs and advances from the space to ':' (digits, separators, signs), when
    // they can be put together; an advance is negative for characters left to shaping.
    QRawFont raw;
    std::array<quint32, kLast - kFirst + 1> glyph{};
    std::array<qreal, kLast - kFirst + 1> advance{};
    QHash<QString, QList<QGlyphRun>> kept;
    QSet<size_t> seen;
};

GlyphRunCache::GlyphRunCache() = default;
GlyphRunCache::~GlyphRunCache() = default;

QPointF GlyphRunCache::origin(QPointF baseline)
{
    // QFixed::fromReal() truncates to 1/64 of a pixel.
    return QPointF(static_cast<int>(baseline.x() * 64) / 64.0, static_cast<int>(baseline.y() * 64) / 64.0);
}

GlyphRunCache::Font& GlyphRunCache::font(int fontIndex, const QFont& deviceFont)
{
    if (fontIndex >= static_cast<int>(m_fonts.size()))
        m_fonts.resize(static_cast<size_t>(fontIndex) + 1);
    std::unique_ptr<Font>& slot = m_fonts[static_cast<size_t>(fontIndex)];
    if (slot && slot->font == deviceFont)
        return *slot;
    if (slot)
        m_keptTexts -= slot->kept.size();
    slot = std::make_unique<Font>();
    Font& f = *slot;
    f.font = deviceFont;
    f.plain = isPlainFont(deviceFont);
    f.advance.fill(-1);
    if (!f.plain)
        return f;

    // Every ordered pair of the characters side by side in one line: they are put together from
    // single glyphs only if shaping the line gives each character its own glyph, always the same,
    // and each the same advance, so no pair kerns or substitutes.
    QString pairs;
    pairs.reserve(kSummable.size() * kSummable.size() * 2);
    for (QChar a : kSummable) {
        for (QChar b : kSummable) {
            pairs += a;
            pairs += b;
        }
    }
    QTextLayout layout(pairs, deviceFont);
    beginUnwrappedLine(layout);
    layout.createLine().setLineWidth(1e7);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].isRightToLeft())
        return f;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    if (glyphs.size() != pairs.size() || positions.size() != pairs.size())
        return f;
    std::array<quint32, kLast - kFirst + 1> glyph{};
    std::array<qreal, kLast - kFirst + 1> advance{};
    advance.fill(-1);
    for (qsizetype i = 0; i + 1 < pairs.size(); ++i) {
        const int c = pairs[i].unicode() - kFirst;
        const qreal step = positions[i + 1].x() - positions[i].x();
        if (glyphs[i] == 0 || positions[i + 1].y() != positions[0].y() ||
            (advance[c] >= 0 && (glyph[c] != glyphs[i] || advance[c] != step)))
            return f;
        glyph[c] = glyphs[i];
        advance[c] = step;
    }
    const int last = pairs.back().unicode() - kFirst;
    if (glyphs.back() != glyph[last])
        return f;
    f.raw = runs[0].rawFont();
    f.glyph = glyph;
    f.advance = advance;
    return f;
}

bool GlyphRunCache::composed(Font& font, const QString& text)
{
    if (!font.raw.isValid())
        return false;
    m_glyphs.resize(text.size());
    m_positions.resize(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < kFirst || u > kLast || font.advance[u - kFirst] < 0)
            return false;
        m_glyphs[i] = font.glyph[u - kFirst];
        m_positions[i] = QPointF(x, 0);
        x += font.advance[u - kFirst];
    }
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    m_composed.clear();
    m_composed.append(run);
    return true;
}

const QList<QGlyphRun>* GlyphRunCache::shaped(Font& font, const QString& text)
{
    auto it = font.kept.constFind(text);
    if (it != font.kept.constEnd())
        return it->isEmpty() ? nullptr : &it.value();
    if (!isPlainLine(text))
        return nullptr;
    // The first time goes to drawText; a text drawn again is kept.
    const size_t hash = qHash(text);
    if (!font.seen.contains(hash)) {
        qsizetype seen = 0;
        for (const auto& f : m_fonts)
            seen += f ? f->seen.size() : 0;
        if (seen >= kSeenTexts) {
            for (const auto& f : m_fonts)
                if (f)
                    f->seen.clear();
        }
        font.seen.insert(hash);
        return nullptr;
    }
    QList<QGlyphRun> runs = shapedLine(font.font, text); // empty: kept as one for drawText
    if (m_keptTexts >= kKeptTexts) {
        for (const auto& f : m_fonts)
            if (f)
                f->kept.clear();
        m_keptTexts = 0;
    }
    ++m_keptTexts;
    // The key is copied: a page's texts may be raw views of its buffer, gone with the page.
    const auto kept = font.kept.insert(QString(text.constData(), text.size()), std::move(runs));
    return kept->isEmpty() ? nullptr : &kept.value();
}

const QList<QGlyphRun>* GlyphRunCache::runs(int fontIndex, const QFont& deviceFont, const QString& text)
{
    Font& f = font(fontIndex, deviceFont);
    if (!f.plain || text.isEmpty())
        return nullptr;
    if (composed(f, text))
        return &m_composed;
    return shaped(f, text);
}

} // namespace zarno::report
