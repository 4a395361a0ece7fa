/*
 * Tests the report lookup dialog TF_PesquisaGlobal5Report on the small product table of
 * ProductsDatabase. It covers single selection returning a whole row, multi-selection through a
 * leading SEL tick column, the Ativos/Inativos filter on a flag column, the generated statement
 * after searches, and how the parameters reset once Open ends. Each test fills parametrosPesquisa,
 * then installs a ModalDriver whose callback acts while the dialog is modal and closes it. It then
 * inspects the optional list Open returns. init clears the Recorder before every test, so recorded
 * errors and messages belong to that test alone.
 */
#include "lookup/TF_PesquisaGlobal5Report.h"

#include "LookupFixture.h"
#include "lookup/ColumnSearchPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace zarno::lookup;
using lookuptest::ModalDriver;

namespace {

// The literal 0 SEL first column becomes the tick column in multi-selection, and the value
// returned for each ticked row is the column right after it, CODIGO.
const QString kTicks = QStringLiteral("SELECT 0 SEL, CODIGO \"Codigo\", NOME \"Nome\" FROM PRODUTO");
// ATIVO comes without an alias; the dialog detects it as the flag, hides it and filters on it.
const QString kWithFlag = QStringLiteral("SELECT CODIGO \"Codigo\", NOME \"Nome\", ATIVO FROM PRODUTO");

QWidget* focused(QWidget& window)
{
    // Escape is sent to the focused widget, or to the window itself when nothing has focus, so it
    // always reaches the dialog.
    QWidget* focus = window.focusWidget();
    return focus ? focus : &window;
}

// Ticks a row the way a user does: the current cell on the tick column, then Space.
void tickWithSpace(QTableView* grid, int row)
{
    grid->setFocus();
    // Column 0 is the tick column, so Space there toggles that row's tick.
    grid->setCurrentIndex(grid->model()->index(row, 0));
    QTest::keyClick(grid, Qt::Key_Space);
}

// Caption pixels of a navy text and of a grey one, in a grab of a button.
struct CaptionColours
{
    int navy = 0;
    int grey = 0;
};

// Sorts every pixel of a grab into rough classes. Navy means blue above 90 with red and green
// below 60. Grey means red and blue within 12 of each other with red between 90 and 200. An
// enabled caption yields navy pixels, a disabled one only grey.
CaptionColours captionColours(QWidget* button)
{
    CaptionColours colours;
    const QImage image = button->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 90 && c.red() < 60 && c.green() < 60)
                ++colours.navy;
            else if (std::abs(c.red() - c.blue()) < 12 && c.red() > 90 && c.red() < 200)
                ++colours.grey;
        }
    }
    return colours;
}

QStringList visibleColumns(QTableView* grid)
{
    QStringList names;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        // Hidden columns such as the flag are left out, so the list matches what the user sees.
        if (!grid->isColumnHidden(c))
            names << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    return names;
}

} // namespace

class TF_PesquisaGlobal5ReportTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void singleSelectionReturnsEveryColumnOfTheRow();
    void twoTickedRowsReturnTheColumnAfterSel();
    void exactlyOneRowReturnsTheWholeRowSelFirst();
    void newSearchLosesTheTicks();
    void doubleClickTicksTheRowAndEndsWithOk();
    void tickButtons_data();
    void tickButtons();
    void activeFilter_data();
    void activeFilter();
    void neitherBoxTickedShowsTheMessage();
    void statementLinesAfterASearch();
    void flagColumnHiddenAndRowsColoured();
    void openFailuresGiveNoListAndResetTheParameters_data();
    void openFailuresGiveNoListAndResetTheParameters();
    void cancelResetsTheParameters();
    void columnWidths_data();
    void columnWidths();
    void disabledLocalizarLooksDisabled();

private:
    std::unique_ptr<lookuptest::ProductsDatabase> m_db;
    lookuptest::Recorder m_recorder;
};

