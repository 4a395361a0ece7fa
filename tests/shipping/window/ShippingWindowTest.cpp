// The Shipping Report window on a generated demo database, driven as a user drives it: real
// clicks and key presses, the shared lookup dialog run inside its modal loop, message boxes and
// the error handler recorded.

#include "ShippingWindowFixture.h"
#include "forms/TNumEdit.h"
#include "lookup/ColumnSearchPanel.h"
#include "lookup/LookupDialogs.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "shipping/DBLookupComboBox.h"
#include "shipping/ElidedLabel.h"
#include "shipping/RadioGroup.h"
#include "shipping/TF_RExpedicao.h"
#include "shipping/request/StatementTexts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

using namespace zarno;
using shipping::TF_RExpedicao;
using shippingtest::collapsed;

namespace {

// The pieces the search statements share, as the window's statements write them.
QString regionPermission(const QString& alias)
{
    // Builds the region-mode access clause for a given table alias, so "PED" yields
    // PED.SEQUENCIAL_REGIAO_VENDA in the subquery. A row passes when FU.VISUALIZAR_REGIOES is 1,
    // or when it is 0 and the connected user has a REGIAO_USUARIO row for that region. Any other
    // value, NULL included, matches neither branch. The clause reads FU, so every statement that
    // appends it must also carry kFu in its FROM list.
    return QStringLiteral(
               "AND (((FU.VISUALIZAR_REGIOES = 0) AND EXISTS (SELECT 1 FROM ZARNO_FIN.REGIAO_USUARIO RU "
               "WHERE RU.SEQUENCIAL_REGIAO_VENDA = %1.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER)) "
               "OR (FU.VISUALIZAR_REGIOES = 1))")
        .arg(alias);
}

// A one-row inline view holding the connected user's region permission, aliased FU for
// regionPermission. It starts with a comma because it is appended straight after the other FROM
// tables.
const QString kFu =
    QStringLiteral(",(SELECT VISUALIZAR_REGIOES FROM ZARNO_RH.FUNCIONARIO WHERE USERNAME = USER) FU");
// The team-mode counterpart of regionPermission: it keeps only orders whose sales team lists the
// connected user. It refers to PED, so it only fits statements that alias the order table that
// way.
const QString kTeamPermission = QStringLiteral("AND EXISTS (SELECT 1 FROM ZARNO_VEN.EQUIPE_VENDA_USUARIO EU "
                                               "WHERE EU.ID_EQUIPE_VENDA = PED.ID_EQUIPE_VENDA "
                                               "AND EU.USERNAME = USER)");
// Keeps only orders with at least one lot item. Among the expected searches, only the order search
// appends it.
const QString kShippedItems =
    QStringLiteral("AND EXISTS (SELECT 1 FROM ZARNO_VEN.ITEM_PEDIDO_LOTE IPL, ZARNO_VEN.ITEM_PEDIDO IP WHERE "
                   "IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO AND IP.SEQUENCIAL_PEDIDO = "
                   "PED.SEQUENCIAL_PEDIDO )");

// The four numbers the searches paste into their text, declared in the order R, M, P, A so that
// the braces {R, M, P, A} in the test fill them by position. A zero means no filter: DECODE(x, 0,
// col, x) then compares the column with itself.
struct Boxes
{
    int R = 0; // region or team, nEdit6
    int M = 0; // load list, nEdit1
    int P = 0; // order, nEdit2
    int A = 0; // agent, nEdit5
};

// Each search statement as the window's layout of the Part writes it; E is the company code.
QString expectedSearch(const QString& button, bool team, const Boxes& b, const QString& E,
                       bool seesAllRegions)
{
    // The numbers become plain integer literals inside the statement rather than bind parameters.
    // With R = 2, the load-list search in region mode reads "DECODE( 2
    // ,0,ROM.SEQUENCIAL_REGIAO_VENDA,2)".
    const QString R = QString::number(b.R), M = QString::number(b.M), P = QString::number(b.P),
                  A = QString::number(b.A);
    // The pieces are collected here and joined with single blanks at the end. The comparison
    // collapses only runs of blanks, so a blank after "(" still counts: "DECODE( 2" and "DECODE(2"
    // differ.
    QStringList s;
    // Branch order matters. Both load-list variants are tested before the others. For B_Regiao,
    // team mode is tested first, so a team company always lists the user's teams whatever the
    // region permission. Only then does seesAllRegions choose between the full region table and
    // the user's assigned regions. A button name matching no branch gives an empty string.
    if (button == QLatin1String("B_Romaneio") && !team)
        s << "SELECT /*PRG# 344*/ ROM.SEQUENCIAL_ROMANEIO \"Romaneio\" ,TRUNC(ROM.DATA) \"Data\" ,REG.NOME "
             "\"Região Venda\""
          << "FROM ZARNO_VEN.ROMANEIO ROM ,ZARNO_FIN.REGIAO_VENDA REG" << kFu
          << "WHERE ROM.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA"
          << "AND ROM.SEQUENCIAL_REGIAO_VENDA = DECODE( " + R + " ,0,ROM.SEQUENCIAL_REGIAO_VENDA," + R + ")"
          << "AND ROM.CODIGO_EMPRESA = " + E << regionPermission("ROM")
          << "ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC";
    else if (button == QLatin1String("B_Romaneio"))
        s << "SELECT /*PRG# 344*/ DISTINCT ROM.SEQUENCIAL_ROMANEIO \"Romaneio\" ,TRUNC(ROM.DATA) \"Data\" "
             ",E.DESCRICAO \"Equipe Venda\""
          << "FROM ZARNO_VEN.ROMANEIO ROM ,ZARNO_VEN.PEDIDO PED ,ZARNO_VEN.EQUIPE_VENDA E"
          << "WHERE ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO AND PED.ID_EQUIPE_VENDA = "
             "E.ID_EQUIPE_VENDA"
          << "AND PED.ID_EQUIPE_VENDA = DECODE( " + R + " ,0,PED.ID_EQUIPE_VENDA," + R + ")"
          << "AND ROM.PLACA_VEICULO IS NOT NULL AND ROM.NUMERO_LACRE IS NOT NULL"
          << "AND ROM.CODIGO_EMPRESA = " + E << kTeamPermission << "ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC";
    else if (button == QLatin1String("B_Pedido"))
        s << "SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO \"Pedido\" ,ROM.SEQUENCIAL_ROMANEIO \"Romaneio\""
          << (team ? ",E.DESCRICAO \"Equipe Venda\"" : ",REG.NOME \"Região Venda\"")
          << "FROM ZARNO_VEN.ROMANEIO ROM ,ZARNO_VEN.PEDIDO PED"
          << (team ? ",ZARNO_VEN.EQUIPE_VENDA E" : ",ZARNO_FIN.REGIAO_VENDA REG") << (team ? "" : kFu)
          << "WHERE ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO"
          << (team ? "AND PED.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA"
                   : "AND PED.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA")
          << "AND PED.SEQUENCIAL_ROMANEIO = DECODE(" + M + " ,0,PED.SEQUENCIAL_ROMANEIO," + M + ")"
          << (team ? "AND PED.ID_EQUIPE_VENDA = DECODE( " + R + " ,0,PED.ID_EQUIPE_VENDA," + R + ")"
                   : "AND PED.SEQUENCIAL_REGIAO_VENDA = DECODE( " + R + " ,0,PED.SEQUENCIAL_REGIAO_VENDA," +
                         R + ")")
          << "AND PED.CODIGO_EMPRESA = " + E << (team ? kTeamPermission : regionPermission("PED"))
          << kShippedItems << "ORDER BY PED.SEQUENCIAL_PEDIDO DESC";
    else if (button == QLatin1String("B_Produto"))
        s << "SELECT /*PRG# 344*/ DISTINCT PRD.CODIGO_PRODUTO \"Produto\" ,PRD.DESCRICAO \"Descrição\" "
             ",PED.SEQUENCIAL_PEDIDO \"Pedido\""
          << "FROM ZARNO_VEN.PEDIDO PED ,ZARNO_VEN.ITEM_PEDIDO IPE ,ZARNO_VEN.ITEM_PEDIDO_LOTE IPL "
             ",ZARNO_VEN.PRODUTO PRD"
          << (team ? "" : kFu)
          << "WHERE PED.SEQUENCIAL_PEDIDO = IPE.SEQUENCIAL_PEDIDO AND IPE.SEQUENCIAL_ITEM_PEDIDO = "
             "IPL.SEQUENCIAL_ITEM_PEDIDO"
          << "AND IPL.SEQUENCIAL_PRODUTO = PRD.SEQUENCIAL_PRODUTO"
          << "AND PED.SEQUENCIAL_ROMANEIO = DECODE( " + M + ",0,PED.SEQUENCIAL_ROMANEIO," + M + ")"
          << "AND PED.SEQUENCIAL_PEDIDO = DECODE(" + P + ",0,PED.SEQUENCIAL_PEDIDO," + P + ")"
          << "AND PED.CODIGO_EMPRESA = " + E << (team ? kTeamPermission : regionPermission("PED"))
          << "ORDER BY PED.SEQUENCIAL_PEDIDO, PRD.CODIGO_PRODUTO";
    else if (button == QLatin1String("B_Cliente"))
        s << "SELECT /*PRG# 344*/ DISTINCT CLI.CODIGO_CLIENTE \"Código\" ,CLI.RAZAO_SOCIAL \"Cliente\""
          << ",PED.SEQUENCIAL_ROMANEIO \"Romaneio\" ,PED.SEQUENCIAL_PEDIDO \"Pedido\" "
             ",ped.codigo_representante \"Agente\""
          << "FROM ZARNO_VEN.PEDIDO PED ,ZARNO_FIN.CLIENTE CLI ,zarno_fin.representante rep"
          << (team ? "" : kFu)
          << "WHERE PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE AND ped.codigo_representante = "
             "rep.codigo_representante"
          << (team ? "AND PED.ID_EQUIPE_VENDA = DECODE(" + R + " ,0,PED.ID_EQUIPE_VENDA, " + R + ")"
                   : "AND PED.SEQUENCIAL_REGIAO_VENDA = DECODE(" + R + " ,0,PED.SEQUENCIAL_REGIAO_VENDA, " +
                         R + ")")
          << "AND PED.SEQUENCIAL_ROMANEIO = DECODE(" + M + ",0,PED.SEQUENCIAL_ROMANEIO," + M + ")"
          << "AND PED.SEQUENCIAL_PEDIDO = DECODE(" + P + ",0,PED.SEQUENCIAL_PEDIDO," + P + ")"
          << "AND PED.CODIGO_REPRESENTANTE = DECODE(" + A + ",0,PED.CODIGO_REPRESENTANTE," + A + ")"
          << "AND PED.CODIGO_EMPRESA = " + E << (team ? kTeamPermission : regionPermission("PED"))
          << "ORDER BY PED.SEQUENCIAL_PEDIDO DESC";
    else if (button == QLatin1String("B_Agente"))
        s << "SELECT /*PRG# 344*/ DISTINCT PED.CODIGO_REPRESENTANTE \"Agente\" ,REP.razao_social "
             "\"Descrição\""
          << ",PED.SEQUENCIAL_ROMANEIO \"Romaneio\" ,PED.SEQUENCIAL_PEDIDO \"Pedido\""
          << "FROM ZARNO_VEN.PEDIDO PED ,ZARNO_FIN.REPRESENTANTE REP" << (team ? "" : kFu)
          << "WHERE PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE"
          << (team ? "AND PED.ID_EQUIPE_VENDA = DECODE(" + R + " ,0,PED.ID_EQUIPE_VENDA," + R + ")"
                   : "AND PED.SEQUENCIAL_REGIAO_VENDA = DECODE( " + R + " ,0,PED.SEQUENCIAL_REGIAO_VENDA," +
                         R + ")")
          << "AND PED.SEQUENCIAL_ROMANEIO = DECODE( " + M + ",0,PED.SEQUENCIAL_ROMANEIO," + M + ")"
          << "AND PED.SEQUENCIAL_PEDIDO = DECODE (" + P + ",0,PED.SEQUENCIAL_PEDIDO," + P + ")"
          << "AND PED.CODIGO_EMPRESA = " + E << (team ? kTeamPermission : regionPermission("PED"))
          << "ORDER BY PED.SEQUENCIAL_PEDIDO DESC";
    else if (button == QLatin1String("B_Regiao") && team)
        s << " select /*PRG #6134*/ e.id_equipe_venda \"Código\", e.Descricao \"Descricao\"    from "
             "zarno_ven.equipe_venda e ,         zarno_ven.equipe_venda_usuario eu   where e.id_equipe_venda "
             "= "
             "eu.id_equipe_venda     and eu.username = user ";
    else if (button == QLatin1String("B_Regiao") && seesAllRegions)
        s << "SELECT /*PRG #6134*/ SEQUENCIAL_REGIAO_VENDA \"Código\", NOME \"Nome\"  FROM "
             "ZARNO_FIN.REGIAO_VENDA";
    else if (button == QLatin1String("B_Regiao"))
        s << "select /*PRG #6134*/ rv.sequencial_regiao_venda \"Código\", nome \"Descricao\""
          << "from zarno_fin.regiao_venda rv, zarno_fin.regiao_usuario ru"
          << "where rv.sequencial_regiao_venda = ru.sequencial_regiao_venda and ru.usuario = user";
    else if (button == QLatin1String("b_Op"))
        s << " SELECT /*PRG #7852*/ T.ID_TABELA_PCP \"Número\", T.DESCRICAO \"Descrição\" FROM "
             "ZARNO_PCP.TABELA_PCP T where T.codigo_empresa = " +
                 E;
    // The pieces are joined with single blanks. The empty pieces from the team ternaries leave
    // double blanks, which collapsed() removes before comparing.
    return s.join(QLatin1Char(' '));
}

// What a modal dialog showed and how it was left.
struct SeenDialog
{
    // The dialog class name read through the meta-object, so it carries the namespace, as in
    // "zarno::lookup::TF_PesquisaGlobal5".
    QString className;
    // Only the second line of the lookup's SQL is kept. It stays empty when the SQL has fewer
    // lines and when the dialog is not the lookup dialog.
    QString statement;
    // The current texts of the lookup panel's first and second combo boxes at the moment the
    // dialog came up.
    QString column;
    QString operatorText;
    // The display text of column 0 for every row of the grid's model, in model order.
    QStringList firstColumn;
};

// Runs inside the dialog's modal loop, called through lookuptest::ModalDriver. It reads everything
// before sending the closing key, because the dialog's state must be read while the dialog is
// still open. For the lookup dialog, Return on the grid is sent when acceptFirstRow is set and
// Escape otherwise. Any other dialog records only its class name and is closed with Escape.
SeenDialog capture(QDialog& modal, bool acceptFirstRow)
{
    SeenDialog seen;
    seen.className = QString::fromLatin1(modal.metaObject()->className());
    if (auto* lookup = qobject_cast<lookup::TF_PesquisaGlobal5*>(&modal)) {
        // value(1) returns an empty string instead of failing when the SQL has a single line, so a
        // missing statement shows up as a failed comparison.
        const QStringList lines = lookup->query().sql().lines();
        seen.statement = lines.value(1);
        seen.column = lookup->Panel1->ComboBox1->currentText();
        seen.operatorText = lookup->Panel1->ComboBox2->currentText();
        // The model is read row by row so that the whole listing is captured, not just the rows
        // shown on screen.
        const QAbstractItemModel* model = lookup->grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            seen.firstColumn << model->index(row, 0).data().toString();
        // The key goes to the grid rather than to the dialog, so Return reaches the grid's own
        // handling of the current row.
        QTest::keyClick(lookup->grid(), acceptFirstRow ? Qt::Key_Return : Qt::Key_Escape);
        return seen;
    }
    // Non-lookup dialogs, such as the lines dialog, leave every field except className empty.
    QTest::keyClick(&modal, Qt::Key_Escape);
    return seen;
}

} // namespace

