#pragma once
// Test support: checks on the page image, not only in the text layer, that every number a PDF
// prints is whole. Each word of the text layer that reads as a number, date or time is looked up
// on the page rendered by poppler: its first glyph must show ink from near the left end of its
// box and its last glyph to near the right end (a digit cut by a clip shows none, or only from
// where the clip begins). A number whose text does not read as one value (two values run
// together, "633.527,043133180"), one cut with an ellipsis, and two numbers closer than `gapMm`
// are reported too.

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

namespace Poppler {
class Document;
}

class NumberInk
{
public:
    explicit NumberInk(const QString& pdfPath, double dpi = 300, double gapMm = 0.9);
    ~NumberInk();

    bool isValid() const { return m_document != nullptr; }
    int pageCount() const;
    // One line per fault on the page ("page 3: \"6112911\" first glyph not inked").
    QStringList faults(int page);
    int numbersChecked() const { return m_checked; }

private:
    std::unique_ptr<Poppler::Document> m_document;
    double m_dpi;
    double m_gapMm;
    int m_checked = 0;
};
