/*
 * Exercises the form bases through small subclasses and direct instances: toolbar geometry and
 * button texts, when FormCreate and FormShow run, where Enter and Esc go from each kind of
 * control, how Localizar and the Sair1 action reach their targets, and how a consultation window
 * rewrites and reruns its grid's query when a column title is clicked. The sorting tests build a
 * throwaway SQLite file with the raw sqlite3 API, then reopen it through the Database, Query and
 * QueryTableModel layer under the connection name "Data_Base". The handler init installs before
 * every test collects ErrorGuard messages into m_errors, and cleanup removes it, so each test
 * starts with an empty list.
 */
#include "forms/TF_Consult_Form5.h"
#include "forms/TF_Print_Form5.h"
#include "forms/TNumEdit.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/ParamList.h"
#include "platform/db/Query.h"
#include "platform/db/QueryTableModel.h"
#include "platform/ui/ErrorGuard.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <sqlite3.h>

using namespace zarno;
using forms::TF_Consult_Form5;
using forms::TF_Print_Form5;
using forms::TF_Single_Form5;

namespace {

// A single-purpose window with one control of every kind the Enter key tells apart, and a
// handler of its own on B_Sair.
class ProbeWindow : public TF_Single_Form5
{
public:
    // The two edit boxes give Enter somewhere to move. enterKey chains edit1 to edit2 in the tab
    // order. Of the controls escClosesThroughTheSairButton looks up by name, only edit1 gets an
    // object name.
    QLineEdit* edit1 = new QLineEdit(this);
    QLineEdit* edit2 = new QLineEdit(this);
    QTableView* grid = new QTableView(this);
    QPlainTextEdit* memo = new QPlainTextEdit(this);
    QTreeView* tree = new QTreeView(this);
    // Three rows and three columns are shared by grid and tree, so column 2 is the last one and a
    // Return there must wrap the grid back to column 0.
    QStandardItemModel model{3, 3};
    // Counts runs of the extra handler connected to B_Sair in the constructor; a count of 1 proves
    // Esc or the Sair1 action went through the button's click.
    int sairHandlerRuns = 0;
    int formCreateRuns = 0;
    int formShowRuns = 0;
    // Set inside FormCreate. It is true only if the constructor body had already handed the tree
    // its model, which shows FormCreate runs after construction is complete.
    bool builtWhenCreated = false;

    ProbeWindow()
    {
        setWindowTitle(QStringLiteral("Probe"));
        resize(600, 400);
        edit1->setObjectName(QStringLiteral("edit1"));
        edit2->setObjectName(QStringLiteral("edit2"));
        edit1->setGeometry(10, 50, 100, 22);
        edit2->setGeometry(120, 50, 100, 22);
        grid->setGeometry(10, 80, 300, 120);
        memo->setGeometry(10, 210, 300, 60);
        tree->setGeometry(320, 80, 200, 120);
        grid->setModel(&model);
        tree->setModel(&model);
        // B_Sair already exists here because the base constructor runs first; this handler is
        // added beside whatever the base connects to the button.
        connect(B_Sair, &QToolButton::clicked, this, [this] { ++sairHandlerRuns; });
    }

    void FormShow() override { ++formShowRuns; }

    // Calls the base FormCreate before counting, so the base's own setup still happens.
    // createRunsFormCreateAfterTheConstructors expects exactly one run after create.
    void FormCreate() override
    {
        TF_Single_Form5::FormCreate();
        ++formCreateRuns;
        builtWhenCreated = tree->model() == &model;
    }
};

// A consultation window sorting its grid by the clicked title, as derived windows bind it.
class ConsultProbe : public TF_Consult_Form5
{
public:
    // code is the numeric box whose exited signal localizarRunsTheExitHandlingOfTheFocusedBox
    // watches.
    QTableView* grid = new QTableView(this);
    forms::TNumEdit* code = new forms::TNumEdit(this);

    ConsultProbe()
    {
        resize(500, 300);
        code->setGeometry(10, 45, 80, 22);
        grid->setGeometry(10, 75, 400, 200);
        // The header passes the clicked section index to CliqueTitulo through ui::guarded.
        // failingSortLeavesTheStatementAndRestoresTheCursor expects an exception from the sort to
        // arrive by this path as exactly one message in the ErrorGuard handler.
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                ui::guarded(this, [this](int column) { CliqueTitulo(grid, column); }));
    }

    using TF_Consult_Form5::B_Localiza;
};

// The report window base with only a count of its FormShow runs.
class CountingReportWindow : public TF_Print_Form5
{
public:
    int formShowRuns = 0;
    void FormShow() override { ++formShowRuns; }
};