void TF_PesquisaGlobal5ReportTest::initTestCase()
{
    // Built once and shared by every test; each test reads its rows but none is shown changing
    // them.
    m_db = std::make_unique<lookuptest::ProductsDatabase>();
    m_recorder.install();
}

void TF_PesquisaGlobal5ReportTest::init()
{
    m_recorder.clear();
}

void TF_PesquisaGlobal5ReportTest::singleSelectionReturnsEveryColumnOfTheRow()
{
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = "SELECT CODIGO \"Codigo\", NOME \"Nome\", OBS \"Obs\" FROM PRODUTO";
    ModalDriver driver([&](QDialog&) {
        dialog.grid()->setFocus();
        // Two Down presses move from the first to the third row, CODIGO 3, so single selection
        // returns every column of that row as text.
        QTest::keyClick(dialog.grid(), Qt::Key_Down);
        QTest::keyClick(dialog.grid(), Qt::Key_Down);
        QTest::keyClick(dialog.grid(), Qt::Key_Return);
    });
    const auto result = dialog.Open();
    QVERIFY(result.has_value());
    QCOMPARE(*result, QStringList({"3", "Coração", "só este"}));
}

void TF_PesquisaGlobal5ReportTest::twoTickedRowsReturnTheColumnAfterSel()
{
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kTicks;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    bool panelShown = false;
    QString tickHeader = "not read";
    ModalDriver driver([&](QDialog&) {
        // Read while modal: the multi-selection panel must be visible and the tick column's header
        // text empty.
        panelShown = dialog.pnlMultiplasSelecao->isVisible();
        tickHeader = dialog.grid()->model()->headerData(0, Qt::Horizontal).toString();
        tickWithSpace(dialog.grid(), 1);
        tickWithSpace(dialog.grid(), 4);
        QTest::keyClick(dialog.grid(), Qt::Key_Return);
    });
    const auto result = dialog.Open();
    QVERIFY(panelShown);
    QCOMPARE(tickHeader, QString());
    QVERIFY(result.has_value());
    // Rows 1 and 4 ticked give their codes, 2 and 5, from the column after SEL, not the whole
    // rows.
    QCOMPARE(*result, QStringList({"2", "5"}));
}

void TF_PesquisaGlobal5ReportTest::exactlyOneRowReturnsTheWholeRowSelFirst()
{
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kTicks;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    ModalDriver driver([&](QDialog&) {
        lookuptest::typeText(dialog.Panel1->Word_Search, "alca");
        // ALCATRA is the only product matching alca.
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return); // one hit: the dialog ends with OK
    });
    const auto result = dialog.Open();
    QVERIFY(result.has_value());
    // A lone search hit returns the whole row with the SEL value first, instead of the ticked
    // codes.
    QCOMPARE(*result, QStringList({"0", "2", "ALCATRA"}));
}

void TF_PesquisaGlobal5ReportTest::newSearchLosesTheTicks()
{
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kTicks;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    bool tickedBefore = false, tickedAfter = true;
    ModalDriver driver([&](QDialog&) {
        tickWithSpace(dialog.grid(), 0);
        tickedBefore = dialog.gridModel()->isTicked(0);
        // F3 searches again; the reloaded rows come back unticked.
        QTest::keyClick(dialog.grid(), Qt::Key_F3);
        tickedAfter = dialog.gridModel()->isTicked(0);
        QTest::keyClick(dialog.grid(), Qt::Key_Return);
    });
    const auto result = dialog.Open();
    QVERIFY(tickedBefore);
    QVERIFY(!tickedAfter);
    QVERIFY(result.has_value());
    // With no tick left, Return still yields a value, an empty list, which differs from the
    // no-value result of a cancel.
    QCOMPARE(*result, QStringList());
}

