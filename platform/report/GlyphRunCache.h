#pragma once
// The glyphs QPainter::drawText would draw for a text, prepared once and drawn again with
// QPainter::drawGlyphRun, so a document's pages do not itemize and shape the same texts over and
// over. Drawn at a baseline point rounded as drawText rounds it, the glyphs land on the same
// places: the PDF writer writes the same glyphs, places and fonts, and the text layer reads the same.
//
// Texts come in two kinds:
// - runs of digits, separators and signs (numbers, dates, codes) are put together from each
//   character's glyph and advance, when the font has no kerning or substitution among those
//   characters (one line holding every pair of them is shaped and compared when the font is
//   first used);
// - other texts are shaped the second time they are drawn (the first goes to drawText: a text
//   printed once is not worth keeping) and kept, up to a bound on the kept texts, past which
//   all are forgotten at once.
// Texts with controls or right-to-left parts, and fonts with lines (underline, overline,
// strike-out) or spacing changes, are left to drawText (runs() gives null).
//
// One cache serves one painter device at one scale: the fonts are those the painter holds after
// setFont(), so the device's resolution is part of them.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace zarno::report {

class GlyphRunCache
{
public:
    GlyphRunCache();
    ~GlyphRunCache();
    GlyphRunCache(const GlyphRunCache&) = delete;
    GlyphRunCache& operator=(const GlyphRunCache&) = delete;

    // The glyph runs of `text` in the font the painter uses for the document's font `fontIndex`
    // (`deviceFont`: QPainter::font() after setFont()), placed from the start of its baseline;
    // null when the text is to be drawn with drawText. The runs stay valid until the next call.
    const QList<QGlyphRun>* runs(int fontIndex, const QFont& deviceFont, const QString& text);

    // Where to draw the runs for a text drawText would draw at `baseline`: drawText places its
    // glyphs from the point cut to the font engine's fixed-point grid (1/64 of a pixel).
    static QPointF origin(QPointF baseline);

    // Kept shaped texts, all fonts together.
    static constexpr qsizetype kKeptTexts = 2048;

private:
    static constexpr char16_t kFirst = u' ';
    static constexpr char16_t kLast = u':';

    struct Font;
    Font& font(int fontIndex, const QFont& deviceFont);
    bool composed(Font& font, const QString& text);
    const QList<QGlyphRun>* shaped(Font& font, const QString& text);

    std::vector<std::unique_ptr<Font>> m_fonts;
    qsizetype m_keptTexts = 0;
    // A run put together from characters' glyphs (the storage reused from text to text).
    QList<QGlyphRun> m_composed;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};

} // namespace zarno::report
