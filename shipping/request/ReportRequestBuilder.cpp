/*
 * Builds a ReportRequest from ShippingCriteria without running anything. chooseBase picks the base
 * statement and layout. conditions() walks CriteriaTable rows in order, keeps the ones that apply
 * and takes each row's mode for the team setting. For each kept row it loads the report and
 * summary lines and either binds its parameters or writes them into the text. build() appends
 * every condition to both statements, binds the same parameters on each and puts the detail
 * columns at the marker. It then binds EMPRESA and sets the layout settings. Last come the closing
 * blocks, which must follow the conditions because they add grouping and ordering.
 */
#include "ReportRequestBuilder.h"

#include "CriteriaTable.h"
#include "LineList.h"
#include "StatementTexts.h"
#include "data/U_ZARNO.h"

#include <stdexcept>
#include <vector>

namespace zarno::shipping {

const QString ReportRequestBuilder::kDetailMarker = QStringLiteral("/*DETALHES*/");

namespace {

using db::Value;

// One ticked criterion: its line in the report statement, its line in the summary and the
// parameters both bind.
struct Condition
{
    // These are the texts of the criterion's mode. Places named by DateLiteral and IntegerList
    // parameters are filled in them before they are appended.
    QStringList reportLines;
    QStringList summaryLines;
    // These parameters are bound on both statements, because a report line and its summary line
    // use the same names.
    std::vector<BoundStatement::Param> params;
    bool bringsDetailColumns = false; // the order's line, after which the detail columns are put in
};

QString quotedDate(const QDate& date)
{
    // Quotes the date so it can be written into the statement text as a literal instead of being
    // bound.
    return QLatin1Char('\'') + date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\'');
}

bool applies(const CriterionRow& row, const CriterionState& state, const ShippingCriteria& c)
{
    // An unticked criterion never applies, whatever rule its row has.
    if (!state.ticked)
        return false;
    switch (row.applies) {
    case Applies::WhenTicked:
        return true;
    case Applies::WhenTickedAnalytic:
        return !c.synthetic;
    case Applies::WhenTextAboveZero:
        // Compares as text, not as a number: "5" and "10" pass, while "0" and an empty text do
        // not.
        return state.text > QLatin1String("0");
    }
    // Reached only for a value outside the enum.
    return false;
}

QDateTime partOf(const CriterionState& state, Part part)
{
    // Any part other than End reads the start of the range.
    return part == Part::End ? state.end : state.start;
}

// The parameters of one criterion, and the places of its lines they fill.
void bindParams(Condition& condition, const CriterionParam& param, const CriterionState& state)
{
    const QString name = QLatin1String(param.name);
    // Fills the parameter's place in the report and summary lines of this criterion only; lines of
    // other criteria are not touched.
    auto fillPlace = [&](const QString& text) {
        const std::vector<std::pair<QString, QString>> place = {{name, text}};
        for (QStringList* lines : {&condition.reportLines, &condition.summaryLines}) {
            for (QString& line : *lines)
                line = StatementTexts::fill(line, place);
        }
    };
    // Each case either adds a bound parameter or writes into the text, never both.
    switch (param.bind) {
    case Bind::Float:
        condition.params.emplace_back(name, Value::floating(state.number));
        return;
    case Bind::Text:
        condition.params.emplace_back(name, Value::text(state.text));
        return;
    case Bind::Date:
        // Date and DateAtMidnight both drop the time of day: Date binds a date, and DateAtMidnight
        // binds a date-time at 00:00.
        condition.params.emplace_back(name, Value::date(partOf(state, param.part).date()));
        return;
    case Bind::DateAtMidnight:
        condition.params.emplace_back(
            name, Value::dateTime(QDateTime(partOf(state, param.part).date(), QTime(0, 0))));
        return;
    case Bind::DateTime:
        condition.params.emplace_back(name, Value::dateTime(partOf(state, param.part)));
        return;
    case Bind::DateLiteral:
        fillPlace(quotedDate(partOf(state, param.part).date()));
        return;
    case Bind::IntegerList: {
        const LineList list = LineList::parse(state.text);
        // The line list is checked before the build, so an invalid one here stops the build rather
        // than giving a statement without the line condition.
        if (!list.isValid())
            throw std::invalid_argument("line list not checked: " + list.errorMessage().toStdString());
        QStringList names;
        for (std::size_t i = 0; i < list.codes().size(); ++i) {
            // For parameter N, a list "10, 20" gives parameters N_1 = 10 and N_2 = 20, and its
            // place becomes ":N_1, :N_2".
            const QString entry = QStringLiteral("%1_%2").arg(name).arg(i + 1);
            names << QLatin1Char(':') + entry;
            condition.params.emplace_back(entry, Value::integer(list.codes()[i]));
        }
        fillPlace(names.join(QStringLiteral(", ")));
        return;
    }
    }
}

// One condition per criterion that applies, in the table's order.
std::vector<Condition> conditions(const ShippingCriteria& c)
{
    std::vector<Condition> out;
    for (const CriterionRow& row : CriteriaTable::rows()) {
        const CriterionState state = c.state(row);
        if (!applies(row, state, c))
            continue;
        // The company's team mode picks which of the row's lines and parameters are used.
        const CriterionMode& mode = row.mode(c.teamMode);
        Condition condition{StatementTexts::criterion(QLatin1String(mode.reportLine)),
                            StatementTexts::criterion(QLatin1String(mode.summaryLine)),
                            {},
                            row.detailColumnsInSynthetic};
        for (const CriterionParam& param : mode.params)
            bindParams(condition, param, state);
        out.push_back(std::move(condition));
    }
    return out;
}

void bindAll(BoundStatement& statement, const std::vector<BoundStatement::Param>& params)
{
    for (const auto& [name, value] : params)
        statement.bind(name, value);
}

void replaceMarker(QStringList& lines, const QString& marker, const QString& text)
{
    // Every line goes through SubstituiTexto, so the marker is handled wherever it sits.
    for (QString& line : lines)
        line = SubstituiTexto(line, marker, text);
}

// In the order of the texts ppDBText31 .. ppDBText38: the agent's name is ppDBText33 and its code
// ppDBText34 (the code box sits left of the name, as for the customer and the driver).
const QStringList kOrderDetailFields = {
    QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("RAZAO_CLIENTE"),    QStringLiteral("DESCRIÇÃO_AGENTE"),
    QStringLiteral("CODIGO_AGENTE"),  QStringLiteral("CODIGO_MOTORISTA"), QStringLiteral("MOTORISTA"),
    QStringLiteral("PLACA"),          QStringLiteral("NUMERO_CONTAINER")};

void setTraceabilityColumn(LayoutSettings& layout, bool traceability)
{
    // Title and field change together, so the column never shows one option's heading over the
    // other's data.
    layout.traceabilityTitle =
        traceability ? QStringLiteral("Rastreabilidade - Abate") : QStringLiteral("Validade");
    layout.traceabilityField = traceability ? QStringLiteral("RASTREABILIDADE") : QStringLiteral("VALIDADE");
}

// The order's criterion: a synthetic run restricted to one order shows the order's details.
bool orderDetails(const ShippingCriteria& c)
{
    // Looks only at the ticked flag, not at applies().
    for (const CriterionRow& row : CriteriaTable::rows()) {
        if (row.detailColumnsInSynthetic && c.state(row).ticked)
            return true;
    }
    return false;
}

void setSyntheticHeader(LayoutSettings& layout, const ShippingCriteria& c)
{
    const bool details = orderDetails(c);
    layout.syntheticHeaderSet = true;
    layout.orderDetailsVisible = details;
    // With details, the region starts at 1.6771 in and the band grows from 1.6979 to 2.5104 in.
    // Without details, both return to their defaults.
    layout.orderDetailsTop = details ? 1.6771 : 0;
    layout.headerBandHeight = details ? 2.5104 : 1.6979;
    // Eight empty field names clear all eight data texts when the order is not shown.
    layout.orderDetailFields = details ? kOrderDetailFields : QStringList(8, QString());
    // The order notes need both the order's details and the notes option.
    layout.orderNotesVisible = details && c.observacoes;
}

// The notes of the load list's orders, for a synthetic run on one load list and no one order.
void setLoadListNotes(LayoutSettings& layout, const ShippingCriteria& c,
                      const ReportRequestBuilder::NotesProvider& notes)
{
    const Criterion<double> loadList = c.number(QStringLiteral("romaneio"));
    // A ticked order comes first: the load-list region then keeps its defaults, hidden and empty.
    if (!loadList.ticked || orderDetails(c))
        return;
    layout.loadListNotesVisible = c.observacoes;
    layout.loadListNotes.clear();
    // The provider is called only here. Without a provider, the region is shown but left blank.
    if (c.observacoes && notes)
        layout.loadListNotes = notes(loadList.value);
}

void closeSynthetic(ReportRequest& request, const ShippingCriteria& c,
                    const ReportRequestBuilder::NotesProvider& notes)
{
    QStringList& lines = request.report.lines;
    // Grouping blocks come before ordering blocks. The detail grouping goes in only when the order
    // criterion is ticked.
    lines << StatementTexts::block(QStringLiteral("SinteticoAgrupamento"));
    if (c.rastreabilidade)
        lines << StatementTexts::block(QStringLiteral("SinteticoRastreabilidadeAgrupamento"));
    // These two calls change only the layout settings, not the statement lines.
    setLoadListNotes(request.layoutSettings, c, notes);
    if (orderDetails(c))
        lines << StatementTexts::block(QStringLiteral("SinteticoDetalhesAgrupamento"));
    setSyntheticHeader(request.layoutSettings, c);
    lines << StatementTexts::block(QStringLiteral("SinteticoOrdem"));
    if (c.rastreabilidade)
        lines << StatementTexts::block(QStringLiteral("SinteticoRastreabilidadeOrdem"));
}

void closeAnalytic(ReportRequest& request, const ShippingCriteria& c)
{
    // Closes the analytic inner query before the optional traceability ordering.
    request.report.lines << StatementTexts::block(QStringLiteral("AnaliticoFechamento"));
    if (c.rastreabilidade)
        request.report.lines << StatementTexts::block(QStringLiteral("AnaliticoRastreabilidadeOrdem"));
}

} // namespace

