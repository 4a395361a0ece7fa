/*
 * Turns a query or a report into a file for the user. exportarExcel reads each value's display
 * text back as a number or a date. exportarExcel2 and exportarExcelFiltroFields write cells by the
 * field's declared type, through exportTypedWorkbook. exportarCsvFiltroFields writes a CSV whose
 * columns come from a JSON list, and exportarPdf prints the report into a PDF file. The workbook
 * exports rewind the query with first(), while the CSV export starts at the current row.
 * Typed-export failures become a message box, but CSV failures are rethrown as ExportError for the
 * caller to show.
 */
#include "ReportDataExport.h"

#include "CsvFile.h"
#include "ExportError.h"
#include "RegionalText.h"
#include "WorkbookFile.h"
#include "platform/db/Query.h"
#include "platform/file/OutputFile.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace zarno::forms {

namespace {

using ui::MessageBox;

const QString& successMessage()
{
    static const QString text = QStringLiteral("Relatório exportado com sucesso");
    return text;
}

const QString& workbookFailure()
{
    static const QString text = QStringLiteral(
        "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
    return text;
}

// The window shows the wait cursor while it lives, and its own cursor again afterwards.
class WaitCursor
{
public:
    // The attribute is tested before setCursor runs, because setCursor sets WA_SetCursor itself.
    // Without this test the destructor could not tell an inherited cursor from an explicit one.
    explicit WaitCursor(QWidget* window)
        : m_window(window), m_hadCursor(window != nullptr && window->testAttribute(Qt::WA_SetCursor)),
          m_previous(window != nullptr ? window->cursor() : QCursor())
    {
        if (m_window != nullptr) {
            m_window->setCursor(Qt::WaitCursor);
        }
    }
    ~WaitCursor()
    {
        if (m_window == nullptr) {
            return;
        }
        if (m_hadCursor) {
            m_window->setCursor(m_previous);
        } else {
            // unsetCursor makes the window follow its parent's cursor again instead of fixing the
            // cursor it happened to show.
            m_window->unsetCursor();
        }
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QWidget* m_window;
    bool m_hadCursor;
    QCursor m_previous;
};

// The width a column reaches for a text of `length` characters: it grows to length + `margin`
// when it is narrower than the text, and never shrinks.
void widenFor(double& width, qsizetype length, int margin)
{
    if (width < static_cast<double>(length)) {
        // A 12-character text in a column 8 wide with margin 3 makes the column 15. A later
        // 14-character text leaves it at 15, because 15 is not below 14.
        width = static_cast<double>(length + margin);
    }
}

// A cell of the automation-style export: a number, else a date, else the text itself.
void writeReadValue(WorkbookFile& book, int sheet, int row, int column, const QString& text)
{
    // The order of the tests matters. "00123" becomes the number 123 before any date test,
    // "13/11/2025" fails as a number and is written as a date, and anything else stays text.
    if (const auto number = RegionalText::toNumber(text)) {
        book.writeNumber(sheet, row, column, *number);
    } else if (const auto date = RegionalText::toDate(text)) {
        book.writeNumber(sheet, row, column, *date, WorkbookFile::CellFormat::Date);
    } else {
        book.writeText(sheet, row, column, text);
    }
}

// A cell of the typed export, by the field's type; nulls of numbers and dates are 0.
void writeTypedValue(WorkbookFile& book, int sheet, int row, int column, const db::Field& field)
{
    switch (field.type()) {
    case db::FieldType::Float:
        book.writeNumber(sheet, row, column, field.isNull() ? 0.0 : field.asFloat());
        return;
    case db::FieldType::Integer:
        book.writeNumber(sheet, row, column, field.isNull() ? 0.0 : static_cast<double>(field.asInteger()));
        return;
    case db::FieldType::Date:
        book.writeNumber(sheet, row, column, field.isNull() ? 0.0 : field.asDayCount(),
                         WorkbookFile::CellFormat::Date);
        return;
    case db::FieldType::DateTime:
        book.writeNumber(sheet, row, column, field.isNull() ? 0.0 : field.asDayCount(),
                         WorkbookFile::CellFormat::DateTime);
        return;
    case db::FieldType::Text:
    case db::FieldType::Blob:
    case db::FieldType::Unknown:
        break;
    }
    // Text, blob and unknown types are written as their display text, and a null gives empty text.
    book.writeText(sheet, row, column, RegionalText::fieldText(field));
}

// The width a date or date-time column needs to show its values (and its heading) rather than
// "###"; 0 for other columns, which keep the sheet's default width.
double dateColumnWidth(const db::Field& field)
{
    qsizetype shown = 0;
    if (field.type() == db::FieldType::Date) {
        shown = QStringLiteral("dd/mm/yyyy").size();
    } else if (field.type() == db::FieldType::DateTime) {
        shown = QStringLiteral("dd/mm/yyyy hh:mm:ss").size();
    } else {
        return 0.0;
    }
    // A DateTime column with a 10-character name needs max(19, 10) + 2 = 21, and a Date column
    // with a 14-character name needs max(10, 14) + 2 = 16.
    return static_cast<double>(std::max(shown, field.name().size()) + 2);
}

using CsvColumn = CsvFile::Column;

QString columnListError(const QString& detail)
{
    return QStringLiteral("Lista de colunas inválida: %1").arg(detail);
}

// Item numbers in the messages are 1-based, so the third element of the array is reported as item
// 3.
QString textMember(const QJsonObject& object, const QString& name, qsizetype item)
{
    const QJsonValue value = object.value(name);
    if (!value.isString()) {
        throw ExportError(columnListError(
            QStringLiteral("o item %1 não tem o membro de texto \"%2\"").arg(item + 1).arg(name)));
    }
    return value.toString();
}

int fieldNamed(db::Query& query, const QString& name)
{
    for (int index = 0; index < query.fieldCount(); ++index) {
        // The first field with exactly this name wins, and the comparison is case-sensitive.
        if (query.field(index).name() == name) {
            return index;
        }
    }
    return -1;
}

std::vector<CsvColumn> csvColumns(db::Query& query, const QString& jsonColumns)
{
    QJsonParseError parseError;
    // The error is read from parseError because fromJson reports failures there and returns a null
    // document. The offset given in the message counts UTF-8 bytes.
    const QJsonDocument document = QJsonDocument::fromJson(jsonColumns.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        throw ExportError(columnListError(
            QStringLiteral("%1 (posição %2)").arg(parseError.errorString()).arg(parseError.offset)));
    }
    if (!document.isArray()) {
        throw ExportError(columnListError(QStringLiteral("não é um array JSON")));
    }
    const QJsonArray items = document.array();
    std::vector<CsvColumn> columns;
    for (qsizetype item = 0; item < items.size(); ++item) {
        if (!items.at(item).isObject()) {
            throw ExportError(columnListError(QStringLiteral("o item %1 não é um objeto").arg(item + 1)));
        }
        const QJsonObject object = items.at(item).toObject();
        // Every item must have a text "campo", even when no field matches it. "descricao" is read
        // only for matched fields. Unknown fields are skipped, the list's order is kept, and a
        // name listed twice gives two columns.
        const int field = fieldNamed(query, textMember(object, QStringLiteral("campo"), item));
        if (field >= 0) {
            columns.push_back({field, textMember(object, QStringLiteral("descricao"), item)});
        }
    }
    return columns;
}

} // namespace

ReportDataExport::ReportDataExport(QWidget* window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("XLS"));
}

bool ReportDataExport::confirmOverwrite(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        return true;
    }
    // Only an explicit Yes overwrites the file; any other answer cancels the export.
    return MessageBox::dialog(
               m_window,
               QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
               MessageBox::Kind::Warning,
               {MessageBox::Button::Yes, MessageBox::Button::No}) == MessageBox::Button::Yes;
}

