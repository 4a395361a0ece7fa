// The product-line picker on the demo database's lines, opened from the Shipping Report window's
// line button as a user opens it.

#include "ShippingWindowFixture.h"
#include "shipping/TF_RExpedicao.h"
#include "shipping/TF_RExpedicaoLinhas.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

using namespace zarno;
using shipping::TF_RExpedicao;
using shipping::TF_RExpedicaoLinhas;

namespace {

// The grid rows of the codes, in the order given.
QList<int> rowsOf(const QTableView* grid, const QStringList& codes)
{
    // Looks up each code in turn by scanning column 0 of every row. The result follows the order
    // of the codes, not the grid. A code that is not found adds nothing, so callers compare sizes
    // to catch it.
    QList<int> rows;
    for (const QString& code : codes)
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 0).data().toString() == code)
                rows << row;
    return rows;
}

void ctrlClickRow(QTableView* grid, int row)
{
    // Clicks the description cell's centre with Ctrl held, which adds that row under extended
    // selection without clearing rows already chosen.
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
}

} // namespace

class LinePickerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void gridShowsEveryLineByDescription();
    void closingWritesOrKeepsTheLineList_data();
    void closingWritesOrKeepsTheLineList();

private:
    // Opens the picker from the window's line button and runs `steps` on it.
    void runPicker(const std::function<void(TF_RExpedicaoLinhas&)>& steps);

    std::unique_ptr<shippingtest::DemoSession> m_session;
    std::unique_ptr<TF_RExpedicao> m_window;
    lookuptest::Recorder m_recorder;
};

void LinePickerTest::initTestCase()
{
    // Sets up once for all tests. The recorder is installed before the window is made, and the
    // lines box is ticked so the line list box is enabled.
    m_session = std::make_unique<shippingtest::DemoSession>(40);
    m_session->login(QStringLiteral("ZARNO"), 1);
    m_recorder.install();
    m_window = forms::TF_Print_Form5::create<TF_RExpedicao>();
    QVERIFY(shippingtest::showActive(*m_window));
    shippingtest::clickCheckBox(m_window->cbLinhas);
    QVERIFY(m_window->sEdit1->isEnabled());
}

void LinePickerTest::init()
{
    // Clears the recorded errors before each test, so runPicker's check sees only that test's
    // errors.
    m_recorder.clear();
}

void LinePickerTest::runPicker(const std::function<void(TF_RExpedicaoLinhas&)>& steps)
{
    // The driver is built before the click and runs steps on the dialog the click opens. A failed
    // QVERIFY inside it leaves only the lambda, and driver.ran then reports whether the steps were
    // reached.
    lookuptest::ModalDriver driver([&](QDialog& modal) {
        auto* picker = qobject_cast<TF_RExpedicaoLinhas*>(&modal);
        QVERIFY(picker);
        steps(*picker);
    });
    QTest::mouseClick(m_window->B_Linhas, Qt::LeftButton);
    QVERIFY(driver.ran());
    QVERIFY(m_recorder.errors.isEmpty());
    // The picker is released when it closes.
    QCOMPARE(m_window->findChildren<TF_RExpedicaoLinhas*>().size(), 0);
}

void LinePickerTest::gridShowsEveryLineByDescription()
{
    // The expected descriptions in the same order that the grid is expected to show them.
    const QStringList descriptions = shippingtest::DemoSession::column(
        QStringLiteral("SELECT DESCRICAO FROM ZARNO_VEN.LINHA ORDER BY DESCRICAO"));
    // More than three lines are needed for the order comparison to mean something.
    QVERIFY(descriptions.size() > 3);
    QStringList shown;
    QStringList titles;
    QString caption;
    int codeAlignment = 0;
    runPicker([&](TF_RExpedicaoLinhas& picker) {
        caption = picker.windowTitle();
        const QAbstractItemModel* model = picker.DBGrid1->model();
        for (int column = 0; column < model->columnCount(); ++column)
            titles << model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 1).data().toString();
        // Read from the first row, then checked for right alignment once the picker has closed.
        codeAlignment = model->index(0, 0).data(Qt::TextAlignmentRole).toInt();
        QCOMPARE(picker.DBGrid1->columnWidth(0), 40);
        QCOMPARE(picker.DBGrid1->columnWidth(1), 200);
        QCOMPARE(picker.DBGrid1->columnWidth(2), 40);
        QCOMPARE(picker.DBGrid1->selectionMode(), QAbstractItemView::ExtendedSelection);
        // Opened, the first line is the current one and nothing is selected.
        QCOMPARE(picker.DBGrid1->currentIndex().row(), 0);
        QVERIFY(picker.DBGrid1->selectionModel()->selectedRows().isEmpty());
        QCOMPARE(picker.SpeedButton1->size(), QSize(120, 50));
        QCOMPARE(picker.SpeedButton2->size(), QSize(70, 50));
        // The grid's three columns fit the window without a horizontal scroll bar.
        QVERIFY(!picker.DBGrid1->horizontalScrollBar()->isVisible());
        picker.grab().save(QStringLiteral(ZARNO_BINARY_DIR "/tests/shipping-line-picker.png"));
        // Escape closes the picker, which lets the modal run return to the test.
        QTest::keyClick(picker.DBGrid1, Qt::Key_Escape);
    });
    QCOMPARE(caption, QStringLiteral("Linhas de Produtos"));
    QCOMPARE(titles, (QStringList{"Código", "Descrição", "Sigla"}));
    QCOMPARE(shown, descriptions);
    QVERIFY(codeAlignment & Qt::AlignRight);
}

