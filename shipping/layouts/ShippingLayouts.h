#pragma once
// The two layouts of the Shipping Report window, ppAnalitico and ppSintetico, read from their
// layout files (":/shipping/layouts/<name>.json"), with the operations that run while they print
// and the settings a run makes before it prints.
//
// Print-time operations, bound to the layouts' events by the constructor (public, so the run can
// apply the window's column choice with cxColunaPropertiesChange and tests can run each one):
// - ppAnaliticoBeforePrint / ppSinteticoBeforePrint, once before the layout prints: the user
//   label ("Usuário: " and the database user), the region caption ("Equipe:" in team mode, else
//   "Região:"), the title from the window's report-title box when the window's report type is the
//   layout's own, the logo of ppAnalitico and, for ppSintetico, the break kind (line or order).
// - ppHeaderBand1BeforePrint / ppHeaderBand2BeforePrint, before every page header: the criteria
//   echo as the window shows it now (the synthetic one loads its logo first).
// - ppGroupHeaderBand1BeforePrint, before every analytic order header: "Observação:" and the
//   note show exactly when the notes option is ticked and the order's OBSERVACAO is not null.
// - cxColunaPropertiesChange: the production-date column title of both layouts.
// Each logo is read once for the life of this object, with the session's current company; a
// logo that cannot be read leaves the picture empty, without a message.
//
// applySettings() takes the layout settings value a report run hands over (traceability column,
// order-details region, header height, notes region) and applies it as it is, before the
// preview or print; the window is not read for it.

#include "CriteriaEcho.h"
#include "platform/report/Report.h"
#include "platform/report/Units.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace zarno::shipping {

class ShippingLayouts
{
public:
    // What the print-time operations read from the window: taken when a layout's run starts (its
    // before-print) and read by the band operations of that run, taken afresh outside a run.
    struct WindowState
    {
        bool teamMode = false;      // the company's order entry is filtered by team
        bool syntheticType = false; // report type "Sintético" (else "Analítico")
        QString reportTitle;        // EdtNomeRelatorio
        bool breakByOrder = false;  // rdgQuebra: "Pedido" (else "Linha")
        bool notesTicked = false;   // CheckBox1, "Imprimir Observação nos Pedidos"
        CriteriaEcho echo;
    };
    struct Services
    {
        std::function<QString()> userName;                  // UsuarioAtual
        std::function<std::optional<QImage>()> companyLogo; // LogotipoEmpresa
    };

    explicit ShippingLayouts(std::function<WindowState()> window, Services services);
    ~ShippingLayouts();
    ShippingLayouts(const ShippingLayouts&) = delete;
    ShippingLayouts& operator=(const ShippingLayouts&) = delete;

    report::Report& ppAnalitico() { return *m_analitico; }
    report::Report& ppSintetico() { return *m_sintetico; }

    void ppAnaliticoBeforePrint();
    void ppSinteticoBeforePrint();
    void ppHeaderBand1BeforePrint();
    void ppHeaderBand2BeforePrint();
    void ppGroupHeaderBand1BeforePrint();
    void cxColunaPropertiesChange(const QString& choice); // "Data Produção" or "Desossa/Embalagem"

    // Settings is the run's layout settings value (fields as named below, lengths in inches).
    template <typename Settings> void applySettings(const Settings& s)
    {
        setTraceability(s.traceabilityTitle, s.traceabilityField);
        setLoadListNotes(s.loadListNotesVisible, s.loadListNotes);
        if (s.syntheticHeaderSet)
            setSyntheticHeader(s.orderDetailsVisible, report::mmFromInches(s.orderDetailsTop),
                               report::mmFromInches(s.headerBandHeight), s.orderDetailFields,
                               s.orderNotesVisible);
    }

    void setTraceability(const QString& title, const QString& field);
    void setLoadListNotes(bool visible, const QString& notes);
    void setSyntheticHeader(bool orderDetailsVisible, double orderDetailsTopMm, double headerHeightMm,
                            const QStringList& orderDetailFields, bool orderNotesVisible);

private:
    void loadLogoOnce(const QString& image, bool& loaded);
    void setUserAndRegion(report::Report& layout, const QString& userLabel, const QString& regionLabel,
                          const WindowState& state);
    const WindowState& runState(const report::Report& layout, std::optional<WindowState>& taken);

    std::function<WindowState()> m_window;
    Services m_services;
    std::unique_ptr<report::Report> m_analitico;
    std::unique_ptr<report::Report> m_sintetico;
    std::optional<WindowState> m_analiticoState; // of the run under way (or the last one)
    std::optional<WindowState> m_sinteticoState;
    bool m_logo1Loaded = false;
    bool m_logo2Loaded = false;
};

} // namespace zarno::shipping
