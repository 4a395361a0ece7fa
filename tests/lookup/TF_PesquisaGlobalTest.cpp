/*
 * Qt Test cases for the lookup dialog TF_PesquisaGlobal, which a caller sets up by assigning the
 * query statement, ResultField and WordSearch before calling Open with no arguments. A word search
 * binds the :WordSearch parameter to a pattern shaped by the chosen mode radio button, and header
 * clicks rewrite the statement text with an ORDER BY clause and a direction marker. As in the
 * variant-5 suite, a ModalDriver acts inside the shown dialog and each case checks its recordings
 * afterwards, sharing a products database and a Recorder of messages and errors.
 */
#include "lookup/TF_PesquisaGlobal.h"

#include "LookupFixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace zarno::lookup;
using lookuptest::ModalDriver;

namespace {

// The filter lives in the statement as :WordSearch, so a search only rebinds the parameter and
// never edits the text.
const QStringList kWordStatement{"SELECT CODIGO, NOME FROM PRODUTO", "WHERE NOME LIKE :WordSearch"};

QWidget* focused(QWidget& window)
{
    QWidget* focus = window.focusWidget();
    return focus ? focus : &window;
}

QString firstName(TF_PesquisaGlobal& dialog)
{
    // Column 1 is NOME; used to see which name sorts first.
    return dialog.grid()->model()->index(0, 1).data().toString();
}

} // namespace

class TF_PesquisaGlobalTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void patternsByMode_data();
    void patternsByMode();
    void firstListingUsesTheEmptyPattern();
    void okKeepsTheRowForGetResultsAndCancelLeavesIt();
    void titleClicksToggleTheDirection();
    void failedSortShowsTheMessageAndRestoresTheStatement();
    void withoutWordSearchOnlyTheGridKeysAct();
    void keysActOnlyWhereTheirMenuIs();

private:
    std::unique_ptr<lookuptest::ProductsDatabase> m_db;
    lookuptest::Recorder m_recorder;
};

void TF_PesquisaGlobalTest::initTestCase()
{
    m_db = std::make_unique<lookuptest::ProductsDatabase>();
    m_recorder.install();
}

void TF_PesquisaGlobalTest::init()
{
    m_recorder.clear();
}

void TF_PesquisaGlobalTest::patternsByMode_data()
{
    // Per row: the mode radio button, the typed word, the pattern expected in :WordSearch and the
    // number of rows it matches.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("rows");
    // Trimmed and upper-cased: " anha " binds %ANHA% and matches the two PICANHA names.
    QTest::newRow("Conteúdo") << "RadioButton1"
                              << " anha "
                              << "%ANHA%" << 2;
    QTest::newRow("Iniciado por") << "RadioButton2"
                                  << "pic"
                                  << "PIC%" << 2;
    QTest::newRow("Finalizado por, accented letters upper-cased") << "RadioButton3"
                                                                  << "suína"
                                                                  << "%SUÍNA" << 1;
    QTest::newRow("Finalizado por") << "RadioButton3"
                                    << "tra"
                                    << "%TRA" << 1;
}

void TF_PesquisaGlobalTest::patternsByMode()
{
    QFETCH(QString, mode);
    QFETCH(QString, word);
    QFETCH(QString, pattern);
    QFETCH(int, rows);
    TF_PesquisaGlobal dialog;
    dialog.query().setSql(kWordStatement);
    dialog.ResultField = 1;
    dialog.WordSearch = true;
    QString bound;
    int listed = -1;
    bool gridFocused = false;
    ModalDriver driver([&](QDialog& d) {
        d.findChild<QRadioButton*>(mode)->setChecked(true);
        lookuptest::typeText(dialog.Word_Search, word);
        // Return in the word box searches and then moves the focus to the grid.
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return); // search, then the grid
        bound = dialog.query().paramByName("WordSearch").value().asString();
        listed = dialog.grid()->model()->rowCount();
        gridFocused = focused(dialog) == dialog.grid();
        QTest::keyClick(dialog.grid(), Qt::Key_Escape);
    });
    dialog.Open();
    QCOMPARE(bound, pattern);
    QCOMPARE(listed, rows);
    QVERIFY(gridFocused);
}

