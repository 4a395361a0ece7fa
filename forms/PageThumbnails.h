#pragma once
// PageThumbnails: the strip of small page images beside the pages of the preview window.
//
// It follows a report viewer: it lists the pages its document has so far (the list grows while
// the run goes on), marks the page in view and turns to a page when its image is clicked. Page
// images are drawn only when they come into view and a few hundred are kept, so a report of
// 10,000 pages costs no more to open than one of ten. The strip never takes the focus.

#include <QAbstractScrollArea>
#include <QCache>
#include <QPixmap>

namespace zarno::report {
class ReportDocument;
class ReportViewer;
} // namespace zarno::report

namespace zarno::forms {

class PageThumbnails : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int ImageWidth = 96;

    explicit PageThumbnails(report::ReportViewer* viewer, QWidget* parent = nullptr);

    int pageCount() const;
    int currentPage() const; // 1-based, 0 with no pages
    // Page images drawn so far (each at most once while it stays in the cache).
    int imagesDrawn() const { return m_imagesDrawn; }
    // The strip's rectangle (viewport coordinates) of page `page` (1-based).
    QRect pageRect(int page) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int itemHeight() const;
    int imageHeight() const;
    void documentGrew();
    void followPage(int page);
    const QPixmap& pageImage(int index);

    report::ReportViewer* m_viewer;
    const report::ReportDocument* m_document = nullptr;
    QCache<int, QPixmap> m_images{300};
    int m_imagesDrawn = 0;
};

} // namespace zarno::forms
