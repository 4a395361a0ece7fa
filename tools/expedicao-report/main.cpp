// expedicao-report: the Shipping Report window run without a display (see ReportCommand.h).

#include "ReportCommand.h"
#include "ReportCommandOptions.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>

namespace {

// Standard error carries the window's messages: Qt's own notes and warnings stay out of it.
void keepOnlyCriticalMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toStdString() << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(keepOnlyCriticalMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zarno::tools::ReportCommandOptions options;
    try {
        options = zarno::tools::ReportCommandOptions::parse(app.arguments());
    } catch (const zarno::tools::UsageError& error) {
        std::cerr << "expedicao-report: " << error.what() << "\n"
                  << zarno::tools::ReportCommandOptions::usage();
        return zarno::tools::ReportCommand::Usage;
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    return zarno::tools::ReportCommand(options, out, err).run();
}
