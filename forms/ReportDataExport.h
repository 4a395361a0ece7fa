#pragma once
// ReportDataExport: the data export services of a report window (TF_Print_Form5), writing a
// query's rows to a workbook or a CSV file and a report to a PDF file. It belongs to its window
// (QObject parent); the window's messages, cursor and workbook state live here.
//
// exportarExcel(query, path, columns) writes the first `columns` fields (0 = all) of every row:
// - an existing file is replaced only after "O Arquivo informado já existe. \r\nDeseja sobrescrever
//   o arquivo existente?" (warning, Yes/No) is answered Yes; No ends without a message;
// - from the first row on, with the window's wait cursor until the rows are written (restored on
//   every path); the header row (field names) is written together with the first data row, so
//   an empty query gives a workbook with one empty sheet;
// - each value by its text under the regional settings (RegionalText): a number when the text
//   reads as one ("00123" is 123), else a date when it reads as one ("13/11/2025"), else text
//   (a date with a time of day stays text); a null value leaves the cell empty;
// - column widths start at the sheet's default and only grow: to the header's length + 3 when
//   narrower than it, to a value's text length + 10 when narrower than that;
// - then "Relatório exportado com sucesso" (information). Errors go to the caller.
//
// exportarExcel2(query, path) and exportarExcelFiltroFields(query, fields, path) write a typed
// workbook from the first row on: the header row of field names, then one row per record,
// floating-point and integer fields as numbers and dates as date-times (a null one as 0, the zero
// date), anything else as its text. Only fields whose ",NAME," occurs in `fields` take part in the
// filtered one, packed from the first column in field order. The workbook is kept between exports
// of the same window: every export appends one more empty sheet after the first, which is named
// "Relatório". Then "Exportação concluída! \r\nDeseja visualizar a planilha?" (caption ".:: Processo
// Concluído ::.", Yes/No); Yes opens the file (abrirPlanilha). Any failure is reported as "Erro ao
// Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice." followed
// by "\r" and the cause ("Disco cheio ao gravar /tmp/x.xlsx") and the call returns normally. No
// overwrite question.
//
// exportarCsvFiltroFields(query, path, json): the JSON array of {"campo", "descricao"} names the
// columns in order; a column takes part when a field's name equals "campo" exactly (letter case
// counts). A header line of the "descricao"s, then one line per row from the query's current row
// on, as CsvFile writes them (";" removed from values, decimal comma and dates of the module
// whatever the locale, line breaks as blanks, a leading apostrophe before what would read as a
// formula); every item, and so every line, ends with ";"; every line, the last too, ends with
// CR LF; UTF-8 with a byte-order mark. No overwrite question. Any failure, a JSON one included, is
// an ExportError "Erro ao Gerar Arquivo!\r" + the cause.
//
// exportarPdf(report, path): the overwrite question, then the report printed on its "PDFFile"
// device to `path` without print dialog (settings the report keeps), then the success message.
// Print errors go to the caller.
//
// Files are written whole or not at all (file::OutputFile): a failure leaves no partial file, and
// leaves a file that was there before untouched; a target that is not a regular file, or that
// the user may not write, is refused before any row is read.
//
// abrirPlanilha(path) opens a file with the opener; when no way starts, "Não foi possível iniciar o
// Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes softwares estão instalado!" (caption
// ".:: Advertência ::.", warning). It never throws.

#include "SpreadsheetOpener.h"

#include <QObject>
#include <QString>
#include <vector>

class QWidget;

namespace zarno::db {
class Query;
}
namespace zarno::report {
class Report;
}

namespace zarno::forms {

class ReportDataExport : public QObject
{
    Q_OBJECT
public:
    explicit ReportDataExport(QWidget* window);

    void exportarExcel(db::Query& query, const QString& path, int columnCount);
    void exportarExcel2(db::Query& query, const QString& path);
    void exportarExcelFiltroFields(db::Query& query, const QString& fields, const QString& path);
    void exportarCsvFiltroFields(db::Query& query, const QString& path, const QString& jsonColumns);
    void exportarPdf(report::Report& report, const QString& path);
    void abrirPlanilha(const QString& path);

    void setOpener(SpreadsheetOpener opener) { m_opener = std::move(opener); }
    // Sheets the kept workbook has: one, plus one per export since the window was made.
    int sheetCount() const { return m_sheetCount; }

private:
    bool confirmOverwrite(const QString& path);
    void exportTypedWorkbook(db::Query& query, const QString& path, const std::vector<int>& columns);
    void writeTypedWorkbook(db::Query& query, const QString& path, const std::vector<int>& columns);

    QWidget* m_window;
    SpreadsheetOpener m_opener;
    int m_sheetCount = 1;
};

} // namespace zarno::forms
