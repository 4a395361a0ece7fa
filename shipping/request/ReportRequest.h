#pragma once
// One report run as built from the criteria: the report statement (base statement, one
// condition per ticked criterion, grouping and ordering of the report type, parameters), the
// slaughter-lot summary statement with its parameters, and the layout settings.

#include "BoundStatement.h"
#include "LayoutSettings.h"

#include <QString>

namespace zarno::shipping {

enum class ReportLayout
{
    Analitico,
    Sintetico
}; // ppAnalitico, ppSintetico

struct ReportRequest
{
    QString baseStatement; // name of the base statement holder the report starts from
    ReportLayout layout = ReportLayout::Analitico;
    BoundStatement report;
    BoundStatement summary;
    LayoutSettings layoutSettings;
};

} // namespace zarno::shipping
