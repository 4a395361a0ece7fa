#include "ReportRequestBuilder.h"

#include "LineList.h"
#include "StatementTexts.h"
#include "data/U_ZARNO.h"

#include <stdexcept>
#include <vector>

namespace zarno::shipping {

const QString ReportRequestBuilder::kDetailMarker = QStringLiteral("/*DETALHES*/");
const QString ReportRequestBuilder::kDetailColumns = QStringLiteral(
    ", CLI.CODIGO_CLIENTE , CLI.RAZAO_SOCIAL RAZAO_CLIENTE , FUN.CODIGO_FUNCIONARIO CODIGO_MOTORISTA , "
    "FUN.NOME MOTORISTA , REP.CODIGO_REPRESENTANTE CODIGO_AGENTE , REP.RAZAO_SOCIAL \"DESCRIÇÃO_AGENTE\" , "
    "ROM.PLACA_VEICULO PLACA , NVL(ROM.NUMERO_CONTAINER,'-') NUMERO_CONTAINER");

namespace {

using db::Value;

// One ticked criterion: its line in the report statement, its line in the summary and the
// parameters both bind.
struct Condition
{
    QString reportLine;
    QString summaryLine;
    std::vector<BoundStatement::Param> params;
    bool isOrder = false; // the order's line, after which the detail columns are put in
};

QString quotedDate(const QDate& date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\'');
}

Value dateTimeAtMidnight(const QDate& date)
{
    return Value::dateTime(QDateTime(date, QTime(0, 0)));
}

QString inList(const QString& column, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral(":LINHA_%1").arg(i);
    return QStringLiteral("  AND %1 IN (%2)").arg(column, names.join(QStringLiteral(", ")));
}

Condition lineListCondition(const QString& text)
{
    const LineList list = LineList::parse(text);
    if (!list.isValid())
        throw std::invalid_argument("line list not checked: " + list.errorMessage().toStdString());
    const int count = static_cast<int>(list.codes().size());
    Condition condition{inList(QStringLiteral("LIN.CODIGO_LINHA"), count),
                        inList(QStringLiteral("V.CODIGO_LINHA"), count),
                        {}};
    for (int i = 0; i < count; ++i)
        condition.params.emplace_back(QStringLiteral("LINHA_%1").arg(i + 1), Value::integer(list.codes()[i]));
    return condition;
}

// The production order restricts the run only when its text sorts after "0" (a positive number).
bool productionOrderApplies(const ShippingCriteria& c)
{
    return c.op.ticked && c.op.value > QLatin1String("0");
}

std::vector<Condition> conditions(const ShippingCriteria& c)
{
    std::vector<Condition> out;
    if (c.regiao.ticked) {
        if (c.teamMode)
            out.push_back({QStringLiteral("  AND PED.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA"),
                           QStringLiteral("  AND V.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA"),
                           {{QStringLiteral("ID_EQUIPE_VENDA"), Value::floating(c.regiao.value)}}});
        else
            out.push_back({QStringLiteral("  AND PED.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA"),
                           QStringLiteral("  AND V.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA"),
                           {{QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), Value::floating(c.regiao.value)}}});
    }
    if (c.romaneio.ticked)
        out.push_back({QStringLiteral("  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"),
                       QStringLiteral("  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"),
                       {{QStringLiteral("SEQ_ROM"), Value::floating(c.romaneio.value)}}});
    if (c.pedido.ticked)
        out.push_back({QStringLiteral("  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED"),
                       QStringLiteral("  AND V.SEQUENCIAL_PEDIDO = :SEQ_PED"),
                       {{QStringLiteral("SEQ_PED"), Value::floating(c.pedido.value)}},
                       true});
    if (c.agente.ticked)
        out.push_back({QStringLiteral("  AND rep.codigo_representante = :cod_rep"),
                       QStringLiteral("  AND V.codigo_representante = :cod_rep"),
                       {{QStringLiteral("cod_rep"), Value::floating(c.agente.value)}}});
    if (c.cliente.ticked)
        out.push_back({QStringLiteral("  AND CLI.CODIGO_CLIENTE = :COD_CLI"),
                       QStringLiteral("  AND V.CODIGO_CLIENTE = :COD_CLI"),
                       {{QStringLiteral("COD_CLI"), Value::floating(c.cliente.value)}}});
    if (c.produto.ticked)
        out.push_back({QStringLiteral("  AND DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, "
                                      "PRD_PED.CODIGO_PRODUTO) = :COD_PROD"),
                       QStringLiteral("  AND V.CODIGO_PRODUTO = :COD_PROD"),
                       {{QStringLiteral("COD_PROD"), Value::floating(c.produto.value)}}});
    if (c.linhas.ticked)
        out.push_back(lineListCondition(c.linhas.value));
    if (c.caixa.ticked && !c.synthetic)
        out.push_back({QStringLiteral("  AND IPL.NUMERO_CAIXA = :CAIXA"),
                       QStringLiteral("  AND V.NUMERO_CAIXA = :CAIXA"),
                       {{QStringLiteral("CAIXA"), Value::text(c.caixa.value)}}});
    if (c.producao.ticked) {
        const QString range =
            QStringLiteral(" between TO_DATE(%1, 'DD/MM/YYYY') AND TO_DATE(%2, 'DD/MM/YYYY')")
                .arg(quotedDate(c.producao.start), quotedDate(c.producao.end));
        out.push_back({QStringLiteral("  AND LE.DATA_IMPRESSA") + range,
                       QStringLiteral("  AND V.DATA_IMPRESSA") + range,
                       {}});
    }
    if (c.etiqueta.ticked)
        out.push_back({QStringLiteral("  AND LE.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999"),
                       QStringLiteral("  AND V.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999"),
                       {{QStringLiteral("DT_ETQ_INI"), Value::date(c.etiqueta.start)},
                        {QStringLiteral("DT_ETQ_FIM"), Value::date(c.etiqueta.end)}}});
    if (c.movimento.ticked)
        out.push_back({QStringLiteral("  AND IPL.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM"),
                       QStringLiteral("  AND V.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM"),
                       {{QStringLiteral("DT_MOVIM_INI"), Value::dateTime(c.movimento.start)},
                        {QStringLiteral("DT_MOVIM_FIM"), Value::dateTime(c.movimento.end)}}});
    if (c.faturamento.ticked)
        out.push_back({QStringLiteral("  AND PED.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM"),
                       QStringLiteral("  AND V.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM"),
                       {{QStringLiteral("DT_FATURA_INI"), dateTimeAtMidnight(c.faturamento.start)},
                        {QStringLiteral("DT_FATURA_FIM"), dateTimeAtMidnight(c.faturamento.end)}}});
    if (c.unidadeFabril.ticked)
        out.push_back(
            {QStringLiteral(
                 "  AND SUBSTR(IPL.NUMERO_CAIXA,(LENGTH(IPL.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL"),
             QStringLiteral("  AND SUBSTR(V.NUMERO_CAIXA,(LENGTH(V.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL"),
             {{QStringLiteral("UNID_FABRIL"), Value::text(c.unidadeFabril.value)}}});
    if (productionOrderApplies(c))
        out.push_back(
            {QStringLiteral("  AND ITPCP.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, "
                            "ITPCP.ID_TABELA_PCP,:ID_TABELA_PCP)"),
             QStringLiteral(
                 "  AND V.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, V.ID_TABELA_PCP,:ID_TABELA_PCP)"),
             {{QStringLiteral("ID_TABELA_PCP"), Value::floating(c.op.value.toDouble())}}});
    return out;
}

