#pragma once
// CsvFile: rows of a query as the module's CSV file, written into a file::OutputFile: items
// separated by ";", every item (the last too) followed by ";", every line ended by CR LF, UTF-8
// with a byte-order mark.
//
// Cells follow the module's own regional rules whatever the process's locale: numbers with the
// decimal comma and no thousands separators ("1234,5"), dates "dd/mm/yyyy" with " hh:mm:ss" when
// there is a time of day, null as nothing. Every ";" is removed from a value; headings keep
// theirs. In values and headings a line break (CR LF, CR or LF) becomes one blank, so that a
// record stays one line, and a cell that a spreadsheet would take for a formula (beginning with
// "=", "+", "-", "@", a tab or a carriage return) and that does not read as a number ("-5",
// "-1234,5", "+1,5e-07") nor is a sign alone ("-", a placeholder) is written with a leading
// apostrophe ("'=1+1"), so it opens as text.
//
// Write failures are kept by the output (rows stop at the first); completing or committing the
// output reports them (FileError).

#include <QString>
#include <vector>

namespace zarno::db {
class Field;
class Query;
} // namespace zarno::db
namespace zarno::file {
class OutputFile;
}

namespace zarno::forms {

class CsvFile
{
public:
    struct Column
    {
        int field;       // index in the query
        QString heading;
    };

    explicit CsvFile(file::OutputFile& output);

    void writeHeader(const std::vector<Column>& columns);
    // From the query's current row to its last.
    void writeRows(db::Query& query, const std::vector<Column>& columns);

    // A field's value as its cell, and any text as a cell that cannot start a formula.
    static QString valueText(const db::Field& field);
    static QString cellText(QString text);

private:
    void writeLine(const QString& line);

    file::OutputFile& m_output;
};

} // namespace zarno::forms
