#pragma once
// Lays a report out page by page into a document. Each call to nextPage() runs the band events
// due on that page, reads the rows it needs from the pipeline and appends one finished page;
// it returns false once the last page has been added (the document is then complete).
// The report's own before-print event is not run here (Report::generate runs it).

#include <memory>

namespace zarno::report {

class Report;
class ReportDocument;

class Paginator
{
public:
    Paginator(Report& report, ReportDocument& document);
    ~Paginator();
    Paginator(const Paginator&) = delete;
    Paginator& operator=(const Paginator&) = delete;

    bool nextPage();
    bool isFinished() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zarno::report
