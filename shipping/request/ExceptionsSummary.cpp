/*
 * Turns a list of shipping exceptions into two forms: a plain-text summary and a sheet of typed
 * rows. text() counts each kind from ShippingExceptions::kinds() against the run's Checks, then
 * appends one line per exception with its parts separated by "; ". table() builds one QVariant row
 * per exception whose cells follow columns() position by position, so the two must keep the same
 * 17 entries in the same order. A missing value becomes "-" in the text and an empty QVariant in
 * the table.
 */
#include "ExceptionsSummary.h"

#include <QLocale>
#include <QStringList>

namespace zarno::shipping {

const QString ExceptionsSummary::kSheetName = QStringLiteral("Exceções");

namespace {

// This is day zero of the serial day counts used by the Date column, so a date two days later
// becomes 2.
const QDate kDayZero(1899, 12, 30);

QString number(double value)
{
    // Shows whole numbers only, because 'f' with zero decimals rounds: 12345.6 prints as "12346".
    return QString::number(value, 'f', 0);
}

QString orDash(const std::optional<double>& value)
{
    return value ? number(*value) : QStringLiteral("-");
}

QString orDash(const QString& text)
{
    // Text made only of blanks counts as empty and also gives "-".
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("-") : trimmed;
}

// The count of a kind, or why the run did not look for it.
QString countOf(ExceptionKind kind, int count, const ShippingExceptions::Checks& checks)
{
    // A kind that was not looked for shows why instead of a count. With minimumShelfDays 0, the
    // short-shelf line shows "não verificada" rather than 0, so a zero always means the run looked
    // and found none.
    if (kind == ExceptionKind::ValidadeCurta && checks.minimumShelfDays <= 0)
        return QStringLiteral("não verificada (sem --validade-minima)");
    if (kind == ExceptionKind::SemLoteEntrada && !checks.withoutEntryLot)
        return QStringLiteral("não verificado (sem rastreabilidade)");
    return QString::number(count);
}

// Appends the exception's line, its parts separated by "; ", to the summary text.
void appendLine(QString& text, const ShippingException& e)
{
    text += ShippingExceptions::kindName(e.kind);
    text += QLatin1String("; romaneio ");
    text += orDash(e.romaneio);
    text += QLatin1String("; pedido ");
    text += number(e.pedido);
    text += QLatin1String("; cliente ");
    text += number(e.codigoCliente);
    text += QLatin1String(" - ");
    text += orDash(e.cliente);
    text += QLatin1String("; produto ");
    text += orDash(e.codigoProduto);
    text += QLatin1String(" - ");
    text += orDash(e.produto);
    text += QLatin1String("; caixa ");
    text += orDash(e.caixa);
    text += QLatin1String("; lote ");
    text += orDash(e.lote);
    // The detail text is appended as it is, with no dash when it is empty.
    text += QLatin1String("; ");
    text += e.detalhe;
    text += QLatin1Char('\n');
}

QVariant optional(const std::optional<double>& value)
{
    // An unset value gives a null QVariant, which the sheet leaves blank.
    return value ? QVariant(*value) : QVariant();
}

QVariant textOrEmpty(const QString& text)
{
    // Unlike orDash, the text is not trimmed here, so only a truly empty string becomes blank.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QString ExceptionsSummary::text(const std::vector<ShippingException>& exceptions,
                                const ShippingExceptions::Checks& checks)
{
    QStringList lines;
    lines << QStringLiteral("Exceções da expedição: %1").arg(exceptions.size());
    for (ExceptionKind kind : ShippingExceptions::kinds()) {
        int count = 0;
        // Scans the whole list once per kind, so the cost grows with kinds times exceptions.
        for (const ShippingException& e : exceptions)
            count += e.kind == kind ? 1 : 0;
        lines << QStringLiteral("  %1: %2").arg(ShippingExceptions::kindName(kind), countOf(kind, count, checks));
    }
    // The join leaves no newline after the last kind line, so one is added before the exception
    // lines start.
    QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // Reserves room for about 200 characters per exception so the appends below rarely reallocate.
    text.reserve(text.size() + static_cast<qsizetype>(exceptions.size()) * 200);
    for (const ShippingException& e : exceptions)
        appendLine(text, e);
    return text;
}

const std::vector<ExceptionsSummary::Column>& ExceptionsSummary::columns()
{
    // Built once on the first call and shared by reference. table() fills its cells in this same
    // order, so adding or moving a heading here needs the same change there.
    static const std::vector<Column> all = {
        {QStringLiteral("Tipo"), 20},
        {QStringLiteral("Romaneio"), 10},
        {QStringLiteral("Pedido"), 10},
        {QStringLiteral("Cód. Cliente"), 12},
        {QStringLiteral("Cliente"), 32},
        {QStringLiteral("Cód. Produto"), 12},
        {QStringLiteral("Produto"), 32},
        {QStringLiteral("Caixa"), 20},
        {QStringLiteral("Lote"), 10},
        {QStringLiteral("Movimentação"), 20, Shown::DateTime},
        {QStringLiteral("Validade"), 12, Shown::Date},
        {QStringLiteral("Dias de Validade"), 12},
        {QStringLiteral("Peso Líquido"), 13, Shown::Weight},
        {QStringLiteral("Peso Bruto"), 13, Shown::Weight},
        {QStringLiteral("Linhas da Caixa"), 12},
        {QStringLiteral("Item"), 10},
        {QStringLiteral("Detalhe"), 60},
    };
    return all;
}

std::vector<std::vector<QVariant>> ExceptionsSummary::table(const std::vector<ShippingException>& exceptions)
{
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(exceptions.size());
    for (const ShippingException& e : exceptions) {
        // Each cell matches a column of columns(). The validity date becomes its day count from
        // kDayZero. The box line count is shown only when it is above 1. The item is always
        // written as a double.
        rows.push_back({ShippingExceptions::kindName(e.kind),
                        optional(e.romaneio),
                        e.pedido,
                        e.codigoCliente,
                        textOrEmpty(e.cliente),
                        optional(e.codigoProduto),
                        textOrEmpty(e.produto),
                        textOrEmpty(e.caixa),
                        optional(e.lote),
                        optional(e.movimentacao),
                        e.validade.isValid() ? QVariant(static_cast<double>(kDayZero.daysTo(e.validade)))
                                             : QVariant(),
                        e.diasValidade ? QVariant(static_cast<double>(*e.diasValidade)) : QVariant(),
                        optional(e.peso),
                        optional(e.pesoBruto),
                        e.linhasCaixa > 1 ? QVariant(static_cast<double>(e.linhasCaixa)) : QVariant(),
                        QVariant(static_cast<double>(e.item)),
                        e.detalhe});
    }
    return rows;
}

} // namespace zarno::shipping
