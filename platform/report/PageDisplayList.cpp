#include "PageDisplayList.h"

#include <QDataStream>
#include <cstring>
#include <type_traits>

namespace zarno::report {
namespace {

static_assert(std::is_trivially_copyable_v<DisplayText>);
static_assert(std::is_trivially_copyable_v<DisplayLine>);

template <typename T> void appendRaw(QByteArray& out, const std::vector<T>& items)
{
    const quint32 count = static_cast<quint32>(items.size());
    out.append(reinterpret_cast<const char*>(&count), sizeof count);
    out.append(reinterpret_cast<const char*>(items.data()), static_cast<qsizetype>(count * sizeof(T)));
}

template <typename T> const char* readRaw(const char* p, const char* end, std::vector<T>& items)
{
    quint32 count = 0;
    if (end - p < static_cast<qsizetype>(sizeof count))
        return end;
    std::memcpy(&count, p, sizeof count);
    p += sizeof count;
    const qsizetype bytes = static_cast<qsizetype>(count) * static_cast<qsizetype>(sizeof(T));
    if (end - p < bytes)
        return end;
    items.resize(count);
    if (bytes > 0) // an empty vector's data() may be null, which memcpy must not get
        std::memcpy(items.data(), p, static_cast<size_t>(bytes));
    return p + bytes;
}

} // namespace

void PageDisplayList::addText(const DisplayText& item, const QString& text)
{
    DisplayText stored = item;
    stored.textOffset = static_cast<std::uint32_t>(m_buffer.size());
    stored.textLength = static_cast<std::uint32_t>(text.size());
    m_buffer += text;
    m_texts.push_back(stored);
}

void PageDisplayList::append(const PageDisplayList& other, double dx, double dy)
{
    const auto base = static_cast<std::uint32_t>(m_buffer.size());
    m_buffer += other.m_buffer;
    const float fx = static_cast<float>(dx);
    const float fy = static_cast<float>(dy);
    for (DisplayText t : other.m_texts) {
        t.x += fx;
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

QByteArray PageDisplayList::serialize() const
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(16 + m_texts.size() * sizeof(DisplayText) +
                                       m_lines.size() * sizeof(DisplayLine) + m_buffer.size() * 2 +
                                       m_images.size() * 72));
    appendRaw(out, m_texts);
    appendRaw(out, m_lines);
    const quint32 chars = static_cast<quint32>(m_buffer.size());
    out.append(reinterpret_cast<const char*>(&chars), sizeof chars);
    out.append(reinterpret_cast<const char*>(m_buffer.utf16()), static_cast<qsizetype>(chars) * 2);
    const quint32 images = static_cast<quint32>(m_images.size());
    out.append(reinterpret_cast<const char*>(&images), sizeof images);
    for (const DisplayImage& image : m_images) {
        const double values[8] = {image.target.x(),      image.target.y(),   image.target.width(),
                                  image.target.height(), image.clip.x(),     image.clip.y(),
                                  image.clip.width(),    image.clip.height()};
        out.append(reinterpret_cast<const char*>(values), sizeof values);
        const qint32 index = image.image;
        out.append(reinterpret_cast<const char*>(&index), sizeof index);
    }
    return out;
}

PageDisplayList PageDisplayList::deserialize(const QByteArray& bytes)
{
    PageDisplayList page;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    p = readRaw(p, end, page.m_texts);
    p = readRaw(p, end, page.m_lines);
    quint32 chars = 0;
    if (end - p >= 4) {
        std::memcpy(&chars, p, 4);
        p += 4;
        if (chars > 0 && end - p >= static_cast<qsizetype>(chars) * 2) {
            page.m_buffer.resize(chars);
            std::memcpy(page.m_buffer.data(), p, static_cast<size_t>(chars) * 2);
            p += static_cast<qsizetype>(chars) * 2;
        }
    }
    quint32 images = 0;
    if (end - p >= 4) {
        std::memcpy(&images, p, 4);
        p += 4;
    }
    for (quint32 i = 0; i < images && end - p >= 68; ++i) {
        double v[8];
        std::memcpy(v, p, sizeof v);
        qint32 index = 0;
        std::memcpy(&index, p + sizeof v, sizeof index);
        p += sizeof v + sizeof index;
        page.m_images.push_back({QRectF(v[0], v[1], v[2], v[3]), QRectF(v[4], v[5], v[6], v[7]), index});
    }
    return page;
}

} // namespace zarno::report
