#include "PdfText.h"

#include <algorithm>
#include <cmath>
#include <poppler-qt6.h>

namespace {
constexpr double kMmPerPoint = 25.4 / 72.0;
}

PdfText::PdfText(const QString& path) : m_document(Poppler::Document::load(path)) {}

PdfText::~PdfText() = default;

int PdfText::pageCount() const
{
    return m_document ? m_document->numPages() : 0;
}

std::vector<PdfWord> PdfText::words(int page) const
{
    std::vector<PdfWord> result;
    if (!m_document)
        return result;
    std::unique_ptr<Poppler::Page> p(m_document->page(page));
    if (!p)
        return result;
    for (const auto& box : p->textList()) {
        const QRectF b = box->boundingBox();
        result.push_back({box->text(), QRectF(b.x() * kMmPerPoint, b.y() * kMmPerPoint,
                                              b.width() * kMmPerPoint, b.height() * kMmPerPoint)});
    }
    return result;
}

QStringList PdfText::lines(int page) const
{
    std::vector<PdfWord> all = words(page);
    std::stable_sort(all.begin(), all.end(), [](const PdfWord& a, const PdfWord& b) {
        if (std::fabs(a.box.bottom() - b.box.bottom()) > 0.8)
            return a.box.bottom() < b.box.bottom();
        return a.box.left() < b.box.left();
    });
    QStringList lines;
    double lastBottom = -1000;
    for (const PdfWord& w : all) {
        if (std::fabs(w.box.bottom() - lastBottom) > 0.8 || lines.isEmpty()) {
            lines << w.text;
            lastBottom = w.box.bottom();
        } else {
            lines.last() += QLatin1Char(' ') + w.text;
        }
    }
    return lines;
}

QStringList PdfText::allLines() const
{
    QStringList all;
    for (int i = 0; i < pageCount(); ++i)
        all << lines(i);
    return all;
}

PdfWord PdfText::find(int page, const QString& text) const
{
    for (const PdfWord& w : words(page))
        if (w.text == text)
            return w;
    return {};
}