void bindAll(BoundStatement& statement, const std::vector<BoundStatement::Param>& params)
{
    for (const auto& [name, value] : params)
        statement.bind(name, value);
}

void replaceMarker(QStringList& lines, const QString& marker, const QString& text)
{
    for (QString& line : lines)
        line = SubstituiTexto(line, marker, text);
}

const QStringList kSyntheticTraceabilityGroup = {QStringLiteral("     , ITPCP.RASTREABILIDADE"),
                                                 QStringLiteral("     , CCO.RASTREABILIDADE"),
                                                 QStringLiteral("     , LE.DATA_ABATE")};
const QStringList kSyntheticDetailGroup = {
    QStringLiteral(", CLI.CODIGO_CLIENTE"),       QStringLiteral(", CLI.RAZAO_SOCIAL"),
    QStringLiteral(", FUN.CODIGO_FUNCIONARIO"),   QStringLiteral(", FUN.NOME"),
    QStringLiteral(", REP.CODIGO_REPRESENTANTE"), QStringLiteral(", REP.RAZAO_SOCIAL"),
    QStringLiteral(", ROM.PLACA_VEICULO"),        QStringLiteral(", NVL(ROM.NUMERO_CONTAINER,'-')")};
const QStringList kSyntheticTraceabilityOrder = {QStringLiteral("     , ITPCP.RASTREABILIDADE"),
                                                 QStringLiteral("     , CCO.RASTREABILIDADE")};
const QString kAnalyticTraceabilityOrder = QStringLiteral("    , T.RASTREABILIDADE");
const QStringList kSummaryClosing = {
    QStringLiteral("  GROUP BY v.data_impressa,"), QStringLiteral("           v.data_abate_lote_entrada,"),
    QStringLiteral("           v.numero_lote,"),   QStringLiteral("           v.origem,"),
    QStringLiteral("           v.data_validade"),  QStringLiteral("  ORDER BY v.numero_lote")};
