#pragma once
// A horizontal band of a layout with its controls and its before-print event.
//
// The event runs every time the band is about to print, before its controls are read, so code
// can change captions, data fields, visibility and heights for this printing; changes stay
// until set again. A hidden band is skipped (its event still runs first, so it can show
// itself). With a dynamic height the band grows with stretching and shifted controls, and is at
// least as tall as the lowest thing it prints; a fixed band keeps its height. Heights in millimetres.

#include "ReportControl.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace zarno::report {

enum class BandKind
{
    Title,
    PageHeader,
    Detail,
    PageFooter,
    Summary,
    GroupHeader,
    GroupFooter
};

class ReportBand
{
public:
    using Event = std::function<void()>;

    ReportBand(BandKind kind, const QString& name = QString(), double height = 0);

    BandKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    double height() const { return m_height; }
    ReportBand& setHeight(double mm);
    bool dynamicHeight() const { return m_dynamic; }
    ReportBand& setDynamicHeight(bool dynamic);
    bool isVisible() const { return m_visible; }
    ReportBand& setVisible(bool visible);

    ReportControl& add(std::unique_ptr<ReportControl> control);
    const std::vector<std::unique_ptr<ReportControl>>& controls() const { return m_controls; }
    ReportControl* find(const QString& name);

    const Event& beforePrint() const { return m_beforePrint; }
    void setBeforePrint(Event event) { m_beforePrint = std::move(event); }

    // A band with nothing to print and no height is left out.
    bool isEmpty() const { return m_height <= 0 && m_controls.empty(); }

private:
    BandKind m_kind;
    QString m_name;
    double m_height;
    bool m_dynamic = false;
    bool m_visible = true;
    std::vector<std::unique_ptr<ReportControl>> m_controls;
    Event m_beforePrint;
};

} // namespace zarno::report
