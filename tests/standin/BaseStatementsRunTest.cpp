// The six base statements of the Shipping Report and the slaughter-lot summary, with the criteria,
// grouping and ordering lines the report window appends, run through the engine on the fixture of
// FixedStatementsFixture.h. Expected rows worked out by hand.

#include "FixedStatementsFixture.h"

using namespace standin_test;

namespace {

// The lines the window appends for every criterion, in its order, each with values that keep the
// Picanha lot of order 1 (company 1).
const QStringList kAllCriteria = {
    "  AND PED.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA",
    "  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM",
    "  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED",
    "  AND rep.codigo_representante = :cod_rep",
    "  AND CLI.CODIGO_CLIENTE = :COD_CLI",
    "  AND DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO) = :COD_PROD",
    "  AND LIN.CODIGO_LINHA IN (:LINHA_1, :LINHA_2)",
    "  AND IPL.NUMERO_CAIXA = :CAIXA",
    "  AND LE.DATA_IMPRESSA between TO_DATE('27/02/2026', 'DD/MM/YYYY') AND TO_DATE('27/02/2026', "
    "'DD/MM/YYYY')",
    "  AND LE.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999",
    "  AND IPL.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM",
    "  AND PED.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM",
    "  AND SUBSTR(IPL.NUMERO_CAIXA,(LENGTH(IPL.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL",
    "  AND ITPCP.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, ITPCP.ID_TABELA_PCP,:ID_TABELA_PCP)",
};

const QString kDetailColumns = ", CLI.CODIGO_CLIENTE , CLI.RAZAO_SOCIAL RAZAO_CLIENTE , "
                               "FUN.CODIGO_FUNCIONARIO CODIGO_MOTORISTA , FUN.NOME "
                               "MOTORISTA , REP.CODIGO_REPRESENTANTE CODIGO_AGENTE , REP.RAZAO_SOCIAL "
                               "\"DESCRIÇÃO_AGENTE\" , ROM.PLACA_VEICULO "
                               "PLACA , NVL(ROM.NUMERO_CONTAINER,'-') NUMERO_CONTAINER";

// One GROUP BY term for each expression in kDetailColumns, in the same order. synthetic() appends
// them after the grouping piece (and after any traceability terms) so that the grouped statement
// still covers every added column.
const QStringList kDetailGroup = {", CLI.CODIGO_CLIENTE",       ", CLI.RAZAO_SOCIAL",
                                  ", FUN.CODIGO_FUNCIONARIO",   ", FUN.NOME",
                                  ", REP.CODIGO_REPRESENTANTE", ", REP.RAZAO_SOCIAL",
                                  ", ROM.PLACA_VEICULO",        ", NVL(ROM.NUMERO_CONTAINER,'-')"};

// Selected columns of every row, in row order.
Rows columns(const Result& result, const QStringList& names)
{
    Rows out;
    for (std::size_t r = 0; r < result.rows.size(); ++r) {
        // byName gives the row as a column-name-to-text map. A name the statement did not return
        // becomes "<no column>", so a missing column shows up as a failed comparison rather than
        // an exception from at().
        const auto row = result.byName(r);
        QStringList picked;
        for (const QString& name : names)
            picked << (row.count(name) ? row.at(name) : QStringLiteral("<no column>"));
        out.push_back(picked);
    }
    return out;
}

// Builds each statement from named pieces of the fixture, adds the company bind (and QUEBRA for
// synthetic runs), and runs it. m_company is read on every call, so a test switches company by
// setting it before calling.
class BaseStatementsRun : public FixedStatementsFixture
{
protected:
    // Pieces go in a fixed order: base statement, then the criterion lines, then the
    // AnaliticoFechamento closing piece. With traceability on, one more term follows the closing
    // piece. The first test checks that this still returns the same two rows ("ordered by
    // traceability too").
    Result analytic(const std::string& base, const QStringList& criteria = {}, const Binds& extra = {},
                    bool traceability = false)
    {
        QStringList lines = statement(base) + criteria + statement("AnaliticoFechamento");
        if (traceability)
            lines << "    , T.RASTREABILIDADE";
        // Caller binds come first and EMPRESA is always appended, taken from m_company.
        Binds binds = extra;
        binds.push_back({"EMPRESA", number(m_company)});
        return run(lines, binds);
    }

