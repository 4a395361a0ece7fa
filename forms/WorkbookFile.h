#pragma once
// WorkbookFile: an Excel 2007 workbook (.xlsx) written to one path, all or nothing.
//
// The workbook is written into a file::OutputFile: a temporary file beside the target, moved over
// the target only by commit(), so a failure at any step (a folder that does not exist or cannot be
// written, a full disk, a value the format cannot hold) leaves no partial file behind and an
// existing file at the target untouched; the target is checked and the temporary file made when
// the WorkbookFile is. A WorkbookFile destroyed without commit() discards what it wrote. Given an
// OutputFile of its caller, commit() only completes it, and the caller renames it (with other
// outputs of the same run).
//
// Sheets are added in order and addressed by their index; rows and columns are 0-based. The rows
// of each sheet are written in order, top to bottom (cells of one row in any order; a cell
// written twice keeps its last value): each row is written out when the next one starts, into a
// temporary file of the sheet past 1 MB, so memory does not grow with the rows, and a cell in a
// row above the current one is an ExportError. Column widths and frozen rows may be set at any
// time, the filter once its last row is reached. commit() puts the parts together in the zip
// archive, compressed at zlib's fastest level.
//
// Cells are stored as the format's inline values: numbers with up to 16 significant digits; text
// always as text (a value such as "=1+1" or "@SUM(A1)" is never a formula), up to its first null
// character, with the control characters XML cannot hold written as "_xHHHH_"; an empty text is no
// cell unless it has a format. Dates are day counts since 30/12/1899 (the module's date-time
// values), which is the workbook's own date serial for every date from 01/03/1900 on.
//
// Limits of the format, each an ExportError: 1,048,576 rows and 16,384 columns; 32,767 characters
// of text in a cell; sheet names of 1 to 31 characters, none of []:*?/\, not starting or ending
// with an apostrophe, and each different from the others regardless of case.
//
// Every failure is an ExportError with the cause and the path in Portuguese.

#include <QString>
#include <memory>
#include <vector>

namespace zarno::file {
class OutputFile;
}

namespace zarno::forms {

class WorkbookFile
{
public:
    // Cell formats the services use. Date: "dd/mm/yyyy"; DateTime: "dd/mm/yyyy hh:mm:ss";
    // Time: "hh:mm:ss" (a fraction of a day).
    enum class CellFormat
    {
        General,
        Date,
        DateTime,
        Time,
        ThreeDecimals,
        Bold
    };

    // The column width a new sheet starts with, in characters.
    static constexpr double DefaultColumnWidth = 8.43;

    explicit WorkbookFile(const QString& path);
    explicit WorkbookFile(file::OutputFile& output);
    ~WorkbookFile();
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    int addSheet(const QString& name);

    void writeText(int sheet, int row, int column, const QString& text,
                   CellFormat format = CellFormat::General);
    void writeNumber(int sheet, int row, int column, double value, CellFormat format = CellFormat::General);
    void setColumnWidth(int sheet, int column, double width);
    void setAutoFilter(int sheet, int firstRow, int firstColumn, int lastRow, int lastColumn);
    void freezeRows(int sheet, int rows);

    // Writes the workbook and moves it over the target path (completes the caller's output).
    void commit();

private:
    struct Sheet;

    Sheet& sheetAt(int sheet);
    int styleOf(CellFormat format);
    Sheet& rowFor(int sheet, int row, int column);
    void writeSheets();
    void discard();

    std::unique_ptr<file::OutputFile> m_ownOutput;
    file::OutputFile* m_output = nullptr;
    QString m_path;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::vector<CellFormat> m_styles; // cell styles in the order of their first use
};

} // namespace zarno::forms