void ReportDataExport::exportarExcel(db::Query& query, const QString& path, int columnCount)
{
    if (!confirmOverwrite(path)) {
        return;
    }
    WorkbookFile book(path);
    const int sheet = book.addSheet(QStringLiteral("Planilha1"));
    // 0 is every field; more than the query has is every field too; less than 0 is none.
    const int columns =
        columnCount == 0 ? query.fieldCount() : std::clamp(columnCount, 0, query.fieldCount());
    {
        // The wait cursor covers only the writing of rows and widths, so the commit and the
        // success box run with the window's own cursor.
        WaitCursor wait(m_window);
        std::vector<double> widths(static_cast<std::size_t>(columns), WorkbookFile::DefaultColumnWidth);
        // Rewinds, so a query that has already been read is still exported in full.
        query.first();
        // The heading row is written only above rows (the workbook's rows are written in order).
        for (int column = 0; column < columns && !query.eof(); ++column) {
            const QString& name = query.field(column).name();
            widenFor(widths[static_cast<std::size_t>(column)], name.size(), 3);
            book.writeText(sheet, 0, column, name);
        }
        int row = 1;
        for (; !query.eof(); query.next(), ++row) {
            for (int column = 0; column < columns; ++column) {
                const db::Field& field = query.field(column);
                double& width = widths[static_cast<std::size_t>(column)];
                const QString text = RegionalText::fieldText(field);
                // Nulls do not widen a column. Any other value widens it with margin 10, so a
                // 6-character value in a narrower column sets its width to 16.
                if (!field.isNull()) {
                    widenFor(width, text.size(), 10);
                }
                writeReadValue(book, sheet, row, column, text);
            }
        }
        for (int column = 0; column < columns; ++column) {
            // Only widened columns get an explicit width; the others keep the sheet's default.
            if (widths[static_cast<std::size_t>(column)] != WorkbookFile::DefaultColumnWidth) {
                book.setColumnWidth(sheet, column, widths[static_cast<std::size_t>(column)]);
            }
        }
    }
    // Nothing in this export catches, so a failing write or commit reaches the caller and the
    // success box is not shown.
    book.commit();
    MessageBox::dialog(m_window, successMessage(), MessageBox::Kind::Information);
}

