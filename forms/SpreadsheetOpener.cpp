/*
 * Tries each way in the list in turn and stops at the first that reports a start. The default list
 * is the desktop opener, then an office-suite program found on the executable search path.
 */
#include "SpreadsheetOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace zarno::forms {

SpreadsheetOpener::SpreadsheetOpener()
    : m_ways{&SpreadsheetOpener::openWithDesktop, &SpreadsheetOpener::openWithOfficeSuite}
{}

bool SpreadsheetOpener::open(const QString& path) const noexcept
{
    // An exception from a way is swallowed here so that open() can stay noexcept.
    for (const Way& way : m_ways) {
        try {
            if (way(path)) {
                return true;
            }
        } catch (...) {
            // The next way is tried.
        }
    }
    return false;
}

bool SpreadsheetOpener::openWithDesktop(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool SpreadsheetOpener::openWithOfficeSuite(const QString& path)
{
    // The first name found is started and its result is returned. If soffice is found but fails to
    // start, libreoffice is not tried.
    for (const QString& command : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString program = QStandardPaths::findExecutable(command);
        if (!program.isEmpty()) {
            // The file is an argument of its own, never part of a command line.
            return QProcess::startDetached(program, {QFileInfo(path).absoluteFilePath()});
        }
    }
    return false;
}

} // namespace zarno::forms