// A failed wait marks the test failed, but QVERIFY returns only from this helper, so the calling
// test carries on past it.
void showAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Sets up fixtures with the sqlite3 C API before the Database layer opens the same file. The
// message is copied into a QString before sqlite3_free releases it, and QFAIL then ends only this
// helper.
void execSqlite(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error);
        sqlite3_free(error);
        QFAIL(qPrintable(text));
    }
}

} // namespace

class TestBaseForms : public QObject
{
    Q_OBJECT

    std::vector<QString> m_errors;

private slots:
    // Clears messages left by an earlier test and collects the text of each exception the guard
    // reports, ignoring the sender argument.
    void init()
    {
        m_errors.clear();
        ui::ErrorGuard::setHandler([this](QObject*, const std::exception& error) {
            m_errors.push_back(QString::fromUtf8(error.what()));
        });
    }

    // Puts the default handler back so collection into m_errors doesn't outlive this test object.
    void cleanup() { ui::ErrorGuard::resetHandler(); }

    // FormShow runs when the window is shown, again after it was hidden, but not when the window
    // system restores it from minimised: that would reset what the user typed. The same for the
    // single-purpose and the report window bases.
    void formShowRunsOnEachShowingNotOnARestore_data()
    {
        QTest::addColumn<bool>("report");
        QTest::newRow("single-purpose window") << false;
        QTest::newRow("report window") << true;
    }

    // runs points into the window before ownership moves into the unique_ptr. The object itself
    // stays where it is, so the pointer remains valid. The expected count is 1 on the first show,
    // stays 1 after minimise and restore, and becomes 2 after hide and show.
    void formShowRunsOnEachShowingNotOnARestore()
    {
        QFETCH(bool, report);
        std::unique_ptr<QWidget> window;
        const int* runs = nullptr;
        if (report) {
            auto made = TF_Print_Form5::create<CountingReportWindow>();
            runs = &made->formShowRuns;
            window = std::move(made);
        } else {
            auto made = TF_Single_Form5::create<ProbeWindow>();
            runs = &made->formShowRuns;
            window = std::move(made);
        }
        showAndActivate(*window);
        QCOMPARE(*runs, 1);
        window->showMinimized();
        // Gives the window system time to apply the minimise before the restore is asked for.
        QTest::qWait(50);
        window->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(*runs, 1);
        window->hide();
        showAndActivate(*window);
        QCOMPARE(*runs, 2);
    }

    void globalFormHasTheToolBarStrip()
    {
        // Expected to have a fixed size: minimum equals maximum.
        forms::TF_Global_Form5 window;
        showAndActivate(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("<Inserir um Título>"));
        QCOMPARE(window.size(), QSize(398, 210));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        // Looks a child up by object name and returns its geometry, which is relative to that
        // child's parent widget.
        const auto geometry = [&window](const char* name) {
            return window.findChild<QWidget*>(QLatin1String(name))->geometry();
        };
        QCOMPARE(geometry("Panel_ToolBar"), QRect(0, 0, 398, 37));
        QCOMPARE(geometry("Panel_TopToolBar"), QRect(0, 0, 398, 5));
        QCOMPARE(geometry("ToolBar1"), QRect(0, 5, 398, 30));
        QCOMPARE(geometry("Bevel_Panel"), QRect(0, 34, 398, 3));
        QCOMPARE(geometry("Panel_Separator_1"), QRect(0, 0, 1, 26));
    }

    void singleFormAddsSairAndFollowsItsWidth()
    {
        TF_Single_Form5 window;
        showAndActivate(window);
        auto* sair = window.findChild<QToolButton*>(QStringLiteral("B_Sair"));
        QVERIFY(sair);
        QCOMPARE(sair->text(), QStringLiteral("&Sair"));
        QCOMPARE(sair->toolTip(), QStringLiteral("Fechar a tela"));
        QCOMPARE(sair->geometry(), QRect(1, 0, 65, 26));
        auto* sair1 = window.findChild<QAction*>(QStringLiteral("Sair1"));
        QVERIFY(sair1);
        QCOMPARE(sair1->text(), QStringLiteral("&Sair"));
        QCOMPARE(sair1->shortcut(), QKeySequence(Qt::Key_Escape));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // The toolbar panel's width follows the window through resize or layout events that may be
        // delivered later, so QTRY_COMPARE polls instead of checking at once.
        window.resize(500, 260);
        QTRY_COMPARE(window.findChild<QWidget*>(QStringLiteral("Panel_ToolBar"))->width(), 500);
    }