// In the order of the texts ppDBText31 .. ppDBText38: the agent's name is ppDBText33 and its code
// ppDBText34 (the code box sits left of the name, as for the customer and the driver).
const QStringList kOrderDetailFields = {
    QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("RAZAO_CLIENTE"),    QStringLiteral("DESCRIÇÃO_AGENTE"),
    QStringLiteral("CODIGO_AGENTE"),  QStringLiteral("CODIGO_MOTORISTA"), QStringLiteral("MOTORISTA"),
    QStringLiteral("PLACA"),          QStringLiteral("NUMERO_CONTAINER")};

void setTraceabilityColumn(LayoutSettings& layout, bool traceability)
{
    layout.traceabilityTitle =
        traceability ? QStringLiteral("Rastreabilidade - Abate") : QStringLiteral("Validade");
    layout.traceabilityField = traceability ? QStringLiteral("RASTREABILIDADE") : QStringLiteral("VALIDADE");
}

void setSyntheticHeader(LayoutSettings& layout, const ShippingCriteria& c)
{
    layout.syntheticHeaderSet = true;
    layout.orderDetailsVisible = c.pedido.ticked;
    layout.orderDetailsTop = c.pedido.ticked ? 1.6771 : 0;
    layout.headerBandHeight = c.pedido.ticked ? 2.5104 : 1.6979;
    layout.orderDetailFields = c.pedido.ticked ? kOrderDetailFields : QStringList(8, QString());
    layout.orderNotesVisible = c.pedido.ticked && c.observacoes;
}

void setLoadListNotes(LayoutSettings& layout, const ShippingCriteria& c,
                      const ReportRequestBuilder::NotesProvider& notes)
{
    if (!c.romaneio.ticked || c.pedido.ticked)
        return;
    layout.loadListNotesVisible = c.observacoes;
    layout.loadListNotes.clear();
    if (c.observacoes && notes)
        layout.loadListNotes = notes(c.romaneio.value);
}

void closeSynthetic(ReportRequest& request, const ShippingCriteria& c,
                    const ReportRequestBuilder::NotesProvider& notes)
{
    QStringList& lines = request.report.lines;
    lines << StatementTexts::block(QStringLiteral("SinteticoAgrupamento"));
    if (c.rastreabilidade)
        lines << kSyntheticTraceabilityGroup;
    setLoadListNotes(request.layoutSettings, c, notes);
    if (c.pedido.ticked)
        lines << kSyntheticDetailGroup;
    setSyntheticHeader(request.layoutSettings, c);
    lines << StatementTexts::block(QStringLiteral("SinteticoOrdem"));
    if (c.rastreabilidade)
        lines << kSyntheticTraceabilityOrder;
}

void closeAnalytic(ReportRequest& request, const ShippingCriteria& c)
{
    request.report.lines << StatementTexts::block(QStringLiteral("AnaliticoFechamento"));
    if (c.rastreabilidade)
        request.report.lines << kAnalyticTraceabilityOrder;
}

} // namespace

QString ReportRequestBuilder::baseStatementName(const ShippingCriteria& c)
{
    if (!c.synthetic)
        return c.teamMode ? QStringLiteral("Q_ExpedicaoAnaliticoEquipe")
                          : QStringLiteral("Q_ExpedicaoAnalitico");
    if (c.teamMode)
        return c.rastreabilidade ? QStringLiteral("Q_ExpedicaoSinteticoEquipeRast")
                                 : QStringLiteral("Q_ExpedicaoSinteticoEquipe");
    return c.rastreabilidade ? QStringLiteral("Q_ExpedicaoSinteticoRast")
                             : QStringLiteral("Q_ExpedicaoSintetico");
}

ReportRequest ReportRequestBuilder::build(const ShippingCriteria& criteria, const NotesProvider& notes)
{
    ReportRequest request;
    request.baseStatement = baseStatementName(criteria);
    request.layout = criteria.synthetic ? ReportLayout::Sintetico : ReportLayout::Analitico;
    request.report.lines = StatementTexts::base(request.baseStatement);
    request.summary.lines = StatementTexts::base(QStringLiteral("Q_ResumoAbateBase"));

    for (const Condition& condition : conditions(criteria)) {
        request.report.lines << condition.reportLine;
        request.summary.lines << condition.summaryLine;
        bindAll(request.report, condition.params);
        bindAll(request.summary, condition.params);
        if (condition.isOrder && criteria.synthetic)
            replaceMarker(request.report.lines, kDetailMarker, kDetailColumns);
    }
    request.report.bind(QStringLiteral("EMPRESA"), Value::floating(criteria.empresa));

    setTraceabilityColumn(request.layoutSettings, criteria.rastreabilidade);
    if (criteria.synthetic) {
        closeSynthetic(request, criteria, notes);
        request.report.bind(QStringLiteral("QUEBRA"), Value::floating(criteria.quebra));
    } else {
        closeAnalytic(request, criteria);
    }
    request.summary.lines << kSummaryClosing;
    return request;
}

} // namespace zarno::shipping