void TF_PesquisaGlobal5ReportTest::doubleClickTicksTheRowAndEndsWithOk()
{
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kTicks;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    ModalDriver driver([&](QDialog&) {
        QTableView* grid = dialog.grid();
        // The cell is in column 2, off the tick column. The click makes row 2 current, and the
        // double click ticks it and ends the dialog, which yields code 3.
        const QPoint cell = grid->visualRect(grid->model()->index(2, 2)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    });
    const auto result = dialog.Open();
    QVERIFY(result.has_value());
    QCOMPARE(*result, QStringList({"3"}));
}

void TF_PesquisaGlobal5ReportTest::tickButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected");
    // Row 1 is ticked first, so select all gives all six codes, select none gives none, and invert
    // gives every code but 2.
    QTest::newRow("select all") << "b_SelecionarTodos" << QStringList({"1", "2", "3", "4", "5", "6"});
    QTest::newRow("select none") << "b_DesmarcarTodos" << QStringList();
    QTest::newRow("invert") << "b_InverterSelecao" << QStringList({"1", "3", "4", "5", "6"});
}

void TF_PesquisaGlobal5ReportTest::tickButtons()
{
    QFETCH(QString, button);
    QFETCH(QStringList, expected);
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kTicks;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    int currentAfter = -1;
    ModalDriver driver([&](QDialog& d) {
        tickWithSpace(dialog.grid(), 1);
        QTest::mouseClick(d.findChild<QToolButton*>(button), Qt::LeftButton);
        currentAfter = dialog.grid()->currentIndex().row();
        QTest::keyClick(dialog.grid(), Qt::Key_Return);
    });
    const auto result = dialog.Open();
    // None of the buttons moves the current row away from the row ticked with Space.
    QCOMPARE(currentAfter, 1);
    QVERIFY(result.has_value());
    QCOMPARE(*result, expected);
}

void TF_PesquisaGlobal5ReportTest::activeFilter_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("nomeCampoAtivo");
    QTest::addColumn<bool>("tickInativos");
    QTest::addColumn<bool>("hideBoxes");
    QTest::addColumn<int>("rows");
    // Four of the six products are active. By default only Ativos is ticked. Ticking Inativos too
    // lists all six, and hiding the boxes keeps the filter. A caller may name an aliased flag
    // column, and without a flag column all six rows show.
    QTest::newRow("detected, Ativos only") << kWithFlag << "" << false << false << 4;
    QTest::newRow("detected, both ticked") << kWithFlag << "" << true << false << 6;
    QTest::newRow("boxes hidden, filter kept") << kWithFlag << "" << false << true << 4;
    QTest::newRow("named by the caller")
        << "SELECT CODIGO \"Codigo\", NOME \"Nome\", ATIVO SITUACAO FROM PRODUTO"
        << "SITUACAO" << false << false << 4;
    QTest::newRow("no flag: no filter") << "SELECT CODIGO \"Codigo\", NOME \"Nome\" FROM PRODUTO"
                                        << "" << false << false << 6;
}

void TF_PesquisaGlobal5ReportTest::activeFilter()
{
    QFETCH(QString, sql);
    QFETCH(QString, nomeCampoAtivo);
    QFETCH(bool, tickInativos);
    QFETCH(bool, hideBoxes);
    QFETCH(int, rows);
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = sql;
    dialog.parametrosPesquisa.nomeCampoAtivo = nomeCampoAtivo;
    dialog.parametrosPesquisa.EscondeCheckAtivoInativo = hideBoxes;
    int listed = -1;
    bool boxesShown = false;
    ModalDriver driver([&](QDialog&) {
        boxesShown = dialog.chkAtivos->isVisible() && dialog.chkInativos->isVisible();
        if (tickInativos)
            QTest::mouseClick(dialog.chkInativos, Qt::LeftButton, {},
                              QPoint(5, dialog.chkInativos->height() / 2));
        dialog.grid()->scrollToBottom();
        listed = dialog.grid()->model()->rowCount();
        QTest::keyClick(focused(dialog), Qt::Key_Escape);
    });
    dialog.Open();
    QVERIFY(m_recorder.errors.isEmpty());
    QCOMPARE(listed, rows);
    // Every statement here that mentions ATIVO has the flag column; the boxes show only then, and
    // only when not hidden.
    const bool filter = sql.contains("ATIVO");
    QCOMPARE(boxesShown, filter && !hideBoxes);
}

