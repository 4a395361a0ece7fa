/*
 * Throttles a run's per-page callback: it opens a modal progress window only after one second,
 * then refreshes its label and processes events at most every 100 ms. Every call, throttled or
 * not, returns false once the window was cancelled.
 */
#include "ReportProgress.h"

#include "platform/report/ReportDocument.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace zarno::report {
namespace {
constexpr qint64 kShowAfter = 1000; // ms
constexpr qint64 kEventInterval = 100;
} // namespace

ReportProgress::ReportProgress(QWidget* parent) : m_parent(parent)
{
    m_clock.start();
}

ReportProgress::~ReportProgress()
{
    // The QPointer is null if the dialog was already destroyed, for example with its parent;
    // deleting null does nothing.
    delete m_dialog.data();
}

bool ReportProgress::update(const ReportDocument& document)
{
    const qint64 elapsed = m_clock.elapsed();
    if (elapsed < kShowAfter || elapsed - m_lastEvents < kEventInterval)
        return !(m_dialog && m_dialog->wasCanceled());
    m_lastEvents = elapsed;
    if (!m_dialog) {
        m_dialog = new QProgressDialog(m_parent);
        m_dialog->setWindowTitle(QStringLiteral("Relatório"));
        m_dialog->setCancelButtonText(QStringLiteral("Cancelar"));
        // A 0–0 range shows a busy bar, since the total page count is unknown while laying out.
        m_dialog->setRange(0, 0);
        m_dialog->setMinimumDuration(0);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->show();
    }
    m_dialog->setLabelText(QStringLiteral("Gerando a página %1...").arg(document.pageCount()));
    QCoreApplication::processEvents();
    return !(m_dialog && m_dialog->wasCanceled());
}

Report::ProgressHandler ReportProgress::handler()
{
    // The lambda captures this, so the handler must not be called after this object is destroyed.
    return [this](const ReportDocument& document) { return update(document); };
}

} // namespace zarno::report