// Each test logs in again and shows a fresh window through showWindow. Messages and the error
// handler's reports go to m_recorder, which init clears and cleanup checks for errors. The
// database session is shared by every test, so changes a test makes through rawSql are undone by
// that test.
class ShippingWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowStatementsAreTheTextsOfTheWindow_data();
    void windowStatementsAreTheTextsOfTheWindow();
    void showSetsTheDefaults_data();
    void showSetsTheDefaults();
    void choosingACompanyReadsItsOrderEntryFilter();
    void uncheckingResetsNumbersAndTextsButKeepsDates_data();
    void uncheckingResetsNumbersAndTextsButKeepsDates();
    void leavingABoxShowsItsDescription_data();
    void leavingABoxShowsItsDescription();
    void nothingShippedKeepsThePreviousDescription_data();
    void nothingShippedKeepsThePreviousDescription();
    void databaseErrorReachesTheHandlerAndTheWindowStaysUsable();
    void searchButtonsSendTheirStatements_data();
    void searchButtonsSendTheirStatements();
    void regionSearchListsOnlyTheUsersRegions_data();
    void regionSearchListsOnlyTheUsersRegions();
    void chosenSearchRowFillsTheBoxAndItsDescription();
    void functionKeyThreePressesTheSearchButton_data();
    void functionKeyThreePressesTheSearchButton();
    void productionOrderLocksTheReportType();
    void reportTypeChangesHeightBreakAndTitle();
    void reportTypeClickChoosesStatementAndLayout_data();
    void reportTypeClickChoosesStatementAndLayout();
    void closingReleasesTheReportRows();
    void layoutKeepsEveryControlInsideTheWindow_data();
    void layoutKeepsEveryControlInsideTheWindow();
    void nothingShippedAbandonsTheClickThatLeftTheBox_data();
    void nothingShippedAbandonsTheClickThatLeftTheBox();
    void companyChangedWithoutOpeningTheListReadsItsMode_data();
    void companyChangedWithoutOpeningTheListReadsItsMode();
    void noCompanyShownSendsNothing_data();
    void noCompanyShownSendsNothing();
    void databaseErrorWhileShowingLeavesTheStartingState();
    void longDescriptionIsCutWithTheWholeTextAsToolTip_data();
    void longDescriptionIsCutWithTheWholeTextAsToolTip();

private:
    // Logs in as the given user with the given current company, then creates and shows a window,
    // so the window's start-up statements run under that login.
    std::unique_ptr<TF_RExpedicao> showWindow(const QString& user, int company);
    // Forwards to DemoSession::scalar, which runs on the "Data_Base" connection that the last
    // login opened.
    QVariant scalar(const QString& sql) { return shippingtest::DemoSession::scalar(sql); }

    // Created once in initTestCase and reused by every test. Each showWindow call reconnects it
    // with that test's user and company.
    std::unique_ptr<shippingtest::DemoSession> m_session;
    // Records message boxes and reports to the error handler. It is installed once and cleared
    // before each test.
    lookuptest::Recorder m_recorder;
};

// Prepares the generated database once for the whole run: the fixture rows, the shared lookup
// dialogs and the recorder.
void ShippingWindowTest::initTestCase()
{
    // The default scale of 300 sizes the generated demo data.
    m_session = std::make_unique<shippingtest::DemoSession>();
    // A company whose order-entry filter is null (team mode), a load list and an order with nothing
    // shipped.
    m_session->rawSql(QStringLiteral(
        "UPDATE \"ZARNO_VEN.PARAMETROS\" SET FILTRO_DIGITACAO_PEDIDO = NULL WHERE CODIGO_EMPRESA = 3"));
    // Adds load list 990001 in company 1. It has a plate but no seal number and no orders, so it
    // has no shipped items. The rows that expect the nothing-shipped message type this number.
    m_session->rawSql(
        QStringLiteral("INSERT INTO \"ZARNO_VEN.ROMANEIO\" (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, "
                       "PLACA_VEICULO, SEQUENCIAL_REGIAO_VENDA) VALUES (990001, 1, 46000, 'VAZ1O00', 1)"));
    // Creates the lookup dialogs that the search buttons share. They live for the whole run and
    // are destroyed in cleanupTestCase.
    lookup::createLookupDialogs();
    // The recorder is installed before any window is shown, so messages raised while a window
    // shows are captured too.
    m_recorder.install();
}

void ShippingWindowTest::cleanupTestCase()
{
    // Destroys the dialogs made in initTestCase, after the last window has been released.
    lookup::destroyLookupDialogs();
}

