#pragma once
// ShippingRun: one report run of the Shipping Report window, what B_Visualiza and B_Imprime do
// (through the base window's guard). `sender` is the button that was clicked.
//
// In order: the checks of the criteria (a message box and the focus on the control at fault; no
// criterion ends the run there, the others stop it silently), the shipped-items check of the
// window when a load list or order is in its box, the line list; then the type's handler
// (rgTipoImpressaoNovoClick: base statement, layout, the box number unticked for the synthetic
// report), the report request built from the window's criteria, Q_Expedicao opened on it and,
// with rows, Q_ResumoAbate on the slaughter-lot summary and the report to the printer (sender
// B_Imprime) or the preview. Without rows a message says so. A database error while opening
// either query leaves that query closed and goes on to the caller (the window's error guard).
//
// Where a run with rows goes can be replaced for as long as a ScopedOutput lives, for a driver
// without a display; the default previews or prints the report that reportFor() builds.

#include "shipping/request/ReportRequest.h"
#include "shipping/request/ShippingCriteria.h"

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace zarno::report {
class QueryPipeline;
class Report;
} // namespace zarno::report

namespace zarno::shipping {

class TF_RExpedicao;
class ShippingLayouts;

class ShippingRun
{
public:
    enum class Outcome
    {
        Stopped, // a check failed (its message shown)
        NoRows,  // the no-rows message shown
        Reported // previewed or printed
    };
    using Output = std::function<void(TF_RExpedicao& window, const ReportRequest& request, bool printer)>;

    static Outcome run(TF_RExpedicao& window, QObject* sender);

    // The checks and the request, without opening anything; nullopt when the run ends at the first
    // check (no criterion). The other checks (a company shown in the list first) stop with a
    // silent abort after their message.
    static std::optional<ReportRequest> prepare(TF_RExpedicao& window, QObject* sender);

    // The criteria as the window's controls hold them.
    static ShippingCriteria criteriaOf(const TF_RExpedicao& window);

    // Builds and opens Q_ResumoAbate from the request.
    static void AbreResumoAbate(TF_RExpedicao& window, const ReportRequest& request);

    // The layout of an opened run (ppAnalitico or ppSintetico of the window's layouts, with the
    // request's layout settings applied) with the pipelines over Q_Expedicao and Q_ResumoAbate.
    // The layouts live as long as the window.
    struct PreparedReport
    {
        PreparedReport();
        PreparedReport(PreparedReport&&) noexcept;
        ~PreparedReport();
        std::unique_ptr<report::QueryPipeline> rows;
        std::unique_ptr<report::QueryPipeline> lots;
        std::shared_ptr<ShippingLayouts> layouts;
        report::Report* report = nullptr;
    };
    static PreparedReport reportFor(TF_RExpedicao& window, const ReportRequest& request);

    // Runs with rows go to `output` while this object lives (also when it is left by an exception);
    // then where they went before.
    class ScopedOutput
    {
    public:
        explicit ScopedOutput(Output output);
        ~ScopedOutput();
        ScopedOutput(const ScopedOutput&) = delete;
        ScopedOutput& operator=(const ScopedOutput&) = delete;

    private:
        Output m_output;
        Output* m_previous;
    };

    static const QString kNoRows;
};

} // namespace zarno::shipping
