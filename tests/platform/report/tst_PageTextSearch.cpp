// Finding text in the pages of a report document, slice by slice, on documents built in memory.
#include "platform/report/PageTextSearch.h"
#include "platform/report/ReportDocument.h"

#include <QtTest>

using namespace zarno::report;
using Hit = PageTextSearch::Hit;

namespace {

// Each text becomes one item, in list order, 5 mm below the previous one, so a hit's item number
// is the text's index in the list given here.
PageDisplayList pageOf(const QStringList& texts)
{
    PageDisplayList page;
    for (int i = 0; i < texts.size(); ++i) {
        DisplayText t{};
        t.x = 10;
        t.y = 10 + 5.0f * i;
        t.width = 100;
        t.height = 4;
        t.textX = t.x;
        t.kind = DisplayText::Plain;
        page.addText(t, texts[i]);
    }
    return page;
}

// Hits print as page/item/start+length joined by single spaces; no hits give an empty string,
// which the rows without hits compare against.
QString describe(const std::vector<Hit>& hits)
{
    QStringList parts;
    for (const Hit& hit : hits)
        parts << QStringLiteral("%1/%2/%3+%4").arg(hit.page).arg(hit.item).arg(hit.start).arg(hit.length);
    return parts.join(QLatin1Char(' '));
}

// searchMore is called in slices of 7 pages until isFinished, so the returned hits cover every
// page, in page order.
std::vector<Hit> searchAll(const ReportDocument& document, const QString& text,
                           PageTextSearch::Matching matching)
{
    PageTextSearch search(document, text, matching);
    while (!search.isFinished())
        search.searchMore(7);
    return search.hits();
}

} // namespace