void ShippingWindowTest::init()
{
    // Clears the messages and errors left by the previous test before the next one starts.
    m_recorder.clear();
}

void ShippingWindowTest::cleanup()
{
    // Fails the test when any error was recorded and prints every error, one per line. Tests that
    // provoke an error on purpose check it and then call clear() before returning.
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(QLatin1Char('\n'))));
}

// The login comes before window creation because the window reads the company list and the
// order-entry filter of the current session while it shows.
std::unique_ptr<TF_RExpedicao> ShippingWindowTest::showWindow(const QString& user, int company)
{
    m_session->login(user, company);
    // The window is built through TF_Print_Form5::create and owned by the returned pointer, so it
    // is destroyed when the test returns.
    auto window = forms::TF_Print_Form5::create<TF_RExpedicao>();
    // A window that never becomes active only logs a warning. Checks that depend on focus moves
    // may then fail later in the test.
    if (!shippingtest::showActive(*window))
        qWarning("the window did not become active");
    return window;
}

// ---------------------------------------------------------------------------------------------

void ShippingWindowTest::windowStatementsAreTheTextsOfTheWindow_data()
{
    // Each row pairs a statement name with the exact lines that StatementTexts::window must return
    // for it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("lines");
    // The company list: to_char(codigo_empresa,'09') keeps a leading blank for the sign, so
    // company 1 appears as "( 01) " followed by its name. This matches the combo texts expected in
    // showSetsTheDefaults.
    QTest::newRow("companies the user may see")
        << "Q_Empresa"
        << QStringList{"select * from(",
                       "select codigo_empresa,",
                       "       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,",
                       "       uf,",
                       "       cidade ||' - ' ||uf cidade,",
                       "       razao_social nome_empresa",
                       "from zarno_fis.empresa",
                       "where zarno.permissao_empresa(empresa.codigo_empresa) = 1",
                       ")order by razao_social"};
    // The region-permission statement in three lines. Its leading blanks are part of the expected
    // text.
    QTest::newRow("region permission")
        << "Q_Permissao"
        << QStringList{"SELECT VISUALIZAR_REGIOES", "  FROM ZARNO_RH.FUNCIONARIO", " WHERE USERNAME = USER"};
    // Trailing blanks are part of the expected lines, because the comparison below checks the
    // lists exactly and trims nothing.
    QTest::newRow("order-entry filter, trailing blanks kept")
        << "FiltroDigitacaoPedido"
        << QStringList{" select /*PRG #344*/ p.filtro_digitacao_pedido ",
                       "   from zarno_ven.parametros p                 ",
                       "  where p.codigo_empresa = :codigo_empresa     "};
    QTest::newRow("product lines") << "Q_Linhas"
                                   << QStringList{"SELECT L.CODIGO_LINHA", "     , L.DESCRICAO",
                                                  "     , L.SIGLA", "  FROM ZARNO_VEN.LINHA L",
                                                  "ORDER BY L.DESCRICAO"};
    // Items 15, 17 and 19 stand for the lines they repeat.
    const QStringList from = {" FROM zarno_ven.item_pedido_lote ipl, ", "        zarno_ven.item_pedido ip, ",
                              "        zarno_ven.pedido p, "};
    // Join lines that appear identically in both halves of the shipped-items check.
    const QStringList joins = {"  WHERE ipl.sequencial_item_pedido = ip.sequencial_item_pedido ",
                               "    AND ip.sequencial_pedido       = p.sequencial_pedido "};
    // The two DECODE filters at the end of each half. A bound value of 0 leaves the order or the
    // load list unfiltered.
    const QStringList keys = {
        "    AND p.sequencial_pedido        = DECODE(:sequencial_pedido, 0, p.sequencial_pedido, "
        ":sequencial_pedido) ",
        "    AND r.sequencial_romaneio      = DECODE(:sequencial_romaneio, 0, r.sequencial_romaneio, "
        ":sequencial_romaneio) "};
    // The shipped-items check is a UNION ALL of two halves. The first reaches the load list
    // through the outgoing invoice (nota_saida), and the second through the order's own load list.
    QStringList shipped;
    // Line count of the first half: the SELECT line, 3 lines of from, the load-list and invoice
    // tables, 2 lines of joins, 2 invoice conditions and 2 lines of keys make 12. The "union all "
    // line is the 13th.
    shipped << " SELECT 1  " << from << "        zarno_ven.romaneio r, "
            << "        zarno_mat.nota_saida n " << joins
            << "    and p.sequencial_pedido        = n.sequencial_pedido "
            << "    AND n.sequencial_romaneio      = r.sequencial_romaneio " << keys << "union all "
            << " SELECT 1 " << from << "        zarno_ven.romaneio r " << joins
            << "    AND p.sequencial_romaneio      = r.sequencial_romaneio " << keys;
    // The second half adds 10 more lines: the SELECT line, 3 lines of from, the load-list table, 2
    // lines of joins, 1 load-list condition and 2 lines of keys. That gives 13 + 10 = 23 lines.
    QTest::newRow("shipped-items check, 23 lines") << "VerificaItensExpedidos" << shipped;
}

// The whole statement is compared as a QStringList, so line breaks, leading blanks and trailing
// blanks all have to match.
void ShippingWindowTest::windowStatementsAreTheTextsOfTheWindow()
{
    QFETCH(QString, name);
    QFETCH(QStringList, lines);
    // StatementTexts::window is looked up by the statement name given in the data row.
    QCOMPARE(shipping::StatementTexts::window(name), lines);
}

// ---------------------------------------------------------------------------------------------

void ShippingWindowTest::showSetsTheDefaults_data()
{
    // Each row gives the login, the session's current company, the expected order-entry filter,
    // the caption of the region check box and the text shown in the company combo.
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("regionCaption");
    QTest::addColumn<QString>("companyText");
    // A filter of "R" goes with the caption "Região" and a filter of "E" with "Equipe". The
    // caption shows which mode the searches will use.
    QTest::newRow("region company") << "ZARNO" << 1 << "R"
                                    << "Região"
                                    << "( 01) Frigorífico Bom Corte Ltda";
    QTest::newRow("team company") << "ZARNO" << 2 << "E"
                                  << "Equipe"
                                  << "( 02) Carnes Serra Azul S.A.";
    // initTestCase sets this company's filter to NULL. The window keeps it as an empty string and
    // still treats the company as team mode.
    QTest::newRow("null filter is team mode") << "ZARNO" << 3 << ""
                                              << "Equipe"
                                              << "( 03) Distribuidora Pampa Alimentos Ltda";
    // A company without a row in the parameters table falls back to region mode, with the filter
    // "R".
    QTest::newRow("no parameters row is region mode") << "ZARNO" << 4 << "R"
                                                      << "Região"
                                                      << "( 04) Frigorífico Novo Horizonte Eireli";
    // A login limited to some companies still shows its current company selected.
    QTest::newRow("user of some companies") << "MARIA" << 2 << "E"
                                            << "Equipe"
                                            << "( 02) Carnes Serra Azul S.A.";
}

void ShippingWindowTest::showSetsTheDefaults()
{
    QFETCH(QString, user);
    QFETCH(int, company);
    QFETCH(QString, filter);
    QFETCH(QString, regionCaption);
    QFETCH(QString, companyText);
    auto window = showWindow(user, company);

    QCOMPARE(window->windowTitle(), QStringLiteral("Relatório de Expedição"));
    // The filter string the window read for the current company. It decides between region mode
    // and team mode.
    QCOMPARE(window->Filtro_Digitacao_Pedido, filter);
    QCOMPARE(window->cbRegiao->text(), regionCaption);
    QCOMPARE(window->DBLookupComboBox1->currentText(), companyText);
    QCOMPARE(window->DBLookupComboBox1->keyValue().toInt(), company);
    // The company number as text, as the window passes it to its statements.
    QCOMPARE(window->selectedCompanyText(), QString::number(company));
    // Counts the companies that the permission function lets the logged-in user see. The combo
    // must list exactly that many rows.
    const QStringList visible = shippingtest::DemoSession::column(
        QStringLiteral("SELECT COUNT(*) FROM ZARNO_FIS.EMPRESA "
                       "WHERE ZARNO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"));
    // column() returns texts, so the window's count is turned into text before it is compared with
    // the COUNT(*) result.
    QCOMPARE(QString::number(window->DBLookupComboBox1->count()), visible.value(0));

    // Every date box starts at today with the time at midnight.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    for (QDateTimeEdit* box :
         {window->AdrockDateTimeEdit1, window->AdrockDateTimeEdit2, window->AdrockDateTimeEdit3,
          window->AdrockDateTimeEdit4, window->AdrockDateTimeEdit5, window->AdrockDateTimeEdit6,
          window->cxDateEtiquetaInicial, window->cxDateEtiquetaFinal})
        QCOMPARE(box->dateTime(), today);
    // At show only the load-list criterion is ticked, so only its box and its search button start
    // enabled.
    QVERIFY(window->cbRomaneio->isChecked());
    QVERIFY(window->nEdit1->isEnabled());
    QVERIFY(window->B_Romaneio->isEnabled());
    // Every other criterion's box, date box and search button starts disabled. Each failure names
    // the control that broke the rule.
    for (QWidget* input : std::initializer_list<QWidget*>{
             window->nEdit2, window->nEdit3, window->nEdit4, window->nEdit5, window->nEdit6, window->nEdit7,
             window->sEdit1, window->sEdit2, window->sEdit4, window->AdrockDateTimeEdit1, window->B_Linhas,
             window->B_Regiao, window->b_Op})
        QVERIFY2(!input->isEnabled(), qPrintable(input->objectName()));
    // All the radio groups start at their first item, and the break selector stays hidden in the
    // analytic report.
    QCOMPARE(window->nEdit1->value(), 0.0);
    QCOMPARE(window->rgTipoImpressaoNovo->itemIndex(), 0);
    QCOMPARE(window->rdgQuebra->itemIndex(), 0);
    QCOMPARE(window->cxColuna->itemIndex(), 0);
    QVERIFY(!window->rdgQuebra->isVisible());
    QCOMPARE(window->EdtNomeRelatorio->text(), QStringLiteral("Conferência de Expedição - Analítico"));
    // The analytic layout is 630 pixels high. The bottom panel is 35 pixels taller than the break
    // selector and ends on the window's last row, since QRect::bottom() is top + height - 1, which
    // gives 629.
    QCOMPARE(window->height(), 630);
    QCOMPARE(window->pnlBottom->height(), window->rdgQuebra->height() + 35);
    QCOMPARE(window->pnlBottom->geometry().bottom(), window->height() - 1);
    QVERIFY(!window->B_Exportar->isVisible());
    QVERIFY(!window->B_Envia->isVisible());
    // Showing the window raises no message box.
    QVERIFY(m_recorder.messages.isEmpty());
}

