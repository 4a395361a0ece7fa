#include "ShippingExceptions.h"

#include "ReportRequestBuilder.h"
#include "StatementTexts.h"
#include "platform/db/Query.h"

#include <QLocale>
#include <QtMath>
#include <map>

namespace zarno::shipping {

namespace {

using db::Value;

qint64 grams(double kilograms)
{
    return qRound64(kilograms * 1000.0);
}

QString kilograms(double value)
{
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil.toString(value, 'f', 3) + QStringLiteral(" kg");
}

QString day(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<double> optionalNumber(db::Query& row, const char* name)
{
    const db::Field& field = row.fieldByName(QLatin1String(name));
    return field.isNull() ? std::nullopt : std::optional<double>(field.asFloat());
}

// The item as the statement gives it, before it is sorted into kinds.
ShippingException itemOf(db::Query& row)
{
    ShippingException item;
    item.item = row.fieldByName(QStringLiteral("ID_ITEM_PEDIDO_LOTE")).asInteger();
    item.romaneio = optionalNumber(row, "NUMERO_ROMANEIO");
    item.pedido = row.fieldByName(QStringLiteral("NUMERO_PEDIDO")).asFloat();
    item.codigoCliente = row.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat();
    item.cliente = row.fieldByName(QStringLiteral("RAZAO_CLIENTE")).asString();
    item.codigoProduto = optionalNumber(row, "COD_PRODUTO");
    item.produto = row.fieldByName(QStringLiteral("DESC_PRODUTO")).asString();
    item.caixa = row.fieldByName(QStringLiteral("CAIXA")).asString();
    const db::Field& entryLot = row.fieldByName(QStringLiteral("ID_LOTE_ENTRADA"));
    if (!entryLot.isNull())
        item.loteEntrada = entryLot.asInteger();
    item.lote = optionalNumber(row, "NUMERO_LOTE");
    const db::Field& movement = row.fieldByName(QStringLiteral("MOVIMENTACAO"));
    if (!movement.isNull())
        item.movimentacao = movement.asDateTime();
    const db::Field& expiry = row.fieldByName(QStringLiteral("VALIDADE"));
    if (!expiry.isNull())
        item.validade = expiry.asDateTime().date();
    if (item.movimentacao.isValid() && item.validade.isValid())
        item.diasValidade = item.movimentacao.date().daysTo(item.validade);
    item.peso = optionalNumber(row, "PESO");
    item.pesoBruto = optionalNumber(row, "PESO_BRUTO");
    item.linhasCaixa = static_cast<int>(row.fieldByName(QStringLiteral("LINHAS_CAIXA")).asInteger());
    return item;
}

QString weightFault(const ShippingException& item)
{
    if (!item.peso)
        return QStringLiteral("Peso líquido ausente");
    if (grams(*item.peso) == 0)
        return QStringLiteral("Peso líquido zero");
    if (item.pesoBruto && grams(*item.pesoBruto) < grams(*item.peso))
        return QStringLiteral("Peso bruto %1 menor que o peso líquido %2")
            .arg(kilograms(*item.pesoBruto), kilograms(*item.peso));
    return {};
}

QString boxWeights(const std::vector<ShippingException>& rows)
{
    QStringList weights;
    for (const ShippingException& row : rows)
        weights << (row.peso ? kilograms(*row.peso) : QStringLiteral("sem peso"));
    return weights.join(QStringLiteral(" + "));
}

QString weightOf(const ShippingException& item)
{
    return item.peso ? kilograms(*item.peso) : QStringLiteral("sem peso");
}

} // namespace

ShippingExceptions::Checks ShippingExceptions::checksFor(const ShippingCriteria& criteria, int minimumShelfDays)
{
    return {minimumShelfDays, criteria.rastreabilidade};
}

BoundStatement ShippingExceptions::statement(const ShippingCriteria& criteria, const Checks& checks)
{
    BoundStatement statement;
    statement.lines = StatementTexts::block(criteria.teamMode ? QStringLiteral("ExcecoesItensEquipe")
                                                              : QStringLiteral("ExcecoesItens"));
    ReportRequestBuilder::appendConditions(statement, criteria);
    statement.lines << StatementTexts::block(QStringLiteral("ExcecoesFechamento"));
    statement.bind(QStringLiteral("EMPRESA"), Value::floating(criteria.empresa));
    statement.bind(QStringLiteral("DIAS_VALIDADE"), Value::integer(std::max(checks.minimumShelfDays, 0)));
    statement.bind(QStringLiteral("SEM_LOTE"), Value::integer(checks.withoutEntryLot ? 1 : 0));
    return statement;
}

std::vector<ShippingException> ShippingExceptions::read(db::Query& opened, const Checks& checks)
{
    std::vector<ShippingException> items;
    for (opened.first(); !opened.eof(); opened.next())
        items.push_back(itemOf(opened));

    std::map<QString, std::vector<ShippingException>> boxes;
    for (const ShippingException& item : items) {
        if (item.linhasCaixa > 1)
            boxes[item.caixa].push_back(item);
    }

    std::vector<ShippingException> found;
    auto add = [&found](ShippingException item, ExceptionKind kind, const QString& detail) {
        item.kind = kind;
        item.detalhe = detail;
        found.push_back(std::move(item));
    };
    for (const ShippingException& item : items) {
        if (item.diasValidade && *item.diasValidade < 0) {
            add(item, ExceptionKind::LoteVencido,
                QStringLiteral("Validade %1 anterior à movimentação %2 (vencido há %3 dia(s))")
                    .arg(day(item.validade), day(item.movimentacao.date()))
                    .arg(-*item.diasValidade));
        } else if (item.diasValidade && *item.diasValidade < checks.minimumShelfDays) {
            add(item, ExceptionKind::ValidadeCurta,
                QStringLiteral("Validade %1: restam %2 dia(s) na movimentação %3, mínimo %4")
                    .arg(day(item.validade))
                    .arg(*item.diasValidade)
                    .arg(day(item.movimentacao.date()))
                    .arg(checks.minimumShelfDays));
        }
        if (const QString fault = weightFault(item); !fault.isEmpty())
            add(item, ExceptionKind::PesoInvalido, fault);
        if (item.linhasCaixa > 1) {
            const std::vector<ShippingException>& rows = boxes[item.caixa];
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
    statement(criteria, checks).applyTo(query);
    query.open();
    return read(query, checks);
}

const std::vector<ExceptionKind>& ShippingExceptions::kinds()
{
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
    return {};
}

} // namespace zarno::shipping