// Leftover text is cleared by Open, and the first listing binds "%%", so all six rows show;
// cancelling closes the query.
void TF_PesquisaGlobalTest::firstListingUsesTheEmptyPattern()
{
    TF_PesquisaGlobal dialog;
    dialog.query().setSql(kWordStatement);
    dialog.ResultField = 1;
    dialog.WordSearch = true;
    dialog.Word_Search->setText("left over");
    QString bound, word;
    int listed = -1;
    ModalDriver driver([&](QDialog&) {
        word = dialog.Word_Search->text();
        bound = dialog.query().paramByName("WordSearch").value().asString();
        listed = dialog.grid()->model()->rowCount();
        QTest::keyClick(dialog.grid(), Qt::Key_Escape);
    });
    QVERIFY(dialog.Open().isNull());
    QCOMPARE(word, QString());
    QCOMPARE(bound, QString("%%"));
    QCOMPARE(listed, 6);
    QVERIFY(!dialog.query().isActive());
}

// The row of the last accepted Open stays readable through GetResults even after a later cancel.
// Fields are 1-based, and 3 exceeds the two columns, so it throws std::out_of_range.
void TF_PesquisaGlobalTest::okKeepsTheRowForGetResultsAndCancelLeavesIt()
{
    TF_PesquisaGlobal dialog;
    dialog.query().setSql({"SELECT CODIGO, NOME FROM PRODUTO ORDER BY CODIGO"});
    dialog.ResultField = 2;
    {
        ModalDriver driver([&](QDialog&) {
            QTest::keyClick(dialog.grid(), Qt::Key_Down);
            QTest::keyClick(dialog.grid(), Qt::Key_Return);
        });
        QCOMPARE(dialog.Open().toString(), QString("ALCATRA"));
    }
    {
        ModalDriver driver([&](QDialog&) { QTest::keyClick(dialog.grid(), Qt::Key_Escape); });
        QVERIFY(dialog.Open().isNull());
    }
    QCOMPARE(dialog.GetResults(1).toInt(), 2);
    QCOMPARE(dialog.GetResults(2).toString(), QString("ALCATRA"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, dialog.GetResults(3));
}

// The first click on NOME sorts ascending and the second descending, each writing its direction
// marker into the text. Among names containing A, ALCATRA comes first ascending and PICANHA SUÍNA
// first descending.
void TF_PesquisaGlobalTest::titleClicksToggleTheDirection()
{
    TF_PesquisaGlobal dialog;
    dialog.query().setSql(kWordStatement);
    dialog.ResultField = 1;
    dialog.WordSearch = true;
    QString afterFirst, afterSecond, firstAscending, firstDescending, bound;
    ModalDriver driver([&](QDialog&) {
        lookuptest::typeText(dialog.Word_Search, "a");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        dialog.grid()->horizontalHeader()->sectionClicked(1);
        afterFirst = dialog.query().sqlText();
        firstAscending = firstName(dialog);
        dialog.grid()->horizontalHeader()->sectionClicked(1);
        afterSecond = dialog.query().sqlText();
        firstDescending = firstName(dialog);
        bound = dialog.query().paramByName("WordSearch").value().asString();
        QTest::keyClick(dialog.grid(), Qt::Key_Escape);
    });
    dialog.Open();
    QCOMPARE(afterFirst,
             QString("SELECT CODIGO, NOME FROM PRODUTO\r\n where NOME LIKE :WordSearch order by \"NOME\" "
                     "ASC /* ORDER ASC */"));
    QCOMPARE(afterSecond,
             QString("SELECT CODIGO, NOME FROM PRODUTO\r\n  where NOME LIKE :WordSearch order by "
                     "\"NOME\" DESC /* ORDER DESC */"));
    QCOMPARE(firstAscending, QString("ALCATRA"));
    QCOMPARE(firstDescending, QString("PICANHA SUÍNA"));
    QCOMPARE(bound, QString("%A%")); // the parameter's value survives the rewrite
    QVERIFY(m_recorder.messages.isEmpty());
}

// The failure surfaces as a message, not a handled error. The statement is restored to its single
// original line and the query reopens with all six rows.
void TF_PesquisaGlobalTest::failedSortShowsTheMessageAndRestoresTheStatement()
{
    // "where" inside the alias is taken for the filter: the rewritten statement breaks.
    const QStringList statement{"SELECT CODIGO, NOME \"Somewhere\" FROM PRODUTO"};
    TF_PesquisaGlobal dialog;
    dialog.query().setSql(statement);
    dialog.ResultField = 1;
    QStringList linesAfter;
    bool active = false;
    ModalDriver driver([&](QDialog&) {
        dialog.grid()->horizontalHeader()->sectionClicked(1);
        linesAfter = dialog.query().sql().lines();
        active = dialog.query().isActive() && dialog.grid()->model()->rowCount() == 6;
        QTest::keyClick(dialog.grid(), Qt::Key_Escape);
    });
    dialog.Open();
    QCOMPARE(m_recorder.messages, QStringList({"Erro no filtro!"}));
    QVERIFY(m_recorder.errors.isEmpty());
    QCOMPARE(linesAfter, statement);
    QVERIFY(active);
}

// With WordSearch false, Panel1 is hidden and Pesquisar1 disabled; Return accepts the first row by
// CODIGO, code 1.
void TF_PesquisaGlobalTest::withoutWordSearchOnlyTheGridKeysAct()
{
    TF_PesquisaGlobal dialog;
    dialog.query().setSql({"SELECT CODIGO, NOME FROM PRODUTO ORDER BY CODIGO"});
    dialog.ResultField = 1;
    dialog.WordSearch = false;
    bool panelHidden = false, searchDisabled = false;
    ModalDriver driver([&](QDialog&) {
        panelHidden = !dialog.Panel1->isVisible();
        searchDisabled = !dialog.Pesquisar1->isEnabled();
        QTest::keyClick(dialog.grid(), Qt::Key_Return);
    });
    QCOMPARE(dialog.Open().toInt(), 1);
    QVERIFY(panelHidden);
    QVERIFY(searchDisabled);
}

// Escape and F3 belong to the grid. In the word box neither cancels nor searches, so the parameter
// stays "%%", while F3 in the grid searches "pic" under the default Conteúdo mode, binding %PIC%.
void TF_PesquisaGlobalTest::keysActOnlyWhereTheirMenuIs()
{
    TF_PesquisaGlobal dialog;
    dialog.query().setSql(kWordStatement);
    dialog.ResultField = 1;
    dialog.WordSearch = true;
    bool openAfterEscOnPanel = false, openAfterF3OnPanel = false;
    QString boundAfterF3InGrid;
    ModalDriver driver([&](QDialog& d) {
        QTest::keyClick(dialog.Word_Search, Qt::Key_Escape); // the grid's menu is not the panel's
        openAfterEscOnPanel = d.isVisible();
        lookuptest::typeText(dialog.Word_Search, "pic");
        QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
        openAfterF3OnPanel =
            d.isVisible() && dialog.query().paramByName("WordSearch").value().asString() == "%%";
        dialog.grid()->setFocus();
        QTest::keyClick(dialog.grid(), Qt::Key_F3);
        boundAfterF3InGrid = dialog.query().paramByName("WordSearch").value().asString();
        QTest::keyClick(dialog.grid(), Qt::Key_Escape);
    });
    QVERIFY(dialog.Open().isNull());
    QVERIFY(openAfterEscOnPanel);
    QVERIFY(openAfterF3OnPanel);
    QCOMPARE(boundAfterF3InGrid, QString("%PIC%"));
}

QTEST_MAIN(TF_PesquisaGlobalTest)
#include "TF_PesquisaGlobalTest.moc"