    // Order of pieces: base (with details substituted), criteria, SinteticoAgrupamento, then
    // traceability grouping terms, then detail grouping terms, then SinteticoOrdem, then
    // traceability ordering terms. Traceability adds three grouping terms (including
    // LE.DATA_ABATE) but only two ordering terms.
    Result synthetic(const std::string& base, double quebra, const QStringList& criteria = {},
                     const Binds& extra = {}, bool traceability = false, bool details = false)
    {
        QStringList lines = statement(base);
        // replaceInStrings changes the marker on every line that holds it. Without details the
        // marker stays in the text as an SQL comment and adds nothing.
        if (details)
            lines.replaceInStrings("/*DETALHES*/", kDetailColumns);
        lines += criteria;
        lines += statement("SinteticoAgrupamento");
        if (traceability)
            lines << "     , ITPCP.RASTREABILIDADE"
                  << "     , CCO.RASTREABILIDADE"
                  << "     , LE.DATA_ABATE";
        if (details)
            lines += kDetailGroup;
        lines += statement("SinteticoOrdem");
        if (traceability)
            lines << "     , ITPCP.RASTREABILIDADE"
                  << "     , CCO.RASTREABILIDADE";
        Binds binds = extra;
        binds.push_back({"EMPRESA", number(m_company)});
        // QUEBRA picks what QUEBRA_REL shows and how rows are sorted. With 0 the rows are byLine
        // and QUEBRA_REL equals CODIGO_LINHA (10, 20, 20). With 1 it equals NUMERO_PEDIDO (1, 1,
        // 2) and the order-2 row moves last.
        binds.push_back({"QUEBRA", number(quebra)});
        return run(lines, binds);
    }

    // One bind for each placeholder in kAllCriteria, every value chosen to keep the order-1
    // Picanha lot. Only the end of the movement range varies. DT_ETQ_FIM is a plain date, and the
    // criterion adds 0.99999 to it so the whole label day counts. LINHA_1 and LINHA_2 fill the
    // two-element IN list.
    Binds allCriteriaValues(double movementEnd) const
    {
        return {{"SEQUENCIAL_REGIAO_VENDA", number(1)},
                {"SEQ_ROM", number(1)},
                {"SEQ_PED", number(1)},
                {"cod_rep", number(3)},
                {"COD_CLI", number(10)},
                {"COD_PROD", number(100)},
                {"LINHA_1", zarno::db::Value::integer(10)},
                {"LINHA_2", zarno::db::Value::integer(7)},
                {"CAIXA", text("260227000000001101")},
                {"DT_ETQ_INI", zarno::db::Value::date(46080)},
                {"DT_ETQ_FIM", zarno::db::Value::date(46080)},
                {"DT_MOVIM_INI", dateTime(46083)},
                {"DT_MOVIM_FIM", dateTime(movementEnd)},
                {"DT_FATURA_INI", dateTime(46083)},
                {"DT_FATURA_FIM", dateTime(46083)},
                {"UNID_FABRIL", text("101")},
                {"ID_TABELA_PCP", number(1)}};
    }

    // Company for the EMPRESA bind. The team tests set it to 2, and the last of them sets it back
    // to 1 before its company-1 check.
    double m_company = 1;
};

// Full expected analytic row for the order-1 Picanha lot, keyed by column name. The quarter row
// and the criterion tests start from it. PESO 21.25 and PESO_BRUTO 22.25 are both moves of the box
// summed: the first move alone is 10.5 and 11, so the second is 10.75 and 11.25.
const std::map<QString, QString> kPicanhaRow = {
    {"NUMERO_PEDIDO", "1"},
    {"NUMERO_ROMANEIO", "1"},
    {"DATA_PEDIDO", "27/02/2026"},
    {"DATA_FATURAMENTO", "02/03/2026"},
    {"RAZAO_CLIENTE", "Mercado Bom Preço"},
    {"CAIXA", "2602270000000011"},
    {"PRODUCAO", "27/02/2026"},
    {"HORA_PRODUCAO", "06:00:00"},
    {"COD_PRODUTO", "100"},
    {"DESC_PRODUTO", "Picanha"},
    {"QTDE_LOTE", "2"},
    {"MOVIMENTACAO", "02/03/2026 09:00:00"},
    {"CODIGO_LINHA", "10"},
    {"DESCRICAO_LINHA", "Traseiro"},
    {"Descrição_Agente", "Agente Três"},
    {"OBSERVACAO", "Entregar cedo"},
    {"PRATELEIRA", "A/2/3/4"},
    {"TIPO_CLASSIFICACAO", "DES"},
    {"CODIGO_CLIENTE", "10"},
    {"CODIGO_MOTORISTA", "50"},
    {"MOTORISTA", "José Motorista"},
    {"PLACA", "ABC1D23"},
    {"NUMERO_CONTAINER", "-"},
    {"CODIGO_AGENTE", "3"},
    {"QUANTIDADE", "2"},
    {"RASTREABILIDADE", "0123.270226.0001"},
    {"ID_TABELA_PCP", "1"},
    {"PESO_BRUTO", "22.25"},
    {"PESO", "21.25"},
    {"VALIDADE", "13/04/2026"},
    {"NOTA_SAIDA", "555"},
};

// Columns compared by the synthetic tests. Index 13 is QUEBRA_REL, which the by-order expectation
// overwrites, and index 5 is RASTREABILIDADE, which shows " " in the statements without
// traceability.
const QStringList kSyntheticColumns = {"COD_PRODUTO", "DESC_PRODUTO",    "CODIGO_LINHA",  "PESO",
                                       "QTDE_LOTE",   "RASTREABILIDADE", "PRODUCAO",      "PESO_BRUTO",
                                       "QUANTIDADE",  "NUMERO_ROMANEIO", "NUMERO_PEDIDO", "OBSERVACAO",
                                       "VALIDADE",    "QUEBRA_REL",      "NOTA_SAIDA"};

} // namespace

