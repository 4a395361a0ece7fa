// The report window's load-list lookup on a generated stand-in of the host database, through the
// Oracle dialect as the module runs it.

#include "LookupFixture.h"
#include "lookup/ColumnSearchPanel.h"
#include "lookup/RowIndicatorHeader.h"
#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/db/Query.h"
#include "standin/DemoDataGenerator.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace zarno::lookup;
using lookuptest::ModalDriver;

namespace {

// The load-list lookup of the report window in region mode, for every region of company 1.
const QString kLoadLists = QStringLiteral(
    " SELECT /*PRG# 344*/ ROM.SEQUENCIAL_ROMANEIO \"Romaneio\"         ,TRUNC(ROM.DATA) \"Data\"  "
    "       ,REG.NOME \"Região Venda\"     FROM ZARNO_VEN.ROMANEIO ROM         ,ZARNO_FIN.REGIAO_VENDA REG  "
    "       ,(SELECT VISUALIZAR_REGIOES FROM ZARNO_RH.FUNCIONARIO WHERE USERNAME = USER) FU    WHERE "
    "ROM.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA      AND ROM.SEQUENCIAL_REGIAO_VENDA = "
    "DECODE( 0 "
    ",0,ROM.SEQUENCIAL_REGIAO_VENDA,0)      AND ROM.CODIGO_EMPRESA = 1      AND (((FU.VISUALIZAR_REGIOES = "
    "0) AND "
    " EXISTS (SELECT 1                                                      FROM ZARNO_FIN.REGIAO_USUARIO RU "
    "     "
    "                                               WHERE RU.SEQUENCIAL_REGIAO_VENDA = "
    "ROM.SEQUENCIAL_REGIAO_VENDA "
    "                                                      AND RU.USUARIO = USER)) OR (FU.VISUALIZAR_REGIOES "
    "= 1))  "
    "ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC");

// Customers as a report window lists them for its customer lookup.
const QString kCustomers = QStringLiteral("SELECT CODIGO_CLIENTE \"Cliente\", RAZAO_SOCIAL \"Razão Social\", "
                                          "CIDADE \"Cidade\" FROM ZARNO_FIN.CLIENTE");
// A statement given as two lines, the second filtering on the :WordSearch parameter; variant 1 of
// the column test sets it directly on the dialog's query with WordSearch on.
const QStringList kCustomersByWord{
    "SELECT CODIGO_CLIENTE \"Cliente\", RAZAO_SOCIAL \"Razão Social\" FROM ZARNO_FIN.CLIENTE",
    "WHERE UPPER(RAZAO_SOCIAL) LIKE :WordSearch"};
// The leading 0 SEL column is what the multi-selection dialog turns into its tick column, which
// the test expects to be 41 pixels wide.
const QString kTickedCustomers = QStringLiteral(
    "SELECT 0 SEL, CODIGO_CLIENTE \"Cliente\", RAZAO_SOCIAL \"Razão Social\" FROM ZARNO_FIN.CLIENTE");

// Screenshots go where ZARNO_SCREENSHOTS points, else into a folder of the temporary directory.
void saveScreenshot(QWidget& window, const QString& name)
{
    QString folder = qEnvironmentVariable("ZARNO_SCREENSHOTS");
    // The temporary directory is used only when the variable is unset or empty.
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("zarno-screenshots"));
    // mkpath also creates missing parents and succeeds when the folder exists, so repeated runs
    // reuse it.
    QDir().mkpath(folder);
    // A failed save marks the calling test as failed, but QVERIFY returns only from this helper.
    QVERIFY(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// Every shown column is at least as wide as the grid's own measure of its title and its rows (so
// no text is elided), unless that measure passes the lookup's cap; when the columns leave room,
// the last one reaches the right edge of the grid.
void checkColumnsShowTheirText(QTableView* grid)
{
    // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, hence the call
    // through the base pointer.
    const auto* view = static_cast<const QAbstractItemView*>(grid);
    QHeaderView* header = grid->horizontalHeader();
    int last = -1;
    int natural = 0;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        const int needed = std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
        // The 320 cap means a long text column need not grow past that width: a need of 500
        // expects 320, a need of 90 expects 90.
        const int expected = std::min(needed, 320);
        QVERIFY2(grid->columnWidth(column) >= expected, qPrintable(QStringLiteral("column %1: %2 < %3")
                                                                       .arg(column)
                                                                       .arg(grid->columnWidth(column))
                                                                       .arg(expected)));
        // Only shown columns add to natural, so hidden columns never count toward filling the
        // viewport.
        natural += expected;
        last = column;
    }
    QVERIFY(last >= 0);
    // The last shown column must end exactly at the viewport's right edge only when the expected
    // widths add up to less than the viewport.
    if (natural < grid->viewport()->width())
        QCOMPARE(header->sectionViewportPosition(last) + grid->columnWidth(last), grid->viewport()->width());
}

// Codes (first column) of the rows whose `column` contains `word`, compared as a Portuguese
// reader would, whatever the case.
QVariantList rowsContaining(const QString& sql, int column, const QString& word)
{
    // Runs the statement directly on the Data_Base connection, outside any dialog, to find the
    // rows the dialog ought to list.
    zarno::db::Query query("Data_Base");
    query.setSql({sql});
    query.open();
    QVariantList codes;
    // Every row is scanned. Qt's case-insensitive contains folds accented letters as well, so É
    // matches é and the expected codes do not depend on the option under test.
    for (query.first(); !query.eof(); query.next()) {
        if (query.field(column).asString().contains(word, Qt::CaseInsensitive))
            codes << query.field(0).asVariant();
    }
    return codes;
}

} // namespace

