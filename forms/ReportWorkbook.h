#pragma once
// ReportWorkbook: a printed report's data as a workbook for people who filter and pivot it, and
// its detail rows as a CSV file.
//
// write(path, rows, layout, criteria) writes, all or nothing (WorkbookFile):
// - "Dados": one header row of the field names of `rows`, then every row, typed by field type:
//   numbers as numbers (three decimals shown for a field the layout's detail band prints with a
//   three-decimal format, the weights), dates as dates (with the time of day when the column
//   holds one), text as text, nulls as empty cells; autofilter over the table, header frozen.
// - "Totais": one row per group footer the layout prints, in print order, then the grand total:
//   the footer's caption (its first label), the keys of its group and of the groups around it,
//   and the value of each of its sums under the column of the summed field. Sums follow the
//   report engine's rules exactly (added over the detail rows since their reset group broke;
//   groups break when their key or an outer group's key changes), so each equals the total the
//   printed report shows. The grand total is the sums of the summary band; when it has none,
//   every summed field added over all rows.
// - "Critérios": the criteria as the report's header prints them (printedCriteria() gives them),
//   caption and value.
// The layout's pipeline is read from its first row; `rows` is moved to its first row.
//
// writeCsv(path, rows) writes every field of every row as the CSV export of the report window
// does (CsvFile; headings are the field names).
//
// Given a file::OutputFile instead of a path, both write into it and complete it without renaming
// it over its target: the caller commits it, with the other outputs of the same run.
//
// Failures are exceptions (ExportError for files, the engine's errors for the rows); no partial
// file is left behind.

#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace zarno::db {
class Query;
}
namespace zarno::report {
class Report;
}
namespace zarno::file {
class OutputFile;
}

namespace zarno::forms {

class WorkbookFile;

class ReportWorkbook
{
public:
    struct CriteriaLine
    {
        QString caption;
        QString value;
    };

    struct TotalRow
    {
        QString caption;
        int group = -1;                               // index of the footer's group; -1 for the grand total
        std::vector<QVariant> keys;                   // keys of groups 0..group
        std::vector<std::pair<QString, double>> sums; // summed field, total
        std::vector<bool> threeDecimals;              // per sum: printed with three decimals
    };

    static void write(const QString& path, db::Query& rows, report::Report& layout,
                      const std::vector<CriteriaLine>& criteria);
    static void writeCsv(const QString& path, db::Query& rows);
    static void write(file::OutputFile& output, db::Query& rows, report::Report& layout,
                      const std::vector<CriteriaLine>& criteria);
    static void writeCsv(file::OutputFile& output, db::Query& rows);

    // As write(output, ...), with more sheets after "Critérios": `moreSheets` adds them to the book
    // before it is completed.
    using MoreSheets = std::function<void(WorkbookFile& book)>;
    static void write(file::OutputFile& output, db::Query& rows, report::Report& layout,
                      const std::vector<CriteriaLine>& criteria, const MoreSheets& moreSheets);

    // The group footers' and the grand totals, as "Totais" holds them.
    static std::vector<TotalRow> totals(report::Report& layout);

    // The criteria the page header prints: the report's and the header's print-time operations
    // run first (on the first row), as before a page; then, in reading order, each visible label
    // whose caption ends with ":" with the texts of the visible labels after it on its line, up
    // to the next such caption, joined by spaces. Empty texts and captions with no text after
    // them give an empty value.
    static std::vector<CriteriaLine> printedCriteria(report::Report& layout);
};

} // namespace zarno::forms