void TF_PesquisaGlobal5ReportTest::neitherBoxTickedShowsTheMessage()
{
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kWithFlag;
    QStringList linesBefore, linesAfter;
    ModalDriver driver([&](QDialog&) {
        linesBefore = dialog.query().sql().lines();
        // Unticking Ativos leaves neither box ticked.
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton, {}, QPoint(5, dialog.chkAtivos->height() / 2));
        linesAfter = dialog.query().sql().lines();
        QTest::keyClick(focused(dialog), Qt::Key_Escape);
    });
    dialog.Open();
    QCOMPARE(m_recorder.messages, QStringList({"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"}));
    // The dialog shows its warning and keeps the statement exactly as before.
    QCOMPARE(linesAfter, linesBefore);
}

void TF_PesquisaGlobal5ReportTest::statementLinesAfterASearch()
{
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kWithFlag;
    // Field 2 is Nome and operator 1 is Iniciado under variant 5. The first WHERE is therefore
    // Upper("Nome") LIKE '%' for the empty word, and typing p gives 'P%'.
    dialog.parametrosPesquisa.DefaultField = 2;
    dialog.parametrosPesquisa.DefaultOperator = 1;
    QStringList first, second;
    ModalDriver driver([&](QDialog&) {
        first = dialog.query().sql().lines();
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton, {},
                          QPoint(5, dialog.chkInativos->height() / 2));
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton, {}, QPoint(5, dialog.chkAtivos->height() / 2));
        lookuptest::typeText(dialog.Panel1->Word_Search, "p");
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_F3);
        second = dialog.query().sql().lines();
        QTest::keyClick(focused(dialog), Qt::Key_Escape);
    });
    dialog.Open();
    // The flag condition is an AND line after the ORDER BY marker: ATIVO = 1 at first, then ATIVO
    // = 0 once only Inativos is ticked and F3 has searched.
    const QStringList head{"SELECT T.*  FROM (", kWithFlag, ") T ", "/* Clausula WHERE */"};
    QCOMPARE(first, head + QStringList({"WHERE Upper(\"Nome\") LIKE '%'", "/* Clausula ORDER BY */",
                                        "AND ATIVO = 1"}));
    QCOMPARE(second, head + QStringList({"WHERE Upper(\"Nome\") LIKE 'P%'", "/* Clausula ORDER BY */",
                                         "AND ATIVO = 0"}));
}

void TF_PesquisaGlobal5ReportTest::flagColumnHiddenAndRowsColoured()
{
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kWithFlag;
    QStringList shown, columnList;
    QColor inactiveText, activeText;
    ModalDriver driver([&](QDialog&) {
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton, {},
                          QPoint(5, dialog.chkInativos->height() / 2));
        shown = visibleColumns(dialog.grid());
        for (int i = 0; i < dialog.Panel1->ComboBox1->count(); ++i)
            columnList << dialog.Panel1->ComboBox1->itemText(i);
        const QAbstractItemModel* model = dialog.grid()->model();
        // Both boxes are ticked, so rows 0 and 2 are listed together: an active row keeps black
        // text, an inactive one is red.
        activeText = model->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color();
        inactiveText = model->index(2, 1).data(Qt::ForegroundRole).value<QBrush>().color();
        QTest::keyClick(focused(dialog), Qt::Key_Escape);
    });
    dialog.Open();
    // The ATIVO flag is hidden from the grid and is also absent from the column list.
    QCOMPARE(shown, QStringList({"Codigo", "Nome"}));
    QCOMPARE(columnList, QStringList({"Codigo", "Nome"}));
    QCOMPARE(activeText, QColor(Qt::black));
    QCOMPARE(inactiveText, QColor(Qt::red));
}