// Drives the real lookup dialogs against one demo database generated once for the whole run. In
// each test a ModalDriver callback acts inside the modal loop and then closes the dialog, and the
// recorder's error list is expected to stay empty.
class StandInLookupTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void enterReturnsTheNewestLoadList();
    void searchByRegionPrefix();
    void accentedSearchesFindDemoRows_data();
    void accentedSearchesFindDemoRows();
    void columnsShowTheirTextOnDemoRows_data();
    void columnsShowTheirTextOnDemoRows();
    void multiSelectionOnDemoRows();
    void rowIndicatorMarksTheCurrentRow();

private:
    // Returns the first column of the first row of a one-off statement; expected values are
    // computed with it from the same data the dialog reads.
    QVariant scalar(const QString& sql);

    // Holds demo.db; QTemporaryDir removes the folder when the test object is destroyed.
    QTemporaryDir m_dir;
    // Registered under the name Data_Base, the name scalar() and rowsContaining() open their
    // queries with.
    std::unique_ptr<zarno::db::Database> m_database;
    lookuptest::Recorder m_recorder;
};

void StandInLookupTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath("demo.db");
    zarno::standin::DemoOptions options;
    // Later checks rely on this scale to give the grid more than 20 rows.
    options.scale = 400;
    options.hashIterations = 1;
    zarno::standin::DemoDataGenerator(options).generateFile(path.toStdString());
    // The ORACLE dialect is why the statements here use TRUNC, DECODE and USER over a generated
    // file.
    m_database = std::make_unique<zarno::db::Database>("Data_Base", "ORACLE");
    zarno::db::ParamList params;
    // SERVER NAME is the path of the generated file, and the password is the generator's default
    // for user ZARNO.
    params.setValue("SERVER NAME", path);
    params.setValue("USER NAME", "ZARNO");
    params.setValue("PASSWORD", zarno::standin::DemoOptions::kDefaultUserPassword);
    m_database->setParams(params);
    m_recorder.install();
}

QVariant StandInLookupTest::scalar(const QString& sql)
{
    zarno::db::Query query("Data_Base");
    query.setSql({sql});
    query.open();
    return query.field(0).asVariant();
}

void StandInLookupTest::enterReturnsTheNewestLoadList()
{
    // kLoadLists sorts by SEQUENCIAL_ROMANEIO DESC, so the grid's first row holds this maximum,
    // and Return should pick it.
    const QVariant newest =
        scalar("SELECT MAX(SEQUENCIAL_ROMANEIO) FROM ZARNO_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 1");
    TF_PesquisaGlobal5 dialog;
    QString column, operador;
    ModalDriver driver([&](QDialog&) {
        // Read inside the modal loop. Default field 3 selects the third column, Região Venda, and
        // default operator 1 selects the first entry of the variant-5 list, Iniciado.
        column = dialog.Panel1->ComboBox1->currentText();
        operador = dialog.Panel1->ComboBox2->currentText();
        QTest::keyClick(dialog.grid(), Qt::Key_Return);
    });
    // Open blocks until the dialog closes and returns the first column of the chosen row, the
    // load-list number.
    const QVariant value = dialog.Open(kLoadLists, 1, 3, 1, pgWordSearch, "");
    QCOMPARE(column, QString("Região Venda"));
    QCOMPARE(operador, QString("Iniciado"));
    QCOMPARE(value.toLongLong(), newest.toLongLong());
    QVERIFY(m_recorder.errors.isEmpty());
}

