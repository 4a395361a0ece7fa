#pragma once
// Builds a report layout from its description in JSON, so that layouts are data (a resource
// file per layout) rather than code. Errors name the place: unknown keys, kinds or values,
// missing names and duplicate control names are ReportErrors.
//
// {
//   "name": "ppAnalitico", "units": "mm" | "in",            lengths below in these units
//   "page": {"paper": [210, 297], "orientation": "portrait" | "landscape",
//            "margins": [left, top, right, bottom]},
//   "title" | "pageHeader" | "detail" | "pageFooter" | "summary": BAND,
//   "groups": [{"name": "ppGroup1", "breakField": "NUMERO_PEDIDO", "reprintOnNewPage": false,
//               "reprintHeight": 0 (the top part of the header printed again; 0: all of it),
//               "header": BAND, "footer": BAND}]
// }
// BAND:    {"name": "ppDetailBand1", "height": 3.4, "dynamic": false, "visible": true,
//           "controls": [CONTROL, ...]}
// CONTROL: {"kind": "label" | "dataText" | "memo" | "dataMemo" | "sum" | "line" | "image" |
//                   "systemVariable" | "region" | "subReport",
//           "name": "ppLabel2", "left": 0, "top": 0, "width": 0, "height": 0,
//           "caption": "...", "field": "...", "format": "#,0.000;-#,0.000",
//           "font": {"family": "Arial", "size": 7, "bold": false, "italic": false},
//           "align": "left" | "right" | "center", "visible": true, "autoSize": bool,
//           "stretch": bool, "wordWrap": bool, "weight": 0.75 (points), "resetGroup": "ppGroup1",
//           "variable": "printDateTime" | "printDate" | "printTime" | "pageNumber" | "pageCount" |
//                       "pageNoDesc",
//           "shiftRelativeTo": "ppRegion2", "image": {"stretch": true, "center": true,
//           "keepAspect": false}, "children": [CONTROL, ...] (region; positions in the band),
//           "report": LAYOUT (sub-report)}

#include "Report.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace zarno::report {

class LayoutReader
{
public:
    static std::unique_ptr<Report> read(const QByteArray& json);
    static std::unique_ptr<Report> readFile(const QString& path); // also ":/..." resources
};

} // namespace zarno::report
