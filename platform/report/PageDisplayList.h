#pragma once
// One finished page as a compact list of things to draw, in millimetres from the paper's
// top-left corner: text runs (with their font index into the document), page numbers whose
// text is known only when drawn, lines and images. serialize()/deserialize() give the
// packed byte form kept in the document's spool.

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

namespace zarno::report {

struct DisplayText
{
    enum Kind : std::uint8_t
    {
        Plain,
        PageNumber,
        PageCount,
        PageNoDesc
    };
    enum Flag : std::uint8_t
    {
        Clip = 1,
        AlignRight = 2,
        AlignCenter = 4,
        KeepInside = 8 // drawn inside the printable area even when its box reaches outside
    };
    float x, y, width, height; // the control's box
    float textX;               // where the text starts (plain text; aligned at draw time otherwise)
    std::uint32_t textOffset;
    std::uint32_t textLength;
    std::uint16_t font;
    std::uint8_t kind;
    std::uint8_t flags;
};

struct DisplayLine
{
    float x1, y1, x2, y2, weight; // weight in millimetres
};

struct DisplayImage
{
    QRectF target;
    QRectF clip;
    int image;
};

class PageDisplayList
{
public:
    void addText(const DisplayText& item, const QString& text);
    // Changes the text item at `index` (its place, font, flags) and what it prints.
    void replace(std::size_t index, const DisplayText& item, const QString& text);
    void addLine(const DisplayLine& line) { m_lines.push_back(line); }
    void addImage(const DisplayImage& image) { m_images.push_back(image); }
    // Moves every element down (and right) by the given offsets.
    void append(const PageDisplayList& other, double dx, double dy);
    // Splits a band's list at `cut` (millimetres from its top), moved up to the nearest place that
    // cuts no line of text or image: what starts below goes to `rest`, moved up by the cut, which
    // is returned (0 when nothing can stay above it; `rest` is then empty and this list whole).
    double splitAt(double cut, PageDisplayList& rest);

    const std::vector<DisplayText>& texts() const { return m_texts; }
    const std::vector<DisplayLine>& lines() const { return m_lines; }
    const std::vector<DisplayImage>& images() const { return m_images; }
    QString text(const DisplayText& item) const;
    const QString& textBuffer() const { return m_buffer; }
    bool isEmpty() const { return m_texts.empty() && m_lines.empty() && m_images.empty(); }
    void clear();

    QByteArray serialize() const;
    // The form serialize() compresses, written over `out` (whose storage is reused).
    void writeRaw(QByteArray& out) const;
    // The page serialize() packed; a ReportError when `bytes` is damaged.
    static PageDisplayList deserialize(const QByteArray& bytes);

private:
    std::vector<DisplayText> m_texts;
    std::vector<DisplayLine> m_lines;
    std::vector<DisplayImage> m_images;
    QString m_buffer;
};

} // namespace zarno::report
