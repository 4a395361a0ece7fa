#pragma once
// Builds one report run from the criteria, without widgets and without running anything:
// - the base statement and layout chosen by report type, the company's mode and, for the
//   synthetic report, the traceability option;
// - one condition line per ticked criterion appended in a fixed order, with its parameters; the
//   production dates written into the text as quoted dd/mm/yyyy literals, every other value
//   bound; the line list as one whole-number parameter per code;
// - for a synthetic report with the order ticked, the order's detail columns put in place of the
//   marker "/*DETALHES*/"; the box number never applies to it;
// - the synthetic grouping and ordering, or the closing of the analytic inner query with its
//   grouping and ordering; EMPRESA and, for the synthetic report, QUEBRA;
// - the slaughter-lot summary with the same criteria on its view;
// - the layout settings (traceability column, notes region, synthetic header).
// The line list must have passed CriteriaCheck::lineList; an invalid one throws
// std::invalid_argument. `notes` gives the order notes of a load list (ObservacoesRomaneio); it is
// called only when the synthetic notes region is shown.

#include "ReportRequest.h"
#include "ShippingCriteria.h"

#include <QString>
#include <functional>

namespace zarno::shipping {

class ReportRequestBuilder
{
public:
    using NotesProvider = std::function<QString(double romaneio)>;

    // The base statement and the layout of a run: the one place that decides them (the window shows
    // this choice; build() starts from it).
    struct BaseChoice
    {
        QString statement; // name of the base statement holder
        ReportLayout layout;
    };
    static BaseChoice chooseBase(const ShippingCriteria& criteria);

    static ReportRequest build(const ShippingCriteria& criteria, const NotesProvider& notes = {});

    // Appends to `statement` the report statement's condition line of every criterion that applies
    // to the run, with its parameters: what build() adds to the report statement after its base.
    // Other statements over the same tables restrict themselves to the run's items with it.
    static void appendConditions(BoundStatement& statement, const ShippingCriteria& criteria);

    // The marker of the synthetic base statements that the order's detail columns
    // (request statement "SinteticoDetalhesColunas") replace.
    static const QString kDetailMarker;
};

} // namespace zarno::shipping