void ShippingWindowTest::choosingACompanyReadsItsOrderEntryFilter()
{
    // Starts in a region-mode company and puts a value in the load-list box, to check later that
    // changing the company keeps criteria.
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    window->nEdit1->setValue(7);
    QComboBox* combo = window->DBLookupComboBox1;
    // Looks up the row of the team-mode company in the combo. The test needs that row to exist.
    const int teamRow = window->DBLookupComboBox1->rowOfKey(2);
    QVERIFY(teamRow >= 0);
    // Opens the list and waits until it is visible before clicking, so the click lands on a
    // laid-out row.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    // Clicks the middle of the team company's row, as a user would pick it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(teamRow, 0)).center());
    // Waits until the caption changes, then checks the filter and the company text that the choice
    // produced.
    QTRY_COMPARE(window->cbRegiao->text(), QStringLiteral("Equipe"));
    QCOMPARE(window->Filtro_Digitacao_Pedido, QStringLiteral("E"));
    QCOMPARE(window->selectedCompanyText(), QStringLiteral("2"));
    // Changing the company clears no criterion.
    QCOMPARE(window->nEdit1->value(), 7.0);
}

// ---------------------------------------------------------------------------------------------

void ShippingWindowTest::uncheckingResetsNumbersAndTextsButKeepsDates_data()
{
    // Each row names a check box, the inputs it enables, its search button and its description
    // label. An empty name means that criterion has no such control.
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::newRow("Região") << "cbRegiao" << QStringList{"nEdit6"} << "B_Regiao"
                            << "Label10";
    QTest::newRow("Romaneio") << "cbRomaneio" << QStringList{"nEdit1"} << "B_Romaneio"
                              << "Label1";
    QTest::newRow("Pedido") << "cbPedido" << QStringList{"nEdit2"} << "B_Pedido"
                            << "Label2";
    QTest::newRow("Agente") << "cbAgente" << QStringList{"nEdit5"} << "B_Agente"
                            << "Label8";
    QTest::newRow("Cliente") << "cbCliente" << QStringList{"nEdit4"} << "B_Cliente"
                             << "Label6";
    QTest::newRow("Produto") << "cbProduto" << QStringList{"nEdit3"} << "B_Produto"
                             << "Label3";
    QTest::newRow("Linhas") << "cbLinhas" << QStringList{"sEdit1"} << "B_Linhas"
                            << "";
    QTest::newRow("No. Caixa") << "cbCaixa" << QStringList{"sEdit4"} << ""
                               << "";
    QTest::newRow("Ordem de Produção") << "cbOp" << QStringList{"nEdit7"} << "b_Op"
                                       << "Label12";
    // The date criteria enable a pair of date boxes and have no search button or description
    // label.
    QTest::newRow("Produção") << "cbProducao" << QStringList{"AdrockDateTimeEdit1", "AdrockDateTimeEdit2"}
                              << ""
                              << "";
    QTest::newRow("Embalagem") << "CbEtiqueta" << QStringList{"cxDateEtiquetaInicial", "cxDateEtiquetaFinal"}
                               << ""
                               << "";
    QTest::newRow("Movimento") << "cbMovimento" << QStringList{"AdrockDateTimeEdit3", "AdrockDateTimeEdit4"}
                               << ""
                               << "";
    QTest::newRow("Faturamento") << "cbFaturamento"
                                 << QStringList{"AdrockDateTimeEdit5", "AdrockDateTimeEdit6"} << ""
                                 << "";
    QTest::newRow("Unid. Fabril") << "cbUnidadeFabril" << QStringList{"sEdit2"} << ""
                                  << "";
}

// Ticks and unticks each criterion by mouse. Unticking must disable and grey its inputs, reset
// numbers to 0 and texts to empty, keep dates as they were, disable its button and clear its
// label.
void ShippingWindowTest::uncheckingResetsNumbersAndTextsButKeepsDates()
{
    QFETCH(QString, check);
    QFETCH(QStringList, inputs);
    QFETCH(QString, button);
    QFETCH(QString, label);
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    auto* box = window->findChild<QCheckBox*>(check);
    QVERIFY(box);
    // The load-list criterion starts ticked, so it is unticked first. Every row then starts from
    // an unticked box and ticks it with a real click.
    if (box->isChecked())
        shippingtest::clickCheckBox(box);
    QVERIFY(!box->isChecked());

    shippingtest::clickCheckBox(box);
    QVERIFY(box->isChecked());
    // A date other than today, so a date kept after unticking cannot be confused with the default
    // value.
    const QDateTime someDay(QDate(2026, 3, 9), QTime(0, 0));
    // Each enabled input must have a white base. Each one then gets a value that fits its type, so
    // the reset can be seen afterwards.
    for (const QString& name : inputs) {
        auto* input = window->findChild<QWidget*>(name);
        QVERIFY2(input->isEnabled(), qPrintable(name));
        QCOMPARE(input->palette().color(QPalette::Base), QColor(Qt::white));
        if (auto* number = qobject_cast<forms::TNumEdit*>(input))
            number->setValue(123);
        else if (auto* text = qobject_cast<QLineEdit*>(input))
            text->setText(QStringLiteral("1,2"));
        else if (auto* date = qobject_cast<QDateTimeEdit*>(input))
            date->setDateTime(someDay);
    }
    // The search button must become enabled together with its inputs.
    if (!button.isEmpty())
        QVERIFY(window->findChild<QToolButton*>(button)->isEnabled());
    // An old description is put into the label so that unticking can be seen to clear it.
    if (!label.isEmpty())
        window->findChild<QLabel*>(label)->setText(QStringLiteral("descrição anterior"));

    // The second click unticks the box, which is the reset under test.
    shippingtest::clickCheckBox(box);
    QVERIFY(!box->isChecked());
    for (const QString& name : inputs) {
        auto* input = window->findChild<QWidget*>(name);
        QVERIFY2(!input->isEnabled(), qPrintable(name));
        // Unticked inputs turn grey (0xF0F0F0) besides being disabled.
        QCOMPARE(input->palette().color(QPalette::Base), QColor(0xF0, 0xF0, 0xF0));
        // Numbers go back to 0 and texts to empty, while dates keep the value set above.
        if (auto* number = qobject_cast<forms::TNumEdit*>(input))
            QCOMPARE(number->value(), 0.0);
        else if (auto* text = qobject_cast<QLineEdit*>(input))
            QCOMPARE(text->text(), QString());
        else if (auto* date = qobject_cast<QDateTimeEdit*>(input))
            QCOMPARE(date->dateTime(), someDay);
    }
    if (!button.isEmpty())
        QVERIFY(!window->findChild<QToolButton*>(button)->isEnabled());
    if (!label.isEmpty())
        QCOMPARE(window->findChild<QLabel*>(label)->text(), QString());
}

// ---------------------------------------------------------------------------------------------

void ShippingWindowTest::leavingABoxShowsItsDescription_data()
{
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    // When the value column starts with SELECT, the statement is run to choose an existing number.
    // Otherwise its text is typed as given.
    QTest::addColumn<QString>("valueSql"); // the number typed, or a statement choosing it
    // When the expected column starts with "=", the rest is a statement whose first column, with
    // :v bound to the typed number, gives the expected label text.
    QTest::addColumn<QString>("expected"); // the label text, or "=" + a statement giving it

    // A FROM and WHERE that reach only orders with lot items and a load list. Taking MAX of the
    // load list or of the order over it yields a number that passes the shipped-items check.
    const QString shippedOnLoadList = QStringLiteral("FROM ZARNO_VEN.PEDIDO P, ZARNO_VEN.ITEM_PEDIDO IP, "
                                                     "ZARNO_VEN.ITEM_PEDIDO_LOTE IPL, ZARNO_VEN.ROMANEIO R "
                                                     "WHERE IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND "
                                                     "IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO "
                                                     "AND P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO");
    // The load-list description is the vehicle plate, " - ", and the date in DD/MM/YYYY.
    QTest::newRow("load list: plate and date")
        << 1 << "cbRomaneio"
        << "nEdit1"
        << "Label1"
        << "SELECT MAX(P.SEQUENCIAL_ROMANEIO) " + shippedOnLoadList
        << "=SELECT PLACA_VEICULO || ' - ' || TO_CHAR(DATA, 'DD/MM/YYYY') FROM ZARNO_VEN.ROMANEIO WHERE "
           "SEQUENCIAL_ROMANEIO = :v";
    QTest::newRow("order: its sales region") << 1 << "cbPedido"
                                             << "nEdit2"
                                             << "Label2"
                                             << "SELECT MAX(P.SEQUENCIAL_PEDIDO) " + shippedOnLoadList
                                             << "=SELECT G.NOME FROM ZARNO_VEN.PEDIDO P, "
                                                "ZARNO_FIN.REGIAO_VENDA G WHERE P.SEQUENCIAL_REGIAO_VENDA = "
                                                "G.SEQUENCIAL_REGIAO_VENDA AND P.SEQUENCIAL_PEDIDO = :v";
    // A product code typed directly, with its description written out.
    QTest::newRow("product") << 1 << "cbProduto"
                             << "nEdit3"
                             << "Label3"
                             << "1001"
                             << "PICANHA BOVINA RESFRIADA";
    // A product code with no row: leaving the box must clear the label instead of keeping the old
    // text.
    QTest::newRow("product that does not exist") << 1 << "cbProduto"
                                                 << "nEdit3"
                                                 << "Label3"
                                                 << "999999"
                                                 << "";
    QTest::newRow("customer with orders")
        << 1 << "cbCliente"
        << "nEdit4"
        << "Label6"
        << "SELECT MIN(CODIGO_CLIENTE) FROM ZARNO_VEN.PEDIDO"
        << "=SELECT RAZAO_SOCIAL FROM ZARNO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :v";
    QTest::newRow("agent with orders")
        << 1 << "cbAgente"
        << "nEdit5"
        << "Label8"
        << "SELECT MIN(CODIGO_REPRESENTANTE) FROM ZARNO_VEN.PEDIDO"
        << "=SELECT RAZAO_SOCIAL FROM ZARNO_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :v";
    // Region 2 in region mode. The same number and text are used again in the layout test.
    QTest::newRow("region, region mode") << 1 << "cbRegiao"
                                         << "nEdit6"
                                         << "Label10"
                                         << "2"
                                         << "ENTORNO DO DISTRITO FEDERAL";
    QTest::newRow("team, team mode") << 2 << "cbRegiao"
                                     << "nEdit6"
                                     << "Label10"
                                     << "5"
                                     << "EQUIPE GOIÁS";
    // Zero in the region box means every region, or every team in team mode, and the label shows
    // "<Todas>".
    QTest::newRow("region 0 is every region") << 1 << "cbRegiao"
                                              << "nEdit6"
                                              << "Label10"
                                              << "0"
                                              << "<Todas>";
    QTest::newRow("team 0 is every team") << 2 << "cbRegiao"
                                          << "nEdit6"
                                          << "Label10"
                                          << "0"
                                          << "<Todas>";
    QTest::newRow("production order")
        << 1 << "cbOp"
        << "nEdit7"
        << "Label12"
        << "SELECT MIN(ID_TABELA_PCP) FROM ZARNO_PCP.TABELA_PCP"
        << "=SELECT DESCRICAO FROM ZARNO_PCP.TABELA_PCP WHERE ID_TABELA_PCP = :v";
    // Zero in the production-order box shows a single blank, not an empty label.
    QTest::newRow("production order 0 is a blank") << 1 << "cbOp"
                                                   << "nEdit7"
                                                   << "Label12"
                                                   << "0"
                                                   << " ";
}

