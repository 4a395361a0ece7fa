// Every fixed statement of the module, sent as the module sends it through the engine (Oracle
// dialect, server login and host routines), on the hand-built fixture of FixedStatementsFixture.h;
// the expected rows were worked out by hand from that fixture.

#include "FixedStatementsFixture.h"
#include "platform/db/Value.h"

#include <QDateTime>

using namespace standin_test;
using zarno::db::FieldType;

namespace {

// Replaces every "{name}" with its value from the map; braces whose name is not in the map stay as
// they are. For example, with E=1, "{E}" becomes "1".
QString withPlaceholders(QString sql, const std::map<QString, QString>& values)
{
    for (const auto& [name, value] : values)
        sql.replace("{" + name + "}", value);
    return sql;
}

// The statement a lookup dialog runs for a caller's statement: the caller's text as one line
// between the derived-table lines and the two marker lines.
QStringList lookupStatement(const QStringList& callerLines, const std::map<QString, QString>& values)
{
    // The caller's lines are joined with single spaces into one line, and the result is placed
    // inside a derived table followed by the two marker lines.
    return {"SELECT * FROM (", withPlaceholders(callerLines.join(' '), values), ")", "/* Clausula WHERE */",
            "/* Clausula ORDER BY */"};
}

} // namespace

// Only rows whose name starts with "*BDE*" in exactly that case are read. The lowercase "*bde*"
// row and "OUTRO" survive the delete and are listed by N_VALUE, 0 then 5.
TEST_F(FixedStatementsFixture, SessionHandOverReadsThenDeletesTheHostsRows)
{
    const Result read = run(statement("HandOverRead"));
    EXPECT_EQ(read.names, (QStringList{"NAME", "C_VALUE", "N_VALUE", "D_VALUE"}));
    EXPECT_EQ(read.rows, (Rows{{"*BDE*USER NAME", "ANA", "1", "NULL"},
                               {"*BDE*LANGUAGE", "2", "2", "NULL"},
                               {"*BDE*A*BDE*B", "x", "3", "NULL"}}))
        << "the asterisks are plain characters and the letter case counts";
    run(statement("HandOverDelete"));
    EXPECT_TRUE(run(statement("HandOverRead")).rows.empty());
    EXPECT_EQ(run({"select name from zarno.zarno_session order by n_value"}).rows,
              (Rows{{"*bde*LANGUAGE"}, {"OUTRO"}}));
}

TEST_F(FixedStatementsFixture, ConnectPreparationAndSessionQueries)
{
    // Only the correct role password gives an empty error. A wrong one must give an error whose
    // first nine characters are the Oracle code.
    EXPECT_EQ(errorOf({QString("SET ROLE ZARNO_USER IDENTIFIED BY ") + kRolePassword}), "");
    EXPECT_EQ(errorOf({"SET ROLE ZARNO_USER IDENTIFIED BY errada"}).substr(0, 9), "ORA-01979");
    EXPECT_EQ(errorOf(statement("SetNlsParameters")), "");

    // A new session has no company, so the query still returns one row, holding NULL.
    const Result none = run(statement("EmpresaAtual"));
    EXPECT_EQ(none.names, QStringList{"EMPRESA"});
    EXPECT_EQ(none.rows, (Rows{{"NULL"}})) << "no company set on a new session";
    // With no company there is no logo row at all. Company 2 has a NULL LOGOTIPO, so after setting
    // it the query returns one row holding NULL.
    EXPECT_EQ(run(statement("LogotipoEmpresa")).rows, Rows{}) << "no current company: no logo row";

    run(statement("SetEmpresa"), {{"empresa", number(1)}});
    EXPECT_EQ(run(statement("EmpresaAtual")).rows, (Rows{{"1"}}));
    const Result logo = run(statement("LogotipoEmpresa"));
    ASSERT_EQ(logo.rows.size(), 1u);
    EXPECT_EQ(logo.types.at(0), FieldType::Blob);
    // Latin-1 maps each character of the text back to one byte, so the blob can be compared with
    // the inserted bytes.
    EXPECT_EQ(logo.rows[0][0].toLatin1(), QByteArray::fromHex("424D0102"));
    run(statement("SetEmpresa"), {{"empresa", number(2)}});
    EXPECT_EQ(run(statement("LogotipoEmpresa")).rows, (Rows{{"NULL"}}));

    EXPECT_EQ(run(statement("NomeEmpresa"), {{"empresa", number(1)}}).rows, (Rows{{"Frigorífico Alfa"}}));
    // An unknown company code gives no rows rather than a NULL row.
    EXPECT_EQ(run(statement("NomeEmpresa"), {{"empresa", number(99)}}).rows, Rows{});

    const Result user = run(statement("UsuarioAtual"));
    EXPECT_EQ(user.names, QStringList{"USER"});
    EXPECT_EQ(user.rows, (Rows{{"ANA"}}));

    const Result clock = run(statement("DataHoraServidor"));
    EXPECT_EQ(clock.names, QStringList{"Data"});
    ASSERT_EQ(clock.rows.size(), 1u);
    EXPECT_EQ(clock.types.at(0), FieldType::DateTime);
    const QDateTime server = QDateTime::fromString(clock.rows[0][0], "dd/MM/yyyy HH:mm:ss");
    // The server time is parsed with the day-first format and must lie within five seconds of the
    // local clock, in either direction.
    EXPECT_LE(std::abs(server.secsTo(QDateTime::currentDateTime())), 5) << clock.rows[0][0].toStdString();
}

