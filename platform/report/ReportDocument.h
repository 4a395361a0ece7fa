#pragma once
// The pages of one run, kept compactly: each finished page is serialized into a temporary spool
// file and read back on demand (a few recent pages stay cached), so a long report needs little
// memory and the first pages can be shown while later ones are still produced. Fonts and images
// are stored once for the whole document. Page numbers and the page count are filled in when
// drawn; pageCount() grows while the run goes on and isComplete() tells when it is final.

#include "PageCompressor.h"
#include "PageDisplayList.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QTemporaryFile>
#include <list>
#include <memory>
#include <vector>

namespace zarno::report {

class ReportDocument
{
public:
    ReportDocument();
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    QSizeF pageSize() const { return m_pageSize; } // millimetres
    void setPageSize(const QSizeF& mm) { m_pageSize = mm; }
    QDateTime printDateTime() const { return m_printDateTime; }
    void setPrintDateTime(const QDateTime& when) { m_printDateTime = when; }
    // The part of the paper that may be printed on (the page less its margins), in millimetres
    // from the paper's top-left corner; texts flagged KeepInside are drawn within it.
    QRectF printableArea() const { return m_printableArea; }
    void setPrintableArea(const QRectF& mm) { m_printableArea = mm; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    int pageCount() const { return static_cast<int>(m_offsets.size()); }
    bool isComplete() const { return m_complete; }
    void setComplete(bool complete) { m_complete = complete; }

    void addPage(const PageDisplayList& page);
    qint64 spoolBytes() const { return m_spoolBytes; }            // size of the page spool on disk
    std::shared_ptr<const PageDisplayList> page(int index) const; // index 0-based

    int fontIndex(const QFont& font);
    const QFont& font(int index) const { return m_fonts[index]; }
    int fontCount() const { return static_cast<int>(m_fonts.size()); }
    int imageIndex(const QImage& image);
    const QImage& image(int index) const { return m_images[index]; }

    // The text of a page number item on page `index` as it reads now.
    QString pageNumberText(std::uint8_t kind, int index) const;

private:
    QSizeF m_pageSize{210, 297};
    QRectF m_printableArea{0, 0, 210, 297};
    qint64 m_spoolBytes = 0;
    QDateTime m_printDateTime;
    QString m_title;
    bool m_complete = false;
    mutable QTemporaryFile m_spool;
    PageCompressor m_compressor;
    QByteArray m_rawPage; // the last page before and after compression, storage kept for the next
    QByteArray m_packedPage;
    std::vector<qint64> m_offsets;
    std::vector<QFont> m_fonts;
    QHash<QString, int> m_fontKeys;
    std::vector<QImage> m_images;
    QHash<qint64, int> m_imageKeys;
    mutable std::list<std::pair<int, std::shared_ptr<const PageDisplayList>>> m_cache;
};

} // namespace zarno::report
