#pragma once
// The state of the Shipping Report window that one report run reads, as a plain value: the company,
// the report type and options, and every criterion with its tick and the value of its box. A box
// of an unticked criterion holds what the window holds (0 or empty text); only the tick decides
// whether a condition is added. The production order carries the text of its box, because the
// run compares that text, not its number.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zarno::shipping {

template <typename T> struct Criterion
{
    bool ticked = false;
    T value{};
};

template <typename T> struct CriterionRange
{
    bool ticked = false;
    T start{};
    T end{};
};

struct ShippingCriteria
{
    double empresa = 0;           // key of the company box
    bool teamMode = false;        // the company's order-entry filter is not "R"
    bool synthetic = false;       // report type "Sintético"
    int quebra = 0;               // synthetic break: 0 product line, 1 order
    bool rastreabilidade = false; // traceability column instead of expiry date
    bool observacoes = false;     // order notes printed (CheckBox1)

    Criterion<double> regiao;            // region or sales team, by the company's mode (nEdit6)
    Criterion<double> romaneio;          // nEdit1
    Criterion<double> pedido;            // nEdit2
    Criterion<double> agente;            // nEdit5
    Criterion<double> cliente;           // nEdit4
    Criterion<double> produto;           // nEdit3
    Criterion<QString> linhas;           // sEdit1: comma-separated product-line codes
    Criterion<QString> caixa;            // sEdit4
    Criterion<QString> op;               // nEdit7, as text
    CriterionRange<QDate> producao;      // AdrockDateTimeEdit1, 2
    CriterionRange<QDate> etiqueta;      // cxDateEtiquetaInicial, Final
    CriterionRange<QDateTime> movimento; // AdrockDateTimeEdit3, 4
    CriterionRange<QDate> faturamento;   // AdrockDateTimeEdit5, 6
    Criterion<QString> unidadeFabril;    // sEdit2
};

} // namespace zarno::shipping