TEST_F(FixedStatementsFixture, CompaniesAndPermissionsOfTheWindow)
{
    // ANA is granted companies 1 and 2 only, so company 3 is absent. RAZAO_SOCIAL carries the code
    // padded to two digits before the name.
    const Result companies = run(statement("Q_Empresa"));
    EXPECT_EQ(companies.names,
              (QStringList{"CODIGO_EMPRESA", "RAZAO_SOCIAL", "UF", "CIDADE", "NOME_EMPRESA"}));
    EXPECT_EQ(companies.rows, (Rows{{"1", "( 01) Frigorífico Alfa", "GO", "Goiânia - GO", "Frigorífico Alfa"},
                                    {"2", "( 02) Beta Carnes", "MT", "Cuiabá - MT", "Beta Carnes"}}));
    // The permission value follows the last column of each user's employee row: 1 for ANA here and
    // 0 for BIA below.
    EXPECT_EQ(run(statement("Q_Permissao")).rows, (Rows{{"1"}}));

    struct Filter
    {
        double company;
        Rows expected;
    };
    // The filter is each company's order-entry mode from ZARNO_VEN.PARAMETROS. Company 3 has no
    // parameter row, so it returns no rows.
    for (const Filter& f : {Filter{1, {{"R"}}}, Filter{2, {{"E"}}}, Filter{3, {}}})
        EXPECT_EQ(run(statement("FiltroDigitacaoPedido"), {{"codigo_empresa", number(f.company)}}).rows,
                  f.expected)
            << "company " << f.company;

    login("BIA");
    EXPECT_EQ(run(statement("Q_Empresa")).rows,
              (Rows{{"1", "( 01) Frigorífico Alfa", "GO", "Goiânia - GO", "Frigorífico Alfa"}}));
    EXPECT_EQ(run(statement("Q_Permissao")).rows, (Rows{{"0"}}));
}