// Types a number into a box and leaves it with Tab, then checks that the box keeps the number and
// that its label shows the expected description.
void ShippingWindowTest::leavingABoxShowsItsDescription()
{
    QFETCH(int, company);
    QFETCH(QString, check);
    QFETCH(QString, box);
    QFETCH(QString, label);
    QFETCH(QString, valueSql);
    QFETCH(QString, expected);
    auto window = showWindow(QStringLiteral("ZARNO"), company);
    // A MAX or MIN over no rows gives a null result, and toLongLong turns it into 0.
    const QString value = valueSql.startsWith(QLatin1String("SELECT"))
                              ? QString::number(scalar(valueSql).toLongLong())
                              : valueSql;
    // Guards against that: a chosen number of 0 would test the "every region" or blank path
    // instead of a real description.
    QVERIFY(value != QLatin1String("0") || !valueSql.startsWith(QLatin1String("SELECT")));
    // The expected text is read through the engine with :v bound as a float, the same way the
    // session company is set.
    if (expected.startsWith(QLatin1Char('='))) {
        zarno::db::Query query(QStringLiteral("Data_Base"));
        query.setSql({expected.mid(1)});
        query.paramByName(QStringLiteral("v")).setAsFloat(value.toDouble());
        query.open();
        expected = query.field(0).asString();
        // An empty expected text would match a cleared label by chance, so a statement that finds
        // nothing fails here.
        QVERIFY(!expected.isEmpty());
    }
    auto* tick = window->findChild<QCheckBox*>(check);
    if (!tick->isChecked())
        shippingtest::clickCheckBox(tick);
    auto* labelWidget = window->findChild<QLabel*>(label);
    // A placeholder text, so a label that leaving the box did not touch shows up as a failed
    // comparison.
    labelWidget->setText(QStringLiteral("antes"));

    shippingtest::typeIntoAndLeave(window->findChild<QWidget*>(box), value);

    // The typed text must arrive in the box unchanged, which shows the select-all and Backspace in
    // typeIntoAndLeave replaced the old value.
    QCOMPARE(window->findChild<forms::TNumEdit*>(box)->value(), value.toDouble());
    QCOMPARE(labelWidget->text(), expected);
    // A successful lookup raises no message box. Any messages are printed when this check fails.
    QVERIFY2(m_recorder.messages.isEmpty(), qPrintable(m_recorder.messages.join(QLatin1Char('\n'))));
}

void ShippingWindowTest::nothingShippedKeepsThePreviousDescription_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("number");
    // Load list 990001 is the one initTestCase inserts without orders.
    QTest::newRow("load list without shipped items") << "cbRomaneio"
                                                     << "nEdit1"
                                                     << "Label1"
                                                     << "990001";
    QTest::newRow("order without shipped items") << "cbPedido"
                                                 << "nEdit2"
                                                 << "Label2"
                                                 << "990002";
    // A load-list number with no row gets the same nothing-shipped message.
    QTest::newRow("load list that does not exist") << "cbRomaneio"
                                                   << "nEdit1"
                                                   << "Label1"
                                                   << "990099";
}

// A number with no shipped items must raise exactly one warning, keep the label's previous
// description, and keep the number in the box.
void ShippingWindowTest::nothingShippedKeepsThePreviousDescription()
{
    QFETCH(QString, check);
    QFETCH(QString, box);
    QFETCH(QString, label);
    QFETCH(QString, number);
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    auto* tick = window->findChild<QCheckBox*>(check);
    if (!tick->isChecked())
        shippingtest::clickCheckBox(tick);
    auto* description = window->findChild<QLabel*>(label);
    description->setText(QStringLiteral("descrição anterior"));
    shippingtest::typeIntoAndLeave(window->findChild<QWidget*>(box), number);
    // The whole list of messages is compared, so a second message box would fail the test as well.
    QCOMPARE(m_recorder.messages,
             QStringList{QStringLiteral(
                 "Atenção! O Romaneio ou Pedido não possui itens expedidos. Por favor, verifique!")});
    QCOMPARE(description->text(), QStringLiteral("descrição anterior"));
    QCOMPARE(window->findChild<forms::TNumEdit*>(box)->value(), number.toDouble());
}

void ShippingWindowTest::databaseErrorReachesTheHandlerAndTheWindowStaysUsable()
{
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    // The product criterion starts unticked, so this click ticks it and enables nEdit3.
    shippingtest::clickCheckBox(window->cbProduto);
    // Renaming the product table makes the description lookup fail inside the engine, which
    // reports the Oracle "table or view does not exist" code.
    m_session->rawSql(QStringLiteral("ALTER TABLE \"ZARNO_VEN.PRODUTO\" RENAME TO \"ZARNO_VEN.PRODUTO_X\""));
    shippingtest::typeIntoAndLeave(window->nEdit3, QStringLiteral("1001"));
    // The table is renamed back at once, so the rest of this test and the later tests find it
    // again.
    m_session->rawSql(QStringLiteral("ALTER TABLE \"ZARNO_VEN.PRODUTO_X\" RENAME TO \"ZARNO_VEN.PRODUTO\""));
    // A single failed lookup reaches the error handler exactly once.
    QCOMPARE(m_recorder.errors.size(), 1);
    QVERIFY2(m_recorder.errors.first().contains(QLatin1String("ORA-00942")),
             qPrintable(m_recorder.errors.first()));
    // Cleared so that cleanup does not treat the expected error as a failure.
    m_recorder.clear();

    QVERIFY(window->isVisible());
    // The window still answers after the error: another product code fills the label normally.
    shippingtest::typeIntoAndLeave(window->nEdit3, QStringLiteral("1002"));
    QCOMPARE(window->Label3->text(), QStringLiteral("ALCATRA COMPLETA RESFRIADA"));
}

// ---------------------------------------------------------------------------------------------

void ShippingWindowTest::searchButtonsSendTheirStatements_data()
{
    // Each row gives the login and company, the search button, the four box values pasted into the
    // statement, and the column and operator the lookup panel must preselect.
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("R");
    QTest::addColumn<int>("M");
    QTest::addColumn<int>("P");
    QTest::addColumn<int>("A");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("operatorText");

    QTest::newRow("load lists, region, every row")
        << "ZARNO" << 1 << "B_Romaneio" << 0 << 0 << 0 << 0 << "Região Venda"
        << "Iniciado";
    QTest::newRow("load lists, region 2")
        << "ZARNO" << 1 << "B_Romaneio" << 2 << 0 << 0 << 0 << "Região Venda"
        << "Iniciado";
    QTest::newRow("load lists, team 1") << "ZARNO" << 2 << "B_Romaneio" << 1 << 0 << 0 << 0 << "Equipe Venda"
                                        << "Iniciado";
    // Non-zero values such as 31 check that each box's number reaches the right DECODE in the
    // statement.
    QTest::newRow("orders, region, load list")
        << "MARIA" << 1 << "B_Pedido" << 0 << 31 << 0 << 0 << "Região Venda"
        << "Iniciado";
    QTest::newRow("orders, team") << "MARIA" << 2 << "B_Pedido" << 2 << 31 << 0 << 0 << "Equipe Venda"
                                  << "Iniciado";
    QTest::newRow("products, region") << "ZARNO" << 1 << "B_Produto" << 0 << 12 << 34 << 0 << "Descrição"
                                      << "Iniciado";
    QTest::newRow("products, team") << "ZARNO" << 2 << "B_Produto" << 0 << 0 << 0 << 0 << "Descrição"
                                    << "Iniciado";
    QTest::newRow("customers, region") << "ZARNO" << 1 << "B_Cliente" << 1 << 2 << 3 << 4 << "Cliente"
                                       << "Contendo";
    QTest::newRow("customers, team") << "ZARNO" << 2 << "B_Cliente" << 1 << 2 << 3 << 4 << "Cliente"
                                     << "Contendo";
    QTest::newRow("agents, region") << "ZARNO" << 1 << "B_Agente" << 6 << 7 << 8 << 0 << "Descrição"
                                    << "Contendo";
    QTest::newRow("agents, team") << "ZARNO" << 2 << "B_Agente" << 6 << 7 << 8 << 0 << "Descrição"
                                  << "Contendo";
    // The region rows differ only in the login. The test reads that login's permission to pick the
    // expected statement.
    QTest::newRow("regions, user who sees all") << "ZARNO" << 1 << "B_Regiao" << 0 << 0 << 0 << 0 << "Nome"
                                                << "Finalizado";
    QTest::newRow("regions, user who sees some")
        << "MARIA" << 1 << "B_Regiao" << 0 << 0 << 0 << 0 << "Descricao"
        << "Finalizado";
    QTest::newRow("regions, user with null permission")
        << "BEATRIZ" << 1 << "B_Regiao" << 0 << 0 << 0 << 0 << "Descricao"
        << "Finalizado";
    QTest::newRow("teams") << "ZARNO" << 2 << "B_Regiao" << 0 << 0 << 0 << 0 << "Descricao"
                           << "Finalizado";
    QTest::newRow("production orders, company 1") << "ZARNO" << 1 << "b_Op" << 0 << 0 << 0 << 0 << "Descrição"
                                                  << "Contendo";
    QTest::newRow("production orders, company 2") << "ZARNO" << 2 << "b_Op" << 0 << 0 << 0 << 0 << "Descrição"
                                                  << "Contendo";
}