TEST_F(BaseStatementsRun, AnalyticRegionMergesMovesOfOneBoxAndLeavesOutLotsWithoutPieces)
{
    const Result r = analytic("Q_ExpedicaoAnalitico");
    // Exactly two rows: the Picanha box, whose two moves merge into one row, and the quarter lot.
    // Lots without pieces give no row.
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.byName(0), kPicanhaRow);
    std::map<QString, QString> quarter = kPicanhaRow;
    quarter["CAIXA"] = "260227000000005101"; // piece type 5: the box as stored
    quarter["HORA_PRODUCAO"] = "12:00:00";
    quarter["COD_PRODUTO"] = "300";
    quarter["DESC_PRODUTO"] = "Quarto dianteiro";
    quarter["QTDE_LOTE"] = "1";
    quarter["MOVIMENTACAO"] = "02/03/2026 09:36:00";
    quarter["CODIGO_LINHA"] = "20";
    quarter["DESCRICAO_LINHA"] = "Dianteiro";
    quarter["PRATELEIRA"] = "NULL";
    quarter["TIPO_CLASSIFICACAO"] = "CCO";
    quarter["QUANTIDADE"] = "1";
    quarter["RASTREABILIDADE"] = "1232.60226Ø.ØØØ"; // SIF 123, slaughter 26/02/26, traced, through the mask
    quarter["ID_TABELA_PCP"] = "NULL";
    quarter["PESO_BRUTO"] = "81.5";
    quarter["PESO"] = "80";
    quarter["VALIDADE"] = "14/03/2026";
    EXPECT_EQ(r.byName(1), quarter);
    // Values are compared as text, but these two columns must also keep the DateTime field type.
    EXPECT_EQ(r.types.at(r.names.indexOf("DATA_PEDIDO")), zarno::db::FieldType::DateTime);
    EXPECT_EQ(r.types.at(r.names.indexOf("MOVIMENTACAO")), zarno::db::FieldType::DateTime);

    EXPECT_EQ(analytic("Q_ExpedicaoAnalitico", {}, {}, true).rows.size(), 2u)
        << "ordered by traceability too";
}

TEST_F(BaseStatementsRun, AnalyticRegionWithEveryCriterionLine)
{
    // All fourteen criterion lines at once, with the movement range ending at the second move,
    // leave only the merged Picanha row, identical to the unfiltered one.
    const Result both = analytic("Q_ExpedicaoAnalitico", kAllCriteria, allCriteriaValues(46083.375));
    ASSERT_EQ(both.rows.size(), 1u);
    EXPECT_EQ(both.byName(0), kPicanhaRow);

    // The movement range ends one second before the second move: only the first one is left.
    const Result first =
        analytic("Q_ExpedicaoAnalitico", kAllCriteria, allCriteriaValues(46083.375 - 1.0 / 86400));
    // With the second move excluded, the row shows only the first move: its 06:00 time and its own
    // weights, 10.5 net and 11 gross. The merged row shows the later 09:00 move and the summed
    // weights.
    ASSERT_EQ(first.rows.size(), 1u);
    EXPECT_EQ(columns(first, {"MOVIMENTACAO", "PESO", "PESO_BRUTO"}),
              (Rows{{"02/03/2026 06:00:00", "10.5", "11"}}));
}

