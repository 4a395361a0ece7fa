/*
 * Holds a band's height, flags and owned controls; each setter returns the band so calls chain.
 * find searches controls in the order added, each with its own subtree, and returns the first
 * match.
 */
#include "ReportBand.h"

namespace zarno::report {

ReportBand::ReportBand(BandKind kind, const QString& name, double height)
    : m_kind(kind), m_name(name), m_height(height)
{}

// Not clamped: a height of 0 on a band without controls makes isEmpty() true.
ReportBand& ReportBand::setHeight(double mm)
{
    m_height = mm;
    return *this;
}

ReportBand& ReportBand::setDynamicHeight(bool dynamic)
{
    m_dynamic = dynamic;
    return *this;
}

ReportBand& ReportBand::setVisible(bool visible)
{
    m_visible = visible;
    return *this;
}

ReportControl& ReportBand::add(std::unique_ptr<ReportControl> control)
{
    m_controls.push_back(std::move(control));
    return *m_controls.back();
}

ReportControl* ReportBand::find(const QString& name)
{
    for (auto& control : m_controls)
        if (ReportControl* found = control->find(name))
            return found;
    return nullptr;
}

} // namespace zarno::report