// Ticks every criterion, sets the boxes, clicks a search button, captures the lookup dialog from
// inside its loop and cancels it. The statement, column and operator are then checked.
void ShippingWindowTest::searchButtonsSendTheirStatements()
{
    QFETCH(QString, user);
    QFETCH(int, company);
    QFETCH(QString, button);
    QFETCH(int, R);
    QFETCH(int, M);
    QFETCH(int, P);
    QFETCH(int, A);
    QFETCH(QString, column);
    QFETCH(QString, operatorText);
    auto window = showWindow(user, company);
    // All six start unticked, so each click ticks one and enables its box and button. The
    // load-list box is already enabled.
    for (QCheckBox* tick : {window->cbRegiao, window->cbPedido, window->cbAgente, window->cbCliente,
                            window->cbProduto, window->cbOp})
        shippingtest::clickCheckBox(tick);
    // The values are set directly rather than typed, so no leave handler runs a description lookup
    // or a shipped-items check.
    window->nEdit6->setValue(R);
    window->nEdit1->setValue(M);
    window->nEdit2->setValue(P);
    window->nEdit5->setValue(A);
    // The permission is read under the logged-in user, because the statement uses USER. A null
    // result counts as "does not see all".
    const bool seesAll =
        scalar(QStringLiteral("SELECT VISUALIZAR_REGIOES FROM ZARNO_RH.FUNCIONARIO WHERE USERNAME = USER"))
            .toInt() == 1;

    SeenDialog seen;
    // The driver runs capture inside the modal loop the click opens. capture cancels with Escape,
    // so nothing is chosen.
    lookuptest::ModalDriver driver([&](QDialog& modal) { seen = capture(modal, false); });
    QTest::mouseClick(window->findChild<QToolButton*>(button), Qt::LeftButton);

    // The click must have opened a dialog at all, before its contents are compared.
    QVERIFY(driver.ran());
    QCOMPARE(seen.className, QStringLiteral("zarno::lookup::TF_PesquisaGlobal5"));
    // The expected text uses the window's own idea of team mode and the company number, and both
    // sides are compared with their blanks collapsed.
    QCOMPARE(collapsed(seen.statement), collapsed(expectedSearch(button, window->isTeamMode(), {R, M, P, A},
                                                                 QString::number(company), seesAll)));
    QCOMPARE(seen.column, column);
    QCOMPARE(seen.operatorText, operatorText);
    // Cancelled: the boxes keep their values.
    QCOMPARE(window->nEdit6->value(), double(R));
    QCOMPARE(window->nEdit1->value(), double(M));
}

void ShippingWindowTest::regionSearchListsOnlyTheUsersRegions_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("regions");
    // A login that sees every region gets all eight codes. The others get their assigned regions,
    // or none.
    QTest::newRow("sees all") << "ZARNO" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"};
    QTest::newRow("sees the assigned ones") << "MARIA" << QStringList{"1", "2", "6"};
    QTest::newRow("has none") << "JOAO" << QStringList{};
}

// The region search must list exactly the user's regions, and the focus must return to the region
// box after the dialog is cancelled.
void ShippingWindowTest::regionSearchListsOnlyTheUsersRegions()
{
    QFETCH(QString, user);
    QFETCH(QStringList, regions);
    auto window = showWindow(user, 1);
    shippingtest::clickCheckBox(window->cbRegiao);
    SeenDialog seen;
    lookuptest::ModalDriver driver([&](QDialog& modal) { seen = capture(modal, false); });
    QTest::mouseClick(window->B_Regiao, Qt::LeftButton);
    QVERIFY(driver.ran());
    QStringList listed = seen.firstColumn;
    // The codes are sorted as numbers, so the test does not depend on the order in which the
    // dialog lists them.
    std::sort(listed.begin(), listed.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QCOMPARE(listed, regions);
    // After the dialog closes the focus is back in the region box.
    QCOMPARE(window->focusWidget(), window->nEdit6);
}

// Accepts the product search with Return. The box must then hold the first listed code, and the
// label must hold that product's description.
void ShippingWindowTest::chosenSearchRowFillsTheBoxAndItsDescription()
{
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    shippingtest::clickCheckBox(window->cbProduto);
    SeenDialog seen;
    lookuptest::ModalDriver driver([&](QDialog& modal) { seen = capture(modal, true); });
    QTest::mouseClick(window->B_Produto, Qt::LeftButton);
    QVERIFY(driver.ran());
    // An empty listing would leave nothing to choose, so the test stops here.
    QVERIFY(!seen.firstColumn.isEmpty());
    const QString code = seen.firstColumn.first();
    QCOMPARE(window->nEdit3->value(), code.toDouble());
    // The expected description is read from the product table for the chosen code.
    QCOMPARE(window->Label3->text(),
             scalar(QStringLiteral("SELECT DESCRICAO FROM ZARNO_VEN.PRODUTO WHERE CODIGO_PRODUTO = ") + code)
                 .toString());
}

void ShippingWindowTest::functionKeyThreePressesTheSearchButton_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("statementStart");
    // Every row except the lines row expects the shared lookup dialog.
    const QString lookupDialog = QStringLiteral("zarno::lookup::TF_PesquisaGlobal5");
    QTest::newRow("load list") << "cbRomaneio"
                               << "nEdit1" << lookupDialog << "SELECT /*PRG# 344*/ ROM.SEQUENCIAL_ROMANEIO";
    QTest::newRow("order") << "cbPedido"
                           << "nEdit2" << lookupDialog << "SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO";
    QTest::newRow("product") << "cbProduto"
                             << "nEdit3" << lookupDialog << "SELECT /*PRG# 344*/ DISTINCT PRD.CODIGO_PRODUTO";
    QTest::newRow("customer") << "cbCliente"
                              << "nEdit4" << lookupDialog
                              << "SELECT /*PRG# 344*/ DISTINCT CLI.CODIGO_CLIENTE";
    QTest::newRow("agent") << "cbAgente"
                           << "nEdit5" << lookupDialog
                           << "SELECT /*PRG# 344*/ DISTINCT PED.CODIGO_REPRESENTANTE";
    QTest::newRow("region") << "cbRegiao"
                            << "nEdit6" << lookupDialog << "SELECT /*PRG #6134*/";
    QTest::newRow("production order") << "cbOp"
                                      << "nEdit7" << lookupDialog << "SELECT /*PRG #7852*/";
    // The lines criterion opens its own dialog, so no statement start is checked for it.
    QTest::newRow("lines") << "cbLinhas"
                           << "sEdit1"
                           << "zarno::shipping::TF_RExpedicaoLinhas"
                           << "";
}

// F3 pressed in a criterion's box must open the same dialog as its search button, whose statement
// starts with the given text.
void ShippingWindowTest::functionKeyThreePressesTheSearchButton()
{
    QFETCH(QString, check);
    QFETCH(QString, box);
    QFETCH(QString, dialog);
    QFETCH(QString, statementStart);
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    auto* tick = window->findChild<QCheckBox*>(check);
    if (!tick->isChecked())
        shippingtest::clickCheckBox(tick);
    auto* input = window->findChild<QWidget*>(box);
    // The box gets the focus first, so F3 is delivered to it as it would be when a user presses
    // the key.
    input->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    SeenDialog seen;
    lookuptest::ModalDriver driver([&](QDialog& modal) { seen = capture(modal, false); });
    QTest::keyClick(input, Qt::Key_F3);
    QVERIFY(driver.ran());
    QCOMPARE(seen.className, dialog);
    if (!statementStart.isEmpty())
        QVERIFY2(collapsed(seen.statement).startsWith(statementStart), qPrintable(seen.statement));
}

// ---------------------------------------------------------------------------------------------

void ShippingWindowTest::productionOrderLocksTheReportType()
{
    // Choosing the synthetic type makes the window 672 pixels high. Ticking the production-order
    // criterion must force the analytic type back, disable the type choice and restore the 630
    // height and the analytic title. Unticking re-enables the choice and keeps analytic.
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    shippingtest::clickCheckBox(window->rgTipoImpressaoNovo->button(1));
    QCOMPARE(window->height(), 672);
    shippingtest::clickCheckBox(window->cbOp);
    QCOMPARE(window->rgTipoImpressaoNovo->itemIndex(), 0);
    QVERIFY(!window->rgTipoImpressaoNovo->isEnabled());
    QCOMPARE(window->height(), 630);
    QCOMPARE(window->EdtNomeRelatorio->text(), QStringLiteral("Conferência de Expedição - Analítico"));
    shippingtest::clickCheckBox(window->cbOp);
    QVERIFY(window->rgTipoImpressaoNovo->isEnabled());
    QCOMPARE(window->rgTipoImpressaoNovo->itemIndex(), 0);
}