ReportRequestBuilder::BaseChoice ReportRequestBuilder::chooseBase(const ShippingCriteria& c)
{
    // Six bases in all: the analytic one depends only on team mode, the synthetic one on team mode
    // and traceability. A synthetic team run with traceability, for example, starts from
    // "Q_ExpedicaoSinteticoEquipeRast".
    if (!c.synthetic)
        return {c.teamMode ? QStringLiteral("Q_ExpedicaoAnaliticoEquipe")
                           : QStringLiteral("Q_ExpedicaoAnalitico"),
                ReportLayout::Analitico};
    if (c.teamMode)
        return {c.rastreabilidade ? QStringLiteral("Q_ExpedicaoSinteticoEquipeRast")
                                  : QStringLiteral("Q_ExpedicaoSinteticoEquipe"),
                ReportLayout::Sintetico};
    return {c.rastreabilidade ? QStringLiteral("Q_ExpedicaoSinteticoRast")
                              : QStringLiteral("Q_ExpedicaoSintetico"),
            ReportLayout::Sintetico};
}

void ReportRequestBuilder::appendConditions(BoundStatement& statement, const ShippingCriteria& criteria)
{
    // Uses the same condition list as build(), but appends only the report lines and parameters.
    // Summary lines and detail columns are left out.
    for (const Condition& condition : conditions(criteria)) {
        statement.lines << condition.reportLines;
        bindAll(statement, condition.params);
    }
}