TEST_F(BaseStatementsRun, AnalyticTeamTakesWeightsFromAnEntryLotOfOriginE)
{
    // Team statements are run for company 2, the company of orders 3 and 4.
    m_company = 2;
    const Result r = analytic("Q_ExpedicaoAnaliticoEquipe");
    ASSERT_EQ(r.rows.size(), 1u) << "order 4 belongs to a team the user is not in";
    const std::map<QString, QString> expected = {
        {"NUMERO_PEDIDO", "3"},
        {"NUMERO_ROMANEIO", "3"},
        {"DATA_PEDIDO", "01/03/2026"},
        {"DATA_FATURAMENTO", "04/03/2026"},
        {"RAZAO_CLIENTE", "Mercado Bom Preço"},
        {"CAIXA", "260301000000003201"},
        {"PRODUCAO", "01/03/2026"},
        {"HORA_PRODUCAO", "12:00:00"},
        {"COD_PRODUTO", "200"},
        {"DESC_PRODUTO", "Acém"},
        {"QTDE_LOTE", "4"},
        {"MOVIMENTACAO", "04/03/2026 12:00:00"},
        {"CODIGO_LINHA", "20"},
        {"DESCRICAO_LINHA", "Dianteiro"},
        {"Descrição_Agente", "Agente Três"},
        {"OBSERVACAO", "Pedido equipe"},
        {"PRATELEIRA", "NULL"},
        {"TIPO_CLASSIFICACAO", "DES"},
        {"CODIGO_CLIENTE", "10"},
        {"CODIGO_MOTORISTA", "50"},
        {"MOTORISTA", "José Motorista"},
        {"PLACA", "XYZ9A87"},
        {"NUMERO_CONTAINER", "-"},
        {"CODIGO_AGENTE", "3"},
        {"QUANTIDADE", "4"},
        {"RASTREABILIDADE", "4567280226ØØØØ"}, // no mask for company 2
        {"ID_TABELA_PCP", "NULL"},
        {"PESO_BRUTO", "22.5"},
        {"PESO", "21.5"},
        {"VALIDADE", "15/04/2026"},
        {"NOTA_SAIDA", "777"},
    };
    EXPECT_EQ(r.byName(0), expected);
}

TEST_F(BaseStatementsRun, SyntheticRegionByLineByOrderAndByPermission)
{
    // Expected rows with QUEBRA 0, one per product line. The Acém row has QUANTIDADE 0 and NULL
    // note, expiry and invoice, yet it is still listed. QUEBRA_REL (index 13) repeats the line
    // code.
    const Rows byLine = {
        {"100", "Picanha", "10", "21.25", "4", " ", "27/02/2026", "22.25", "4", "1", "1", "Entregar cedo",
         "13/04/2026", "10", "555"},
        {"200", "Acém", "20", "20", "3", " ", "28/02/2026", "20", "0", "1", "2", "NULL", "NULL", "20",
         "NULL"},
        {"300", "Quarto dianteiro", "20", "80", "1", " ", "27/02/2026", "81.5", "1", "1", "1",
         "Entregar cedo", "14/03/2026", "20", "555"},
    };
    EXPECT_EQ(columns(synthetic("Q_ExpedicaoSintetico", 0), kSyntheticColumns), byLine);

    // With QUEBRA 1, rows sort by order first (order 1: products 100 and 300; order 2: product
    // 200), and QUEBRA_REL carries the order number.
    Rows byOrder = {byLine[0], byLine[2], byLine[1]};
    byOrder[0][13] = "1";
    byOrder[1][13] = "1";
    byOrder[2][13] = "2";
    EXPECT_EQ(columns(synthetic("Q_ExpedicaoSintetico", 1), kSyntheticColumns), byOrder);

    // After switching the session user, the region filter drops the order-2 row and leaves the
    // other two unchanged.
    login("BIA");
    EXPECT_EQ(columns(synthetic("Q_ExpedicaoSintetico", 0), kSyntheticColumns), (Rows{byLine[0], byLine[2]}))
        << "order 2 is of region 2, not one of the user's";
}