// Changing the report type resizes the window, shows or hides the break selector and rewrites the
// title, even over a title the user typed. The synthetic type also unticks and empties the
// box-number criterion.
void ShippingWindowTest::reportTypeChangesHeightBreakAndTitle()
{
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    shippingtest::clickCheckBox(window->cbCaixa);
    // A box number and a custom title are set first, so the type change can be seen to clear the
    // number and replace the title.
    window->sEdit4->setText(QStringLiteral("123456789012345001"));
    window->EdtNomeRelatorio->setText(QStringLiteral("Meu título"));

    shippingtest::clickCheckBox(window->rgTipoImpressaoNovo->button(1));
    QCOMPARE(window->height(), 672);
    QVERIFY(window->rdgQuebra->isVisible());
    QCOMPARE(window->EdtNomeRelatorio->text(), QStringLiteral("Conferência de Expedição - Sintético"));
    // At 672 pixels the bottom panel ends on row 671, and the break selector sits wholly above it.
    QCOMPARE(window->pnlBottom->geometry().bottom(), 671);
    QVERIFY(window->rdgQuebra->geometry().bottom() < window->pnlBottom->geometry().top());
    // The box number never applies to the synthetic report.
    QVERIFY(!window->cbCaixa->isChecked());
    QVERIFY(!window->sEdit4->isEnabled());
    QCOMPARE(window->sEdit4->text(), QString());

    shippingtest::clickCheckBox(window->rgTipoImpressaoNovo->button(0));
    QCOMPARE(window->height(), 630);
    QVERIFY(!window->rdgQuebra->isVisible());
    QCOMPARE(window->EdtNomeRelatorio->text(), QStringLiteral("Conferência de Expedição - Analítico"));
    // Back at 630 pixels the panel ends on row 629.
    QCOMPARE(window->pnlBottom->geometry().bottom(), 629);
}

void ShippingWindowTest::reportTypeClickChoosesStatementAndLayout_data()
{
    // Each row gives the company (1 region mode, 2 team mode), the traceability tick and the
    // report type, with the base statement name and the layout expected from them.
    QTest::addColumn<int>("company");
    QTest::addColumn<bool>("traceability");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("layout");
    QTest::newRow("analytic, region")
        << 1 << false << 0 << "Q_ExpedicaoAnalitico" << int(shipping::ReportLayout::Analitico);
    // The analytic type in team mode uses the team statement whether or not traceability is
    // ticked.
    QTest::newRow("analytic, team, traceability ignored")
        << 2 << true << 0 << "Q_ExpedicaoAnaliticoEquipe" << int(shipping::ReportLayout::Analitico);
    QTest::newRow("synthetic, region")
        << 1 << false << 1 << "Q_ExpedicaoSintetico" << int(shipping::ReportLayout::Sintetico);
    QTest::newRow("synthetic, region, traceability")
        << 1 << true << 1 << "Q_ExpedicaoSinteticoRast" << int(shipping::ReportLayout::Sintetico);
    QTest::newRow("synthetic, team") << 2 << false << 1 << "Q_ExpedicaoSinteticoEquipe"
                                     << int(shipping::ReportLayout::Sintetico);
    QTest::newRow("synthetic, team, traceability")
        << 2 << true << 1 << "Q_ExpedicaoSinteticoEquipeRast" << int(shipping::ReportLayout::Sintetico);
}

// Chooses a report type by mouse. The window must then name the base statement, choose the layout
// and load that statement's text from StatementTexts::base.
void ShippingWindowTest::reportTypeClickChoosesStatementAndLayout()
{
    QFETCH(int, company);
    QFETCH(bool, traceability);
    QFETCH(int, type);
    QFETCH(QString, statement);
    QFETCH(int, layout);
    auto window = showWindow(QStringLiteral("ZARNO"), company);
    // Traceability is ticked before the type is chosen, so the choice can take it into account.
    if (traceability)
        shippingtest::clickCheckBox(window->cbCodRastreabilidade);
    // A click on the type chooses; so does a click on the break selector once it shows.
    shippingtest::clickCheckBox(window->rgTipoImpressaoNovo->button(type));
    // Button 0 is the type already selected at show, so the handler is also called directly. This
    // makes the analytic case run the choice as well.
    if (type == 0)
        window->rgTipoImpressaoNovoClick(window->rgTipoImpressaoNovo);
    QCOMPARE(window->BaseStatementName, statement);
    QCOMPARE(int(window->Report), layout);
    QVERIFY(!window->TextoSQL.isEmpty());
    QCOMPARE(window->TextoSQL, shipping::StatementTexts::base(statement));
    // For the synthetic type the name is cleared, then the break selector's second button is
    // clicked. The same statement must be chosen again, with the break moved to index 1.
    if (type == 1) {
        window->BaseStatementName.clear();
        shippingtest::clickCheckBox(window->rdgQuebra->button(1));
        QCOMPARE(window->BaseStatementName, statement);
        QCOMPARE(window->rdgQuebra->itemIndex(), 1);
    }
}

// Closing the window with B_Sair must hide it and close the report's query.
void ShippingWindowTest::closingReleasesTheReportRows()
{
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    // The report query is opened directly on load-list rows, so there are open rows for the close
    // to release.
    window->Q_Expedicao.setSql({QStringLiteral("SELECT SEQUENCIAL_ROMANEIO FROM ZARNO_VEN.ROMANEIO")});
    window->Q_Expedicao.open();
    QVERIFY(window->Q_Expedicao.isActive());
    QTest::mouseClick(window->B_Sair, Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(!window->Q_Expedicao.isActive());
}

// ---------------------------------------------------------------------------------------------

void ShippingWindowTest::layoutKeepsEveryControlInsideTheWindow_data()
{
    // The screenshot names keep one picture per report type in the build directory.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("picture");
    QTest::newRow("analytic") << 0 << "shipping-window-analitico.png";
    QTest::newRow("synthetic") << 1 << "shipping-window-sintetico.png";
}

// Lays out the window in each report type, with several criteria ticked and a long region
// description. Visible controls must not leave the window or overlap one another, and captions
// must fit.
void ShippingWindowTest::layoutKeepsEveryControlInsideTheWindow()
{
    QFETCH(int, type);
    QFETCH(QString, picture);
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    shippingtest::clickCheckBox(window->rgTipoImpressaoNovo->button(type));
    for (QCheckBox* tick : {window->cbRegiao, window->cbPedido, window->cbLinhas, window->cbMovimento})
        shippingtest::clickCheckBox(tick);
    // Region 2 fills Label10 with a long name, whose fit is checked at the end.
    shippingtest::typeIntoAndLeave(window->nEdit6, QStringLiteral("2"));
    QApplication::processEvents();
    // The picture is only saved for inspection. Nothing compares it.
    window->grab().save(QStringLiteral(ZARNO_BINARY_DIR "/tests/") + picture);

    // Visible controls lie inside the window and do not overlap one another.
    QList<QWidget*> placed;
    // Only direct children are checked. Hidden widgets and top-level ones are skipped, and each
    // visible widget is compared with every widget checked before it.
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || !widget->isVisible() || widget->isWindow())
            continue;
        QVERIFY2(window->rect().contains(widget->geometry()), qPrintable(widget->objectName()));
        for (QWidget* other : placed)
            QVERIFY2(!widget->geometry().intersects(other->geometry()),
                     qPrintable(widget->objectName() + " / " + other->objectName()));
        placed << widget;
    }
    // The direct children of the bottom panel must lie inside the panel's own rectangle.
    for (QWidget* inPanel : window->pnlBottom->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(window->pnlBottom->rect().contains(inPanel->geometry()), qPrintable(inPanel->objectName()));
    // Captions fit their controls.
    for (QCheckBox* tick : window->findChildren<QCheckBox*>())
        QVERIFY2(tick->sizeHint().width() <= tick->width(), qPrintable(tick->objectName()));
    // These labels must be wide enough for their texts. Label10 holds the region description typed
    // above.
    for (QLabel* label : {window->Label9, window->Label13, window->Label14, window->Label10})
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    QCOMPARE(window->Label10->text(), QStringLiteral("ENTORNO DO DISTRITO FEDERAL"));
}

// ---------------------------------------------------------------------------------------------
// What users hit: a refused box left by a click, the company list changed without opening it, no
// company shown, a database error while showing, descriptions wider than their labels.

void ShippingWindowTest::nothingShippedAbandonsTheClickThatLeftTheBox_data()
{
    // Names the check box ticked before typing; an empty value ticks none.
    QTest::addColumn<QString>("tick");   // ticked before typing ("" none)
    // Names the button whose click takes the focus out of the load-list box.
    QTest::addColumn<QString>("button"); // clicked while the load-list box still has the focus
    QTest::newRow("Visualiza") << ""
                               << "B_Visualiza";
    QTest::newRow("region search") << "cbRegiao"
                                   << "B_Regiao";
    QTest::newRow("production order search") << "cbOp"
                                             << "b_Op";
}

// When the click that leaves the load-list box finds nothing shipped, the warning must appear and
// the click must not go on to open a dialog or run the report. The number stays in the box.
void ShippingWindowTest::nothingShippedAbandonsTheClickThatLeftTheBox()
{
    QFETCH(QString, tick);
    QFETCH(QString, button);
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    if (!tick.isEmpty())
        shippingtest::clickCheckBox(window->findChild<QCheckBox*>(tick));
    // Typed, not left: the click on the button is what leaves the box.
    window->nEdit1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // 990001 is the load list without orders inserted in initTestCase.
    QTest::keyClicks(window->nEdit1, QStringLiteral("990001"));
    QCOMPARE(window->focusWidget(), window->nEdit1);

    QString opened;
    // If a dialog does open, its class name is recorded for the failure message and it is closed
    // with Escape.
    lookuptest::ModalDriver driver([&](QDialog& modal) {
        opened = QString::fromLatin1(modal.metaObject()->className());
        QTest::keyClick(&modal, Qt::Key_Escape);
    });
    QTest::mouseClick(window->findChild<QToolButton*>(button), Qt::LeftButton);
    // Waits briefly, since a dialog the click went on to open would have come up by then.
    QTest::qWait(50); // a dialog the click went on to open would be up by now

    QCOMPARE(m_recorder.messages,
             QStringList{QStringLiteral(
                 "Atenção! O Romaneio ou Pedido não possui itens expedidos. Por favor, verifique!")});
    // No dialog may have run. If one did, its class name is printed.
    QVERIFY2(!driver.ran(), qPrintable(opened));
    QCOMPARE(window->nEdit1->value(), 990001.0);
}

void ShippingWindowTest::companyChangedWithoutOpeningTheListReadsItsMode_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse wheel") << "wheel";
    QTest::newRow("arrow key") << "arrow";
}

