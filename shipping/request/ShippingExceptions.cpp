/*
 * Finds the exceptions of a shipping run with a statement of its own, then sorts them in C++.
 * statement() chains the opening block for the company's mode, the criteria's condition lines and
 * the closing block, and binds the company, the shelf-life minimum and the traceability flag.
 * find() applies that statement to a new query, opens it and hands the query to read(). read()
 * turns every row into a ShippingException and counts the rows of each box number before it builds
 * any exception, then adds one copy of an item for each kind it has.
 */
#include "ShippingExceptions.h"

#include "ReportRequestBuilder.h"
#include "StatementTexts.h"
#include "platform/db/Query.h"

#include <QtMath>
#include <cmath>
#include <map>

namespace zarno::shipping {

namespace {

using db::Value;

qint64 grams(double kilograms)
{
    // Rounds to whole grams so every weight rule compares integers: 1.2344 kg becomes 1234.4 and
    // then 1234 g.
    return qRound64(kilograms * 1000.0);
}

// A weight as the module writes it ("1.234,567 kg"), from the whole grams the weight rules compare.
QString kilograms(double value)
{
    const qint64 whole = grams(value);
    // Dots are placed on the digits of the absolute value and the sign is added afterwards.
    // Example: 1234.5678 kg is 1234568 g, whose whole part "1234" becomes "1.234" and whose
    // fraction is 568, giving "1.234,568 kg". All three fraction digits are always written, so
    // 0.005 kg gives "0,005 kg".
    const quint64 magnitude = static_cast<quint64>(whole < 0 ? -whole : whole);
    QString text = QString::number(magnitude / 1000);
    for (qsizetype at = text.size() - 3; at > 0; at -= 3)
        text.insert(at, QLatin1Char('.'));
    if (whole < 0)
        text.prepend(QLatin1Char('-'));
    const quint64 fraction = magnitude % 1000;
    text += QLatin1Char(',');
    text += QLatin1Char(static_cast<char>('0' + fraction / 100));
    text += QLatin1Char(static_cast<char>('0' + fraction / 10 % 10));
    text += QLatin1Char(static_cast<char>('0' + fraction % 10));
    text += QLatin1String(" kg");
    return text;
}

QString day(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The date of a day count (read as a number: no time zone involved).
QDate dateOf(double dayCount)
{
    static const QDate dayZero(1899, 12, 30);
    // floor drops the time-of-day fraction and moves negative counts to the earlier day: 45000.75
    // and 45000.0 give the same date, and -0.5 gives 29/12/1899.
    return dayZero.addDays(static_cast<qint64>(std::floor(dayCount)));
}

// The statement's columns, found once by name.
struct Columns
{
    // Each column is looked up by name once, before the loop; itemOf then reads these fields at
    // whatever row the query stands on.
    explicit Columns(db::Query& rows)
        : item(rows.fieldByName(QStringLiteral("ID_ITEM_PEDIDO_LOTE"))),
          romaneio(rows.fieldByName(QStringLiteral("NUMERO_ROMANEIO"))),
          pedido(rows.fieldByName(QStringLiteral("NUMERO_PEDIDO"))),
          codigoCliente(rows.fieldByName(QStringLiteral("CODIGO_CLIENTE"))),
          cliente(rows.fieldByName(QStringLiteral("RAZAO_CLIENTE"))),
          codigoProduto(rows.fieldByName(QStringLiteral("COD_PRODUTO"))),
          produto(rows.fieldByName(QStringLiteral("DESC_PRODUTO"))),
          caixa(rows.fieldByName(QStringLiteral("CAIXA"))),
          loteEntrada(rows.fieldByName(QStringLiteral("ID_LOTE_ENTRADA"))),
          lote(rows.fieldByName(QStringLiteral("NUMERO_LOTE"))),
          movimentacao(rows.fieldByName(QStringLiteral("MOVIMENTACAO"))),
          validade(rows.fieldByName(QStringLiteral("VALIDADE"))),
          peso(rows.fieldByName(QStringLiteral("PESO"))),
          pesoBruto(rows.fieldByName(QStringLiteral("PESO_BRUTO")))
    {}

    db::Field& item;
    db::Field& romaneio;
    db::Field& pedido;
    db::Field& codigoCliente;
    db::Field& cliente;
    db::Field& codigoProduto;
    db::Field& produto;
    db::Field& caixa;
    db::Field& loteEntrada;
    db::Field& lote;
    db::Field& movimentacao;
    db::Field& validade;
    db::Field& peso;
    db::Field& pesoBruto;
};

std::optional<double> optionalNumber(const db::Field& field)
{
    // Keeps a null apart from zero, which weightFault needs in order to tell a missing net weight
    // from a zero one.
    return field.isNull() ? std::nullopt : std::optional<double>(field.asFloat());
}

// The item of the current row, before it is sorted into kinds.
ShippingException itemOf(const Columns& row)
{
    ShippingException item;
    item.item = row.item.asInteger();
    item.romaneio = optionalNumber(row.romaneio);
    item.pedido = row.pedido.asFloat();
    item.codigoCliente = row.codigoCliente.asFloat();
    item.cliente = row.cliente.asString();
    item.codigoProduto = optionalNumber(row.codigoProduto);
    item.produto = row.produto.asString();
    if (!row.caixa.isNull())
        item.caixa = row.caixa.asString();
    if (!row.loteEntrada.isNull())
        item.loteEntrada = row.loteEntrada.asInteger();
    item.lote = optionalNumber(row.lote);
    if (!row.movimentacao.isNull())
        item.movimentacao = row.movimentacao.asDayCount();
    if (!row.validade.isNull())
        item.validade = dateOf(row.validade.asDayCount());
    // Days are counted from the calendar date of the movement, so a movement at 14:00 on 10/03
    // with expiry 10/03 gives 0 and is not expired. The count stays empty when either value is
    // null, and read() then skips both date checks.
    if (item.movimentacao && item.validade.isValid())
        item.diasValidade = dateOf(*item.movimentacao).daysTo(item.validade);
    item.peso = optionalNumber(row.peso);
    item.pesoBruto = optionalNumber(row.pesoBruto);
    return item;
}

// The rows of each box number among the items read. The statement returns every item of the run
// whose box number is on any other lot-item row, so the rows of a box found here are all the rows
// of the run that carry it; a box also on rows outside the run has only its own row here. An empty
// box number is a missing one and is never counted.
std::map<QString, std::vector<const ShippingException*>> rowsByBox(const std::vector<ShippingException>& items)
{
    // The pointers point into `items`, which read() does not resize while the map is in use.
    std::map<QString, std::vector<const ShippingException*>> boxes;
    for (const ShippingException& item : items) {
        if (!item.caixa.isEmpty())
            boxes[item.caixa].push_back(&item);
    }
    return boxes;
}

QString weightFault(const ShippingException& item)
{
    // The checks run in this order and the first match wins, so an item has at most one weight
    // fault. A net weight under half a gram rounds to 0 g and counts as zero. A missing gross
    // weight skips the last check. A gross 10.0004 kg against a net 10.0001 kg passes, since both
    // are 10000 g.
    if (!item.peso)
        return QStringLiteral("Peso líquido ausente");
    if (grams(*item.peso) == 0)
        return QStringLiteral("Peso líquido zero");
    if (item.pesoBruto && grams(*item.pesoBruto) < grams(*item.peso))
        return QStringLiteral("Peso bruto %1 menor que o peso líquido %2")
            .arg(kilograms(*item.pesoBruto), kilograms(*item.peso));
    return {};
}

QString boxWeights(const std::vector<const ShippingException*>& rows)
{
    QStringList weights;
    // The rows keep the order read() got them in, e.g. "12,500 kg + sem peso".
    for (const ShippingException* row : rows)
        weights << (row->peso ? kilograms(*row->peso) : QStringLiteral("sem peso"));
    return weights.join(QStringLiteral(" + "));
}

QString weightOf(const ShippingException& item)
{
    return item.peso ? kilograms(*item.peso) : QStringLiteral("sem peso");
}

} // namespace

ShippingExceptions::Checks ShippingExceptions::checksFor(const ShippingCriteria& criteria, int minimumShelfDays)
{
    // Asking for traceability turns on the missing-entry-lot check.
    return {minimumShelfDays, criteria.rastreabilidade};
}

BoundStatement ShippingExceptions::statement(const ShippingCriteria& criteria, const Checks& checks)
{
    BoundStatement statement;
    // The condition lines must sit between the opening and closing blocks, as they do in the
    // report statement.
    statement.lines = StatementTexts::block(criteria.teamMode ? QStringLiteral("ExcecoesItensEquipe")
                                                              : QStringLiteral("ExcecoesItens"));
    ReportRequestBuilder::appendConditions(statement, criteria);
    statement.lines << StatementTexts::block(QStringLiteral("ExcecoesFechamento"));
    statement.bind(QStringLiteral("EMPRESA"), Value::floating(criteria.empresa));
    // A negative minimum is bound as 0.
    statement.bind(QStringLiteral("DIAS_VALIDADE"), Value::integer(std::max(checks.minimumShelfDays, 0)));
    statement.bind(QStringLiteral("SEM_LOTE"), Value::integer(checks.withoutEntryLot ? 1 : 0));
    return statement;
}

std::vector<ShippingException> ShippingExceptions::read(db::Query& opened, const Checks& checks)
{
    std::vector<ShippingException> items;
    const Columns columns(opened);
    // Every row is read before any check runs, because the box counts need all rows of the run.
    for (opened.first(); !opened.eof(); opened.next())
        items.push_back(itemOf(columns));

    const auto boxes = rowsByBox(items);
    for (ShippingException& item : items) {
        // Items with no box are not keys of the map, so their linhasCaixa stays 0.
        if (const auto box = boxes.find(item.caixa); box != boxes.end())
            item.linhasCaixa = static_cast<int>(box->second.size());
    }

    std::vector<ShippingException> found;
    // One item can add up to four entries (the two date kinds exclude each other), so this
    // reserves room for only one per item.
    found.reserve(items.size());
    // Taking the item by value gives each kind its own copy. For each item the entries come in the
    // order date, weight, box, entry lot, and the items keep the statement's row order.
    auto add = [&found](ShippingException item, ExceptionKind kind, const QString& detail) {
        item.kind = kind;
        item.detalhe = detail;
        found.push_back(std::move(item));
    };
    for (const ShippingException& item : items) {
        if (item.diasValidade && *item.diasValidade < 0) {
            // Example: expiry 08/03 with movement 10/03 gives -2, written as expired 2 days ago.
            add(item, ExceptionKind::LoteVencido,
                QStringLiteral("Validade %1 anterior à movimentação %2 (vencido há %3 dia(s))")
                    .arg(day(item.validade), day(dateOf(*item.movimentacao)))
                    .arg(-*item.diasValidade));
        } else if (item.diasValidade && *item.diasValidade < checks.minimumShelfDays) {
            // Example: with a minimum of 5 and 3 days left, 3 < 5 adds the exception. With a
            // minimum of 0 or less, no count of 0 or more qualifies, so the check is off.
            add(item, ExceptionKind::ValidadeCurta,
                QStringLiteral("Validade %1: restam %2 dia(s) na movimentação %3, mínimo %4")
                    .arg(day(item.validade))
                    .arg(*item.diasValidade)
                    .arg(day(dateOf(*item.movimentacao)))
                    .arg(checks.minimumShelfDays));
        }
        if (const QString fault = weightFault(item); !fault.isEmpty())
            add(item, ExceptionKind::PesoInvalido, fault);
        if (item.linhasCaixa > 1) {
            // A linhasCaixa above 1 means the box is non-empty and a key of `boxes`, so at() finds
            // it.
            const std::vector<const ShippingException*>& rows = boxes.at(item.caixa);
            add(item, ExceptionKind::CaixaRepetida,
                QStringLiteral("Caixa em %1 linhas (pesos %2); esta linha %3")
                    .arg(item.linhasCaixa)
                    .arg(boxWeights(rows), weightOf(item)));
        }
        if (checks.withoutEntryLot && !item.loteEntrada)
            add(item, ExceptionKind::SemLoteEntrada,
                QStringLiteral("Sem lote de entrada: fora do relatório com rastreabilidade"));
    }
    return found;
}

std::vector<ShippingException> ShippingExceptions::find(const QString& database, const ShippingCriteria& criteria,
                                                        const Checks& checks)
{
    db::Query query(database);
    // The same Checks build the statement and drive read(), so the bound DIAS_VALIDADE and
    // SEM_LOTE match the rules applied to the rows.
    statement(criteria, checks).applyTo(query);
    query.open();
    return read(query, checks);
}

const std::vector<ExceptionKind>& ShippingExceptions::kinds()
{
    // Same order as the enum declares the kinds.
    static const std::vector<ExceptionKind> all = {ExceptionKind::LoteVencido, ExceptionKind::ValidadeCurta,
                                                   ExceptionKind::PesoInvalido, ExceptionKind::CaixaRepetida,
                                                   ExceptionKind::SemLoteEntrada};
    return all;
}

QString ShippingExceptions::kindName(ExceptionKind kind)
{
    switch (kind) {
    case ExceptionKind::LoteVencido:
        return QStringLiteral("Lote vencido");
    case ExceptionKind::ValidadeCurta:
        return QStringLiteral("Validade curta");
    case ExceptionKind::PesoInvalido:
        return QStringLiteral("Peso inválido");
    case ExceptionKind::CaixaRepetida:
        return QStringLiteral("Caixa repetida");
    case ExceptionKind::SemLoteEntrada:
        return QStringLiteral("Sem lote de entrada");
    }
    // A value outside the five kinds gets an empty name.
    return {};
}

} // namespace zarno::shipping