TEST_F(BaseStatementsRun, SyntheticRegionWithOrderDetails)
{
    // Details on and restricted to order 1: both of its products carry the same order-level
    // client, driver, agent and plate values. The container is '-' because NVL filled in the
    // missing number.
    const Result r = synthetic("Q_ExpedicaoSintetico", 0, {"  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED"},
                               {{"SEQ_PED", number(1)}}, false, true);
    EXPECT_EQ(
        columns(r, {"COD_PRODUTO", "CODIGO_CLIENTE", "RAZAO_CLIENTE", "CODIGO_MOTORISTA", "MOTORISTA",
                    "CODIGO_AGENTE", "DESCRIÇÃO_AGENTE", "PLACA", "NUMERO_CONTAINER"}),
        (Rows{
            {"100", "10", "Mercado Bom Preço", "50", "José Motorista", "3", "Agente Três", "ABC1D23", "-"},
            {"300", "10", "Mercado Bom Preço", "50", "José Motorista", "3", "Agente Três", "ABC1D23", "-"}}));
}

TEST_F(BaseStatementsRun, SyntheticTeamAndTraceabilityStatements)
{
    m_company = 2;
    // The two company-2 team statements differ in two columns: the traceability variant fills
    // RASTREABILIDADE instead of " ", and gives PESO 22 where the plain one gives 21.5.
    EXPECT_EQ(columns(synthetic("Q_ExpedicaoSinteticoEquipe", 0), kSyntheticColumns),
              (Rows{{"200", "Acém", "20", "21.5", "4", " ", "01/03/2026", "22.5", "4", "3", "3",
                     "Pedido equipe", "15/04/2026", "20", "777"}}));
    EXPECT_EQ(columns(synthetic("Q_ExpedicaoSinteticoEquipeRast", 0, {}, {}, true), kSyntheticColumns),
              (Rows{{"200", "Acém", "20", "22", "4", "4567280226ØØØØ", "01/03/2026", "22.5", "4", "3", "3",
                     "Pedido equipe", "15/04/2026", "20", "777"}}));

    m_company = 1;
    // Company 1 traceability rows: one is traced through the production item and one through the
    // quarter's slaughter lot (through the mask). Lot items without an entry lot drop out.
    EXPECT_EQ(columns(synthetic("Q_ExpedicaoSinteticoRast", 0, {}, {}, true), kSyntheticColumns),
              (Rows{{"100", "Picanha", "10", "21.25", "4", "0123.270226.0001", "27/02/2026", "22.25", "4",
                     "1", "1", "Entregar cedo", "13/04/2026", "10", "555"},
                    {"300", "Quarto dianteiro", "20", "80", "1", "1232.60226Ø.ØØØ", "27/02/2026", "81.5", "1",
                     "1", "1", "Entregar cedo", "14/03/2026", "20", "555"}}))
        << "lot item 3 has no entry lot and is left out";
}

TEST_F(BaseStatementsRun, SlaughterLotSummary)
{
    // Grouping and ordering lines appended after the base statement (and after any criterion).
    // They group on the five view columns and sort by lot number.
    const QStringList tail = {"  GROUP BY v.data_impressa,", "           v.data_abate_lote_entrada,",
                              "           v.numero_lote,",   "           v.origem,",
                              "           v.data_validade",  "  ORDER BY v.numero_lote"};
    // Without criteria there are four lots, 900 to 903. Missing print or slaughter dates come back
    // as "NULL".
    const Result all = run(statement("Q_ResumoAbateBase") + tail);
    EXPECT_EQ(all.names, (QStringList{"DATA_PRODUCAO", "DATA_ABATE", "NUMERO_LOTE", "ORIGEM",
                                      "MENOR_DATA_VALIDADE", "MAIOR_DATA_VALIDADE"}));
    EXPECT_EQ(all.rows, (Rows{{"27/02/2026", "26/02/2026", "900", "P", "14/03/2026", "15/04/2026"},
                              {"NULL", "28/02/2026", "901", "E", "14/03/2026", "15/04/2026"},
                              {"01/03/2026", "NULL", "902", "P", "14/03/2026", "15/04/2026"},
                              {"27/02/2026", "NULL", "903", "P", "14/03/2026", "15/04/2026"}}));

    // Restricted to load list 1, only lots 900 and 903 remain. Their largest expiry drops from
    // 15/04/2026 to 13/04/2026 because rows of other load lists no longer enter the MAX.
    const Result one =
        run(statement("Q_ResumoAbateBase") + QStringList{"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"} + tail,
            {{"SEQ_ROM", number(1)}});
    EXPECT_EQ(one.rows, (Rows{{"27/02/2026", "26/02/2026", "900", "P", "14/03/2026", "13/04/2026"},
                              {"27/02/2026", "NULL", "903", "P", "14/03/2026", "13/04/2026"}}));
}
