/*
 * Holds one page's drawing items: texts whose characters sit in one shared buffer by offset and
 * length, lines, and images by index. addText and replace add texts, append merges another list
 * moved by an offset, and splitAt cuts the list in two at a height. serialize builds the raw form
 * with writeRaw and packs it with PageCompressor, and deserialize reverses both. The raw form is
 * four counts and an encoding byte around arrays stored one member at a time. Reading it back
 * never goes past the end: short data yields fewer or partly filled items.
 */
#include "PageDisplayList.h"

#include "PageCompressor.h"
#include "ReportError.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace zarno::report {
namespace {

// Members are copied with memcpy, which needs trivially copyable types.
static_assert(std::is_trivially_copyable_v<DisplayText>);
static_assert(std::is_trivially_copyable_v<DisplayLine>);

// The spool form stores each member of the items as one run of values (all x, then all y, ...):
// the values of one column repeat from line to line, which the compression then takes away.
class MemberWriter
{
public:
    explicit MemberWriter(char* p) : m_p(p) {}

    // Writes `member` of every item in turn, as raw bytes in host order. The caller must already
    // have sized the buffer for it.
    template <typename Item, typename Member> void write(const std::vector<Item>& items, Member Item::*member)
    {
        for (const Item& item : items) {
            std::memcpy(m_p, &(item.*member), sizeof(Member));
            m_p += sizeof(Member);
        }
    }

    void count(std::size_t count)
    {
        const quint32 value = static_cast<quint32>(count);
        write(&value, sizeof value);
    }

    void write(const void* bytes, std::size_t size)
    {
        std::memcpy(m_p, bytes, size);
        m_p += size;
    }

    // Each text's offset as the distance from where the previous text's characters end: nearly
    // always 0, which packs to nothing (unsigned arithmetic, so any offset comes back exactly).
    void writeOffsets(const std::vector<DisplayText>& texts)
    {
        std::uint32_t end = 0;
        for (const DisplayText& t : texts) {
            // Example: texts at offset 0 with length 5, then offset 12 with length 2, give steps 0
            // and 7. An offset below `end` wraps modulo 2^32 and comes back exactly when the step
            // is added again.
            const std::uint32_t step = t.textOffset - end;
            write(&step, sizeof step);
            end = t.textOffset + t.textLength;
        }
    }

    // Narrows each UTF-16 unit to one byte. This is correct only after isLatin1 has passed for the
    // same text.
    void writeLatin1(const QString& text)
    {
        const char16_t* from = reinterpret_cast<const char16_t*>(text.utf16());
        for (qsizetype i = 0, n = text.size(); i < n; ++i)
            m_p[i] = static_cast<char>(from[i]);
        m_p += text.size();
    }

private:
    char* m_p;
};

class MemberReader
{
public:
    MemberReader(const char* p, const char* end) : m_p(p), m_end(end) {}

    // Stops at the first item whose member no longer fits in the bytes left and moves to the end,
    // so every later read finds nothing. Members not read keep the values resize gave them.
    template <typename Item, typename Member> void read(std::vector<Item>& items, Member Item::*member)
    {
        for (Item& item : items) {
            if (m_end - m_p < static_cast<qsizetype>(sizeof(Member))) {
                m_p = m_end;
                return;
            }
            std::memcpy(&(item.*member), m_p, sizeof(Member));
            m_p += sizeof(Member);
        }
    }

    // `chars` characters, one byte each (Latin-1) or two (UTF-16), as far as they arrived.
    void readText(quint32 chars, bool latin1, QString& text)
    {
        const qsizetype width = latin1 ? 1 : 2;
        // Reads only as many whole characters as the remaining bytes hold. With none, `text` is
        // left as it was.
        const qsizetype n = std::min<qsizetype>(chars, left() / width);
        if (n <= 0)
            return;
        if (latin1) {
            text = QString::fromLatin1(m_p, n);
        } else {
            text.resize(n);
            std::memcpy(text.data(), m_p, static_cast<size_t>(n) * 2);
        }
        m_p += n * width;
    }

    quint32 count()
    {
        quint32 value = 0;
        // With fewer than four bytes left, nothing is read and the count is 0.
        if (m_end - m_p >= static_cast<qsizetype>(sizeof value)) {
            std::memcpy(&value, m_p, sizeof value);
            m_p += sizeof value;
        }
        return value;
    }

