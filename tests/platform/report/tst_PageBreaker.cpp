// Page breaks from band heights alone: a table of band sequences and the page each band starts
// on. Bands are written as a compact string so a case reads like the report it stands for:
// "H" a group header (kept with what follows), "D" a detail line, "F" a group footer (kept with
// the line before), "B" a plain band; each followed by its height in millimetres, and "r" and a
// height for the headers printed again on a page the band opens ("D10r5").
#include "platform/report/PageBreaker.h"

#include <QRegularExpression>
#include <QtTest>

using namespace zarno::report;

namespace {

std::vector<BandFlow> bands(const QString& text)
{
    std::vector<BandFlow> result;
    static const QRegularExpression band(QStringLiteral("([HDFB])([0-9.]+)(?:r([0-9.]+))?"));
    for (const auto& m : band.globalMatch(text)) {
        BandFlow flow;
        flow.height = m.captured(2).toDouble();
        flow.keepWithNext = m.captured(1) == QLatin1String("H");
        flow.keepWithPrevious = m.captured(1) == QLatin1String("F");
        flow.reprintOnNewPage = m.captured(3).toDouble();
        result.push_back(flow);
    }
    return result;
}

QList<int> pagesOf(const QString& text, double page)
{
    const std::vector<int> pages = PageBreaker::paginate(bands(text), page, page);
    return QList<int>(pages.begin(), pages.end());
}

} // namespace

class TestPageBreaker : public QObject
{
    Q_OBJECT
private slots:
    void pageOfEachBand_data();
    void pageOfEachBand();
};

void TestPageBreaker::pageOfEachBand_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<double>("page");
    QTest::addColumn<QList<int>>("pages");

    QTest::newRow("everything fits") << "H10 D10 D10 F10" << 100.0 << QList<int>{0, 0, 0, 0};
    QTest::newRow("lines run over") << "D40 D40 D40" << 100.0 << QList<int>{0, 0, 1};
    QTest::newRow("band exactly filling the page") << "D50 D50 D10" << 100.0 << QList<int>{0, 0, 1};
    QTest::newRow("header not left alone at a page end")
        << "D40 D40 H10 D20" << 100.0 << QList<int>{0, 0, 1, 1};
    QTest::newRow("nested headers go over with their first line")
        << "D70 H10 H10 D20" << 100.0 << QList<int>{0, 1, 1, 1};
    QTest::newRow("footer does not open a page: the last line goes with it")
        << "H10 D30 D30 D25 F10" << 100.0 << QList<int>{0, 0, 0, 1, 1};
    QTest::newRow("nested footers go over together with the last line")
        << "H10 D45 D30 F10 F10" << 100.0 << QList<int>{0, 0, 1, 1, 1};
    QTest::newRow("footer that fits stays") << "H10 D40 D30 F10" << 100.0 << QList<int>{0, 0, 0, 0};
    QTest::newRow("group of one line: header, line and footer kept together")
        << "D60 H10 D20 F15" << 100.0 << QList<int>{0, 1, 1, 1};
    QTest::newRow("chain longer than a page is not kept")
        << "D60 H30 D30 F50" << 100.0 << QList<int>{0, 0, 1, 1};
    QTest::newRow("a footer may open a page after a line that opened one")
        << "D95 F10" << 100.0 << QList<int>{0, 1};
    QTest::newRow("band taller than a page is cut, the next follows its rest")
        << "D30 B150 D10" << 100.0 << QList<int>{0, 0, 1};
    QTest::newRow("band taller than a page after a full one")
        << "D100 B250 D10" << 100.0 << QList<int>{0, 1, 3};
    QTest::newRow("band that fits on a page of its own moves whole")
        << "D30 B80 D10" << 100.0 << QList<int>{0, 1, 1};
    QTest::newRow("headers printed again take room on the page they open")
        << "H10 D40 D50 D50r10 D50r10" << 100.0 << QList<int>{0, 0, 0, 1, 2};
}

void TestPageBreaker::pageOfEachBand()
{
    QFETCH(QString, report);
    QFETCH(double, page);
    QFETCH(QList<int>, pages);
    QCOMPARE(pagesOf(report, page), pages);
}

QTEST_GUILESS_MAIN(TestPageBreaker)
#include "tst_PageBreaker.moc"