ReportRequest ReportRequestBuilder::build(const ShippingCriteria& criteria, const NotesProvider& notes)
{
    ReportRequest request;
    // Both baseStatement and layout come from chooseBase, so the window and build() never
    // disagree.
    const BaseChoice base = chooseBase(criteria);
    request.baseStatement = base.statement;
    request.layout = base.layout;
    request.report.lines = StatementTexts::base(request.baseStatement);
    // The summary always starts from the same base, whatever the report type.
    request.summary.lines = StatementTexts::base(QStringLiteral("Q_ResumoAbateBase"));

    // Conditions come before the closing blocks, which append grouping and ordering after them.
    for (const Condition& condition : conditions(criteria)) {
        request.report.lines << condition.reportLines;
        request.summary.lines << condition.summaryLines;
        bindAll(request.report, condition.params);
        bindAll(request.summary, condition.params);
        // Only a synthetic run replaces the marker; in an analytic run it is left untouched.
        if (condition.bringsDetailColumns && criteria.synthetic)
            replaceMarker(
                request.report.lines, kDetailMarker,
                StatementTexts::block(QStringLiteral("SinteticoDetalhesColunas")).join(QLatin1Char(' ')));
    }
    // EMPRESA is bound on the report statement only; the summary gets no such binding.
    request.report.bind(QStringLiteral("EMPRESA"), Value::floating(criteria.empresa));

    setTraceabilityColumn(request.layoutSettings, criteria.rastreabilidade);
    if (criteria.synthetic) {
        closeSynthetic(request, criteria, notes);
        // QUEBRA is bound only for synthetic runs.
        request.report.bind(QStringLiteral("QUEBRA"), Value::floating(criteria.quebra));
    } else {
        closeAnalytic(request, criteria);
    }
    // The summary is closed last, with the same block for both report types.
    request.summary.lines << StatementTexts::block(QStringLiteral("ResumoFechamento"));
    return request;
}

} // namespace zarno::shipping
