/*
 * Qt Test cases that drive the modal lookup dialog TF_PesquisaGlobal5, with TF_PesquisaGlobal2 for
 * contrast, against a products database created once for the run. Each case builds a ModalDriver
 * whose callback acts on the shown dialog through simulated keys and widget calls and records what
 * it sees into locals captured by reference. It then closes the dialog, and the case checks the
 * value Open returned against those recordings. The Recorder installed in initTestCase collects
 * errors and messages and is cleared before every case. The last case leaves the shared dialogs
 * alive until the process ends, so the declaration order of the slots matters.
 */
#include "lookup/TF_PesquisaGlobal5.h"

#include "LookupFixture.h"
#include "lookup/ColumnSearchPanel.h"
#include "lookup/LookupDialogs.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "platform/db/DatabaseError.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace zarno::lookup;
using lookuptest::ModalDriver;

namespace {

// The statement passed to Open in most cases; its aliases make the 1-based column list Codigo,
// Nome, Obs. The second argument of Open picks the returned field the same way, so 2 yields a name
// and 1 a code.
const QString kProducts = QStringLiteral("SELECT CODIGO \"Codigo\", NOME \"Nome\", OBS \"Obs\" FROM PRODUTO");

// Replaces whatever the box holds, since the word can survive from an earlier Open. Select-all
// plus one Backspace empties it, so the new word is not appended to the old one.
void typeWord(QLineEdit* box, const QString& word)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    lookuptest::typeText(box, word);
}

// The control with the focus inside `window` (the window is not always the active one here).
QWidget* focused(QWidget& window)
{
    QWidget* focus = window.focusWidget();
    // Falling back to the window keeps keyClick from ever receiving a null widget.
    return focus ? focus : &window;
}

} // namespace

class TF_PesquisaGlobal5Test : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void enterInTheGridReturnsTheCurrentRow();
    void statementLinesAfterOpenSearchAndSort();
    void searchOutcomes_data();
    void searchOutcomes();
    void searchLeavesCursorOnFirstRowWhenSeveral();
    void rowIdIsHiddenAndStillCountsForDefaultField();
    void defaultOperatorOneDiffersBetweenVariants();
    void singleStyleHidesTheSearch();
    void keysFromEachControl_data();
    void keysFromEachControl();
    void wordSurvivesBetweenCallsButIsNotApplied();
    void failingStatementLeavesOpenBeforeShowing();
    void failingSearchReachesTheHandlerAndKeepsTheDialog();
    void variant2SearchesWithoutAcceptingASingleHit();
    void sharedInstancesLiveFromCreateToDestroy();
    // Keep last: it leaves the dialogs for the end of the process.
    void dialogsLeftUntilTheProcessEndsDoNotCrashIt();

private:
    // Created once and kept for the whole run, so every case sees the same six products.
    std::unique_ptr<lookuptest::ProductsDatabase> m_db;
    // Installed once; init clears it so the errors and messages counted in a case come only from
    // that case.
    lookuptest::Recorder m_recorder;
};

void TF_PesquisaGlobal5Test::initTestCase()
{
    m_db = std::make_unique<lookuptest::ProductsDatabase>();
    m_recorder.install();
}

void TF_PesquisaGlobal5Test::init()
{
    m_recorder.clear();
}

