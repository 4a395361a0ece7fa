#pragma once
// A progress handler for long runs: after the run has taken a second, a window shows the pages
// produced so far with a Cancel button; events are processed so the window stays alive. The
// handler returns false once the user cancels. The window closes with this object.

#include "platform/report/Report.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

namespace zarno::report {

class ReportProgress
{
public:
    explicit ReportProgress(QWidget* parent = nullptr);
    ~ReportProgress();
    ReportProgress(const ReportProgress&) = delete;
    ReportProgress& operator=(const ReportProgress&) = delete;

    bool update(const ReportDocument& document);
    Report::ProgressHandler handler();

private:
    QWidget* m_parent;
    QElapsedTimer m_clock;
    qint64 m_lastEvents = 0;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace zarno::report