class TestPageTextSearch : public QObject
{
    Q_OBJECT
private slots:
    // Loosening lowers the case and drops accents and cedillas; digits, punctuation and signs pass
    // through unchanged.
    void loosenedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("loose");
        QTest::newRow("accents and capitals") << "CONFERÊNCIA"
                                              << "conferencia";
        QTest::newRow("cedilla and tilde") << "Ação São"
                                           << "acao sao";
        QTest::newRow("umlaut") << "MÜLLER"
                                << "muller";
        QTest::newRow("digits and signs kept") << "1.234,50 R$"
                                               << "1.234,50 r$";
    }

    void loosenedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, loose);
        std::vector<int> origins;
        // origins gets one entry per loosened character: the index of the character it came from
        // in the original text.
        QCOMPARE(PageTextSearch::loosened(text, &origins), loose);
        QCOMPARE(int(origins.size()), int(loose.size()));
        // Worked: "CONFERÊNCIA" has 11 characters, so the last origin is 10.
        QCOMPARE(origins.back(), int(text.size()) - 1);
    }

    void hitsInADocument_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("hits"); // page/item/start+length
        QTest::newRow("small letters without accents find every form")
            << "conferencia" << false << "0/0/0+11 1/0/10+11 2/1/0+11";
        QTest::newRow("capitals with accents, loose")
            << "CONFERÊNCIA" << false << "0/0/0+11 1/0/10+11 2/1/0+11";
        QTest::newRow("exact keeps case and accents") << "Conferência" << true << "0/0/0+11";
        QTest::newRow("exact capitals") << "CONFERÊNCIA" << true << "1/0/10+11";
        // Worked: in "AÇOUGUE SÃO JORGE" the S of SÃO is at index 8, and loose matching lets "sao"
        // meet "SÃO".
        QTest::newRow("loose inside a word") << "sao" << false << "0/1/8+3";
        QTest::newRow("exact without the accent finds nothing") << "SAO" << true << "";
        // Worked: "ca" starts at index 15 in both "Conferência de carga" and "conferencia da
        // carga"; "AÇOUGUE" loosens to "acougue", which holds "ac", not "ca".
        QTest::newRow("two hits in one text") << "ca" << false << "0/0/15+2 2/1/15+2";
        // Worked: the Ç at index 1 of "AÇOUGUE" loosens to c, so the hit starts there.
        QTest::newRow("hit starting on an accented letter") << "cou" << false << "0/1/1+3";
        QTest::newRow("no hit") << "picanha" << false << "";
        QTest::newRow("empty text finds nothing") << "" << false << "";
        // Worked: "Peso: 1.234,50" has its first digit at index 6; the needle matches the first 7
        // characters of the number.
        QTest::newRow("numbers as printed") << "1.234,5" << false << "1/1/6+7";
    }

    void hitsInADocument()
    {
        QFETCH(QString, needle);
        QFETCH(bool, exact);
        QFETCH(QString, hits);
        ReportDocument document;
        document.addPage(pageOf({"Conferência de carga", "AÇOUGUE SÃO JORGE"}));
        document.addPage(pageOf({"Relatório CONFERÊNCIA", "Peso: 1.234,50"}));
        document.addPage(pageOf({"Romaneio 12", "conferencia da carga"}));
        document.setComplete(true);
        const auto matching = exact ? PageTextSearch::Matching::Exact : PageTextSearch::Matching::Loose;
        QCOMPARE(describe(searchAll(document, needle, matching)), hits);
    }

    void hitOnTheLastPageOfALongReport()
    {
        ReportDocument document;
        const int pages = 2000;
        for (int i = 0; i < pages - 1; ++i)
            document.addPage(pageOf({QStringLiteral("Linha %1").arg(i), QStringLiteral("Cliente comum")}));
        document.addPage(pageOf({"Total geral", "Frigorífico São Jorge"}));
        document.setComplete(true);
        // No matching is given, and the lower-case unaccented needle still finds "Frigorífico São
        // Jorge", so the default matching is the loose one.
        PageTextSearch search(document, "frigorifico sao jorge");
        int slices = 0;
        while (!search.isFinished()) {
            // Worked: 2000 pages in slices of 100 makes every call return a full 100, so there are
            // 20 slices.
            QCOMPARE(search.searchMore(100), std::min(100, pages - search.searchedPages() + 100));
            ++slices;
        }
        QCOMPARE(slices, 20);
        // Worked: the last page is index 1999, the name is its second item, and "Frigorífico São
        // Jorge" is 21 characters long.
        QCOMPARE(describe(search.hits()), QStringLiteral("1999/1/0+21"));
    }

    // A search started while the run still adds pages goes on into the pages added later.
    void pagesAddedAfterTheSearchBegan()
    {
        ReportDocument document;
        document.addPage(pageOf({"Carga 1"}));
        document.addPage(pageOf({"Carga 2", "Lote especial"}));
        PageTextSearch search(document, "especial");
        // searchMore returns how many pages it searched, here only the 2 that exist though 50 were
        // allowed.
        QCOMPARE(search.searchMore(50), 2);
        QVERIFY(!search.isFinished()); // the document is not complete yet
        QCOMPARE(describe(search.hits()), QStringLiteral("1/1/5+8"));
        document.addPage(pageOf({"Carga 3"}));
        document.addPage(pageOf({"ESPECIAL outra vez"}));
        document.setComplete(true);
        // The search resumes at page 2 and searches only the two pages added since.
        QCOMPARE(search.searchMore(50), 2);
        QVERIFY(search.isFinished());
        QCOMPARE(describe(search.hits()), QStringLiteral("1/1/5+8 3/0/0+8"));
    }

    void movingBetweenHits()
    {
        ReportDocument document;
        document.addPage(pageOf({"boi", "nada"}));
        document.addPage(pageOf({"nada"}));
        document.addPage(pageOf({"boi gordo", "outro boi"}));
        document.setComplete(true);
        PageTextSearch search(document, "boi");
        search.searchMore(10);
        QCOMPARE(int(search.hits().size()), 3);
        // -1 stands for no current hit; the next one is then the first.
        QCOMPARE(search.nextHit(-1), 0);
        QCOMPARE(search.nextHit(2), 0); // round from the last to the first
        // Moving back from the first hit wraps round to the last.
        QCOMPARE(search.previousHit(0), 2);
        QCOMPARE(search.previousHit(-1), 2);
        // hitsOnPage gives a half-open range of hit indices: page 1 has none, so it is the empty
        // range (1, 1); page 2 holds hits 1 and 2.
        QCOMPARE(search.hitsOnPage(0), std::make_pair(0, 1));
        QCOMPARE(search.hitsOnPage(1), std::make_pair(1, 1));
        QCOMPARE(search.hitsOnPage(2), std::make_pair(1, 3));
        PageTextSearch none(document, "porco");
        none.searchMore(10);
        // With no hits both directions answer -1.
        QCOMPARE(none.nextHit(-1), -1);
        QCOMPARE(none.previousHit(-1), -1);
    }
};

QTEST_MAIN(TestPageTextSearch)
#include "tst_PageTextSearch.moc"
