#pragma once
// Test support: reads a PDF back with poppler. Words come with their boxes in millimetres from
// the top-left corner of the page; lines() groups words that share a baseline, left to right.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Poppler {
class Document;
}

struct PdfWord
{
    QString text;
    QRectF box;
};

class PdfText
{
public:
    explicit PdfText(const QString& path);
    ~PdfText();

    bool isValid() const { return m_document != nullptr; }
    int pageCount() const;
    std::vector<PdfWord> words(int page) const;
    QStringList lines(int page) const;
    QStringList allLines() const;
    // The first word equal to `text` on the page; an empty box when absent.
    PdfWord find(int page, const QString& text) const;
    QSizeF pageSizeMm(int page) const;
    QImage render(int page, double dpi) const; // null when the page cannot be drawn
    // The box around everything drawn on the page (darker than light grey), in millimetres.
    QRectF inkBoxMm(int page, double dpi = 72) const;

private:
    std::unique_ptr<Poppler::Document> m_document;
};