void StandInLookupTest::searchByRegionPrefix()
{
    // MIN(NOME) picks a region that surely exists. Its first three letters are typed in lower
    // case, so the Iniciado search must ignore case to find it.
    const QString region = scalar("SELECT MIN(NOME) FROM ZARNO_FIN.REGIAO_VENDA").toString();
    QVERIFY(region.size() >= 3);
    TF_PesquisaGlobal5 dialog;
    QStringList regions;
    ModalDriver driver([&](QDialog&) {
        lookuptest::typeText(dialog.Panel1->Word_Search, region.left(3).toLower());
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
        const QAbstractItemModel* model = dialog.grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            regions << model->index(row, 2).data().toString();
        QTest::keyClick(dialog.grid(), Qt::Key_Escape);
    });
    dialog.Open(kLoadLists, 1, 3, 1, pgWordSearch, "");
    QVERIFY(m_recorder.errors.isEmpty());
    QVERIFY(!regions.isEmpty());
    // Every listed row must start with the prefix, case aside, since Iniciado anchors the pattern
    // at the start.
    for (const QString& name : regions)
        QVERIFY2(name.toUpper().startsWith(region.left(3).toUpper()), qPrintable(name));
}

void StandInLookupTest::accentedSearchesFindDemoRows_data()
{
    QTest::addColumn<QString>("caseOption");
    QTest::addColumn<int>("column"); // 1-based entry of the column list
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("found"); // false: the option compares as typed and finds nothing
    // Words typed in the opposite case to the stored text must be found under Maiúsculas and
    // Minúsculas, which fold both sides. Under Idêntico, Goiânia is found as typed, but josé finds
    // nothing. Column 2 is Razão Social and 3 is Cidade.
    QTest::newRow("josé under Maiúsculas") << "RadioMaiuscula" << 2 << "josé" << true;
    QTest::newRow("são under Maiúsculas") << "RadioMaiuscula" << 2 << "são" << true;
    QTest::newRow("goiânia under Maiúsculas") << "RadioMaiuscula" << 3 << "goiânia" << true;
    QTest::newRow("JOSÉ under Minúsculas") << "RadioMinuscula" << 2 << "JOSÉ" << true;
    QTest::newRow("GOIÂNIA under Minúsculas") << "RadioMinuscula" << 3 << "GOIÂNIA" << true;
    QTest::newRow("Goiânia under Idêntico") << "RadioIdentico" << 3 << "Goiânia" << true;
    QTest::newRow("josé under Idêntico") << "RadioIdentico" << 2 << "josé" << false;
}

void StandInLookupTest::accentedSearchesFindDemoRows()
{
    QFETCH(QString, caseOption);
    QFETCH(int, column);
    QFETCH(QString, word);
    QFETCH(bool, found);
    // column - 1 turns the 1-based list entry into the 0-based field index used by rowsContaining.
    const QVariantList expected = found ? rowsContaining(kCustomers, column - 1, word) : QVariantList();
    QVERIFY(!found || !expected.isEmpty()); // the demo data holds the word

    TF_PesquisaGlobal5 dialog;
    int rows = -1;
    ModalDriver driver([&](QDialog& d) {
        d.findChild<QRadioButton*>(caseOption)->setChecked(true);
        dialog.Panel1->Word_Search->clear();
        lookuptest::typeText(dialog.Panel1->Word_Search, word);
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
        if (!d.isVisible())
            return; // a single hit ends the dialog with that row
        auto* model = dialog.grid()->model();
        // The model may hold only a first batch; fetching until canFetchMore is false makes
        // rowCount the full number of matches.
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        rows = model->rowCount();
        QTest::keyClick(dialog.grid(), Qt::Key_Escape);
    });
    const QVariant chosen = dialog.Open(kCustomers, 1, column, 3, pgWordSearch, "");
    QVERIFY(m_recorder.errors.isEmpty());
    // One expected row means the dialog returned it by itself. Otherwise the callback pressed
    // Escape, so the result is null and the grid must have listed exactly the expected rows, zero
    // for the Idêntico miss.
    if (expected.size() == 1) {
        QCOMPARE(chosen.toLongLong(), expected.front().toLongLong());
    } else {
        QVERIFY(chosen.isNull());
        QCOMPARE(rows, expected.size());
    }
}

