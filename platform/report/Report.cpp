/*
 * Looks up bands and controls by name, passes the current row to the pipeline, sends print() to a
 * device chosen by name, and paginates in generate(). generate holds a RunGuard for the whole run.
 * It sets the document's page size, printable area and title, and clears the row. It then runs the
 * before-print event and asks Paginator for pages, calling the progress handler after each one.
 */
#include "Report.h"

#include "Paginator.h"
#include "PdfDevice.h"
#include "ReportDevice.h"
#include "ReportDocument.h"
#include "ReportError.h"

namespace zarno::report {

// Marks the report as running for the life of one run, on every path out of it.
class RunGuard
{
public:
    // The constructor throws before setting the flag, and a throwing constructor runs no
    // destructor, so a refused second run leaves the first run's flag set.
    explicit RunGuard(Report& report) : m_report(report)
    {
        if (m_report.m_running)
            throw ReportError(QStringLiteral("O relatório já está sendo gerado."));
        m_report.m_running = true;
    }
    ~RunGuard() { m_report.m_running = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    Report& m_report;
};

Report::Report(const QString& name)
    : m_name(name), m_title(BandKind::Title), m_pageHeader(BandKind::PageHeader), m_detail(BandKind::Detail),
      m_pageFooter(BandKind::PageFooter), m_summary(BandKind::Summary)
{}

Report::~Report() = default;

ReportGroup& Report::addGroup(const QString& name, const QString& breakField)
{
    m_groups.push_back(std::make_unique<ReportGroup>(name, breakField));
    return *m_groups.back();
}

ReportGroup* Report::group(const QString& name)
{
    for (auto& group : m_groups)
        if (group->name().compare(name, Qt::CaseInsensitive) == 0)
            return group.get();
    return nullptr;
}

ReportBand* Report::band(const QString& name)
{
    // Fixed bands are searched before group bands, and groups in the order added, so with
    // duplicate names the first match wins.
    std::vector<ReportBand*> bands{&m_title, &m_pageHeader, &m_detail, &m_pageFooter, &m_summary};
    for (auto& group : m_groups) {
        bands.push_back(&group->header());
        bands.push_back(&group->footer());
    }
    for (ReportBand* band : bands)
        if (!band->name().isEmpty() && band->name().compare(name, Qt::CaseInsensitive) == 0)
            return band;
    return nullptr;
}

ReportControl* Report::control(const QString& name)
{
    std::vector<ReportBand*> bands{&m_title, &m_pageHeader, &m_detail, &m_pageFooter, &m_summary};
    for (auto& group : m_groups) {
        bands.push_back(&group->header());
        bands.push_back(&group->footer());
    }
    for (ReportBand* band : bands)
        if (ReportControl* found = band->find(name))
            return found;
    return nullptr;
}

ReportControl& Report::controlByName(const QString& name)
{
    if (ReportControl* found = control(name))
        return *found;
    throw ReportError(QStringLiteral("O relatório não tem o componente %1.").arg(name));
}

void Report::setCurrentRow(int row)
{
    m_currentRow = row;
    // The row is stored even without a pipeline, so currentRow() still reports it.
    if (m_pipeline)
        m_pipeline->setCurrentRow(row);
}

QVariant Report::fieldValue(const QString& field) const
{
    if (!m_pipeline || m_currentRow < 0)
        return QVariant();
    const int column = m_pipeline->columnIndex(field);
    // The column is resolved by name on each call; an unknown field gives a null value rather than
    // an error.
    return column < 0 ? QVariant() : m_pipeline->value(m_currentRow, column);
}

void Report::print()
{
    // Checked here as well as by RunGuard, so a re-entrant call fails before any device is
    // touched.
    if (m_running)
        throw ReportError(QStringLiteral("O relatório já está sendo gerado."));
    // "Screen" is tested before the installed devices, so an installed device of that name is
    // never used; "PDFFile" comes after them, so an installed one of that name takes its place.
    if (m_deviceType.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0) {
        if (!m_screen)
            throw ReportError(QStringLiteral("Nenhuma visualização está ligada ao relatório."));
        m_screen->print(*this);
        return;
    }
    if (ReportDevice* device = ReportDevice::find(m_deviceType)) {
        device->print(*this);
        return;
    }
    if (m_deviceType.compare(QLatin1String("PDFFile"), Qt::CaseInsensitive) == 0) {
        PdfDevice pdf;
        pdf.print(*this);
        return;
    }
    throw ReportError(QStringLiteral("Dispositivo de impressão desconhecido: %1").arg(m_deviceType));
}

void Report::generate(ReportDocument& document, const ProgressHandler& progress)
{
    RunGuard running(*this);
    document.setPageSize(m_pageSetup.pageSize());
    const QMarginsF margins = m_pageSetup.margins();
    document.setPrintableArea(QRectF(QPointF(0, 0), m_pageSetup.pageSize()).marginsRemoved(margins));
    document.setTitle(m_documentTitle.isEmpty() ? m_name : m_documentTitle);
    // Cleared before the before-print event, so that event sees row -1.
    setCurrentRow(-1);
    if (m_beforePrint)
        m_beforePrint();
    // A handler passed in wins over the report's own; an empty one means no progress calls.
    const ProgressHandler& handler = progress ? progress : m_progress;
    Paginator paginator(*this, document);
    while (paginator.nextPage())
        if (handler && !handler(document))
            throw ReportCancelled();
}

} // namespace zarno::report