void TF_PesquisaGlobal5ReportTest::openFailuresGiveNoListAndResetTheParameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("multi");
    // Each statement makes Open give up without listing. Either INATIVO appears only in the text
    // with no ATIVO column, or the table does not exist, or there are eleven columns besides SEL
    // or eleven in single selection.
    QTest::newRow("INATIVO in the text, no ATIVO column")
        << "SELECT CODIGO \"Codigo\", NOME \"Nome\" FROM PRODUTO WHERE NOME <> 'INATIVO'" << false;
    QTest::newRow("invalid statement") << "SELECT NADA FROM TABELA_AUSENTE" << false;
    QTest::newRow("eleven columns besides the flag")
        << "SELECT 0 SEL, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J, 11 K FROM PRODUTO" << true;
    QTest::newRow("ten columns in single selection")
        << "SELECT 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J, 11 K FROM PRODUTO" << false;
}

void TF_PesquisaGlobal5ReportTest::openFailuresGiveNoListAndResetTheParameters()
{
    QFETCH(QString, sql);
    QFETCH(bool, multi);
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = sql;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = multi;
    // The callback accepts the dialog should it show at all. No value, with no error and no
    // message, means Open failed quietly.
    ModalDriver driver([](QDialog& d) { d.accept(); });
    QVERIFY(!dialog.Open().has_value());
    QVERIFY(m_recorder.errors.isEmpty());
    QVERIFY(m_recorder.messages.isEmpty());
    // A failure resets the parameters just as a cancel does.
    QVERIFY(dialog.parametrosPesquisa.Sql.isEmpty());
    QVERIFY(!dialog.parametrosPesquisa.utilizaMultiplasSelecao);
    QVERIFY(dialog.parametrosPesquisa.nomeCampoAtivo.isEmpty());
    QVERIFY(!dialog.isVisible());
}

void TF_PesquisaGlobal5ReportTest::cancelResetsTheParameters()
{
    TF_PesquisaGlobal5Report dialog;
    TParametrosPesquisa& p = dialog.parametrosPesquisa;
    p.Sql = "SELECT 0 SEL, CODIGO \"Codigo\", NOME \"Nome\", ATIVO FROM PRODUTO";
    p.ResultField = 2;
    p.DefaultField = 1;
    p.DefaultOperator = 4;
    p.nomeCampoAtivo = "ATIVO";
    p.Style = pgSingle;
    p.utilizaMultiplasSelecao = true;
    p.EscondeCheckAtivoInativo = true;
    ModalDriver driver([&](QDialog&) { QTest::keyClick(focused(dialog), Qt::Key_Escape); });
    QVERIFY(!dialog.Open().has_value());
    QVERIFY(driver.ran());
    // After the dialog closes every parameter goes back to its default: Sql and nomeCampoAtivo
    // empty, ResultField 1, DefaultField 2, DefaultOperator 3, Style pgWordSearch, both flags off.
    QCOMPARE(p.Sql, QString());
    QCOMPARE(p.ResultField, 1);
    QCOMPARE(p.DefaultField, 2);
    QCOMPARE(p.DefaultOperator, 3);
    QCOMPARE(p.nomeCampoAtivo, QString());
    QCOMPARE(p.Style, pgWordSearch);
    QVERIFY(!p.utilizaMultiplasSelecao);
    QVERIFY(!p.EscondeCheckAtivoInativo);
}