TEST_F(FixedStatementsFixture, DescriptionLookupsOfTheCodeBoxes)
{
    struct Case
    {
        const char* box;
        QString tables;
        QString expression;
        QString key;
        QString condition;
        QString value;
        Rows expected;
    };
    // Customer 11 appears on orders 2 and 4, and agent 3 on orders 1 and 3. The join to PEDIDO
    // therefore gives one row per order, so these cases expect two identical rows.
    const Case cases[] = {
        {"nEdit1",
         "ZARNO_VEN.ROMANEIO",
         "PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY')",
         "SEQUENCIAL_ROMANEIO",
         "",
         "1",
         {{"ABC1D23 - 02/03/2026"}}},
        {"nEdit1, no such load list",
         "ZARNO_VEN.ROMANEIO",
         "PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY')",
         "SEQUENCIAL_ROMANEIO",
         "",
         "99",
         {}},
        {"nEdit2",
         "ZARNO_VEN.PEDIDO PED, ZARNO_FIN.REGIAO_VENDA REG",
         "REG.NOME",
         "SEQUENCIAL_PEDIDO",
         "PED.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA",
         "2",
         {{"Norte"}}},
        {"nEdit3", "ZARNO_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", "", "100", {{"Picanha"}}},
        {"nEdit4",
         "ZARNO_VEN.PEDIDO PED, ZARNO_FIN.CLIENTE CLI",
         "CLI.RAZAO_SOCIAL",
         "CLI.CODIGO_CLIENTE",
         "PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE",
         "11",
         {{"Açougue Central"}, {"Açougue Central"}}},
        {"nEdit5",
         "ZARNO_VEN.PEDIDO PED, ZARNO_FIN.REPRESENTANTE REP",
         "REP.RAZAO_SOCIAL",
         "REP.CODIGO_REPRESENTANTE",
         "PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE",
         "3",
         {{"Agente Três"}, {"Agente Três"}}},
        {"nEdit6, team mode",
         "ZARNO_VEN.EQUIPE_VENDA",
         "DESCRICAO",
         "ID_EQUIPE_VENDA",
         "",
         "1",
         {{"Equipe Varejo"}}},
        {"nEdit6, region mode",
         "ZARNO_FIN.REGIAO_VENDA",
         "NOME",
         "SEQUENCIAL_REGIAO_VENDA",
         "",
         "2",
         {{"Norte"}}},
        {"nEdit7", "ZARNO_PCP.TABELA_PCP", "DESCRICAO", "ID_TABELA_PCP", "", "1", {{"OP 1"}}},
    };
    for (const Case& c : cases) {
        // The condition is added in parentheses after the key test, so an OR inside it cannot
        // widen the key match.
        QStringList lines{"SELECT " + c.expression + " FROM " + c.tables + " WHERE " + c.key + " = :1"};
        if (!c.condition.isEmpty())
            lines << "AND (" + c.condition + ")";
        // The bind name "1" matches the ":1" placeholder, and the value is bound as text even when
        // it is a number.
        EXPECT_EQ(run(lines, {{"1", text(c.value)}}).rows, c.expected) << c.box;
    }
}

TEST_F(FixedStatementsFixture, ShippedItemsCheck)
{
    struct Case
    {
        double romaneio;
        double pedido;
        std::size_t rows;
    };
    // Load list 1: the 3 lot items of order 1 through its invoice, then the 3 of order 1 and the 1 of
    // order 2 placed on it; order 2 alone: placed on list 1 but not invoiced; load list 3: orders 3
    // and 4 through their invoices and placed on it; load list 2 has no orders.
    const Case cases[] = {{1, 0, 7}, {0, 2, 1}, {3, 0, 4}, {1, 1, 6}, {2, 0, 0}, {0, 99, 0}};
    // A zero in either bind leaves that side unrestricted. List 1 with order 0 gives all 7 rows,
    // list 1 with order 1 gives 6, and order 99 gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(run(statement("VerificaItensExpedidos"),
                      {{"sequencial_pedido", number(c.pedido)}, {"sequencial_romaneio", number(c.romaneio)}})
                      .rows.size(),
                  c.rows)
            << "load list " << c.romaneio << ", order " << c.pedido;
}

TEST_F(FixedStatementsFixture, OrderNotesAndProductLines)
{
    const Result notes = run(statement("ObservacoesRomaneio"), {{"SEQUENCIAL_ROMANEIO", number(1)}});
    EXPECT_EQ(notes.names, (QStringList{"SEQUENCIAL_PEDIDO", "OBSERVACAO"}));
    // The leading spaces of order 1's note are trimmed, and order 2's null note stays NULL instead
    // of becoming an empty string.
    EXPECT_EQ(notes.rows, (Rows{{"1", "Entregar cedo"}, {"2", "NULL"}}));
    const Result lines = run(statement("Q_Linhas"));
    EXPECT_EQ(lines.names, (QStringList{"CODIGO_LINHA", "DESCRICAO", "SIGLA"}));
    // Rows are ordered by description, so code 20 comes before 7 and 10.
    EXPECT_EQ(lines.rows,
              (Rows{{"20", "Dianteiro", "DIA"}, {"7", "Miúdos", "MIU"}, {"10", "Traseiro", "TRS"}}));
}