    const char* position() const { return m_p; }
    // Clamped to the end, so skipping past it only leaves the reader empty.
    void skip(qsizetype bytes) { m_p += std::min(bytes, static_cast<qsizetype>(m_end - m_p)); }
    qsizetype left() const { return m_end - m_p; }

private:
    const char* m_p;
    const char* m_end;
};

// Two QRectFs (target and clip) as eight doubles, then the 32-bit image index.
constexpr std::size_t kImageBytes = 8 * sizeof(double) + sizeof(qint32);
constexpr char kUtf16 = 0;
constexpr char kLatin1 = 1; // every character below U+0100 (Portuguese text): stored in one byte

// Undoes MemberWriter::writeOffsets once the texts' lengths are known.
void offsetsFromSteps(std::vector<DisplayText>& texts)
{
    std::uint32_t end = 0;
    for (DisplayText& t : texts) {
        // Adds the stored step to the end of the previous text, wrapping modulo 2^32 just as the
        // writer did.
        t.textOffset += end;
        end = t.textOffset + t.textLength;
    }
}

bool isLatin1(const QString& text)
{
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.utf16());
    // ORing every unit leaves a bit at 0x100 or above if any unit is U+0100 or higher. "ação"
    // stays below that, "€" (U+20AC) does not. An empty text counts as Latin-1.
    char16_t any = 0;
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        any |= chars[i];
    return any < 0x100;
}

// Where a band may be cut at or above `cut` without cutting a line of text or an image in two.
double cleanCut(const PageDisplayList& page, double cut)
{
    bool moved = true;
    // Repeats until nothing moves, because raising the cut past one item can land it inside
    // another. Example: a text at y 10 with height 5 moves a cut at 12 to 10, and then an image
    // spanning 8 to 11 moves it to 8.
    while (moved && cut > 0) {
        moved = false;
        for (const DisplayText& t : page.texts())
            if (t.y < cut - 1e-6 && t.y + t.height > cut + 1e-6) {
                cut = t.y;
                moved = true;
            }
        for (const DisplayImage& i : page.images())
            if (i.clip.top() < cut - 1e-6 && i.clip.bottom() > cut + 1e-6) {
                cut = i.clip.top();
                moved = true;
            }
    }
    // A result of 0 means no cut above the page's items avoids splitting one.
    return std::max(cut, 0.0);
}

} // namespace

void PageDisplayList::addText(const DisplayText& item, const QString& text)
{
    DisplayText stored = item;
    // The characters go at the end of the shared buffer, and the item records where.
    stored.textOffset = static_cast<std::uint32_t>(m_buffer.size());
    stored.textLength = static_cast<std::uint32_t>(text.size());
    m_buffer += text;
    m_texts.push_back(stored);
}

void PageDisplayList::replace(std::size_t index, const DisplayText& item, const QString& text)
{
    DisplayText stored = item;
    const DisplayText& old = m_texts[index];
    // Unchanged characters keep their place. Changed ones are appended, and the old characters
    // stay in the buffer, unused, until splitAt rebuilds the list.
    if (QStringView(m_buffer).mid(old.textOffset, old.textLength) == text) {
        stored.textOffset = old.textOffset;
        stored.textLength = old.textLength;
    } else {
        stored.textOffset = static_cast<std::uint32_t>(m_buffer.size());
        stored.textLength = static_cast<std::uint32_t>(text.size());
        m_buffer += text;
    }
    m_texts[index] = stored;
}

void PageDisplayList::append(const PageDisplayList& other, double dx, double dy)
{
    // The other list's characters are appended whole, so each of its offsets moves by this
    // buffer's old length.
    const auto base = static_cast<std::uint32_t>(m_buffer.size());
    m_buffer += other.m_buffer;
    // Texts and lines store floats; images keep their double rectangles.
    const float fx = static_cast<float>(dx);
    const float fy = static_cast<float>(dy);
    for (DisplayText t : other.m_texts) {
        t.x += fx;
        // textX moves with x, while width and height stay as they are.
        t.textX += fx;
        t.y += fy;
        t.textOffset += base;
        m_texts.push_back(t);
    }
    for (DisplayLine l : other.m_lines) {
        l.x1 += fx;
        l.x2 += fx;
        l.y1 += fy;
        l.y2 += fy;
        m_lines.push_back(l);
    }
    for (DisplayImage i : other.m_images) {
        i.target.translate(dx, dy);
        i.clip.translate(dx, dy);
        m_images.push_back(i);
    }
}

