/*
 * The criterion table is built once, in the order the conditions are appended to the statements.
 * Small helpers fill the fields shared by each input kind and set a default option value. Each row
 * then adds its region-mode lines, lookup and search, usually copies them into team mode with only
 * the search statement changed, and sets its echo labels. rows() holds the table in a
 * function-local static, row() finds a row by key with a linear scan, and windowOrder() returns
 * pointers into that static sorted by windowRow.
 */
#include "CriteriaTable.h"

#include <algorithm>
#include <stdexcept>

namespace zarno::shipping {

namespace {

// Only the fields every row has are filled here; the rest keep CriterionRow's defaults (applies
// WhenTicked, countsAsCriterion true, no shipped-items check, no search place).
CriterionRow baseRow(const char* key, CriterionInput input, int windowRow, const char* check,
                     const char* caption)
{
    CriterionRow row;
    row.key = key;
    row.input = input;
    row.windowRow = windowRow;
    row.check = check;
    row.caption = caption;
    return row;
}

// A criterion without description or search: its lines and their parameters.
CriterionMode conditionOnly(const char* reportLine, const char* summaryLine,
                            std::vector<CriterionParam> params)
{
    // Lookup and search stay default-constructed: no lookup tables and a null search statement.
    CriterionMode mode;
    mode.reportLine = reportLine;
    mode.summaryLine = summaryLine;
    mode.params = std::move(params);
    return mode;
}

CriterionRow numberRow(const char* key, int windowRow, const char* check, const char* caption,
                       const char* box, const char* button, const char* hint, const char* label)
{
    // Number boxes get the option value "N". The production-order row later changes its input to
    // NumberAsText and keeps "N".
    CriterionRow row = baseRow(key, CriterionInput::Number, windowRow, check, caption);
    row.box = box;
    row.button = button;
    row.hint = hint;
    row.label = label;
    row.optionValue = "N";
    return row;
}

CriterionRow textRow(const char* key, int windowRow, const char* check, const char* caption, const char* box,
                     int width)
{
    // Text rows default to the option value "TEXT"; the line-list row overrides it with "LIST".
    CriterionRow row = baseRow(key, CriterionInput::Text, windowRow, check, caption);
    row.box = box;
    row.textWidth = width;
    row.optionValue = "TEXT";
    return row;
}

CriterionRow dateRow(const char* key, CriterionInput input, int windowRow, const char* check,
                     const char* caption, const char* from, const char* word, const char* to)
{
    CriterionRow row = baseRow(key, input, windowRow, check, caption);
    row.from = from;
    row.word = word;
    row.to = to;
    // The option value follows the input: "DT,DT" for DateTimes (only the movement row here) and
    // "D,D" for Dates.
    row.optionValue = input == CriterionInput::DateTimes ? "DT,DT" : "D,D";
    return row;
}

std::vector<CriterionRow> makeRows()
{
    std::vector<CriterionRow> rows;

    CriterionRow regiao = numberRow("regiao", 1, "cbRegiao", "Região", "nEdit6", "B_Regiao", "", "Label10");
    // The braces follow CriterionMode's field order: report line, summary line, parameters, lookup
    // (tables, expression, key, condition, text for 0), search (statement, all-regions statement,
    // default field, default operator, focus box first). Only this row gives an all-regions
    // statement.
    regiao.region = {"Regiao",
                     "RegiaoResumo",
                     {{"SEQUENCIAL_REGIAO_VENDA", Bind::Float}},
                     {"ZARNO_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "", "<Todas>"},
                     {"LookupRegiaoUsuario", "LookupRegiaoTodas", 2, 2, true}};
    // Team mode here differs from region mode in everything: its table, key, lines and lookup, and
    // it has no all-regions statement.
    regiao.team = {"Equipe",
                   "EquipeResumo",
                   {{"ID_EQUIPE_VENDA", Bind::Float}},
                   {"ZARNO_VEN.EQUIPE_VENDA", "DESCRICAO", "ID_EQUIPE_VENDA", "", "<Todas>"},
                   {"LookupRegiaoEquipe", nullptr, 2, 2, true}};
    // Ticking the region alone therefore counts as no criterion in CriteriaCheck.
    regiao.countsAsCriterion = false;
    regiao.searchPlace = "R";
    regiao.echo = {Echo::DescriptionOrAll, {"ppLabel33"}, {"ppLabel66"}};
    rows.push_back(regiao);

    CriterionRow romaneio = numberRow("romaneio", 2, "cbRomaneio", "Romaneio", "nEdit1", "B_Romaneio",
                                      "Pesquisa Romaneios", "Label1");
    // Only the load-list row is ticked at design.
    romaneio.tickedAtDesign = true;
    romaneio.region = {
        "Romaneio",
        "RomaneioResumo",
        {{"SEQ_ROM", Bind::Float}},
        {"ZARNO_VEN.ROMANEIO", "PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY')", "SEQUENCIAL_ROMANEIO"},
        {"LookupRomaneioRegiao", nullptr, 3, 1}};
    // Copying region mode makes team.reportLine non-null, so mode(true) returns the team mode. Its
    // lines and lookup equal region mode's, and only the search statement is replaced next.
    romaneio.team = romaneio.region;
    romaneio.team.search.statement = "LookupRomaneioEquipe";
    romaneio.shippedItems = ShippedItems::LoadList;
    romaneio.searchPlace = "M";
    romaneio.echo = {Echo::NumberDashDescription, {"ppLabel40"}, {"ppLabel72"}};
    rows.push_back(romaneio);

    CriterionRow pedido =
        numberRow("pedido", 3, "cbPedido", "Pedido", "nEdit2", "B_Pedido", "Pesquisa Pedidos", "Label2");
    // The lookup joins the order to its sales region, so the order's description label shows the
    // region's name.
    pedido.region = {"Pedido",
                     "PedidoResumo",
                     {{"SEQ_PED", Bind::Float}},
                     {"ZARNO_VEN.PEDIDO PED, ZARNO_FIN.REGIAO_VENDA REG", "REG.NOME", "SEQUENCIAL_PEDIDO",
                      "PED.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA"},
                     {"LookupPedidoRegiao", nullptr, 3, 1}};
    pedido.team = pedido.region;
    pedido.team.search.statement = "LookupPedidoEquipe";
    // Only the order row brings the synthetic detail columns with its line.
    pedido.detailColumnsInSynthetic = true;
    pedido.shippedItems = ShippedItems::Order;
    pedido.searchPlace = "P";
    pedido.echo = {Echo::DescriptionOrAll, {"ppLabel41"}, {"ppLabel73"}};
    rows.push_back(pedido);

    CriterionRow agente =
        numberRow("agente", 4, "cbAgente", "Agente", "nEdit5", "B_Agente", "Pesquisa Pedidos", "Label8");
    // The agent's description comes from the representative joined through the order, keyed by the
    // representative code.
    agente.region = {"Agente",
                     "AgenteResumo",
                     {{"cod_rep", Bind::Float}},
                     {"ZARNO_VEN.PEDIDO PED, ZARNO_FIN.REPRESENTANTE REP", "REP.RAZAO_SOCIAL",
                      "REP.CODIGO_REPRESENTANTE", "PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE"},
                     {"LookupAgenteRegiao", nullptr, 2, 3}};
    agente.team = agente.region;
    agente.team.search.statement = "LookupAgenteEquipe";
    agente.searchPlace = "A";
    agente.echo = {Echo::DescriptionOrAll, {"ppLabel42"}, {"ppLabel74"}};
    rows.push_back(agente);

    CriterionRow cliente =
        numberRow("cliente", 5, "cbCliente", "Cliente", "nEdit4", "B_Cliente", "Pesquisa Clientes", "Label6");
    // The client and product rows set no search place, so it stays null for them.
    cliente.region = {"Cliente",
                      "ClienteResumo",
                      {{"COD_CLI", Bind::Float}},
                      {"ZARNO_VEN.PEDIDO PED, ZARNO_FIN.CLIENTE CLI", "CLI.RAZAO_SOCIAL",
                       "CLI.CODIGO_CLIENTE", "PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE"},
                      {"LookupClienteRegiao", nullptr, 2, 3}};
    cliente.team = cliente.region;
    cliente.team.search.statement = "LookupClienteEquipe";
    cliente.echo = {Echo::DescriptionOrAll, {"ppLabel43"}, {"ppLabel75"}};
    rows.push_back(cliente);

    CriterionRow produto =
        numberRow("produto", 6, "cbProduto", "Produto", "nEdit3", "B_Produto", "Pesquisa Produtos", "Label3");
    produto.region = {"Produto",
                      "ProdutoResumo",
                      {{"COD_PROD", Bind::Float}},
                      {"ZARNO_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO"},
                      {"LookupProdutoRegiao", nullptr, 2, 1}};
    produto.team = produto.region;
    produto.team.search.statement = "LookupProdutoEquipe";
    produto.echo = {Echo::DescriptionOrAll, {"ppLabel44"}, {"ppLabel76"}};
    rows.push_back(produto);

    CriterionRow linhas = textRow("linhas", 7, "cbLinhas", "Linhas", "sEdit1", 200);
    // The line-list row is the only text row with a search button. Its mode's search statement
    // stays null, which SearchStatement defines as opening the line picker.
    linhas.button = "B_Linhas";
    linhas.hint = "Busca Linhas";
    // With IntegerList, {LINHA} in the line becomes :LINHA_1, ..., :LINHA_n, one whole-number
    // parameter per list entry.
    linhas.region = conditionOnly("Linhas", "LinhasResumo", {{"LINHA", Bind::IntegerList}});
    linhas.echo = {Echo::CodeListOrAll, {"ppLabel45"}, {"ppLabel77"}};
    linhas.optionValue = "LIST";
    rows.push_back(linhas);

    CriterionRow caixa = textRow("caixa", 8, "cbCaixa", "No. Caixa", "sEdit4", 150);
    caixa.region = conditionOnly("Caixa", "CaixaResumo", {{"CAIXA", Bind::Text}});
    // A synthetic run adds no line for the box number, and CriteriaCheck leaves it out of the
    // criterion count.
    caixa.applies = Applies::WhenTickedAnalytic;
    caixa.echo = {Echo::TextOrAll, {"ppLabel46"}, {"ppLabel78"}};
    rows.push_back(caixa);

    CriterionRow producao = dateRow("producao", CriterionInput::Dates, 10, "cbProducao", "Produção",
                                    "AdrockDateTimeEdit1", "Label5", "AdrockDateTimeEdit2");
    // DateLiteral dates are written into the line as 'dd/mm/yyyy' at {INICIO} and {FIM}, so this
    // row binds no parameters.
    producao.region =
        conditionOnly("Producao", "ProducaoResumo",
                      {{"INICIO", Bind::DateLiteral, Part::Start}, {"FIM", Bind::DateLiteral, Part::End}});
    producao.rangeMessage = "Data de Produção Inválida!!!";
    producao.echo = {
        Echo::DateLabels, {"ppLabel47", "ppLabel60", "ppLabel57"}, {"ppLabel79", "ppLabel92", "ppLabel89"}};
    rows.push_back(producao);

    CriterionRow etiqueta = dateRow("etiqueta", CriterionInput::Dates, 11, "CbEtiqueta", "Embalagem",
                                    "cxDateEtiquetaInicial", "Label11", "cxDateEtiquetaFinal");
    // The label dates bind as plain dates, where the billing row binds date-times at 00:00 and the
    // movement row full date-times.
    etiqueta.region =
        conditionOnly("Etiqueta", "EtiquetaResumo",
                      {{"DT_ETQ_INI", Bind::Date, Part::Start}, {"DT_ETQ_FIM", Bind::Date, Part::End}});
    etiqueta.rangeMessage = "Data de Produção Inválida!!!";
    etiqueta.echo = {Echo::DateLabels,
                     {"ppLabel119", "ppLabel120", "ppLabel121"},
                     {"ppLabel123", "ppLabel124", "ppLabel125"}};
    rows.push_back(etiqueta);

    CriterionRow movimento = dateRow("movimento", CriterionInput::DateTimes, 12, "cbMovimento", "Movimento",
                                     "AdrockDateTimeEdit3", "Label4", "AdrockDateTimeEdit4");
    // DateTimes input pairs with Bind::DateTime, and the whole range is echoed in one label per
    // layout.
    movimento.region = conditionOnly(
        "Movimento", "MovimentoResumo",
        {{"DT_MOVIM_INI", Bind::DateTime, Part::Start}, {"DT_MOVIM_FIM", Bind::DateTime, Part::End}});
    movimento.rangeMessage = "Data de Movimentação Inválida!!!";
    movimento.echo = {Echo::DateRangeInOneLabel, {"ppLabel48"}, {"ppLabel80"}};
    rows.push_back(movimento);

    CriterionRow faturamento = dateRow("faturamento", CriterionInput::Dates, 13, "cbFaturamento",
                                       "Faturamento", "AdrockDateTimeEdit5", "Label7", "AdrockDateTimeEdit6");
    faturamento.region = conditionOnly("Faturamento", "FaturamentoResumo",
                                       {{"DT_FATURA_INI", Bind::DateAtMidnight, Part::Start},
                                        {"DT_FATURA_FIM", Bind::DateAtMidnight, Part::End}});
    faturamento.rangeMessage = "Data de Faturamento Inválida!!!";
    faturamento.echo = {
        Echo::DateLabels, {"ppLabel49", "ppLabel62", "ppLabel59"}, {"ppLabel81", "ppLabel94", "ppLabel91"}};
    rows.push_back(faturamento);

    // The factory unit has windowRow 14 although it comes before the production order in the
    // table.
    CriterionRow unid = textRow("unid", 14, "cbUnidadeFabril", "Unid. Fabril", "sEdit2", 38);
    unid.region = conditionOnly("UnidadeFabril", "UnidadeFabrilResumo", {{"UNID_FABRIL", Bind::Text}});
    unid.echo = {Echo::TextOrAll, {"ppLabel50"}, {"ppLabel82"}};
    rows.push_back(unid);

    // Example: the production order is appended last, so its condition follows all the others,
    // while its windowRow of 9 puts it between the box number (8) and the production dates (10) on
    // the window.
    CriterionRow op =
        numberRow("op", 9, "cbOp", "Ordem de Produção", "nEdit7", "b_Op", "Pesquisa Produtos", "Label12");
    // The input is changed after numberRow, so the row keeps the number-box fields but the run
    // reads its text.
    op.input = CriterionInput::NumberAsText;
    // A box holding 0 shows a single space in its description label instead of "<Todas>".
    op.region = {"Op",
                 "OpResumo",
                 {{"ID_TABELA_PCP", Bind::Float}},
                 {"ZARNO_PCP.TABELA_PCP", "DESCRICAO", "ID_TABELA_PCP", "", " "},
                 {"LookupOp", nullptr, 2, 3, true}};
    // Even when ticked, the condition is added only for a text that sorts after "0".
    op.applies = Applies::WhenTextAboveZero;
    op.forcesAnalytic = true;
    // The synthetic label list is empty, so the production order is not echoed on ppSintetico.
    op.echo = {Echo::DescriptionOrAll, {"ppLabel128"}, {}};
    rows.push_back(op);

    return rows;
}

} // namespace

const std::vector<CriterionRow>& CriteriaTable::rows()
{
    // The local static is built on first use, and the C++ standard makes that initialisation
    // thread-safe. References from row() and pointers from windowOrder() stay valid for the rest
    // of the program.
    static const std::vector<CriterionRow> table = makeRows();
    return table;
}

const CriterionRow& CriteriaTable::row(const QString& key)
{
    for (const CriterionRow& row : rows()) {
        if (key == QLatin1String(row.key))
            return row;
    }
    // The unknown key is put into the exception's message.
    throw std::invalid_argument("no criterion " + key.toStdString());
}

std::vector<const CriterionRow*> CriteriaTable::windowOrder()
{
    std::vector<const CriterionRow*> ordered;
    for (const CriterionRow& row : rows())
        ordered.push_back(&row);
    // The stable sort keeps table order among rows with the same windowRow. In this table all
    // fourteen windowRow values differ.
    std::stable_sort(ordered.begin(), ordered.end(), [](const CriterionRow* a, const CriterionRow* b) {
        return a->windowRow < b->windowRow;
    });
    return ordered;
}

} // namespace zarno::shipping