TEST_F(FixedStatementsFixture, ErrorTextAndAccountingInconsistencies)
{
    // A unique-constraint Oracle error is mapped to a fixed message, while any other text comes
    // back unchanged.
    const Result message = run(statement("MensagemErro"),
                               {{"1", text("ORA-00001: unique constraint (ZARNO_VEN.PK_PEDIDO) violated")}});
    EXPECT_EQ(message.names, QStringList{"MENSAGEM"});
    EXPECT_EQ(message.rows, (Rows{{"Registro já cadastrado. Verifique os dados informados."}}));
    EXPECT_EQ(run(statement("MensagemErro"), {{"1", text("Falha geral")}}).rows, (Rows{{"Falha geral"}}));

    // The repeated sentence is 30 characters, so ten of them trimmed give 299 characters. That is
    // longer than the 250 kept in DESCRICAO.
    const QString longText = QString("Conta contábil não informada. ").repeated(10).trimmed();
    run({"BEGIN ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA(1, :d1, 10, 'NF-e', '555', "
         ":t1); END;"},
        {{"d1", dateTime(46083)}, {"t1", text(longText)}});
    run({"BEGIN ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA(1, :d2, 11, 'CT-e', '7', :t2); "
         "END;"},
        {{"d2", dateTime(46082)}, {"t2", text("Histórico padrão inexistente")}});
    // Added inconsistencies stay pending and are not listed until GravaInconsistencia records
    // them.
    EXPECT_TRUE(run(statement("Q_Inconsistencia")).rows.empty()) << "pending rows are not recorded yet";

    run(statement("GravaInconsistencia"));
    const Result recorded = run(statement("Q_Inconsistencia"));
    ASSERT_EQ(recorded.rows.size(), 2u);
    EXPECT_EQ(recorded.names.last(), "DESCRICAO");
    const auto first = recorded.byName(0);
    const auto second = recorded.byName(1);
    // The CT-e entry, on day 46082, is listed before the NF-e entry on day 46083, so the rows come
    // out in date order.
    EXPECT_EQ(first.at("DATA"), "01/03/2026");
    EXPECT_EQ(first.at("ESPECIE"), "CT-e");
    EXPECT_EQ(first.at("DESCRICAO"), "Histórico padrão inexistente");
    EXPECT_EQ(second.at("ESPECIE"), "NF-e");
    EXPECT_EQ(second.at("CHAVE"), "10");
    EXPECT_EQ(second.at("USUARIO"), "ANA");
    // DESCRICAO_ERRO keeps all 299 characters, while DESCRICAO keeps only the first 250.
    EXPECT_EQ(second.at("DESCRICAO_ERRO"), longText);
    EXPECT_EQ(second.at("DESCRICAO"), longText.left(250));

    // Clearing removes the recorded rows, so a second listing is empty.
    run(statement("ZeraInconsistencia"));
    EXPECT_TRUE(run(statement("Q_Inconsistencia")).rows.empty());
}

