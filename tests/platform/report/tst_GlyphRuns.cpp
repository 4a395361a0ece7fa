// The PDF device draws texts from glyph runs prepared once per font and text: the same texts in
// several fonts and sizes, repeated on a page and over pages, read back with poppler must give the
// words and boxes that QPainter::drawText gives for the same texts at the same places.
#include "PdfText.h"
#include "platform/report/GlyphRunCache.h"
#include "platform/report/PageDisplayList.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/Units.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

using namespace zarno::report;

namespace {

constexpr int kResolution = 1200; // the PDF device's
constexpr int kPages = 3;

struct Face
{
    double points;
    bool bold;
    bool italic;
};

// Same family, other sizes and weights: a run kept for one must never be drawn for another.
const Face kFaces[] = {{8, false, false}, {8, true, false}, {14, false, false}, {6.5, false, true}};

// Numbers and dates (put together from single glyphs), names with kerning pairs (shaped and
// kept), one that needs a fallback font, and texts of equal length that differ in one letter.
QStringList pageTexts(int page)
{
    return {QStringLiteral("1.234,567"),
            QStringLiteral("-0,50"),
            QStringLiteral("31/12/2026 23:59:59"),
            QStringLiteral("(%1) 7/%2").arg(page + 1).arg(kPages),
            QStringLiteral("AVE TAÇA WAVY"),
            QStringLiteral("Desossa/Embalagem"),
            QStringLiteral("MAMINHA RESFRIADA"),
            QStringLiteral("MAMINHA RESFRIADO"),
            QStringLiteral("Página %1 LOTE-%2").arg(page + 1).arg(QChar(u'A' + page)),
            QStringLiteral("Entrega 東京")};
}

QFont faceFont(const Face& face)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(face.points);
    font.setBold(face.bold);
    font.setItalic(face.italic);
    return font;
}

// Each text in each face, twice on a line (the second from what the first prepared), a line
// apart from the next, in millimetres from the page's corner.
struct Placed
{
    QString text;
    int face;
    double x, y;
};

using Sheet = std::vector<Placed> (*)(int page);

std::vector<Placed> placedTexts(int page)
{
    std::vector<Placed> placed;
    double y = 10;
    const QStringList texts = pageTexts(page);
    for (int face = 0; face < int(std::size(kFaces)); ++face) {
        for (const QString& text : texts) {
            placed.push_back({text, face, 10, y});
            placed.push_back({text, face, 110, y});
            y += 6.5;
        }
    }
    return placed;
}

// Many names of one length, each twice, new ones on every page, on more pages than the document
// keeps in memory: kept texts outlive the pages they came from.
constexpr int kManyPages = 12;

std::vector<Placed> manyNames(int page)
{
    std::vector<Placed> placed;
    for (int i = 0; i < 120; ++i) {
        const QString name = QStringLiteral("CLIENTE %1 LOJA %2")
                                 .arg(page * 1000 + i, 5, 10, QChar(u'0'))
                                 .arg(QChar(u'A' + i % 26));
        placed.push_back({name, i % 2, 10 + (i % 3) * 65.0, 10 + (i / 3) * 6.5});
        placed.push_back({name, i % 2, 10 + (i % 3) * 65.0, 13 + (i / 3) * 6.5});
    }
    return placed;
}

void writeWithDevice(const QString& path, Sheet sheet, int pages)
{
    ReportDocument document;
    std::vector<int> fonts;
    for (const Face& face : kFaces)
        fonts.push_back(document.fontIndex(faceFont(face)));
    for (int page = 0; page < pages; ++page) {
        PageDisplayList list;
        for (const Placed& p : sheet(page)) {
            DisplayText item{};
            item.x = item.textX = float(p.x);
            item.y = float(p.y);
            item.width = 90;
            item.height = 6;
            item.font = std::uint16_t(fonts[size_t(p.face)]);
            item.kind = DisplayText::Plain;
            list.addText(item, p.text);
        }
        document.addPage(list);
    }
    document.setComplete(true);
    PdfDevice::write(document, path);
}

// The same texts at the same places, each shaped and drawn by drawText.
void writeWithDrawText(const QString& path, Sheet sheet, int pages)
{
    QPdfWriter writer(path);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const double k = kResolution / kMmPerInch;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (const Placed& p : sheet(page)) {
            const QFont font = faceFont(kFaces[p.face]);
            painter.setFont(font);
            const double ascent = QFontMetricsF(font, &writer).ascent();
            painter.drawText(QPointF(p.x * k, p.y * k + ascent), p.text);
        }
    }
}

const Sheet kSheets[] = {placedTexts, manyNames};

} // namespace

