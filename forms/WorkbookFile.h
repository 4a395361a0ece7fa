#pragma once
// WorkbookFile: an Excel 2007 workbook (.xlsx) written to one path, all or nothing.
//
// The workbook is written into a file::OutputFile: a temporary file beside the target, moved over
// the target only by commit(), so a failure at any step (a folder that does not exist or cannot be
// written, a full disk, a value the format cannot hold) leaves no partial file behind and an
// existing file at the target untouched; the target is checked and the temporary file made when
// the WorkbookFile is. A WorkbookFile destroyed without commit() discards what it wrote. Given an
// OutputFile of its caller, commit() only completes it, and the caller renames it (with other
// outputs of the same run). The workbook library says nothing on standard error: its failures are
// worded here.
//
// Sheets are added in order and addressed by their index; rows and columns are 0-based. The rows
// of each sheet are written in order, top to bottom (cells of one row in any order): each row goes
// to the file when the next one starts, so memory does not grow with the rows, and a cell in a row
// above the current one is an ExportError. Column widths, the filter and frozen rows may be set at
// any time. Text is
// always stored as text: a value such as "=1+1" or "@SUM(A1)" is never a formula. Dates are
// day counts since 30/12/1899 (the module's date-time values), which is the workbook's own date
// serial for every date from 01/03/1900 on.
//
// Every failure is an ExportError with the cause and the path in Portuguese.

#include <QString>
#include <array>
#include <string>
#include <memory>
#include <vector>

namespace zarno::file {
class OutputFile;
}

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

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
    lxw_worksheet* sheetAt(int sheet) const;
    lxw_format* format(CellFormat format);
    void check(int error, const char* what) const;
    void openWorkbook();
    void closeWorkbook();
    void discard();

    std::unique_ptr<file::OutputFile> m_ownOutput;
    file::OutputFile* m_output = nullptr;
    QString m_path;
    lxw_workbook* m_workbook = nullptr;
    std::vector<lxw_worksheet*> m_sheets;
    std::array<lxw_format*, 6> m_formats{}; // by CellFormat, made on first use
    std::string m_text;                     // the last text cell in UTF-8, reused from cell to cell
};

} // namespace zarno::forms
