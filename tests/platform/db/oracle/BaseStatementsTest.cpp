// The module's report statements, as held, with the lines the report window appends, run on the
// host schema of the stand-in and a fixture small enough to compute the rows by hand.
//
// Fixture (company 1, SIF 123, showing the shipped lot's product):
// - order 1 on load list 1 (plate ABC1234, no container, driver 50 "Motorista"), region 1, team 1,
//   note "  Nota de teste", invoice 555;
// - its item (product 2, line 20) shipped as three lot items:
//   1: box "123456789012345XYZ", product 1 (piece type 4, line 10), 1 piece, 10.5 kg, moved 46081.5,
//      entry lot 1 (printed 25/02/2026 08:00, slaughtered 24/02/2026, expires 27/03/2026,
//      3 pieces, tare 0.5, no standard weight);
//   2: box "CX2", product 2, no entry lot (0 pieces: left out of the analytic report);
//   3: same box and product as 1, 1 piece, 2 kg, moved 46082, entry lot 2 equal to lot 1.

#include "DialectFixture.h"

#include <fstream>
#include <sstream>

namespace {

// Runs the module's report statements, read from the source tree, against the host schema loaded
// into the SQLite database of DialectFixture. SetUp loads the schema's "tables" and "views"
// sections, reads each statement file, registers the traceability function, inserts the fixture
// rows and sets the default binds. analytic and synthetic join a base text, optional criterion
// lines and the closing pieces; run executes the result, and byName turns one result row into a
// map from column name to text. ModuleStatements reuses the same fixture for the module's other
// fixed statements.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parts of a file split at lines "<marker> NAME".
std::map<std::string, std::string> sections(const std::string& text, const std::string& marker)
{
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line, current;
    while (std::getline(in, line)) {
        // rfind(marker, 0) == 0 tests whether the line starts with marker; the rest of the line
        // becomes the section name, so "-- @section views" gives "views".
        if (line.rfind(marker, 0) == 0) {
            current = line.substr(marker.size());
            continue;
        }
        // Lines before the first marker belong to no section and are dropped. A name that appears
        // twice collects both parts.
        if (!current.empty())
            out[current] += line + "\n";
    }
    return out;
}

class BaseStatements : public DialectFixture
{
protected:
    void SetUp() override
    {
        DialectFixture::SetUp();
        const auto schema = sections(readFile(ZARNO_SOURCE_DIR "/standin/HostSchema.sql"), "-- @section ");
        ASSERT_TRUE(schema.count("tables") && schema.count("views")) << "host schema not found";
        // Tables are created before views, since the views read from them.
        exec(schema.at("tables"));
        exec(schema.at("views"));
        // The module's own statement files (built into its resources).
        for (const char* name : {"Q_ExpedicaoAnalitico", "Q_ExpedicaoAnaliticoEquipe", "Q_ExpedicaoSintetico",
                                 "Q_ExpedicaoSinteticoEquipe", "Q_ExpedicaoSinteticoRast",
                                 "Q_ExpedicaoSinteticoEquipeRast", "Q_ResumoAbateBase"})
            m_texts[name] =
                readFile(ZARNO_SOURCE_DIR "/shipping/statements/base/" + std::string(name) + ".sql");
        for (const char* name : {"SinteticoAgrupamento", "SinteticoOrdem", "AnaliticoFechamento"})
            m_texts[name] =
                readFile(ZARNO_SOURCE_DIR "/shipping/request/statements/" + std::string(name) + ".sql");
        // readFile returns an empty string when a file cannot be read, so this catches a missing
        // statement file.
        for (const auto& [name, text] : m_texts)
            ASSERT_FALSE(text.empty()) << name;
        // The function is registered under the full dotted name, so the package call in the
        // statements resolves in SQLite to reformat, which takes 2 arguments.
        ASSERT_EQ(sqlite3_create_function_v2(m_db, "ZARNO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE",
                                             2, SQLITE_UTF8, nullptr, reformat, nullptr, nullptr, nullptr),
                  SQLITE_OK);
        exec(R"(
INSERT INTO "ZARNO_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'Frigorifico', 123);
INSERT INTO "ZARNO_VEN.PARAMETROS" VALUES (1, 'R', 1);
INSERT INTO "ZARNO_RH.FUNCIONARIO" (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_REGIOES)
  VALUES (7, 'Ana', 'ANA', 1), (50, 'Motorista', NULL, NULL);
INSERT INTO "ZARNO_FIN.REGIAO_VENDA" VALUES (1, 'Sul', 'RS');
INSERT INTO "ZARNO_FIN.CLIENTE" (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (1, 'Mercado');
INSERT INTO "ZARNO_FIN.REPRESENTANTE" (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (3, 'Agente');
INSERT INTO "ZARNO_VEN.EQUIPE_VENDA" VALUES (1, 'Equipe', 1);
INSERT INTO "ZARNO_VEN.EQUIPE_VENDA_USUARIO" VALUES (1, 'ANA');
INSERT INTO "ZARNO_VEN.LINHA" VALUES (1, 10, 'Bovinos', NULL), (2, 20, 'Suinos', NULL);
INSERT INTO "ZARNO_VEN.PRODUTO" (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, TIPO_PECA,
  TIPO_CLASSIFICACAO) VALUES (1, 100, 'Traseiro', 1, 4, 'TRA'), (2, 200, 'Pernil', 2, NULL, 'PER');
INSERT INTO "ZARNO_VEN.ROMANEIO" (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, PLACA_VEICULO, CODIGO_MOTORISTA,
  SEQUENCIAL_REGIAO_VENDA) VALUES (1, 1, 46083, 'ABC1234', 50, 1);
INSERT INTO "ZARNO_VEN.PEDIDO" VALUES (1, 1, 1, 3, 1, 1, 1, 46080, 46085, '  Nota de teste');
INSERT INTO "ZARNO_VEN.ITEM_PEDIDO" (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO)
  VALUES (1, 1, 2);
INSERT INTO "ZARNO_VEN.ITEM_PEDIDO_LOTE" VALUES
  (1, 1, 1, '123456789012345XYZ', 1, 10.5, 46079, 46081.5, NULL),
  (2, 1, 2, 'CX2', 2, 4, 46079, 46081, NULL),
  (3, 1, 1, '123456789012345XYZ', 1, 2, 46079, 46082, NULL);
INSERT INTO "ZARNO_PCP.LOTE_ENTRADA" (ID_LOTE_ENTRADA, CODIGO_EMPRESA, NUMERO_LOTE, ORIGEM, SEQUENCIAL_PRODUTO,
  ID_ITEM_PEDIDO_LOTE, DATA_IMPRESSA, DATA_ETIQUETA, DATA_ABATE, DATA_VALIDADE, QUANTIDADE, PESO, TARA_TOTAL)
  VALUES (1, 1, 900, 'P', 1, 1, 46078, 46078.333333333336, 46077, 46108, 3, 10.5, 0.5),
         (2, 1, 901, 'P', 1, 3, 46078, 46078.333333333336, 46077, 46108, 3, 2, 0.5);
INSERT INTO "ZARNO_MAT.NOTA_SAIDA" (ID_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, SEQUENCIAL_PEDIDO)
  VALUES (1, 1, 555, '1', 1);
)");
        // Every test starts with company 1 and a QUEBRA of 0; tests that need other values add or
        // overwrite binds.
        binds = {{"EMPRESA", 1.0}, {"QUEBRA", 0.0}};
    }

    // Returns NULL when the second argument is NULL; otherwise it returns the first argument read
    // as an int, then "|", then the second as text. For example, (1, 'X') gives "1|X".
    static void reformat(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
        const std::string text = std::to_string(sqlite3_value_int(argv[0])) + "|" +
                                 reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        // SQLITE_TRANSIENT makes SQLite copy the text before the local string is destroyed.
        sqlite3_result_text(ctx, text.c_str(), -1, SQLITE_TRANSIENT);
    }

    std::string text(const std::string& name) const { return m_texts.at(name); }

    // The criterion lines passed in start with AND, so they extend the base text's conditions
    // before the closing piece is appended.
    std::string analytic(const std::string& base, const std::string& criteria = {}) const
    {
        return text(base) + criteria + text("AnaliticoFechamento");
    }

    std::string synthetic(const std::string& base, const std::string& criteria = {}) const
    {
        // Extra GROUP BY columns have to go between SinteticoAgrupamento and SinteticoOrdem, as
        // several tests below insert them.
        return text(base) + criteria + text("SinteticoAgrupamento") + text("SinteticoOrdem");
    }

    // at throws if the row index is out of range. If two columns share a name, the later one wins.
    static std::map<std::string, std::string> byName(const DialectResult& r, std::size_t row)
    {
        std::map<std::string, std::string> out;
        for (std::size_t c = 0; c < r.names.size(); ++c)
            out[r.names[c]] = r.rows.at(row).at(c);
        return out;
    }

    std::map<std::string, std::string> m_texts;
};

TEST_F(BaseStatements, analyticRegionModeMergesTheLotAndLeavesOutZeroQuantities)
{
    // Lot items 1 and 3 share a box and product, so they merge into one row. Lot item 2 has no
    // entry lot and is left out. PESO is 10.5 + 2 = 12.5, MOVIMENTACAO is the later of 46081.5 and
    // 46082, and PESO_BRUTO 13.5 is 12.5 plus the 0.5 tare of each of the two entry lots.
    const auto r = run(analytic("Q_ExpedicaoAnalitico"));
    ASSERT_EQ(r.rows.size(), 1u);
    const std::map<std::string, std::string> expected = {
        {"NUMERO_PEDIDO", "1"},
        {"NUMERO_ROMANEIO", "1"},
        {"DATA_PEDIDO", "46080"},
        {"DATA_FATURAMENTO", "46085"},
        {"RAZAO_CLIENTE", "Mercado"},
        {"CAIXA", "1234567890123451"},
        {"PRODUCAO", "25/02/2026"},
        {"HORA_PRODUCAO", "08:00:00"},
        {"COD_PRODUTO", "100"},
        {"DESC_PRODUTO", "Traseiro"},
        {"QTDE_LOTE", "1"},
        {"MOVIMENTACAO", "46082"},
        {"CODIGO_LINHA", "10"},
        {"DESCRICAO_LINHA", "Bovinos"},
        {"Descrição_Agente", "Agente"},
        {"OBSERVACAO", "Nota de teste"},
        {"PRATELEIRA", "NULL"},
        {"TIPO_CLASSIFICACAO", "TRA"},
        {"CODIGO_CLIENTE", "1"},
        {"CODIGO_MOTORISTA", "50"},
        {"MOTORISTA", "Motorista"},
        {"PLACA", "ABC1234"},
        {"NUMERO_CONTAINER", "-"},
        {"CODIGO_AGENTE", "3"},
        {"QUANTIDADE", "3"},
        {"RASTREABILIDADE", "1|0123240226ØØØØ"},
        {"ID_TABELA_PCP", "NULL"},
        {"PESO_BRUTO", "13.5"},
        {"PESO", "12.5"},
        {"VALIDADE", "27/03/2026"},
        {"NOTA_SAIDA", "555"},
    };
    EXPECT_EQ(byName(r, 0), expected);
    EXPECT_EQ(r.names.size(), expected.size());
    // Columns 2 and 11 are DATA_PEDIDO and MOVIMENTACAO, in the order of the expected list.
    EXPECT_EQ(r.hints.at(2), zarno::db::FieldType::DateTime)
        << "DATA_PEDIDO stays a date through the inner query";
    EXPECT_EQ(r.hints.at(11), zarno::db::FieldType::DateTime) << "MAX of a date is a date";
}

TEST_F(BaseStatements, regionPermission)
{
    // With VISUALIZAR_REGIOES at 0, a row shows only when a REGIAO_USUARIO row grants its region.
    exec("UPDATE \"ZARNO_RH.FUNCIONARIO\" SET VISUALIZAR_REGIOES = 0 WHERE USERNAME = 'ANA'");
    EXPECT_TRUE(run(analytic("Q_ExpedicaoAnalitico")).rows.empty());
    exec("INSERT INTO \"ZARNO_FIN.REGIAO_USUARIO\" VALUES (1, 'ANA')");
    EXPECT_EQ(run(analytic("Q_ExpedicaoAnalitico")).rows.size(), 1u);
    exec("DELETE FROM \"ZARNO_RH.FUNCIONARIO\" WHERE USERNAME = 'ANA'");
    EXPECT_TRUE(run(analytic("Q_ExpedicaoAnalitico")).rows.empty()) << "no employee record sees nothing";
}

TEST_F(BaseStatements, productShownFollowsTheCompanyParameter)
{
    // In this text the order item's product (2, line 20) differs from the shipped lot's (1, line 10).
    const std::string sql =
        text("Q_ExpedicaoSinteticoEquipeRast") + text("SinteticoAgrupamento") +
        "     , ITPCP.RASTREABILIDADE\n     , CCO.RASTREABILIDADE\n     , LE.DATA_ABATE\n" +
        text("SinteticoOrdem");
    struct Case
    {
        const char* parameter;
        const char* product;
        const char* line;
    };
    for (const Case& c : {Case{"1", "100", "10"}, Case{"0", "200", "20"}, Case{"NULL", "200", "20"}}) {
        SCOPED_TRACE(c.parameter);
        // The parameter is pasted into the SQL as it stands, so "NULL" sets the column to NULL.
        exec(std::string("UPDATE \"ZARNO_VEN.PARAMETROS\" SET EXIBE_PROD_EXPEDICAO = ") + c.parameter);
        const auto row = byName(run(sql), 0);
        EXPECT_EQ(row.at("COD_PRODUTO"), c.product);
        EXPECT_EQ(row.at("CODIGO_LINHA"), c.line);
    }
}

TEST_F(BaseStatements, everyCriterionLineRuns)
{
    // Each line matches the fixture. LINHA2 (30) matches nothing, but the IN list still passes
    // through LINHA1 (10). Adding 0.99999 to DT_ETQ_FIM takes in the label time 46078.333…, later
    // on that same day.
    const std::string criteria = "  AND PED.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA\n"
                                 "  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM\n"
                                 "  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED\n"
                                 "  AND rep.codigo_representante = :cod_rep\n"
                                 "  AND CLI.CODIGO_CLIENTE = :COD_CLI\n"
                                 "  AND DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, "
                                 "PRD_PED.CODIGO_PRODUTO) = :COD_PROD\n"
                                 "  AND LIN.CODIGO_LINHA IN (:LINHA1, :LINHA2)\n"
                                 "  AND LE.DATA_IMPRESSA between TO_DATE('25/02/2026', 'DD/MM/YYYY') AND "
                                 "TO_DATE('25/02/2026', 'DD/MM/YYYY')\n"
                                 "  AND LE.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999\n"
                                 "  AND IPL.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM\n"
                                 "  AND PED.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM\n"
                                 "  AND SUBSTR(IPL.NUMERO_CAIXA,(LENGTH(IPL.NUMERO_CAIXA) - 2), 3) = 'XYZ'\n"
                                 "  AND IPL.NUMERO_CAIXA = '123456789012345XYZ'\n";
    // map insert leaves any existing key unchanged, so EMPRESA and QUEBRA keep their values.
    binds.insert({{"SEQUENCIAL_REGIAO_VENDA", 1},
                  {"SEQ_ROM", 1},
                  {"SEQ_PED", 1},
                  {"COD_REP", 3},
                  {"COD_CLI", 1},
                  {"COD_PROD", 100},
                  {"LINHA1", 10},
                  {"LINHA2", 30},
                  {"DT_ETQ_INI", 46078},
                  {"DT_ETQ_FIM", 46078},
                  {"DT_MOVIM_INI", 46081},
                  {"DT_MOVIM_FIM", 46082},
                  {"DT_FATURA_INI", 46085},
                  {"DT_FATURA_FIM", 46085}});
    EXPECT_EQ(run(analytic("Q_ExpedicaoAnalitico", criteria)).rows.size(), 1u);
    // The movement range closes before lot item 3: only lot item 1 is left.
    binds["DT_MOVIM_FIM"] = 46081.9;
    const auto row = byName(run(analytic("Q_ExpedicaoAnalitico", criteria)), 0);
    EXPECT_EQ(row.at("PESO"), "10.5");
    EXPECT_EQ(row.at("MOVIMENTACAO"), "46081.5");
}

TEST_F(BaseStatements, syntheticStatementsSumPerProduct)
{
    struct Case
    {
        const char* base;
        const char* traceability;
        const char* orderLine; // the line of PRD_PED, the break value
    };
    for (const Case& c :
         {Case{"Q_ExpedicaoSintetico", " ", "10"}, Case{"Q_ExpedicaoSinteticoEquipe", " ", "10"},
          Case{"Q_ExpedicaoSinteticoRast", "1|0123240226ØØØØ", "10"},
          Case{"Q_ExpedicaoSinteticoEquipeRast", "1|0123240226ØØØØ", "20"}}) {
        SCOPED_TRACE(c.base);
        const std::string base = c.base;
        const bool rast = base.find("Rast") != std::string::npos;
        // The traceability texts need three more grouping columns, one of them the RASTREABILIDADE
        // they return.
        const std::string sql =
            text(base) + text("SinteticoAgrupamento") +
            (rast ? "     , ITPCP.RASTREABILIDADE\n     , CCO.RASTREABILIDADE\n     , LE.DATA_ABATE\n" : "") +
            text("SinteticoOrdem");
        const auto r = run(sql);
        // The traceability statements join the entry lot: lot item 2 has none.
        ASSERT_EQ(r.rows.size(), rast || base == "Q_ExpedicaoSinteticoEquipe" ? 1u : 2u);
        const auto row = byName(r, 0);
        EXPECT_EQ(row.at("COD_PRODUTO"), "100");
        // QTDE_LOTE counts lot items 1 and 3, and QUANTIDADE is 3 + 3 from their two entry lots.
        EXPECT_EQ(row.at("QTDE_LOTE"), "2");
        EXPECT_EQ(row.at("PESO"), "12.5");
        EXPECT_EQ(row.at("PESO_BRUTO"), "13.5");
        EXPECT_EQ(row.at("QUANTIDADE"), "6");
        EXPECT_EQ(row.at("RASTREABILIDADE"), c.traceability);
        EXPECT_EQ(row.at("QUEBRA_REL"), c.orderLine) << "break by the line of the order's product";
        EXPECT_EQ(row.at("OBSERVACAO"), "Nota de teste");
    }
}

TEST_F(BaseStatements, syntheticOrderDetailsAndBreakByOrder)
{
    std::string base = text("Q_ExpedicaoSintetico") + "  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED\n";
    const std::string details =
        ", CLI.CODIGO_CLIENTE , CLI.RAZAO_SOCIAL RAZAO_CLIENTE , FUN.CODIGO_FUNCIONARIO "
        "CODIGO_MOTORISTA , FUN.NOME MOTORISTA , REP.CODIGO_REPRESENTANTE CODIGO_AGENTE , "
        "REP.RAZAO_SOCIAL \"DESCRIÇÃO_AGENTE\" , ROM.PLACA_VEICULO PLACA , "
        "NVL(ROM.NUMERO_CONTAINER,'-') NUMERO_CONTAINER";
    base.replace(base.find("/*DETALHES*/"), 12, details);
    binds["SEQ_PED"] = 1;
    // A QUEBRA of 1 breaks by order, so QUEBRA_REL carries the order number 1.
    binds["QUEBRA"] = 1;
    // The added grouping columns repeat each detail expression, so the new select list stays valid
    // under GROUP BY.
    const auto r = run(base + text("SinteticoAgrupamento") +
                       ", CLI.CODIGO_CLIENTE\n, CLI.RAZAO_SOCIAL\n, FUN.CODIGO_FUNCIONARIO\n, FUN.NOME\n"
                       ", REP.CODIGO_REPRESENTANTE\n, REP.RAZAO_SOCIAL\n, ROM.PLACA_VEICULO\n"
                       ", NVL(ROM.NUMERO_CONTAINER,'-')\n" +
                       text("SinteticoOrdem"));
    ASSERT_EQ(r.rows.size(), 2u);
    const auto row = byName(r, 0);
    EXPECT_EQ(row.at("QUEBRA_REL"), "1");
    EXPECT_EQ(row.at("DESCRIÇÃO_AGENTE"), "Agente");
    EXPECT_EQ(row.at("MOTORISTA"), "Motorista");
    EXPECT_EQ(row.at("NUMERO_CONTAINER"), "-");
}

TEST_F(BaseStatements, analyticTeamMode)
{
    const auto r = run(analytic("Q_ExpedicaoAnaliticoEquipe"));
    ASSERT_EQ(r.rows.size(), 1u);
    const auto row = byName(r, 0);
    // The region text returns a derived CAIXA, while the team text returns NUMERO_CAIXA unchanged.
    EXPECT_EQ(row.at("CAIXA"), "123456789012345XYZ") << "the team text takes the box as stored";
    EXPECT_EQ(row.at("PESO"), "12.5");
    // Without a team membership row for the user, the team text returns nothing.
    exec("DELETE FROM \"ZARNO_VEN.EQUIPE_VENDA_USUARIO\"");
    EXPECT_TRUE(run(analytic("Q_ExpedicaoAnaliticoEquipe")).rows.empty());
}

TEST_F(BaseStatements, slaughterSummary)
{
    // Giving lot 2 a later expiry makes the smallest and largest expiry differ, so the two columns
    // can be told apart.
    exec("UPDATE \"ZARNO_PCP.LOTE_ENTRADA\" SET DATA_VALIDADE = 46110 WHERE ID_LOTE_ENTRADA = 2");
    binds["SEQ_ROM"] = 1;
    // The base text ends inside its WHERE clause, so the criterion, GROUP BY and ORDER BY are
    // appended after it.
    const auto r = run(text("Q_ResumoAbateBase") + "  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM\n" +
                       "  GROUP BY v.data_impressa,\n           v.data_abate_lote_entrada,\n"
                       "           v.numero_lote,\n           v.origem,\n           v.data_validade\n"
                       "  ORDER BY v.numero_lote\n");
    EXPECT_EQ(r.names, (std::vector<std::string>{"DATA_PRODUCAO", "DATA_ABATE", "NUMERO_LOTE", "ORIGEM",
                                                 "MENOR_DATA_VALIDADE", "MAIOR_DATA_VALIDADE"}));
    EXPECT_EQ(r.rows,
              (std::vector<std::vector<std::string>>{{"46078", "46077", "900", "P", "46108", "46110"},
                                                     {"46078", "46077", "901", "P", "46108", "46110"}}));
    EXPECT_EQ(r.hints.at(4), zarno::db::FieldType::DateTime);
}

} // namespace

namespace {

// The module's other fixed statements on the same fixture.
using ModuleStatements = BaseStatements;

TEST_F(ModuleStatements, lookupDialogWrapsTheCallersStatement)
{
    const std::string lookup =
        " SELECT /*PRG# 344*/ ROM.SEQUENCIAL_ROMANEIO \"Romaneio\"         ,TRUNC(ROM.DATA) \"Data\"         "
        ",REG.NOME \"Região Venda\"     FROM ZARNO_VEN.ROMANEIO ROM         ,ZARNO_FIN.REGIAO_VENDA REG      "
        "   "
        ",(SELECT VISUALIZAR_REGIOES FROM ZARNO_RH.FUNCIONARIO WHERE USERNAME = USER) FU    WHERE "
        "ROM.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA      AND ROM.SEQUENCIAL_REGIAO_VENDA = "
        "DECODE( 0 ,0,ROM.SEQUENCIAL_REGIAO_VENDA,0)      AND ROM.CODIGO_EMPRESA = 1      AND "
        "(((FU.VISUALIZAR_REGIOES = 0) AND  EXISTS (SELECT 1 FROM ZARNO_FIN.REGIAO_USUARIO RU WHERE "
        "RU.SEQUENCIAL_REGIAO_VENDA = ROM.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER)) OR "
        "(FU.VISUALIZAR_REGIOES = 1))  ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC";
    struct Case
    {
        const char* search;
        std::size_t rows;
    };
    for (const Case& c :
         {Case{"", 1}, Case{"WHERE Upper(\"Data\") LIKE '%03/2026%'", 1},
          Case{"WHERE Upper(\"Região Venda\") LIKE '%SU%'", 1}, Case{"WHERE \"Região Venda\" LIKE '%SU%'", 0},
          Case{"WHERE \"Romaneio\" = '1'", 1}, Case{"WHERE \"Romaneio\" > '1'", 0}}) {
        SCOPED_TRACE(c.search);
        // The statement is wrapped as a subquery and the search text goes after it, so the
        // searches can filter on the quoted display names.
        const auto r = run("SELECT * FROM (\n" + lookup + "\n)\n/* Clausula WHERE */\n" + c.search +
                           "\n/* Clausula ORDER BY */\nORDER BY \"Romaneio\"");
        EXPECT_EQ(r.names, (std::vector<std::string>{"Romaneio", "Data", "Região Venda"}));
        // Without Upper, '%SU%' must not match "Sul", so LIKE has to compare case-sensitively, as
        // in Oracle. "Romaneio" is compared with the text '1'.
        EXPECT_EQ(r.rows.size(), c.rows);
        EXPECT_EQ(r.hints.at(1), zarno::db::FieldType::DateTime);
    }
}

TEST_F(ModuleStatements, windowAndSessionStatements)
{
    exec("CREATE TABLE \"ZARNO.PERMITIDAS\" (CODIGO_EMPRESA INTEGER)");
    ASSERT_EQ(sqlite3_create_function_v2(
                  m_db, "ZARNO.PERMISSAO_EMPRESA", 1, SQLITE_UTF8, nullptr,
                  [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                      // Only company 1 passes the permission check.
                      sqlite3_result_int(ctx, sqlite3_value_int(argv[0]) == 1 ? 1 : 0);
                  },
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    const auto companies =
        run("select * from(\nselect codigo_empresa,\n"
            "       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,\n"
            "       uf,\n       cidade ||' - ' ||uf cidade,\n       razao_social nome_empresa\n"
            "from zarno_fis.empresa\nwhere zarno.permissao_empresa(empresa.codigo_empresa) = 1\n"
            ")order by razao_social");
    EXPECT_EQ(companies.names,
              (std::vector<std::string>{"CODIGO_EMPRESA", "RAZAO_SOCIAL", "UF", "CIDADE", "NOME_EMPRESA"}));
    ASSERT_EQ(companies.rows.size(), 1u);
    // to_char with '09' leaves room for a sign, so company 1 formats as " 01".
    EXPECT_EQ(companies.rows[0][1], "( 01) Frigorifico");
    EXPECT_EQ(companies.rows[0][3], " - ") << "NULL || ' - ' || NULL is ' - ' in Oracle";

    // USER must resolve to the fixture user ANA, the only employee whose VISUALIZAR_REGIOES is 1.
    EXPECT_EQ(scalar("SELECT VISUALIZAR_REGIOES\n  FROM ZARNO_RH.FUNCIONARIO\n WHERE USERNAME = USER"), "1");
    binds["CODIGO_EMPRESA"] = 1;
    EXPECT_EQ(
        scalar(" select /*PRG #344*/ p.filtro_digitacao_pedido \n   from zarno_ven.parametros p         "
               "        \n  where p.codigo_empresa = :codigo_empresa     "),
        "R");
    // Supplies the positional bind :1 as text.
    textBinds["1"] = "1";
    EXPECT_EQ(
        scalar("SELECT PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY') FROM ZARNO_VEN.ROMANEIO WHERE "
               "SEQUENCIAL_ROMANEIO = :1"),
        "ABC1234 - 02/03/2026");
    EXPECT_EQ(scalar("SELECT CLI.RAZAO_SOCIAL FROM ZARNO_VEN.PEDIDO PED, ZARNO_FIN.CLIENTE CLI WHERE "
                     "CLI.CODIGO_CLIENTE = :1\nAND (PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE)"),
              "Mercado");
    binds["SEQUENCIAL_ROMANEIO"] = 1;
    const auto notes =
        run("SELECT SEQUENCIAL_PEDIDO, TRIM(OBSERVACAO) OBSERVACAO FROM ZARNO_VEN.PEDIDO WHERE "
            "SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ORDER BY SEQUENCIAL_PEDIDO ASC");
    // TRIM drops the two leading spaces stored in the note.
    EXPECT_EQ(notes.rows, (std::vector<std::vector<std::string>>{{"1", "Nota de teste"}}));
}

TEST_F(ModuleStatements, shippedItemsCheck)
{
    // Invoice 555 has no load list, so only this second invoice links order 1 to load list 1 in
    // the join.
    exec("INSERT INTO \"ZARNO_MAT.NOTA_SAIDA\" (ID_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
         "SEQUENCIAL_PEDIDO, "
         "SEQUENCIAL_ROMANEIO) VALUES (2, 1, 556, '1', 1, 1)");
    const std::string sql =
        " SELECT 1  \n FROM zarno_ven.item_pedido_lote ipl, \n        zarno_ven.item_pedido ip, \n"
        "        zarno_ven.pedido p, \n        zarno_ven.romaneio r, \n"
        "        zarno_mat.nota_saida n \n  WHERE ipl.sequencial_item_pedido = "
        "ip.sequencial_item_pedido \n    AND ip.sequencial_pedido       = p.sequencial_pedido \n"
        "    and p.sequencial_pedido        = n.sequencial_pedido \n"
        "    AND n.sequencial_romaneio      = r.sequencial_romaneio \n"
        "    AND p.sequencial_pedido        = DECODE(:sequencial_pedido, 0, p.sequencial_pedido, "
        ":sequencial_pedido) \nunion all \n SELECT 1 \n FROM dual \n WHERE 1 = 0 \n";
    binds["SEQUENCIAL_PEDIDO"] = 1;
    // Three lot items times one matching invoice gives 3 rows; the UNION ALL branch adds none,
    // since 1 = 0 is never true.
    EXPECT_EQ(run(sql).rows.size(), 3u);
    binds["SEQUENCIAL_PEDIDO"] = 2;
    // There is no order 2. A value of 0 would instead match every order through DECODE.
    EXPECT_TRUE(run(sql).rows.empty());
}

TEST_F(ModuleStatements, inconsistencyReportStatement)
{
    exec("INSERT INTO \"ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO\" (ID_INCONSISTENCIA, DATA, ESPECIE, "
         "DESCRICAO_ERRO) "
         "VALUES (1, 46086, 'NF', 'Conta sem centro de custo')");
    const auto r =
        run("select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
            "  from zarno_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie\n ");
    ASSERT_EQ(r.rows.size(), 1u);
    // i.* comes first and descricao last, so the first and last names pin the column order.
    EXPECT_EQ(r.names.back(), "DESCRICAO");
    EXPECT_EQ(r.names.front(), "ID_INCONSISTENCIA");
    EXPECT_EQ(r.rows[0].back(), "Conta sem centro de custo");
}

} // namespace