void LinePickerTest::closingWritesOrKeepsTheLineList_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("clickedCodes"); // ctrl-clicked in this order
    QTest::addColumn<QString>("how");              // "ok", "all", "esc", "sair", "close"
    QTest::addColumn<QString>("after");            // "*" : every code in grid order

    // The lines are clicked as 1, 12, 7, but the list is written in grid order, by description, as
    // 12,7,1.
    QTest::newRow("codes in grid order, not in click order") << "9" << QStringList{"1", "12", "7"} << "ok"
                                                             << "12,7,1";
    QTest::newRow("one line") << "" << QStringList{"110"} << "ok"
                              << "110";
    // Confirming with nothing selected writes an empty list over the old one.
    QTest::newRow("nothing selected empties the list") << "3,5" << QStringList{} << "ok"
                                                       << "";
    QTest::newRow("select all lists every line") << "" << QStringList{} << "all"
                                                 << "*";
    // Every way of leaving other than confirming keeps the old list, even after a row was clicked.
    QTest::newRow("Esc keeps the list") << "3,5" << QStringList{"1"} << "esc"
                                        << "3,5";
    QTest::newRow("Sair keeps the list") << "3,5" << QStringList{"1"} << "sair"
                                         << "3,5";
    QTest::newRow("close box keeps the list") << "3,5" << QStringList{"1"} << "close"
                                              << "3,5";
}

void LinePickerTest::closingWritesOrKeepsTheLineList()
{
    QFETCH(QString, before);
    QFETCH(QStringList, clickedCodes);
    QFETCH(QString, how);
    QFETCH(QString, after);
    // Resolves "*" to every code in description order, joined with commas, to match the grid's
    // order.
    if (after == QLatin1String("*"))
        after = shippingtest::DemoSession::column(
                    QStringLiteral("SELECT CODIGO_LINHA FROM ZARNO_VEN.LINHA ORDER BY DESCRICAO"))
                    .join(QLatin1Char(','));
    // The old list is written straight into the box, so each row starts from a known value.
    m_window->sEdit1->setText(before);
    runPicker([&](TF_RExpedicaoLinhas& picker) {
        // As it opens: the user's clicks are the only selection.
        QTableView* grid = picker.DBGrid1;
        const QList<int> rows = rowsOf(grid, clickedCodes);
        QCOMPARE(rows.size(), clickedCodes.size());
        for (int row : rows)
            ctrlClickRow(grid, row);
        if (how == QLatin1String("all")) {
            QTest::mouseClick(picker.SpeedButton1, Qt::LeftButton);
            // Selecting all leaves the last row as the current one.
            QCOMPARE(grid->currentIndex().row(), grid->model()->rowCount() - 1);
        }
        if (how == QLatin1String("ok") || how == QLatin1String("all"))
            QTest::mouseClick(picker.SpeedButton2, Qt::LeftButton);
        else if (how == QLatin1String("esc"))
            QTest::keyClick(grid, Qt::Key_Escape);
        else if (how == QLatin1String("sair"))
            QTest::mouseClick(picker.B_Sair, Qt::LeftButton);
        else
            picker.close();
    });
    QCOMPARE(m_window->sEdit1->text(), after);
}

QTEST_MAIN(LinePickerTest)
#include "LinePickerTest.moc"