TEST_F(FixedStatementsFixture, LookupStatementsOfTheSearchButtons)
{
    struct Case
    {
        const char* name;
        QString user;
        std::string statement;
        std::map<QString, QString> values;
        QStringList columns;
        Rows expected;
    };
    // E selects the company. R, M, P and A are the region, order, product and agent filters, where
    // 0 means unrestricted: setting R to 2 leaves only region 2's load list.
    const std::map<QString, QString> company1{{"E", "1"}, {"R", "0"}, {"M", "0"}, {"P", "0"}, {"A", "0"}};
    const std::map<QString, QString> company2{{"E", "2"}, {"R", "0"}, {"M", "0"}, {"P", "0"}, {"A", "0"}};
    // The map is taken by value, so each case gets its own copy with one key changed, and company1
    // and company2 stay intact.
    auto with = [](std::map<QString, QString> values, const QString& key, const QString& value) {
        values[key] = value;
        return values;
    };
    // In region mode, BIA sees only region 1's load list and order. In "no region of the user",
    // ANA has no row in REGIAO_USUARIO, so that lookup is empty even though she sees every region
    // elsewhere.
    const Case cases[] = {
        {"load lists, region mode",
         "ANA",
         "LookupRomaneioRegiao",
         company1,
         {"Romaneio", "Data", "Região Venda"},
         {{"2", "03/03/2026", "Norte"}, {"1", "02/03/2026", "Sul"}}},
        {"load lists, one region",
         "ANA",
         "LookupRomaneioRegiao",
         with(company1, "R", "2"),
         {"Romaneio", "Data", "Região Venda"},
         {{"2", "03/03/2026", "Norte"}}},
        {"load lists, user of region 1",
         "BIA",
         "LookupRomaneioRegiao",
         company1,
         {"Romaneio", "Data", "Região Venda"},
         {{"1", "02/03/2026", "Sul"}}},
        {"load lists, team mode",
         "ANA",
         "LookupRomaneioEquipe",
         company2,
         {"Romaneio", "Data", "Equipe Venda"},
         {{"3", "04/03/2026", "Equipe Varejo"}}},
        {"orders, region mode",
         "ANA",
         "LookupPedidoRegiao",
         company1,
         {"Pedido", "Romaneio", "Região Venda"},
         {{"2", "1", "Norte"}, {"1", "1", "Sul"}}},
        {"orders, user of region 1",
         "BIA",
         "LookupPedidoRegiao",
         with(company1, "M", "1"),
         {"Pedido", "Romaneio", "Região Venda"},
         {{"1", "1", "Sul"}}},
        {"orders, team mode",
         "ANA",
         "LookupPedidoEquipe",
         company2,
         {"Pedido", "Romaneio", "Equipe Venda"},
         {{"3", "3", "Equipe Varejo"}}},
        {"products, region mode",
         "ANA",
         "LookupProdutoRegiao",
         company1,
         {"Produto", "Descrição", "Pedido"},
         {{"100", "Picanha", "1"}, {"300", "Quarto dianteiro", "1"}, {"200", "Acém", "2"}}},
        {"products of one order",
         "ANA",
         "LookupProdutoRegiao",
         with(company1, "P", "2"),
         {"Produto", "Descrição", "Pedido"},
         {{"200", "Acém", "2"}}},
        {"products, team mode",
         "ANA",
         "LookupProdutoEquipe",
         company2,
         {"Produto", "Descrição", "Pedido"},
         {{"200", "Acém", "3"}}},
        {"customers, region mode",
         "ANA",
         "LookupClienteRegiao",
         company1,
         {"Código", "Cliente", "Romaneio", "Pedido", "Agente"},
         {{"11", "Açougue Central", "1", "2", "4"}, {"10", "Mercado Bom Preço", "1", "1", "3"}}},
        {"customers of one agent",
         "ANA",
         "LookupClienteRegiao",
         with(company1, "A", "3"),
         {"Código", "Cliente", "Romaneio", "Pedido", "Agente"},
         {{"10", "Mercado Bom Preço", "1", "1", "3"}}},
        {"customers, team mode",
         "ANA",
         "LookupClienteEquipe",
         company2,
         {"Código", "Cliente", "Romaneio", "Pedido", "Agente"},
         {{"10", "Mercado Bom Preço", "3", "3", "3"}}},
        {"agents, region mode",
         "ANA",
         "LookupAgenteRegiao",
         company1,
         {"Agente", "Descrição", "Romaneio", "Pedido"},
         {{"4", "Agente Quatro", "1", "2"}, {"3", "Agente Três", "1", "1"}}},
        {"agents, team mode",
         "ANA",
         "LookupAgenteEquipe",
         company2,
         {"Agente", "Descrição", "Romaneio", "Pedido"},
         {{"3", "Agente Três", "3", "3"}}},
        {"the user's teams",
         "ANA",
         "LookupRegiaoEquipe",
         {},
         {"Código", "Descricao"},
         {{"1", "Equipe Varejo"}}},
        {"every region", "ANA", "LookupRegiaoTodas", {}, {"Código", "Nome"}, {{"1", "Sul"}, {"2", "Norte"}}},
        {"the user's regions", "BIA", "LookupRegiaoUsuario", {}, {"Código", "Descricao"}, {{"1", "Sul"}}},
        {"no region of the user", "ANA", "LookupRegiaoUsuario", {}, {"Código", "Descricao"}, {}},
        {"production orders", "ANA", "LookupOp", company1, {"Número", "Descrição"}, {{"1", "OP 1"}}},
    };
    for (const Case& c : cases) {
        // Users change between cases, so each case logs in again, which replaces the "Data_Base"
        // component.
        login(c.user);
        // The statement is run in the wrapped form a lookup dialog would send, so both the column
        // captions and the row order are checked.
        const Result result = run(lookupStatement(statement(c.statement), c.values));
        EXPECT_EQ(result.names, c.columns) << c.name;
        EXPECT_EQ(result.rows, c.expected) << c.name;
    }
}