// Down moves the cursor from the first row to the second; Return accepts it, and result field 2
// (Nome) gives ALCATRA. The query must be closed once Open returns.
void TF_PesquisaGlobal5Test::enterInTheGridReturnsTheCurrentRow()
{
    TF_PesquisaGlobal5 dialog;
    ModalDriver driver([](QDialog& d) {
        auto* grid = d.findChild<QTableView*>("DBGrid1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    const QVariant value = dialog.Open(kProducts, 2, 2, 1, pgWordSearch, "Codigo");
    QVERIFY(driver.ran());
    QCOMPARE(value.toString(), QString("ALCATRA"));
    QVERIFY(!dialog.query().isActive());
}

// Snapshots the statement lines after Open, after a search and after two header clicks. The
// caller's statement is wrapped in SELECT * FROM ( … ) with WHERE and ORDER BY marker comments,
// and the default field " Nome " is used trimmed.
void TF_PesquisaGlobal5Test::statementLinesAfterOpenSearchAndSort()
{
    TF_PesquisaGlobal5 dialog;
    const QStringList base{"SELECT * FROM (", kProducts, ")", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */"};
    QStringList afterOpen, afterSearch, afterSort, afterSecondSort;
    ModalDriver driver([&](QDialog&) {
        afterOpen = dialog.query().sql().lines();
        typeWord(dialog.Panel1->Word_Search, "pic");
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
        afterSearch = dialog.query().sql().lines();
        dialog.grid()->horizontalHeader()->sectionClicked(0);
        afterSort = dialog.query().sql().lines();
        // Unlike TF_PesquisaGlobal, repeated clicks do not toggle the direction; afterSecondSort
        // must equal afterSort.
        dialog.grid()->horizontalHeader()->sectionClicked(0); // a second click sorts ascending again
        afterSecondSort = dialog.query().sql().lines();
        QTest::keyClick(focused(dialog), Qt::Key_Escape);
    });
    QVERIFY(dialog.Open(kProducts, 1, 2, 1, pgWordSearch, " Nome ").isNull());
    QCOMPARE(afterOpen, base + QStringList{"ORDER BY \"Nome\""});
    // The WHERE line is inserted right after its marker. Operator 1 (Iniciado) with the default
    // Maiusculas option turns "pic" into Upper("Nome") LIKE 'PIC%'.
    const QStringList searched = base.mid(0, 4) + QStringList{"WHERE Upper(\"Nome\") LIKE 'PIC%'"};
    QCOMPARE(afterSearch, searched + QStringList({"/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
    // Section 0 is Codigo; sorting replaces only the ORDER BY line and keeps the search's WHERE.
    QCOMPARE(afterSort, searched + QStringList({"/* Clausula ORDER BY */", "ORDER BY \"Codigo\""}));
    QCOMPARE(afterSecondSort, afterSort);
}

void TF_PesquisaGlobal5Test::searchOutcomes_data()
{
    // Operators as the rows below use them: 1 starts with, 2 ends with, 3 contains, 4 compares the
    // whole value.
    QTest::addColumn<int>("column");   // 1-based entry of the column list
    QTest::addColumn<int>("operador"); // 1-based entry of the operator list
    QTest::addColumn<QString>("caseOption");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QVariant>("expected"); // null: the dialog stayed open and was cancelled

    // A single matching row is accepted by the dialog itself, returning its Codigo. Here Contendo
    // with an empty word matches every row, but only code 3 has a non-null Obs.
    QTest::newRow("Contendo, empty word: the only non-null Obs") << 3 << 3 << "RadioMaiuscula"
                                                                 << "" << QVariant(3);
    QTest::newRow("single quote searched literally") << 2 << 3 << "RadioIdentico"
                                                     << "D'ÁVILA" << QVariant(4);
    // The word must stay one literal: comparing the whole text matches no row, instead of the
    // quotes splitting the condition and matching all of them.
    QTest::newRow("single quote that would end the literal") << 2 << 4 << "RadioIdentico"
                                                             << "x' OR '1'='1" << QVariant();
    // The database's Upper and Lower change accented letters; the typed word must change alike.
    QTest::newRow("accented word in small letters under Maiusculas") << 2 << 3 << "RadioMaiuscula"
                                                                     << "coração" << QVariant(3);
    QTest::newRow("accented capitals under Maiusculas") << 2 << 3 << "RadioMaiuscula"
                                                        << "SUÍNA" << QVariant(6);
    QTest::newRow("accented word in capitals under Minusculas") << 2 << 3 << "RadioMinuscula"
                                                                << "CORAÇÃO" << QVariant(3);
    QTest::newRow("accented word in small letters under Minusculas") << 2 << 1 << "RadioMinuscula"
                                                                     << "d'ávila" << QVariant(4);
    // Identico compares as typed, so capital ÇÃO does not find the small letters in coração.
    QTest::newRow("accented capitals under Identico find no small letters") << 2 << 3 << "RadioIdentico"
                                                                            << "ÇÃO" << QVariant();
    QTest::newRow("accented letters matched under Identico") << 2 << 3 << "RadioIdentico"
                                                             << "ção" << QVariant(3);
    QTest::newRow("Finalizado") << 2 << 2 << "RadioMaiuscula"
                                << "tra" << QVariant(2);
    QTest::newRow("Minusculas") << 2 << 1 << "RadioMinuscula"
                                << "ALC" << QVariant(2);
    QTest::newRow("Identico respects case") << 2 << 1 << "RadioIdentico"
                                            << "alc" << QVariant();
    QTest::newRow("comparison against a text literal") << 1 << 4 << "RadioIdentico"
                                                       << "5" << QVariant(5);
    // No match keeps the dialog open with an empty grid; the callback then sees 0 rows and
    // cancels.
    QTest::newRow("no rows: empty grid, dialog open") << 2 << 3 << "RadioMaiuscula"
                                                      << "zzz" << QVariant();
}

void TF_PesquisaGlobal5Test::searchOutcomes()
{
    QFETCH(int, column);
    QFETCH(int, operador);
    QFETCH(QString, caseOption);
    QFETCH(QString, word);
    QFETCH(QVariant, expected);

    TF_PesquisaGlobal5 dialog;
    int rowsWhenOpen = -1;
    ModalDriver driver([&](QDialog& d) {
        d.findChild<QRadioButton*>(caseOption)->setChecked(true);
        typeWord(dialog.Panel1->Word_Search, word);
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_F3);
        // A single hit closes the dialog inside the F3 handler, so the rows are recorded and
        // Escape pressed only when it is still shown.
        if (d.isVisible()) {
            rowsWhenOpen = dialog.grid()->model()->rowCount();
            QTest::keyClick(focused(dialog), Qt::Key_Escape);
        }
    });
    const QVariant value = dialog.Open(kProducts, 1, column, operador, pgWordSearch);
    QVERIFY(driver.ran());
    // No row, quoted or accented, may produce a database error.
    QVERIFY(m_recorder.errors.isEmpty());
    if (expected.isNull()) {
        QVERIFY(value.isNull());
        // A null result must come from an empty grid, not from cancelling a listing that had hits.
        QCOMPARE(rowsWhenOpen, 0);
    } else {
        QCOMPARE(value.toInt(), expected.toInt());
    }
}

// "picanha" under Iniciado matches two names, so the dialog stays open with row 0 current and the
// focus in the grid. The following Return accepts code 1.
void TF_PesquisaGlobal5Test::searchLeavesCursorOnFirstRowWhenSeveral()
{
    TF_PesquisaGlobal5 dialog;
    bool stayedOpen = false;
    int currentRow = -1;
    ModalDriver driver([&](QDialog& d) {
        typeWord(dialog.Panel1->Word_Search, "picanha");
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
        stayedOpen = d.isVisible();
        currentRow = dialog.grid()->currentIndex().row();
        QCOMPARE(focused(dialog), dialog.grid());
        QTest::keyClick(focused(dialog), Qt::Key_Return); // OK on the first row
    });
    const QVariant value = dialog.Open(kProducts, 1, 2, 1, pgWordSearch, "Codigo");
    QVERIFY(stayedOpen);
    QCOMPARE(currentRow, 0);
    QCOMPARE(value.toInt(), 1);
}

// With columns RowId, Codigo, Nome, column argument 3 still selects Nome, although the list shows
// only Codigo and Nome and grid column 0 is hidden.
void TF_PesquisaGlobal5Test::rowIdIsHiddenAndStillCountsForDefaultField()
{
    // The column may be called ROWID in any case; the default field counts it.
    const QString sql = "SELECT CODIGO \"RowId\", CODIGO \"Codigo\", NOME \"Nome\" FROM PRODUTO";
    TF_PesquisaGlobal5 dialog;
    QStringList columns;
    QString selected;
    bool rowIdHidden = false;
    ModalDriver driver([&](QDialog&) {
        for (int i = 0; i < dialog.Panel1->ComboBox1->count(); ++i)
            columns << dialog.Panel1->ComboBox1->itemText(i);
        selected = dialog.Panel1->ComboBox1->currentText();
        rowIdHidden = dialog.grid()->isColumnHidden(0) && !dialog.grid()->isColumnHidden(1);
        QTest::keyClick(focused(dialog), Qt::Key_Escape);
    });
    dialog.Open(sql, 1, 3, 1, pgWordSearch);
    QCOMPARE(columns, QStringList({"Codigo", "Nome"}));
    QCOMPARE(selected, QString("Nome"));
    QVERIFY(rowIdHidden);
}

// The same operator argument 1 selects Iniciado in variant 5 and Contendo in variant 2; reject
// closes each dialog without a choice.
void TF_PesquisaGlobal5Test::defaultOperatorOneDiffersBetweenVariants()
{
    QString operator5, operator2;
    {
        TF_PesquisaGlobal5 dialog;
        ModalDriver driver([&](QDialog& d) {
            operator5 = d.findChild<QComboBox*>("ComboBox2")->currentText();
            d.reject();
        });
        dialog.Open(kProducts, 1, 2, 1, pgWordSearch);
    }
    {
        TF_PesquisaGlobal2 dialog;
        ModalDriver driver([&](QDialog& d) {
            operator2 = d.findChild<QComboBox*>("ComboBox2")->currentText();
            d.reject();
        });
        dialog.Open(kProducts, 1, 2, 1, pgWordSearch);
    }
    QCOMPARE(operator5, QString("Iniciado"));
    QCOMPARE(operator2, QString("Contendo"));
}

// pgSingle hides the search panel and Localiza button, disables the Pesquisar1 action and focuses
// the grid; Return then takes the first row's Nome, PICANHA.
void TF_PesquisaGlobal5Test::singleStyleHidesTheSearch()
{
    TF_PesquisaGlobal5 dialog;
    bool panelHidden = false, searchDisabled = false, gridFocused = false;
    QStringList linesAfterF3;
    ModalDriver driver([&](QDialog&) {
        panelHidden = !dialog.Panel1->isVisible() && !dialog.B_Localiza->isVisible();
        searchDisabled = !dialog.Pesquisar1->isEnabled();
        gridFocused = focused(dialog) == dialog.grid();
        QTest::keyClick(focused(dialog), Qt::Key_F3); // a disabled item's key does nothing
        linesAfterF3 = dialog.query().sql().lines();
        QTest::keyClick(focused(dialog), Qt::Key_Return);
    });
    const QVariant value = dialog.Open(kProducts, 2, 2, 1, pgSingle);
    QVERIFY(panelHidden);
    QVERIFY(searchDisabled);
    QVERIFY(gridFocused);
    // Five lines are the bare wrap with its two markers, so the F3 press added no WHERE.
    QCOMPARE(linesAfterF3.size(), 5);
    QCOMPARE(value.toString(), QString("PICANHA"));
}

void TF_PesquisaGlobal5Test::keysFromEachControl_data()
{
    // Per row: the control's object name, the key pressed, whether Open returns a value, and
    // whether a search ran.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("searched");
    QTest::newRow("Enter in the word box searches") << "Word_Search" << int(Qt::Key_Return) << false << true;
    QTest::newRow("keypad Enter in the word box searches")
        << "Word_Search" << int(Qt::Key_Enter) << false << true;
    QTest::newRow("Enter in the column list is OK") << "ComboBox1" << int(Qt::Key_Return) << true << false;
    QTest::newRow("Enter in the operator list is OK") << "ComboBox2" << int(Qt::Key_Return) << true << false;
    QTest::newRow("Enter on a case option is OK") << "RadioIdentico" << int(Qt::Key_Return) << true << false;
    QTest::newRow("keypad Enter in the grid is OK") << "DBGrid1" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("F3 in the grid searches") << "DBGrid1" << int(Qt::Key_F3) << false << true;
    QTest::newRow("Esc in the word box cancels") << "Word_Search" << int(Qt::Key_Escape) << false << false;
}

void TF_PesquisaGlobal5Test::keysFromEachControl()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(bool, accepted);
    QFETCH(bool, searched);

    TF_PesquisaGlobal5 dialog;
    bool didSearch = false;
    ModalDriver driver([&](QDialog& d) {
        // Under operator 3 (Contendo) "A" matches several rows, so a search does not close the
        // dialog by itself.
        dialog.Panel1->Word_Search->setText("A"); // matches several rows: a search leaves the dialog open
        auto* widget = d.findChild<QWidget*>(control);
        widget->setFocus();
        QTest::keyClick(widget, static_cast<Qt::Key>(key));
        // The five-line wrap grows to six only when a search inserts its WHERE line, since no
        // default field adds an ORDER BY here.
        didSearch = dialog.query().sql().lines().size() == 6;
        if (d.isVisible())
            d.reject();
    });
    const QVariant value = dialog.Open(kProducts, 1, 2, 3, pgWordSearch);
    QCOMPARE(!value.isNull(), accepted);
    QCOMPARE(didSearch, searched);
}

// The first, cancelled call sets the word and Identico on the same object; the second Open must
// show both, with the word selected and Localiza enabled, yet still list all six rows unfiltered.
void TF_PesquisaGlobal5Test::wordSurvivesBetweenCallsButIsNotApplied()
{
    TF_PesquisaGlobal5 dialog;
    {
        ModalDriver driver([&](QDialog&) {
            typeWord(dialog.Panel1->Word_Search, "alca");
            dialog.Panel1->RadioIdentico->setChecked(true);
            QTest::keyClick(focused(dialog), Qt::Key_Escape);
        });
        dialog.Open(kProducts, 1, 2, 1, pgWordSearch);
    }
    QString word, selectedText;
    int rows = 0;
    bool localizaEnabled = false, identico = false;
    ModalDriver driver([&](QDialog&) {
        word = dialog.Panel1->Word_Search->text();
        selectedText = dialog.Panel1->Word_Search->selectedText();
        localizaEnabled = dialog.B_Localiza->isEnabled();
        identico = dialog.Panel1->RadioIdentico->isChecked();
        rows = dialog.grid()->model()->rowCount();
        QTest::keyClick(focused(dialog), Qt::Key_Escape);
    });
    dialog.Open(kProducts, 1, 2, 1, pgWordSearch);
    QCOMPARE(word, QString("alca"));
    QCOMPARE(selectedText, QString("alca"));
    QVERIFY(localizaEnabled);
    QVERIFY(identico);
    QCOMPARE(rows, 6);
}

// The statement fails inside Open, before showing: DatabaseError propagates, the callback never
// runs and the query is not left active.
void TF_PesquisaGlobal5Test::failingStatementLeavesOpenBeforeShowing()
{
    TF_PesquisaGlobal5 dialog;
    ModalDriver driver([](QDialog& d) { d.accept(); });
    QVERIFY_THROWS_EXCEPTION(zarno::db::DatabaseError,
                             dialog.Open("SELECT NADA FROM TABELA_AUSENTE", 1, 1, 1, pgWordSearch));
    QVERIFY(!driver.ran());
    QVERIFY(!dialog.query().isActive());
}

void TF_PesquisaGlobal5Test::failingSearchReachesTheHandlerAndKeepsTheDialog()
{
    TF_PesquisaGlobal5 dialog;
    bool stayedOpen = false;
    QString searchLine;
    ModalDriver driver([&](QDialog& d) {
        // Index -1 leaves no column, so the search builds Upper("") LIKE '%', which the database
        // rejects.
        dialog.Panel1->ComboBox1->setCurrentIndex(-1); // no column chosen: the database refuses ""
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_F3);
        stayedOpen = d.isVisible();
        searchLine = dialog.query().sql().lines().value(4);
        QTest::keyClick(focused(dialog), Qt::Key_Escape);
    });
    QVERIFY(dialog.Open(kProducts, 1, 2, 1, pgWordSearch).isNull());
    QVERIFY(stayedOpen);
    QCOMPARE(m_recorder.errors.size(), 1);
    QCOMPARE(searchLine, QString("WHERE Upper(\"\") LIKE '%'"));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Variant 2 starts with the focus in the word box. "alca" under Contendo matches one row, yet the
// dialog stays open and moves to the grid, so a second Return is needed to accept ALCATRA.
void TF_PesquisaGlobal5Test::variant2SearchesWithoutAcceptingASingleHit()
{
    TF_PesquisaGlobal2 dialog;
    bool stayedOpen = false, gridFocused = false;
    QStringList lines;
    ModalDriver driver([&](QDialog& d) {
        QCOMPARE(focused(dialog), dialog.Panel1->Word_Search);
        lookuptest::typeText(dialog.Panel1->Word_Search, "alca");
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return); // search, then the grid
        stayedOpen = d.isVisible();
        gridFocused = focused(dialog) == dialog.grid();
        lines = dialog.query().sql().lines();
        QTest::keyClick(focused(dialog), Qt::Key_Return);
    });
    const QVariant value = dialog.Open(kProducts, 2, 2, 1, pgWordSearch);
    QVERIFY(stayedOpen);
    QVERIFY(gridFocused);
    QCOMPARE(lines.value(4), QString("WHERE Upper(\"Nome\") LIKE '%ALCA%'"));
    QCOMPARE(value.toString(), QString("ALCATRA"));
}

void TF_PesquisaGlobal5Test::sharedInstancesLiveFromCreateToDestroy()
{
    // The accessor throws std::logic_error before createLookupDialogs has run. A second create
    // keeps the same instance, and destroyLookupDialogs may be called again after the dialogs are
    // gone.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, F_PesquisaGlobal5());
    createLookupDialogs();
    TF_PesquisaGlobal5* first = &F_PesquisaGlobal5();
    createLookupDialogs();
    QCOMPARE(&F_PesquisaGlobal5(), first);
    QVERIFY(&F_PesquisaGlobal5Report() != nullptr);
    destroyLookupDialogs();
    QVERIFY(!lookupDialogsExist());
    destroyLookupDialogs();
}

// A host that ends without releasing the module deletes its application object first; the shared
// dialogs are still held then and must not be destroyed without it. The run's exit status is the
// check: the process used to crash on its way out after this case.
void TF_PesquisaGlobal5Test::dialogsLeftUntilTheProcessEndsDoNotCrashIt()
{
    createLookupDialogs();
    F_PesquisaGlobal5().show();
    // Waiting for exposure makes the dialog create its native window before being hidden and left
    // alive.
    QVERIFY(QTest::qWaitForWindowExposed(&F_PesquisaGlobal5()));
    F_PesquisaGlobal5().hide();
    QVERIFY(lookupDialogsExist());
}

// QTEST_MAIN creates the application object and runs the private slots in declaration order, which
// keeps dialogsLeftUntilTheProcessEndsDoNotCrashIt last.
QTEST_MAIN(TF_PesquisaGlobal5Test)
#include "TF_PesquisaGlobal5Test.moc"