class TestGlyphRuns : public QObject
{
    Q_OBJECT

private slots:
    void wordsAndPlacesAsDrawTextGivesThem_data();
    void wordsAndPlacesAsDrawTextGivesThem();
    void keptTextsOutliveThePageBuffer();
};

void TestGlyphRuns::wordsAndPlacesAsDrawTextGivesThem_data()
{
    QTest::addColumn<int>("sheet"); // index into kSheets
    QTest::addColumn<int>("pages");
    QTest::newRow("numbers, names, fallback; four faces") << 0 << kPages;
    QTest::newRow("many names over many pages") << 1 << kManyPages;
}

void TestGlyphRuns::wordsAndPlacesAsDrawTextGivesThem()
{
    QFETCH(int, sheet);
    QFETCH(int, pages);
    const Sheet sheetTexts = kSheets[sheet];
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeWithDevice(dir.filePath("device.pdf"), sheetTexts, pages);
    writeWithDrawText(dir.filePath("drawtext.pdf"), sheetTexts, pages);
    const PdfText device(dir.filePath("device.pdf"));
    const PdfText expected(dir.filePath("drawtext.pdf"));
    QVERIFY(device.isValid() && expected.isValid());
    QCOMPARE(device.pageCount(), pages);

    for (int page = 0; page < pages; ++page) {
        const std::vector<PdfWord> got = device.words(page);
        const std::vector<PdfWord> want = expected.words(page);
        QStringList gotText, wantText;
        for (const PdfWord& w : got)
            gotText << w.text;
        for (const PdfWord& w : want)
            wantText << w.text;
        QCOMPARE(gotText, wantText);
        QVERIFY(!wantText.isEmpty());
        // 1/64 of a device pixel is 0.00033 mm: the glyphs must land where drawText puts them.
        for (size_t i = 0; i < got.size(); ++i) {
            const QRectF a = got[i].box, b = want[i].box;
            if (std::abs(a.left() - b.left()) > 1e-4 || std::abs(a.top() - b.top()) > 1e-4 ||
                std::abs(a.width() - b.width()) > 1e-4 || std::abs(a.height() - b.height()) > 1e-4)
                QFAIL(qPrintable(QStringLiteral("page %1, \"%2\": %3,%4 %5x%6 mm, drawText %7,%8 %9x%10 mm")
                                     .arg(page + 1)
                                     .arg(got[i].text)
                                     .arg(a.left())
                                     .arg(a.top())
                                     .arg(a.width())
                                     .arg(a.height())
                                     .arg(b.left())
                                     .arg(b.top())
                                     .arg(b.width())
                                     .arg(b.height())));
        }
    }
}

// A page's texts are views of its buffer; the buffer is reused for the next page. A kept text must
// keep its own copy: one read through the view would later read as another page's text and hand
// that text the glyphs of the first (the kept texts are rehashed as more are added).
void TestGlyphRuns::keptTextsOutliveThePageBuffer()
{
    QPdfWriter writer(QStringLiteral("/dev/null"));
    writer.setResolution(kResolution);
    const QFont font(faceFont(kFaces[0]), &writer);
    const auto glyphsOf = [&](const QString& text) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine().setLineWidth(1e7);
        layout.endLayout();
        return layout.glyphRuns().value(0).glyphIndexes();
    };

    GlyphRunCache cache;
    QString buffer = QString::fromLatin1("MAMINHA RESFRIADA"); // owned: written in place below
    const QString view = QString::fromRawData(buffer.constData(), buffer.size());
    QVERIFY(cache.runs(0, font, view) == nullptr); // the first time is left to drawText
    QVERIFY(cache.runs(0, font, view) != nullptr); // then it is kept
    const QString later = QStringLiteral("Desossa/Embalagem");
    std::copy(later.begin(), later.end(), buffer.data()); // the next page, same place
    QCOMPARE(view.constData(), buffer.constData());
    QCOMPARE(view, later);
    for (int i = 0; i < 1500; ++i) { // more texts kept: the kept texts are rehashed
        const QString other = QStringLiteral("CLIENTE %1").arg(i);
        cache.runs(0, font, other);
        cache.runs(0, font, other);
    }

    for (int time = 1; time <= 2; ++time) {
        const QList<QGlyphRun>* runs = cache.runs(0, font, later);
        if (runs) {
            QCOMPARE(runs->size(), 1);
            QCOMPARE(runs->front().glyphIndexes(), glyphsOf(later));
        } else {
            QCOMPARE(time, 1);
        }
    }
}

QTEST_MAIN(TestGlyphRuns)
#include "tst_GlyphRuns.moc"
