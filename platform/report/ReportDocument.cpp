/*
 * Spools each finished page to a temporary file as a length-prefixed compressed record and reads
 * pages back through a small most-recently-used cache. Fonts and images are interned by key, so
 * each is stored once. addPage appends a record and remembers its offset; page() seeks to that
 * offset, checks the stored length and deserializes, turning any failure into a ReportError that
 * names the page.
 */
#include "ReportDocument.h"

#include "ReportError.h"

#include <QDir>

namespace zarno::report {
namespace {
// Pages kept decoded in memory; adding a ninth drops the least recently used.
constexpr std::size_t kCachedPages = 8;

ReportError unreadablePage(int index)
{
    return ReportError(
        QStringLiteral("Falha ao ler a página %1 do arquivo temporário do relatório.").arg(index + 1));
}
} // namespace

ReportDocument::ReportDocument()
    : m_printDateTime(QDateTime::currentDateTime()),
      m_spool(QDir::tempPath() + QStringLiteral("/zarno-report-XXXXXX.pages"))
{}

ReportDocument::~ReportDocument() = default;

void ReportDocument::addPage(const PageDisplayList& page)
{
    // The spool file is created on the first page only.
    if (!m_spool.isOpen() && !m_spool.open())
        throw ReportError(QStringLiteral("Não foi possível criar o arquivo temporário do relatório: %1")
                              .arg(m_spool.errorString()));
    page.writeRaw(m_rawPage);
    m_compressor.compress(m_rawPage, m_packedPage);
    const QByteArray& bytes = m_packedPage;
    const qint64 offset = m_spoolBytes;
    const qint64 length = bytes.size();
    // Each record is the byte length as a raw qint64 followed by the compressed page. Writing
    // starts at m_spoolBytes rather than at the current position, because page() moves the file
    // position when it reads.
    if (!m_spool.seek(offset) ||
        m_spool.write(reinterpret_cast<const char*>(&length), sizeof length) != sizeof length ||
        m_spool.write(bytes) != length)
        throw ReportError(QStringLiteral("Falha ao gravar a página no arquivo temporário do relatório: %1")
                              .arg(m_spool.errorString()));
    m_offsets.push_back(offset);
    m_spoolBytes = offset + static_cast<qint64>(sizeof length) + length;
}

std::shared_ptr<const PageDisplayList> ReportDocument::page(int index) const
{
    // An index out of range yields an empty page instead of throwing.
    if (index < 0 || index >= pageCount())
        return std::make_shared<const PageDisplayList>();
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->first == index) {
            // A hit moves its entry to the front, so pop_back always evicts the least recently
            // used page.
            m_cache.splice(m_cache.begin(), m_cache, it);
            return m_cache.front().second;
        }
    }
    qint64 length = 0;
    if (!m_spool.seek(m_offsets[index]) ||
        m_spool.read(reinterpret_cast<char*>(&length), sizeof length) != sizeof length)
        throw unreadablePage(index);
    // A negative length, or one beyond the whole spool, means a corrupt header; reading nothing
    // then fails the size check below.
    const QByteArray bytes = length >= 0 && length <= m_spoolBytes ? m_spool.read(length) : QByteArray();
    if (bytes.size() != length)
        throw unreadablePage(index);
    std::shared_ptr<const PageDisplayList> page;
    try {
        page = std::make_shared<const PageDisplayList>(PageDisplayList::deserialize(bytes));
    } catch (const ReportError&) {
        throw unreadablePage(index);
    }
    m_cache.emplace_front(index, page);
    if (m_cache.size() > kCachedPages)
        m_cache.pop_back();
    return page;
}

int ReportDocument::fontIndex(const QFont& font)
{
    // Fonts with equal QFont::key share one index.
    const QString key = font.key();
    auto it = m_fontKeys.constFind(key);
    if (it != m_fontKeys.constEnd())
        return it.value();
    m_fonts.push_back(font);
    const int index = static_cast<int>(m_fonts.size()) - 1;
    m_fontKeys.insert(key, index);
    return index;
}

int ReportDocument::imageIndex(const QImage& image)
{
    auto it = m_imageKeys.constFind(image.cacheKey());
    if (it != m_imageKeys.constEnd())
        return it.value();
    m_images.push_back(image);
    const int index = static_cast<int>(m_images.size()) - 1;
    m_imageKeys.insert(image.cacheKey(), index);
    return index;
}

QString ReportDocument::pageNumberText(std::uint8_t kind, int index) const
{
    // Until the run is complete the total is unknown, so the count reads "?", as in "Pág. 3 de ?".
    const QString count = m_complete ? QString::number(pageCount()) : QStringLiteral("?");
    switch (kind) {
    case DisplayText::PageNumber:
        return QString::number(index + 1);
    case DisplayText::PageCount:
        return count;
    case DisplayText::PageNoDesc:
        return QStringLiteral("Pág. %1 de %2").arg(index + 1).arg(count);
    default:
        return QString();
    }
}

} // namespace zarno::report