QString PageDisplayList::text(const DisplayText& item) const
{
    return m_buffer.mid(item.textOffset, item.textLength);
}

void PageDisplayList::clear()
{
    m_texts.clear();
    m_lines.clear();
    m_images.clear();
    m_buffer.clear();
}

double PageDisplayList::splitAt(double cut, PageDisplayList& rest)
{
    // The requested cut is first raised to a clean one. A clean cut of 0 empties `rest`, leaves
    // this list unchanged and returns 0.
    cut = cleanCut(*this, cut);
    rest.clear();
    if (cut <= 0)
        return 0;
    PageDisplayList head;
    const float fcut = static_cast<float>(cut);
    // Texts starting at or below the cut, within a small tolerance, go to rest, moved up by the
    // cut. Each side copies its characters into its own buffer, which also drops characters no
    // item still uses.
    for (const DisplayText& t : m_texts) {
        DisplayText moved = t;
        if (t.y >= fcut - 1e-4f) {
            moved.y -= fcut;
            rest.addText(moved, text(t));
        } else {
            head.addText(moved, text(t));
        }
    }
    for (const DisplayLine& l : m_lines) {
        const float top = std::min(l.y1, l.y2);
        const float bottom = std::max(l.y1, l.y2);
        if (top >= fcut) {
            rest.m_lines.push_back({l.x1, l.y1 - fcut, l.x2, l.y2 - fcut, l.weight});
        } else if (bottom > fcut && l.x1 == l.x2) { // a vertical rule crossing the cut goes on below it
            head.m_lines.push_back({l.x1, top, l.x2, fcut, l.weight});
            rest.m_lines.push_back({l.x1, 0, l.x2, bottom - fcut, l.weight});
        } else {
            // Lines above the cut, and crossing lines that are not vertical, stay whole with the
            // head.
            head.m_lines.push_back(l);
        }
    }
    for (const DisplayImage& i : m_images) {
        // Images are sorted by the top of their clip. cleanCut has already moved the cut so that
        // no clip crosses it.
        if (i.clip.top() >= cut - 1e-6)
            rest.m_images.push_back({i.target.translated(0, -cut), i.clip.translated(0, -cut), i.image});
        else
            head.m_images.push_back(i);
    }
    *this = std::move(head);
    // Returns the cut actually used, which may be higher than the one asked for.
    return cut;
}

QByteArray PageDisplayList::serialize() const
{
    QByteArray raw;
    writeRaw(raw);
    QByteArray out;
    // A new compressor on each call; its packed form starts with the raw size and the CRC.
    PageCompressor().compress(raw, out);
    return out;
}

void PageDisplayList::writeRaw(QByteArray& out) const
{
    const auto chars = static_cast<std::size_t>(m_buffer.size());
    const bool latin1 = isLatin1(m_buffer);
    // The exact size: four 32-bit counts, the encoding byte, then each array, with characters
    // taking one byte each in Latin-1 and two otherwise.
    const std::size_t size = 4 * sizeof(quint32) + 1 + m_texts.size() * sizeof(DisplayText) +
                             m_lines.size() * sizeof(DisplayLine) + chars * (latin1 ? 1 : 2) +
                             m_images.size() * kImageBytes;
    out.resize(static_cast<qsizetype>(size));
    MemberWriter to(out.data());
    // deserialize reads the same members in this same order, so the two must change together.
    to.count(m_texts.size());
    to.write(m_texts, &DisplayText::x);
    to.write(m_texts, &DisplayText::y);
    to.write(m_texts, &DisplayText::width);
    to.write(m_texts, &DisplayText::height);
    to.write(m_texts, &DisplayText::textX);
    // textOffset is stored as steps from the previous text's end, not as absolute offsets.
    to.writeOffsets(m_texts);
    to.write(m_texts, &DisplayText::textLength);
    to.write(m_texts, &DisplayText::font);
    to.write(m_texts, &DisplayText::kind);
    to.write(m_texts, &DisplayText::flags);
    to.count(m_lines.size());
    to.write(m_lines, &DisplayLine::x1);
    to.write(m_lines, &DisplayLine::y1);
    to.write(m_lines, &DisplayLine::x2);
    to.write(m_lines, &DisplayLine::y2);
    to.write(m_lines, &DisplayLine::weight);
    // Character count, then one encoding byte, then the characters themselves.
    to.count(chars);
    const char encoding = latin1 ? kLatin1 : kUtf16;
    to.write(&encoding, 1);
    if (latin1)
        to.writeLatin1(m_buffer);
    else
        to.write(m_buffer.utf16(), chars * 2);
    to.count(m_images.size());
    for (const DisplayImage& image : m_images) {
        const double values[8] = {image.target.x(),      image.target.y(),   image.target.width(),
                                  image.target.height(), image.clip.x(),     image.clip.y(),
                                  image.clip.width(),    image.clip.height()};
        to.write(values, sizeof values);
        const qint32 index = image.image;
        to.write(&index, sizeof index);
    }
}

