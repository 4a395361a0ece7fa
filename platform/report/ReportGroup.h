#pragma once
// A group of consecutive detail rows sharing the value of a break field. Its header prints
// before the first row of each group, its footer after the last one (with the last row's data
// and the sums reset by this group still holding the group's totals). When an outer group
// breaks, every inner group breaks too. A break field the pipeline lacks never breaks.
// A group header is kept on the page of the group's first detail line. With reprintOnNewPage the
// header prints again at the top of each page that continues the group (column titles); with a
// reprint height, only the header's top part down to that height (moved up to where no text is
// cut), such as the first rows that name an order.

#include "ReportBand.h"

#include <QString>

namespace zarno::report {

class ReportGroup
{
public:
    ReportGroup(const QString& name, const QString& breakField);

    const QString& name() const { return m_name; }
    const QString& breakField() const { return m_breakField; }
    void setBreakField(const QString& field) { m_breakField = field; }
    bool reprintOnNewPage() const { return m_reprintOnNewPage; }
    void setReprintOnNewPage(bool reprint) { m_reprintOnNewPage = reprint; }
    double reprintHeight() const { return m_reprintHeight; } // millimetres; 0: the whole header
    void setReprintHeight(double mm) { m_reprintHeight = mm; }

    ReportBand& header() { return m_header; }
    ReportBand& footer() { return m_footer; }
    const ReportBand& header() const { return m_header; }
    const ReportBand& footer() const { return m_footer; }

private:
    QString m_name;
    QString m_breakField;
    bool m_reprintOnNewPage = false;
    double m_reprintHeight = 0;
    ReportBand m_header;
    ReportBand m_footer;
};

} // namespace zarno::report