void TF_PesquisaGlobal5ReportTest::columnWidths_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("multi");
    QTest::addColumn<bool>("fitsTheGrid"); // three columns or fewer share the grid's width
    QTest::newRow("ticks and two columns") << kTicks << true << true;
    QTest::newRow("ticks and four columns")
        << "SELECT 0 SEL, CODIGO \"Codigo\", NOME \"Nome\", OBS \"Obs\", CODIGO * 2 \"Dobro\" FROM PRODUTO"
        << true << false;
    QTest::newRow("single selection, three columns")
        << "SELECT CODIGO \"Codigo\", NOME \"Nome\", OBS \"Obs\" FROM PRODUTO" << false << true;
}

void TF_PesquisaGlobal5ReportTest::columnWidths()
{
    QFETCH(QString, sql);
    QFETCH(bool, multi);
    QFETCH(bool, fitsTheGrid);
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = sql;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = multi;
    std::vector<int> widths;
    int viewport = 0;
    int textNeeded = 0;
    QStringList cut;
    ModalDriver driver([&](QDialog&) {
        QTableView* grid = dialog.grid();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            widths.push_back(grid->isColumnHidden(c) ? -1 : grid->columnWidth(c));
            const int needed = std::max(static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(c),
                                        grid->horizontalHeader()->sectionSizeHint(c));
            // The tick column is left out of the text check because its width is fixed at 41.
            if (!grid->isColumnHidden(c) && !(multi && c == 0) && grid->columnWidth(c) < needed)
                cut << QStringLiteral("%1: %2 < %3").arg(c).arg(grid->columnWidth(c)).arg(needed);
        }
        viewport = grid->viewport()->width();
        textNeeded = std::max(static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(2),
                              grid->horizontalHeader()->sectionSizeHint(2));
        // A resized dialog keeps the rule.
        dialog.resize(dialog.width() + 120, dialog.height());
        // qWait(0) lets the resize event and the relayout of the columns run before the tick width
        // is read again.
        QTest::qWait(0);
        if (multi)
            QCOMPARE(grid->columnWidth(0), 41);
        QTest::keyClick(focused(dialog), Qt::Key_Escape);
    });
    dialog.Open();
    QVERIFY(driver.ran());
    QVERIFY(m_recorder.errors.isEmpty());
    if (multi)
        QCOMPARE(widths.front(), 41);
    int total = 0;
    for (int w : widths)
        total += std::max(w, 0);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    // With three or fewer shown columns the widths add up to the viewport exactly. With more,
    // column 2 keeps its content width, at most 4 pixels over its text.
    if (fitsTheGrid) {
        QCOMPARE(total, viewport);
    } else {
        // Sized to its contents: the whole text and no more than a few pixels beyond it.
        QVERIFY2(widths[2] >= textNeeded && widths[2] <= textNeeded + 4,
                 qPrintable(QStringLiteral("%1 for %2").arg(widths[2]).arg(textNeeded)));
    }
}

void TF_PesquisaGlobal5ReportTest::disabledLocalizarLooksDisabled()
{
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kTicks;
    CaptionColours disabled, enabled;
    bool wasDisabled = false;
    ModalDriver driver([&](QDialog&) {
        // With the word cleared, Localizar is disabled; its caption must then have grey pixels and
        // no navy ones.
        dialog.Panel1->Word_Search->clear();
        wasDisabled = !dialog.B_Localiza->isEnabled();
        disabled = captionColours(dialog.B_Localiza);
        lookuptest::typeText(dialog.Panel1->Word_Search, "a");
        enabled = captionColours(dialog.B_Localiza);
        QTest::keyClick(focused(dialog), Qt::Key_Escape);
    });
    dialog.Open();
    QVERIFY(wasDisabled);
    // One typed letter enables the button, and its caption turns navy.
    QVERIFY(enabled.navy > 20);
    QCOMPARE(disabled.navy, 0);
    QVERIFY(disabled.grey > 20);
}

QTEST_MAIN(TF_PesquisaGlobal5ReportTest)
#include "TF_PesquisaGlobal5ReportTest.moc"