void StandInLookupTest::columnsShowTheirTextOnDemoRows_data()
{
    QTest::addColumn<int>("variant");
    // The number selects the dialog class: 1 TF_PesquisaGlobal, 2 TF_PesquisaGlobal2, 5
    // TF_PesquisaGlobal5, all on the same customers.
    QTest::newRow("parameter search") << 1;
    QTest::newRow("column search") << 2;
    QTest::newRow("report windows' lookup") << 5;
}

void StandInLookupTest::columnsShowTheirTextOnDemoRows()
{
    QFETCH(int, variant);
    bool checked = false;
    const auto check = [&](QDialog& d) {
        // One callback serves all three classes, so it finds the grid by its object name, DBGrid1.
        auto* grid = d.findChild<QTableView*>("DBGrid1");
        QVERIFY(grid->model()->rowCount() > 20);
        checkColumnsShowTheirText(grid);
        saveScreenshot(d, QStringLiteral("lookup-variant-%1").arg(variant));
        // checked proves the callback ran; without it, a dialog that never showed would let the
        // test pass unchecked.
        checked = true;
        QTest::keyClick(grid, Qt::Key_Escape);
    };
    ModalDriver driver(check);
    // Variant 1 is set up through members and opened without arguments; the other variants take
    // the statement and settings as Open arguments.
    if (variant == 1) {
        TF_PesquisaGlobal dialog;
        dialog.query().setSql(kCustomersByWord);
        dialog.ResultField = 1;
        dialog.WordSearch = true;
        dialog.Open();
    } else if (variant == 2) {
        TF_PesquisaGlobal2 dialog;
        dialog.Open(kCustomers, 1, 2, 1, pgWordSearch);
    } else {
        TF_PesquisaGlobal5 dialog;
        dialog.Open(kCustomers, 1, 2, 3, pgWordSearch, "");
    }
    QVERIFY(checked);
    QVERIFY(m_recorder.errors.isEmpty());
}

void StandInLookupTest::multiSelectionOnDemoRows()
{
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kTickedCustomers;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    int tickWidth = 0;
    int rows = 0;
    ModalDriver driver([&](QDialog& d) {
        tickWidth = dialog.grid()->columnWidth(0);
        rows = dialog.grid()->model()->rowCount();
        saveScreenshot(d, QStringLiteral("lookup-multi-selection"));
        QTest::keyClick(dialog.grid(), Qt::Key_Escape);
    });
    // Escape yields no value, and driver.ran() shows the measurements were really taken.
    QVERIFY(!dialog.Open().has_value());
    QVERIFY(driver.ran());
    QVERIFY(rows > 20);
    // The tick column stays 41 pixels wide however many rows there are.
    QCOMPARE(tickWidth, 41);
}

void StandInLookupTest::rowIndicatorMarksTheCurrentRow()
{
    TF_PesquisaGlobal5 dialog;
    int marked = -1;
    int width = 0;
    bool markOnRow = false, markElsewhere = true;
    ModalDriver driver([&](QDialog&) {
        QTableView* grid = dialog.grid();
        grid->setFocus();
        // Fourteen Down presses from row 0 make row 14 current.
        for (int i = 0; i < 14; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        auto* strip = qobject_cast<RowIndicatorHeader*>(grid->verticalHeader());
        QVERIFY(strip);
        marked = strip->markedRow();
        width = strip->width();
        const QImage image = strip->grab().toImage();
        // A row counts as marked when any pixel of its section, clipped to the grabbed image, has
        // a grey level below 60.
        const auto darkIn = [&](int row) {
            const int top = strip->sectionViewportPosition(row);
            for (int y = std::max(0, top); y < std::min(image.height(), top + strip->sectionSize(row)); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 60)
                        return true;
            return false;
        };
        markOnRow = darkIn(14);
        // Rows 13, 15 and 0 must stay unmarked, so the mark followed the current row instead of
        // being added beside others.
        markElsewhere = darkIn(13) || darkIn(15) || darkIn(0);
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    dialog.Open(kCustomers, 1, 2, 3, pgWordSearch, "");
    QCOMPARE(marked, 14);
    QCOMPARE(width, RowIndicatorHeader::Width);
    QVERIFY(markOnRow);
    QVERIFY(!markElsewhere);
}

QTEST_MAIN(StandInLookupTest)
#include "StandInLookupTest.moc"