    // left is the expected x of each visible button. B_Sair is at 1, B_Localiza at 74, and each
    // following button is 65 further on, the width of a button: 74, 139, 204. b_grafico is hidden,
    // so its -1 is never compared.
    void consultFormButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("visible");
        QTest::newRow("B_Sair") << "B_Sair"
                                << "&Sair"
                                << "Fechar a janela" << 1 << true;
        QTest::newRow("B_Localiza") << "B_Localiza"
                                    << "&Localizar"
                                    << "Localiza um registro" << 74 << true;
        QTest::newRow("b_detalhe") << "b_detalhe"
                                   << "&Detalhes"
                                   << "Exibir detalhes do item selecionado" << 139 << true;
        QTest::newRow("b_imprime") << "b_imprime"
                                   << "&Imprime"
                                   << "Imprimir os dados da consulta" << 204 << true;
        QTest::newRow("b_grafico") << "b_grafico"
                                   << "&Gráfico"
                                   << "Exibir o gráfico da consulta" << -1 << false;
    }

    // Each row builds a fresh consultation window, so button state can't carry over between rows.
    // Geometry is compared only for visible buttons.
    void consultFormButtons()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(int, left);
        QFETCH(bool, visible);
        TF_Consult_Form5 window;
        showAndActivate(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("F_Consult_Form5"));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        auto* button = window.findChild<QToolButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->isVisible(), visible);
        if (visible) {
            QCOMPARE(button->geometry(), QRect(left, 0, 65, 26));
        }
    }

    void createRunsFormCreateAfterTheConstructors()
    {
        // create constructs the window and runs FormCreate; both counters are read right after it
        // returns.
        auto window = TF_Single_Form5::create<ProbeWindow>();
        QCOMPARE(window->formCreateRuns, 1);
        QVERIFY(window->builtWhenCreated);
    }

    // startColumn -1 leaves the grid's current cell alone, and columnAfter -1 skips the column
    // check. Worked case: the grid at column 2 of 3 with Return ends at column 0, still on row 1.
    void enterKey_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<QString>("focusedAfter");
        QTest::addColumn<int>("columnAfter");

        QTest::newRow("edit box: Return moves on") << "edit1" << int(Qt::Key_Return) << -1 << "edit2" << -1;
        QTest::newRow("edit box: keypad Enter moves on")
            << "edit1" << int(Qt::Key_Enter) << -1 << "edit2" << -1;
        QTest::newRow("grid: next column") << "grid" << int(Qt::Key_Return) << 0 << "grid" << 1;
        QTest::newRow("grid: last column wraps to the first")
            << "grid" << int(Qt::Key_Return) << 2 << "grid" << 0;
        QTest::newRow("grid: keypad Enter") << "grid" << int(Qt::Key_Enter) << 1 << "grid" << 2;
        QTest::newRow("multi-line box keeps the focus")
            << "memo" << int(Qt::Key_Return) << -1 << "memo" << -1;
        QTest::newRow("grid site keeps the key") << "tree" << int(Qt::Key_Return) << -1 << "tree" << -1;
    }

    void enterKey()
    {
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(int, startColumn);
        QFETCH(QString, focusedAfter);
        QFETCH(int, columnAfter);

        ProbeWindow window;
        // Makes edit2 the next control after edit1, so moving on from edit1 has a defined target.
        QWidget::setTabOrder(window.edit1, window.edit2);
        showAndActivate(window);
        // Maps row names to controls. at throws std::out_of_range for a name that isn't listed.
        const std::map<QString, QWidget*> controls{{"edit1", window.edit1},
                                                   {"edit2", window.edit2},
                                                   {"grid", window.grid},
                                                   {"memo", window.memo},
                                                   {"tree", window.tree}};
        QWidget* target = controls.at(focused);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        if (startColumn >= 0) {
            // Row 1 is chosen so the later check can confirm Return changes the column but keeps
            // the row.
            window.grid->setCurrentIndex(window.model.index(1, startColumn));
        }
        // Created after the current cell is set, so it counts only activations caused by the key.
        QSignalSpy gridActivated(window.grid, &QAbstractItemView::activated);

        QTest::keyClick(target, Qt::Key(key));

        QCOMPARE(QApplication::focusWidget(), controls.at(focusedAfter));
        // Enter must not insert anything into an edit box; edit1 stays empty in every row.
        QCOMPARE(window.edit1->text(), QString());
        if (columnAfter >= 0) {
            QCOMPARE(window.grid->currentIndex().column(), columnAfter);
            QCOMPARE(window.grid->currentIndex().row(), 1);
            QCOMPARE(gridActivated.count(), 1); // the key went on to the grid
        }
        if (focused == QLatin1String("memo")) {
            // In a multi-line box Return keeps its normal meaning and types a line break.
            QCOMPARE(window.memo->toPlainText(), QStringLiteral("\n"));
        }
        // Enter must never close or accept the window.
        QVERIFY(window.isVisible());
    }

    void escClosesThroughTheSairButton_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("from an edit box") << "edit1";
        QTest::newRow("from a grid") << "grid";
        QTest::newRow("from a multi-line box") << "memo";
    }

    void escClosesThroughTheSairButton()
    {
        QFETCH(QString, focused);
        ProbeWindow window;
        // findChild matches object names, and only edit1 has one here, so grid and memo are picked
        // from the row name instead.
        QWidget* target = window.findChild<QWidget*>(focused);
        if (target == nullptr) {
            target = focused == QLatin1String("grid") ? static_cast<QWidget*>(window.grid) : window.memo;
        }
        // Queued with zero delay, so it runs once exec has started its modal loop; the Esc press
        // then arrives while the window runs modally.
        QTimer::singleShot(0, &window, [&window, target] {
            window.activateWindow();
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
        });
        // Rejected, together with a single run of the extra B_Sair handler, shows that Esc closed
        // the window by clicking B_Sair.
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QCOMPARE(window.sairHandlerRuns, 1);
        QVERIFY(!window.isVisible());
    }

    void sairMenuItemClicksSair()
    {
        ProbeWindow window;
        showAndActivate(window);
        // Triggering the menu action must click B_Sair, run its handler once and hide the window.
        window.findChild<QAction*>(QStringLiteral("Sair1"))->trigger();
        QCOMPARE(window.sairHandlerRuns, 1);
        QVERIFY(!window.isVisible());
    }

    void localizarRunsTheExitHandlingOfTheFocusedBox()
    {
        ConsultProbe window;
        showAndActivate(window);
        window.code->setFocus();
        QTRY_VERIFY(window.code->hasFocus());
        QSignalSpy exited(window.code, &forms::TNumEdit::exited);
        // Clicking Localizar with the numeric box focused must fire the box's exited signal once
        // and leave no widget focused.
        QTest::mouseClick(window.B_Localiza, Qt::LeftButton);
        QCOMPARE(exited.count(), 1);
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    // Expected rewriting: the statement is cut at the last line containing the ORDER BY marker,
    // unless that line is the first. From there it is replaced by the marker and an ORDER BY on
    // the field, quoted with inner quotes doubled. With no usable marker, the WHERE marker, the
    // ORDER BY marker and the ORDER BY line are appended. Worked case: in the third row the marker
    // at index 3 wins, so "ORDER BY 1" and "DESC" collapse into one new line.
    void sortedStatement_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        const QString where = QStringLiteral("/* Clausula WHERE */");
        const QString orderBy = QStringLiteral("/* Clausula ORDER BY */");
        QTest::newRow("no markers: three lines appended")
            << QStringList{"SELECT CODIGO, NOME", "FROM PRODUTO"} << "NOME"
            << QStringList{"SELECT CODIGO, NOME", "FROM PRODUTO", where, orderBy, "ORDER BY \"NOME\""};
        QTest::newRow("markers present: the last two lines replaced")
            << QStringList{"SELECT *",        "FROM PRODUTO", where,
                           "WHERE ATIVO = 1", orderBy,        "ORDER BY \"CODIGO\""}
            << "NOME" << QStringList{"SELECT *",        "FROM PRODUTO", where,
                                     "WHERE ATIVO = 1", orderBy,        "ORDER BY \"NOME\""};
        QTest::newRow("the last marker counts")
            << QStringList{"SELECT *", orderBy, "FROM T", orderBy, "ORDER BY 1", "DESC"} << "A"
            << QStringList{"SELECT *", orderBy, "FROM T", orderBy, "ORDER BY \"A\""};
        QTest::newRow("marker inside a longer line")
            << QStringList{"SELECT *", "FROM T " + orderBy + " X"} << "A"
            << QStringList{"SELECT *", orderBy, "ORDER BY \"A\""};
        QTest::newRow("only marker on the first line counts as none")
            << QStringList{orderBy, "SELECT *"} << "A"
            << QStringList{orderBy, "SELECT *", where, orderBy, "ORDER BY \"A\""};
        QTest::newRow("double quote in the field name doubled")
            << QStringList{"SELECT 1 AS \"A\"\"B\""} << "A\"B"
            << QStringList{"SELECT 1 AS \"A\"\"B\"", where, orderBy, "ORDER BY \"A\"\"B\""};
    }

    // Static, so the rewriting is tested with no window or database.
    void sortedStatement()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, field);
        QFETCH(QStringList, expected);
        QCOMPARE(TF_Consult_Form5::sortedStatement(lines, field), expected);
    }

    void clickingTitlesSortsTheGridsQuery()
    {
        // The temporary folder and its database file are removed when folder goes out of scope at
        // the end of the test.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("consulta.db"));
        {
            sqlite3* db = nullptr;
            // The raw sqlite3 handle is closed again before Database opens the same file.
            QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
            execSqlite(db, "CREATE TABLE PRODUTO (CODIGO INTEGER, NOME TEXT)");
            execSqlite(db, "INSERT INTO PRODUTO VALUES (1, 'PICANHA'), (2, 'ALCATRA'), (3, 'MAMINHA')");
            sqlite3_close(db);
        }
        // Query finds this connection by the name "Data_Base". The "SERVER NAME" parameter carries
        // the database file path for the SQLITE driver.
        db::Database database(QStringLiteral("Data_Base"), QStringLiteral("SQLITE"));
        db::ParamList params;
        params.setValue(QStringLiteral("SERVER NAME"), path);
        database.setParams(params);
        database.open();

        db::Query query(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("SELECT CODIGO, NOME"), QStringLiteral("FROM PRODUTO")});
        query.open();
        db::QueryTableModel model;
        model.setQuery(&query);

        ConsultProbe window;
        window.grid->setModel(&model);
        showAndActivate(window);
        // Clicks the middle of a header section in viewport coordinates; for a section starting at
        // 100 and 80 wide, the click lands at x 140.
        const auto clickTitle = [&window](int column) {
            QHeaderView* header = window.grid->horizontalHeader();
            const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
        };

        // Sorting on NOME puts ALCATRA first of PICANHA, ALCATRA and MAMINHA. The rewritten
        // statement keeps the two original lines before the markers.
        clickTitle(1);
        QVERIFY(m_errors.empty());
        const QStringList first = query.sql().lines();
        QCOMPARE(first.mid(2), (QStringList{QStringLiteral("/* Clausula WHERE */"),
                                            QStringLiteral("/* Clausula ORDER BY */"),
                                            QStringLiteral("ORDER BY \"NOME\"")}));
        QVERIFY(query.isActive());
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("ALCATRA"));

        // A second title click replaces only the last line: the length and the prefix stay the
        // same, and CODIGO 1 brings PICANHA to the top.
        clickTitle(0);
        const QStringList second = query.sql().lines();
        QCOMPARE(second.size(), first.size());
        QCOMPARE(second.mid(0, first.size() - 1), first.mid(0, first.size() - 1));
        QCOMPARE(second.last(), QStringLiteral("ORDER BY \"CODIGO\""));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("PICANHA"));
        // No override cursor may remain once the sort has finished.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void failingSortLeavesTheStatementAndRestoresTheCursor()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("consulta.db"));
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
            execSqlite(db, "CREATE TABLE PRODUTO (CODIGO INTEGER, NOME TEXT)");
            execSqlite(db, "INSERT INTO PRODUTO VALUES (1, 'PICANHA')");
            sqlite3_close(db);
        }
        db::Database database(QStringLiteral("Data_Base"), QStringLiteral("SQLITE"));
        db::ParamList params;
        params.setValue(QStringLiteral("SERVER NAME"), path);
        database.setParams(params);
        database.open();
        db::Query query(QStringLiteral("Data_Base"));
        // Runs as it is, but an ORDER BY after LIMIT is a syntax error.
        query.setSql({QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO"), QStringLiteral("LIMIT 5")});
        // The original statement runs, so the query is active before the click.
        query.open();
        db::QueryTableModel model;
        model.setQuery(&query);

        ConsultProbe window;
        window.grid->setModel(&model);
        showAndActivate(window);
        // Emits the header signal directly instead of clicking, which still goes through the
        // guarded connection.
        window.grid->horizontalHeader()->sectionClicked(0);

        // Expected after the failure: one reported error, the statement already rewritten to sort
        // on CODIGO, the query closed, and no override cursor left behind.
        QCOMPARE(m_errors.size(), std::size_t(1));
        QCOMPARE(query.sql().lines().last(), QStringLiteral("ORDER BY \"CODIGO\""));
        QVERIFY(!query.isActive());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

// Creates the application object these widget tests need and runs every private slot.
QTEST_MAIN(TestBaseForms)
#include "tst_BaseForms.moc"
