/*
 * Hand-written lists of the SQL lines that a report run appends after its base statements, for
 * comparison with the builder's output. The lists cover the analytic layout's closing, the
 * synthetic layout's grouping and ordering, and the slaughter-lot summary's closing. The
 * traceability and detail lists are optional pieces. Each one sits next to the list it joins, so a
 * test can append it when that criterion or layout option is on. Each string is one line, and the
 * spacing and quoting are kept exactly as written, so a change in the builder's whitespace shows
 * up as a mismatch.
 */
#pragma once
// The lines a report run appends to its base statements, written out by hand from the report's
// rules, so that the builder's output is compared with an independent transcription.

#include <QStringList>

namespace shipping_test {

inline const QStringList kAnalyticClosing = {
    ") T",
    " WHERE T.QUANTIDADE <> 0",
    " GROUP BY",
    "        T.\"NUMERO_PEDIDO\"",
    "       ,T.\"NUMERO_ROMANEIO\"",
    "       ,T.\"DATA_PEDIDO\"",
    "       ,T.\"DATA_FATURAMENTO\"",
    "       ,T.\"RAZAO_CLIENTE\"",
    "       ,T.\"CAIXA\"",
    "       ,T.\"PRODUCAO\"",
    "       ,T.\"HORA_PRODUCAO\"",
    "       ,T.\"COD_PRODUTO\"",
    "       ,T.\"DESC_PRODUTO\"",
    "       ,T.\"QTDE_LOTE\"",
    "       ,T.\"CODIGO_LINHA\"",
    "       ,T.\"DESCRICAO_LINHA\"",
    "       ,T.\"Descrição_Agente\"",
    "       ,T.Observacao",
    "       ,T.prateleira",
    "       ,T.RASTREABILIDADE",
    "       ,T.TIPO_CLASSIFICACAO",
    "       ,T.CODIGO_CLIENTE",
    "       ,T.CODIGO_MOTORISTA",
    "       ,T.MOTORISTA",
    "       ,T.PLACA",
    "       ,T.NUMERO_CONTAINER",
    "       ,T.CODIGO_AGENTE",
    "       ,T.QUANTIDADE",
    "       ,T.ID_TABELA_PCP",
    "       ,T.\"VALIDADE\"",
    "       ,T.NOTA_SAIDA",
    "ORDER BY T.\"NUMERO_PEDIDO\"",
    "       , lpad(T.\"CODIGO_LINHA\",20,0)",
    "       , TO_CHAR(T.\"COD_PRODUTO\" ,'999999')",
    "       , T.\"PRODUCAO\"",
    "       , T.\"HORA_PRODUCAO\"",
};

// Only appended when traceability is asked for; it extends the ORDER BY of kAnalyticClosing by one
// more key.
inline const QStringList kAnalyticTraceabilityOrder = {"    , T.RASTREABILIDADE"};

// Each DECODE/CASE repeats a select expression: when PRM.EXIBE_PROD_EXPEDICAO is 1 it takes the
// shipped product and line, otherwise the ordered one. LIN.CODIGO_LINHA and LIN.DESCRICAO are also
// grouped on their own.
inline const QStringList kSyntheticGroup = {
    " GROUP BY DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO)",
    "        , DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.DESCRICAO, PRD_PED.DESCRICAO)",
    "        , CASE WHEN NVL(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 THEN LIN_EXP.CODIGO_LINHA ELSE LIN.CODIGO_LINHA "
    "END",
    "        , CASE WHEN NVL(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 THEN LIN_EXP.DESCRICAO ELSE LIN.DESCRICAO END",
    "        , LIN.CODIGO_LINHA",
    "        , LIN.DESCRICAO",
    "        , ROM.SEQUENCIAL_ROMANEIO",
    "        , PED.SEQUENCIAL_PEDIDO",
    "        , NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO)",
    "        , SUBSTR(LTRIM(PED.OBSERVACAO),1,100)",
    "        , LE.DATA_VALIDADE",
    "        , NOTA_SAIDA",
};

// Traceability keys joined to kSyntheticGroup: the two traceability columns and the slaughter date
// of the entry lot.
inline const QStringList kSyntheticTraceabilityGroup = {"     , ITPCP.RASTREABILIDADE",
                                                        "     , CCO.RASTREABILIDADE", "     , LE.DATA_ABATE"};

// Grouping keys for the client, driver, agent, plate and container, matching the columns of
// kDetailColumns line by line.
inline const QStringList kSyntheticDetailGroup = {
    ", CLI.CODIGO_CLIENTE",       ", CLI.RAZAO_SOCIAL",
    ", FUN.CODIGO_FUNCIONARIO",   ", FUN.NOME",
    ", REP.CODIGO_REPRESENTANTE", ", REP.RAZAO_SOCIAL",
    ", ROM.PLACA_VEICULO",        ", NVL(ROM.NUMERO_CONTAINER,'-')"};

// QUEBRA_REL orders first. TO_CHAR with '999999' turns the chosen product code into fixed-width
// text, so codes of different lengths still sort in numeric order.
inline const QStringList kSyntheticOrder = {"ORDER BY  QUEBRA_REL",
                                            "        , TO_CHAR(DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, "
                                            "PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO),'999999')",
                                            "        , NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO)"};

// Traceability ordering for the synthetic layout; the entry lot's slaughter date of
// kSyntheticTraceabilityGroup is grouped but not ordered on.
inline const QStringList kSyntheticTraceabilityOrder = {"     , ITPCP.RASTREABILIDADE",
                                                        "     , CCO.RASTREABILIDADE"};

// The slaughter-lot summary groups on the lot's print date, slaughter date, number, origin and
// expiry, and lists lots by number.
inline const QStringList kSummaryClosing = {
    "  GROUP BY v.data_impressa,", "           v.data_abate_lote_entrada,",
    "           v.numero_lote,",   "           v.origem,",
    "           v.data_validade",  "  ORDER BY v.numero_lote"};

// One line of extra select columns, aliased to the names kAnalyticClosing groups on
// (RAZAO_CLIENTE, CODIGO_MOTORISTA, MOTORISTA, CODIGO_AGENTE, "DESCRIÇÃO_AGENTE", PLACA,
// NUMERO_CONTAINER). A missing container prints as '-'.
inline const QString kDetailColumns = ", CLI.CODIGO_CLIENTE , CLI.RAZAO_SOCIAL RAZAO_CLIENTE , "
                                      "FUN.CODIGO_FUNCIONARIO CODIGO_MOTORISTA , FUN.NOME "
                                      "MOTORISTA , REP.CODIGO_REPRESENTANTE CODIGO_AGENTE , REP.RAZAO_SOCIAL "
                                      "\"DESCRIÇÃO_AGENTE\" , ROM.PLACA_VEICULO "
                                      "PLACA , NVL(ROM.NUMERO_CONTAINER,'-') NUMERO_CONTAINER";

} // namespace shipping_test