PageDisplayList PageDisplayList::deserialize(const QByteArray& packed)
{
    PageDisplayList page;
    QByteArray bytes;
    if (!PageCompressor::decompress(packed, bytes))
        throw ReportError(QStringLiteral("A página do arquivo temporário do relatório está danificada."));
    MemberReader in(bytes.constData(), bytes.constData() + bytes.size());
    // The stated count is capped by the bytes left, so a damaged count cannot make a huge vector.
    page.m_texts.resize(std::min<qsizetype>(in.count(), in.left() / 1));
    in.read(page.m_texts, &DisplayText::x);
    in.read(page.m_texts, &DisplayText::y);
    in.read(page.m_texts, &DisplayText::width);
    in.read(page.m_texts, &DisplayText::height);
    in.read(page.m_texts, &DisplayText::textX);
    // This reads the steps into textOffset. offsetsFromSteps also needs the lengths, which is why
    // it runs after them.
    in.read(page.m_texts, &DisplayText::textOffset);
    in.read(page.m_texts, &DisplayText::textLength);
    offsetsFromSteps(page.m_texts);
    in.read(page.m_texts, &DisplayText::font);
    in.read(page.m_texts, &DisplayText::kind);
    in.read(page.m_texts, &DisplayText::flags);
    page.m_lines.resize(std::min<qsizetype>(in.count(), in.left() / 1));
    in.read(page.m_lines, &DisplayLine::x1);
    in.read(page.m_lines, &DisplayLine::y1);
    in.read(page.m_lines, &DisplayLine::x2);
    in.read(page.m_lines, &DisplayLine::y2);
    in.read(page.m_lines, &DisplayLine::weight);
    const quint32 chars = in.count();
    // With no byte left the encoding falls back to UTF-16, and the empty reader then yields no
    // characters.
    const char encoding = in.left() > 0 ? *in.position() : kUtf16;
    in.skip(1);
    in.readText(chars, encoding == kLatin1, page.m_buffer);
    const quint32 images = in.count();
    // Stops at the stated count or as soon as a whole image no longer fits in the bytes left.
    for (quint32 i = 0; i < images && in.left() >= qsizetype(kImageBytes); ++i) {
        double v[8];
        std::memcpy(v, in.position(), sizeof v);
        qint32 index = 0;
        std::memcpy(&index, in.position() + sizeof v, sizeof index);
        in.skip(kImageBytes);
        page.m_images.push_back({QRectF(v[0], v[1], v[2], v[3]), QRectF(v[4], v[5], v[6], v[7]), index});
    }
    // Texts whose characters did not arrive are dropped rather than read out of bounds.
    const auto size = static_cast<std::uint64_t>(page.m_buffer.size());
    page.m_texts.erase(std::remove_if(page.m_texts.begin(), page.m_texts.end(),
                                      [&](const DisplayText& t) {
                                          // The sum is done in 64 bits so that offset plus length
                                          // cannot wrap around and pass the check.
                                          return std::uint64_t(t.textOffset) + t.textLength > size;
                                      }),
                       page.m_texts.end());
    return page;
}

} // namespace zarno::report
