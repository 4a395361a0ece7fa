/*
 * Loads the analytic and synthetic layouts from resources and binds their before-print events to
 * handlers that set them up from the window. Each layout's own before-print takes a fresh
 * WindowState through the window callback and stores it. Its header and group-header handlers
 * reuse that snapshot through runState while the layout runs, so every band of one run prints the
 * same criteria. The remaining setters change captions, data fields and visibility on the layouts
 * directly, outside the event chain.
 */
#include "ShippingLayouts.h"

#include "platform/report/LayoutReader.h"

#include <QFile>

// Q_INIT_RESOURCE must be called outside any namespace, so it sits in this global helper. Each
// layout read calls it before opening the ":/" path, so the compiled-in resources are registered
// first.
static void initShippingLayoutResources()
{
    Q_INIT_RESOURCE(shipping_layouts);
}

namespace zarno::shipping {
namespace {

std::unique_ptr<report::Report> readLayout(const QString& name)
{
    initShippingLayoutResources();
    return report::LayoutReader::readFile(QStringLiteral(":/shipping/layouts/%1.json").arg(name));
}

} // namespace

ShippingLayouts::ShippingLayouts(std::function<WindowState()> window, Services services)
    : m_window(std::move(window)), m_services(std::move(services)), m_analitico(readLayout("ppAnalitico")),
      m_sintetico(readLayout("ppSintetico"))
{
    // Each handler captures this, so it may fire only while this object is alive.
    m_analitico->setBeforePrint([this] { ppAnaliticoBeforePrint(); });
    m_analitico->band(QStringLiteral("ppHeaderBand1"))->setBeforePrint([this] {
        ppHeaderBand1BeforePrint();
    });
    m_analitico->band(QStringLiteral("ppGroupHeaderBand1"))->setBeforePrint([this] {
        ppGroupHeaderBand1BeforePrint();
    });
    m_sintetico->setBeforePrint([this] { ppSinteticoBeforePrint(); });
    m_sintetico->band(QStringLiteral("ppHeaderBand2"))->setBeforePrint([this] {
        ppHeaderBand2BeforePrint();
    });
}

ShippingLayouts::~ShippingLayouts() = default;

void ShippingLayouts::setUserAndRegion(report::Report& layout, const QString& userLabel,
                                       const QString& regionLabel, const WindowState& state)
{
    // Without a userName service, the caption reads "Usuário: " with nothing after it.
    const QString user = m_services.userName ? m_services.userName() : QString();
    layout.controlByName(userLabel).setCaption(QStringLiteral("Usuário: ") + user);
    layout.controlByName(regionLabel)
        .setCaption(state.teamMode ? QStringLiteral("Equipe:") : QStringLiteral("Região:"));
}

const ShippingLayouts::WindowState& ShippingLayouts::runState(const report::Report& layout,
                                                              std::optional<WindowState>& taken)
{
    // A new snapshot is taken when none is held or when the layout is not running. During a run,
    // the snapshot taken by the layout's before-print is reused.
    if (!taken || !layout.isRunning())
        taken = m_window();
    return *taken;
}

void ShippingLayouts::loadLogoOnce(const QString& image, bool& loaded)
{
    report::ReportControl* control =
        image == QLatin1String("ppImage1") ? m_analitico->control(image) : m_sintetico->control(image);
    // The logo is fetched at most once per layout for this object's life, and only when the image
    // control exists and is visible. A hidden control leaves the flag unset, so a later visible
    // print still loads it. The flag is set before the fetch, so an absent or null logo is never
    // requested again.
    if (!control || !control->isVisible() || loaded)
        return;
    loaded = true;
    const std::optional<QImage> logo = m_services.companyLogo ? m_services.companyLogo() : std::nullopt;
    if (logo && !logo->isNull())
        control->setPicture(*logo);
}

void ShippingLayouts::ppAnaliticoBeforePrint()
{
    // The snapshot is stored before anything else, so this run's header and group-header bands
    // read the same state through runState.
    m_analiticoState = m_window();
    const WindowState& state = *m_analiticoState;
    setUserAndRegion(*m_analitico, QStringLiteral("ppNomeUsuario"), QStringLiteral("ppLabel26"), state);
    // The report title goes into ppLabel2 only when the type is not synthetic;
    // ppSinteticoBeforePrint does the reverse, so each layout takes the title only for its own
    // type.
    if (!state.syntheticType)
        m_analitico->controlByName(QStringLiteral("ppLabel2")).setCaption(state.reportTitle);
    loadLogoOnce(QStringLiteral("ppImage1"), m_logo1Loaded);
}

void ShippingLayouts::ppSinteticoBeforePrint()
{
    m_sinteticoState = m_window();
    const WindowState& state = *m_sinteticoState;
    setUserAndRegion(*m_sintetico, QStringLiteral("ppNomeUsuario1"), QStringLiteral("ppLabel64"), state);
    // With the analytic type chosen, the synthetic layout gets only its user and region labels;
    // its title, break captions and visibility are left as they were.
    if (!state.syntheticType)
        return;
    m_sintetico->controlByName(QStringLiteral("ppLabel1")).setCaption(state.reportTitle);
    // Breaking by order shows the order and invoice controls and hides the three by-line ones;
    // breaking by line does the opposite. lblQuebra0 names the active break.
    const bool byOrder = state.breakByOrder;
    for (const char* name : {"ppLabel35", "ppDBText26", "ppDBText25"})
        m_sintetico->controlByName(QLatin1String(name)).setVisible(!byOrder);
    for (const char* name : {"txtPedidoQuebra", "ppLblNotaFiscal", "ppDbNotaFiscal"})
        m_sintetico->controlByName(QLatin1String(name)).setVisible(byOrder);
    m_sintetico->controlByName(QStringLiteral("lblQuebra0"))
        .setCaption(byOrder ? QStringLiteral("Pedido:") : QStringLiteral("Linha:"));
}

void ShippingLayouts::ppHeaderBand1BeforePrint()
{
    // The header echo uses the run's snapshot, so criteria changed on the window during printing
    // do not appear on later pages.
    runState(*m_analitico, m_analiticoState).echo.fill(*m_analitico, true);
}

void ShippingLayouts::ppHeaderBand2BeforePrint()
{
    // The synthetic logo loads here, in the header band, whereas the analytic one loads in its
    // layout's before-print.
    loadLogoOnce(QStringLiteral("ppImage2"), m_logo2Loaded);
    runState(*m_sintetico, m_sinteticoState).echo.fill(*m_sintetico, false);
}

void ShippingLayouts::ppGroupHeaderBand1BeforePrint()
{
    // The notes show for a group only when the option was ticked and the current record's
    // OBSERVACAO is not null; an empty but non-null text still shows the label.
    const bool show = runState(*m_analitico, m_analiticoState).notesTicked &&
                      !m_analitico->fieldValue(QStringLiteral("OBSERVACAO")).isNull();
    m_analitico->controlByName(QStringLiteral("ppLabel24")).setVisible(show);
    m_analitico->controlByName(QStringLiteral("ppDBMemo1")).setVisible(show);
}

void ShippingLayouts::cxColunaPropertiesChange(const QString& choice)
{
    // Any other choice leaves both column captions unchanged.
    if (choice != QStringLiteral("Data Produção") && choice != QStringLiteral("Desossa/Embalagem"))
        return;
    m_analitico->controlByName(QStringLiteral("ppLabel16")).setCaption(choice);
    m_sintetico->controlByName(QStringLiteral("ppLabel117")).setCaption(choice);
}

void ShippingLayouts::setTraceability(const QString& title, const QString& field)
{
    // The same title and field apply to both layouts, so the traceability column matches whichever
    // type runs.
    m_analitico->controlByName(QStringLiteral("ppLabel95")).setCaption(title);
    m_analitico->controlByName(QStringLiteral("ppDBText19")).setDataField(field);
    m_sintetico->controlByName(QStringLiteral("ppLabel96")).setCaption(title);
    m_sintetico->controlByName(QStringLiteral("ppDBText20")).setDataField(field);
}

void ShippingLayouts::setLoadListNotes(bool visible, const QString& notes)
{
    m_sintetico->controlByName(QStringLiteral("ppRegion2")).setVisible(visible);
    m_sintetico->controlByName(QStringLiteral("ppMemoObservacaoResumo")).setCaption(notes);
}

void ShippingLayouts::setSyntheticHeader(bool orderDetailsVisible, double orderDetailsTopMm,
                                         double headerHeightMm, const QStringList& orderDetailFields,
                                         bool orderNotesVisible)
{
    report::ReportControl& region = m_sintetico->controlByName(QStringLiteral("ppRegion1"));
    region.setVisible(orderDetailsVisible);
    // The top moves only when the region is shown; a hidden region keeps its previous top.
    if (orderDetailsVisible)
        region.setTop(orderDetailsTopMm);
    m_sintetico->band(QStringLiteral("ppHeaderBand2"))->setHeight(headerHeightMm);
    // Controls ppDBText31 to ppDBText38 take orderDetailFields by position. A list shorter than
    // eight gives the remaining controls an empty data field, and entries beyond the eighth are
    // ignored.
    for (int i = 0; i < 8; ++i)
        m_sintetico->controlByName(QStringLiteral("ppDBText%1").arg(31 + i))
            .setDataField(orderDetailFields.value(i));
    m_sintetico->controlByName(QStringLiteral("ppLabel141")).setVisible(orderNotesVisible);
    m_sintetico->controlByName(QStringLiteral("ppDBMemo2")).setVisible(orderNotesVisible);
}

} // namespace zarno::shipping
