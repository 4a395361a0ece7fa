/*
 * Keeps one process-wide registry of devices keyed by lowercased name, so install and find ignore
 * letter case.
 */
#include "ReportDevice.h"

#include <map>

namespace zarno::report {
namespace {

std::map<QString, std::unique_ptr<ReportDevice>>& devices()
{
    // A function-local static, built on first use.
    static std::map<QString, std::unique_ptr<ReportDevice>> table;
    return table;
}

} // namespace

void ReportDevice::install(const QString& name, std::unique_ptr<ReportDevice> device)
{
    devices()[name.toLower()] = std::move(device);
}

ReportDevice* ReportDevice::find(const QString& name)
{
    auto it = devices().find(name.toLower());
    return it == devices().end() ? nullptr : it->second.get();
}

} // namespace zarno::report
