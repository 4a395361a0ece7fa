#pragma once
// The criteria of a Shipping Report run as its page headers echo them: what the window shows at
// print time (box values and texts, the description labels its exit handlers filled, the date
// boxes' texts), and the rules that turn it into the header's value labels. A numeric criterion
// whose box holds 0 or less, or a text criterion whose box is empty, prints "<Todas>"; a date
// range prints only when ticked.

#include <QString>

namespace zarno::report {
class Report;
}

namespace zarno::shipping {

struct CriteriaEcho
{
    struct Choice
    {
        double box = 0;      // the numeric box's value
        QString text;        // the box's text
        QString description; // its description label
    };
    struct Dates
    {
        bool ticked = false;
        QString start; // the date boxes' texts
        QString end;
    };

    QString empresa; // the selected company row's RAZAO_SOCIAL
    Choice regiao;   // region or sales team
    Choice romaneio;
    Choice pedido;
    Choice agente;
    Choice cliente;
    Choice produto;
    Choice op; // production order (analytic only)
    QString linhas;
    QString caixa;
    QString unidadeFabril;
    Dates producao;
    Dates etiqueta;
    Dates movimento;
    Dates faturamento;

    // Fills the value labels of the header of ppAnalitico (analytic) or ppSintetico.
    void fill(report::Report& layout, bool analytic) const;
};

} // namespace zarno::shipping
