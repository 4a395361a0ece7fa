#pragma once
// A report run written as one JSON object, for the headless command's --explain:
// {"report": {"sql": [lines], "params": {NAME: value}}, "summary": {...}}. The lines are exactly
// those sent; numbers are JSON numbers, texts strings, dates and date-times "dd/mm/yyyy hh:mm:ss".

#include "ReportRequest.h"

#include <QByteArray>

namespace zarno::shipping {

class ExplainJson
{
public:
    static QByteArray render(const ReportRequest& request);
};

} // namespace zarno::shipping
