// Layout descriptions through the layout reader: a report or a ReportError, nothing else.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/ReportError.h"

using namespace zarno::report;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const zarno::fuzz::FuzzInput input(data, size);
    try {
        const std::unique_ptr<Report> report = LayoutReader::read(input.bytes());
        FUZZ_CHECK(report != nullptr);
    } catch (const ReportError&) {
    }
    return 0;
}