void ReportDataExport::exportarExcel2(db::Query& query, const QString& path)
{
    // The identity list: every field, in the query's order.
    std::vector<int> columns(static_cast<std::size_t>(query.fieldCount()));
    for (int index = 0; index < query.fieldCount(); ++index) {
        columns[static_cast<std::size_t>(index)] = index;
    }
    exportTypedWorkbook(query, path, columns);
}

void ReportDataExport::exportarExcelFiltroFields(db::Query& query, const QString& fields, const QString& path)
{
    std::vector<int> columns;
    for (int index = 0; index < query.fieldCount(); ++index) {
        // Each name is looked for with a comma on both sides, so the list needs commas at its ends
        // too, as in ",a,b,". The columns follow the query's order, not the list's.
        if (fields.contains(QLatin1Char(',') + query.field(index).name() + QLatin1Char(','))) {
            columns.push_back(index);
        }
    }
    exportTypedWorkbook(query, path, columns);
}

void ReportDataExport::exportTypedWorkbook(db::Query& query, const QString& path,
                                           const std::vector<int>& columns)
{
    try {
        // The kept workbook gains its sheet whether or not the file can then be written.
        ++m_sheetCount;
        writeTypedWorkbook(query, path, columns);
        const auto answer = MessageBox::show(
            m_window, QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
            QStringLiteral(".:: Processo Concluído ::."), MessageBox::Icon::Question,
            {MessageBox::Button::Yes, MessageBox::Button::No});
        if (answer == MessageBox::Button::Yes) {
            abrirPlanilha(path);
        }
    } catch (const std::exception& error) {
        MessageBox::dialog(m_window, workbookFailure() + QLatin1Char('\r') + QString::fromUtf8(error.what()),
                           MessageBox::Kind::Information);
    } catch (...) {
        MessageBox::dialog(m_window, workbookFailure(), MessageBox::Kind::Information);
    }
}

void ReportDataExport::writeTypedWorkbook(db::Query& query, const QString& path,
                                          const std::vector<int>& columns)
{
    WorkbookFile book(path);
    const int sheet = book.addSheet(QStringLiteral("Relatório"));
    // m_sheetCount counts the typed exports made by this object, so the third one writes
    // "Relatório" plus "Planilha2" and "Planilha3".
    for (int extra = 2; extra <= m_sheetCount; ++extra) {
        book.addSheet(QStringLiteral("Planilha%1").arg(extra));
    }
    query.first();
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const db::Field& field = query.field(columns[column]);
        book.writeText(sheet, 0, static_cast<int>(column), field.name());
        // Only date and date-time columns get a width. It is set along with the heading, because
        // it depends on the type and the name, not on the values.
        if (const double width = dateColumnWidth(field); width > 0.0) {
            book.setColumnWidth(sheet, static_cast<int>(column), width);
        }
    }
    // An empty query leaves only the heading row, since the headings are written before the eof
    // test.
    for (int row = 1; !query.eof(); query.next(), ++row) {
        for (std::size_t column = 0; column < columns.size(); ++column) {
            writeTypedValue(book, sheet, row, static_cast<int>(column), query.field(columns[column]));
        }
    }
    book.commit();
}

void ReportDataExport::exportarCsvFiltroFields(db::Query& query, const QString& path,
                                               const QString& jsonColumns)
{
    try {
        // The columns are resolved first, so a bad list fails before the output is opened.
        const std::vector<CsvColumn> columns = csvColumns(query, jsonColumns);
        file::OutputFile output(path);
        CsvFile csv(output);
        csv.writeHeader(columns);
        csv.writeRows(query, columns);
        // Write failures that the output recorded during the rows come out of commit.
        output.commit();
    } catch (const std::exception& error) {
        // Every failure, the column-list ExportError included, is thrown again with the generic
        // prefix and a carriage return before its own text.
        throw ExportError(QStringLiteral("Erro ao Gerar Arquivo!\r") + QString::fromUtf8(error.what()));
    }
}

void ReportDataExport::exportarPdf(report::Report& report, const QString& path)
{
    if (!confirmOverwrite(path)) {
        return;
    }
    // The device, the file name and the absence of a dialog are all set before print(), so the run
    // goes straight to the file without asking the user.
    report.setDeviceType(QStringLiteral("PDFFile"));
    report.setOutputFileName(path);
    report.setShowPrintDialog(false);
    report.print();
    MessageBox::dialog(m_window, successMessage(), MessageBox::Kind::Information);
}

void ReportDataExport::abrirPlanilha(const QString& path)
{
    // When the opener succeeds nothing is shown. Otherwise the warning box is shown, and any
    // failure of the box itself is swallowed.
    if (m_opener.open(path)) {
        return;
    }
    try {
        MessageBox::show(
            m_window,
            QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se "
                           "algum destes softwares estão instalado!"),
            QStringLiteral(".:: Advertência ::."), MessageBox::Icon::Warning, {MessageBox::Button::Ok});
    } catch (...) {
        // Opening a file for the user never fails the export that produced it.
    }
}

} // namespace zarno::forms
