#pragma once
// Page set-up of a layout: paper size, orientation and margins, all in millimetres.
// The default is A4 portrait with 6.35 mm margins.

#include "Units.h"

#include <QMarginsF>
#include <QSizeF>

namespace zarno::report {

class PageSetup
{
public:
    enum class Orientation
    {
        Portrait,
        Landscape
    };

    // Paper as it is designed, portrait width × height in millimetres.
    QSizeF paperSize() const { return m_paper; }
    void setPaperSize(const QSizeF& mm) { m_paper = mm; }
    void setA4() { m_paper = QSizeF(210.0, 297.0); }

    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation o) { m_orientation = o; }

    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF& mm) { m_margins = mm; }

    // The page as printed, with the orientation applied.
    QSizeF pageSize() const
    {
        return m_orientation == Orientation::Portrait ? m_paper : m_paper.transposed();
    }
    double printableWidth() const { return pageSize().width() - m_margins.left() - m_margins.right(); }

private:
    QSizeF m_paper{210.0, 297.0};
    Orientation m_orientation = Orientation::Portrait;
    QMarginsF m_margins{6.35, 6.35, 6.35, 6.35};
};

} // namespace zarno::report
