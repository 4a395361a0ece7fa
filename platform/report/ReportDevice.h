#pragma once
// An output device a report prints to, chosen by name. "PDFFile" is built in; the widgets
// library installs "Printer" (installReportDevices); the viewer is the "Screen" device of the
// report attached to it. install() replaces a device of the same name.

#include <QString>
#include <memory>

namespace zarno::report {

class Report;

class ReportDevice
{
public:
    virtual ~ReportDevice() = default;
    virtual void print(Report& report) = 0;

    static void install(const QString& name, std::unique_ptr<ReportDevice> device);
    static ReportDevice* find(const QString& name); // nullptr when none
};

} // namespace zarno::report
