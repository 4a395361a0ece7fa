#pragma once
// One exception of a shipping run: a shipped lot item (a row of ZARNO_VEN.ITEM_PEDIDO_LOTE) that a
// checker must look at before the truck leaves, with the kind of fault, where the item is (load
// list, order, client, product, box, entry lot) and the values that make it one.

#include <QDate>
#include <QString>
#include <optional>

namespace zarno::shipping {

enum class ExceptionKind
{
    LoteVencido,    // the entry lot's expiry date is before the movement date
    ValidadeCurta,  // fewer days of shelf life left at the movement date than the minimum asked for
    PesoInvalido,   // net weight missing or zero, or gross weight below the net weight
    CaixaRepetida,  // the box number is on more than one lot-item row of the run
    SemLoteEntrada, // no entry lot: the reports with traceability leave the item out
};

struct ShippingException
{
    ExceptionKind kind = ExceptionKind::LoteVencido;
    qint64 item = 0; // ID_ITEM_PEDIDO_LOTE
    std::optional<double> romaneio;
    double pedido = 0;
    double codigoCliente = 0;
    QString cliente;
    std::optional<double> codigoProduto;
    QString produto;
    QString caixa;
    std::optional<qint64> loteEntrada; // ID_LOTE_ENTRADA: none when the item has no entry lot
    std::optional<double> lote;        // NUMERO_LOTE of the entry lot
    std::optional<double> movimentacao; // day count since 30/12/1899, the time of day as its fraction
    QDate validade;
    std::optional<qint64> diasValidade; // days from the movement date to the expiry date
    std::optional<double> peso;         // net weight, kg
    std::optional<double> pesoBruto;    // gross weight as the report prints it, kg
    int linhasCaixa = 0;                // lot-item rows of the run with this box number
    QString detalhe;                    // the values that make it an exception, in words
};

} // namespace zarno::shipping