// Changing the company with the wheel or an arrow key, without opening the list, must still read
// the new company's filter and switch the caption to team mode.
void ShippingWindowTest::companyChangedWithoutOpeningTheListReadsItsMode()
{
    QFETCH(QString, how);
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    QCOMPARE(window->cbRegiao->text(), QStringLiteral("Região"));
    QComboBox* combo = window->DBLookupComboBox1;
    // The team-mode company must be the row right after the current one, so that one step moves
    // onto it.
    QCOMPARE(combo->currentIndex() + 1, window->DBLookupComboBox1->rowOfKey(2));
    if (how == QLatin1String("wheel")) {
        // One notch towards the user: the next company of the closed list.
        const QPointF inside(combo->width() / 2.0, combo->height() / 2.0);
        // An angle delta of -120 is one wheel notch towards the user. The event is sent straight
        // to the closed combo.
        QWheelEvent wheel(inside, combo->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
    } else {
        combo->setFocus(Qt::TabFocusReason);
        // Down with the focus on the closed combo moves one row, like the wheel notch.
        QTest::keyClick(combo, Qt::Key_Down);
    }
    QApplication::processEvents();
    // The list never opened, so only the closed-combo path produced the change.
    QVERIFY(!combo->view()->isVisible());
    QCOMPARE(window->DBLookupComboBox1->keyValue().toInt(), 2);
    QCOMPARE(window->Filtro_Digitacao_Pedido, QStringLiteral("E"));
    QCOMPARE(window->cbRegiao->text(), QStringLiteral("Equipe"));
    QCOMPARE(window->selectedCompanyText(), QStringLiteral("2"));
}

void ShippingWindowTest::noCompanyShownSendsNothing_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("tick");
    QTest::addColumn<QString>("button");
    // BEATRIZ may see companies 1 and 3; the session is in company 2.
    QTest::newRow("session company not the user's, load-list search")
        << "BEATRIZ" << 2 << ""
        << "B_Romaneio";
    QTest::newRow("session company not the user's, production orders")
        << "BEATRIZ" << 2 << "cbOp"
        << "b_Op";
    QTest::newRow("session company not the user's, Visualiza") << "BEATRIZ" << 2 << ""
                                                               << "B_Visualiza";
    // JOAO's companies are taken away for these rows.
    QTest::newRow("user who may see no company, customer search") << "JOAO" << 1 << "cbCliente"
                                                                   << "B_Cliente";
    QTest::newRow("user who may see no company, Visualiza") << "JOAO" << 1 << ""
                                                            << "B_Visualiza";
}

// With no company shown, a search button or the preview must warn with kNoCompany, open no dialog,
// open no report rows and move the focus to the company combo.
void ShippingWindowTest::noCompanyShownSendsNothing()
{
    QFETCH(QString, user);
    QFETCH(int, company);
    QFETCH(QString, tick);
    QFETCH(QString, button);
    // Only one login has all its company rows removed. The other rows use a session company the
    // login may not see.
    const bool noneVisible = user == QLatin1String("JOAO");
    if (noneVisible)
        m_session->rawSql(QStringLiteral("DELETE FROM \"ZARNO.USUARIO_EMPRESA\" WHERE USERNAME = 'JOAO'"));
    auto window = showWindow(user, company);
    // The same rows are put back right after show, so later tests find them. The window keeps the
    // list it already read.
    if (noneVisible)
        m_session->rawSql(QStringLiteral("INSERT INTO \"ZARNO.USUARIO_EMPRESA\" (USERNAME, CODIGO_EMPRESA) "
                                         "VALUES ('JOAO', 1), ('JOAO', 2)"));
    QCOMPARE(window->DBLookupComboBox1->currentText(), QString());
    QCOMPARE(window->selectedCompanyText(), QString());
    if (!tick.isEmpty())
        shippingtest::clickCheckBox(window->findChild<QCheckBox*>(tick));
    // Leaves the load-list box at 0, so that box holds no number when the button is clicked.
    window->nEdit1->setValue(0);

    // A dialog that opens anyway is closed at once, so the test cannot hang. driver.ran() then
    // reports it.
    lookuptest::ModalDriver driver([](QDialog& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
    QTest::mouseClick(window->findChild<QToolButton*>(button), Qt::LeftButton);
    QTest::qWait(50);

    QVERIFY(!driver.ran());
    // Exactly one message is expected, and it is the window's no-company text.
    QCOMPARE(m_recorder.messages, QStringList{TF_RExpedicao::kNoCompany});
    QCOMPARE(window->focusWidget(), window->DBLookupComboBox1);
    QVERIFY(!window->Q_Expedicao.isActive());
}

// A start-up statement that fails while the window shows must still leave the same size, bottom
// panel, title, dates, caption and criteria as a window shown without trouble.
void ShippingWindowTest::databaseErrorWhileShowingLeavesTheStartingState()
{
    // A window shown without trouble, for its starting state and geometry.
    auto sound = showWindow(QStringLiteral("ZARNO"), 1);
    // The size and the panel geometry are taken from a window shown without trouble, for
    // comparison.
    const QSize size = sound->size();
    const QRect bottomPanel = sound->pnlBottom->geometry();
    // The first window is destroyed before the second one shows.
    sound.reset();

    // Renaming the parameters table makes the order-entry filter read fail while the window shows.
    m_session->rawSql(QStringLiteral("ALTER TABLE \"ZARNO_VEN.PARAMETROS\" RENAME TO \"ZARNO_VEN.PARAMETROS_X\""));
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    m_session->rawSql(QStringLiteral("ALTER TABLE \"ZARNO_VEN.PARAMETROS_X\" RENAME TO \"ZARNO_VEN.PARAMETROS\""));
    // That failure reaches the error handler once and is cleared, so cleanup passes.
    QCOMPARE(m_recorder.errors.size(), 1);
    m_recorder.clear();
    window->grab().save(QStringLiteral(ZARNO_BINARY_DIR "/tests/shipping-window-show-failed.png"));

    QCOMPARE(window->size(), size);
    QCOMPARE(window->pnlBottom->geometry(), bottomPanel);
    QVERIFY(!window->rdgQuebra->isVisible());
    QCOMPARE(window->EdtNomeRelatorio->text(), QStringLiteral("Conferência de Expedição - Analítico"));
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // Every date box in the window, not only the eight listed earlier, must still start at today.
    for (QDateTimeEdit* box : window->findChildren<QDateTimeEdit*>())
        QCOMPARE(box->dateTime(), today);
    // The caption says the mode the searches use.
    QCOMPARE(window->cbRegiao->text(),
             window->isTeamMode() ? QStringLiteral("Equipe") : QStringLiteral("Região"));
    // The starting criteria hold: the load-list box is enabled and the order box disabled.
    QVERIFY(window->nEdit1->isEnabled());
    QVERIFY(!window->nEdit2->isEnabled());
}

void ShippingWindowTest::longDescriptionIsCutWithTheWholeTextAsToolTip_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("cut");
    // A description longer than the label is cut, and a short one shows whole.
    QTest::newRow("wider than the label")
        << "ALCATRA COMPLETA RESFRIADA EMBALADA A VACUO EM PECAS INTEIRAS PARA EXPORTACAO - CAIXA 20 KG" << true;
    QTest::newRow("fits") << "ALCATRA" << false;
}

// Sets product 1002's description, types the code and checks how the label shows the text. The
// full text stays in text(); only displayedText() is cut, with an ellipsis; a tooltip shows the
// whole text only when it is cut.
void ShippingWindowTest::longDescriptionIsCutWithTheWholeTextAsToolTip()
{
    QFETCH(QString, description);
    QFETCH(bool, cut);
    // The original description is saved so it can be put back after the test.
    const QString was = scalar(QStringLiteral("SELECT DESCRICAO FROM ZARNO_VEN.PRODUTO WHERE CODIGO_PRODUTO = 1002"))
                            .toString();
    // The description is pasted between single quotes, so the texts used here must not contain a
    // quote.
    m_session->rawSql(QStringLiteral("UPDATE \"ZARNO_VEN.PRODUTO\" SET DESCRICAO = '%1' WHERE CODIGO_PRODUTO = 1002")
                          .arg(description));
    auto window = showWindow(QStringLiteral("ZARNO"), 1);
    shippingtest::clickCheckBox(window->cbProduto);
    shippingtest::typeIntoAndLeave(window->nEdit3, QStringLiteral("1002"));
    // The original text is restored straight after the lookup, before any check that could end the
    // test early.
    m_session->rawSql(QStringLiteral("UPDATE \"ZARNO_VEN.PRODUTO\" SET DESCRICAO = '%1' WHERE CODIGO_PRODUTO = 1002")
                          .arg(was));

    auto* label = qobject_cast<shipping::ElidedLabel*>(window->Label3);
    QVERIFY(label);
    QCOMPARE(label->text(), description); // the report prints the whole text
    // A cut text ends with the ellipsis character U+2026, and a text that fits does not.
    QCOMPARE(label->displayedText().endsWith(QChar(0x2026)), cut);
    // The shown text never needs more width than the label has.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->displayedText()) <= label->width());
    QVERIFY(window->rect().contains(label->geometry()));
    if (cut)
        window->grab().save(QStringLiteral(ZARNO_BINARY_DIR "/tests/shipping-window-long-description.png"));

    // The mouse resting on the label shows the whole text when it is cut.
    QToolTip::hideText();
    // The first move brings the mouse over the label through the window, and the second moves it
    // within the label, so the label gets a hover and can show its tooltip.
    QTest::mouseMove(window.get(), window->mapFromGlobal(label->mapToGlobal(QPoint(20, label->height() / 2))));
    QTest::mouseMove(label, QPoint(30, label->height() / 2));
    // When the text is cut, the test waits until the tooltip shows the whole description.
    if (cut)
        QTRY_COMPARE(QToolTip::text(), description);
    else {
        // When the text fits, the test waits long enough for a tooltip to have come up, then
        // checks that none did.
        QTest::qWait(1200);
        QCOMPARE(QToolTip::text(), QString());
    }
    // Hides any tooltip, so it cannot carry over into the next test.
    QToolTip::hideText();
}

// QTEST_MAIN creates the QApplication and runs the private slots in their declared order.
// initTestCase runs first and cleanupTestCase last, with init and cleanup around each test.
QTEST_MAIN(ShippingWindowTest)
#include "ShippingWindowTest.moc"
