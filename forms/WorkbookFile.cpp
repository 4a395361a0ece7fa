#include "WorkbookFile.h"

#include "ExportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace zarno::forms {

namespace {

QString writeFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

const char* numberFormat(WorkbookFile::CellFormat format)
{
    switch (format) {
    case WorkbookFile::CellFormat::Date:
        return "dd/mm/yyyy";
    case WorkbookFile::CellFormat::DateTime:
        return "dd/mm/yyyy hh:mm:ss";
    case WorkbookFile::CellFormat::ThreeDecimals:
        return "#,##0.000";
    case WorkbookFile::CellFormat::General:
    case WorkbookFile::CellFormat::Bold:
        break;
    }
    return nullptr;
}

// Rows go to the file as they are written (the writer keeps one row of each sheet in memory), so
// the cells of a sheet are written row after row: a row before one already started is refused.
lxw_workbook* newStreamingWorkbook(const QString& path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    return workbook_new_opt(QFile::encodeName(path).constData(), &options);
}

} // namespace

WorkbookFile::WorkbookFile(const QString& path) : m_path(path)
{
    const QFileInfo target(path);
    if (path.isEmpty() || target.isDir()) {
        throw ExportError(writeFailure(path, QStringLiteral("o caminho não é um arquivo")));
    }
    if (!target.dir().exists()) {
        throw ExportError(writeFailure(path, QStringLiteral("a pasta não existe")));
    }
    // Created here so that an unwritable folder fails before any row is read; the workbook writer
    // then writes its output over this empty file.
    QTemporaryFile temporary(target.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        throw ExportError(writeFailure(path, temporary.errorString()));
    }
    m_temporaryPath = temporary.fileName();
    temporary.close();

    m_workbook = newStreamingWorkbook(m_temporaryPath);
    if (m_workbook == nullptr) {
        discard();
        throw ExportError(writeFailure(path, QStringLiteral("memória insuficiente")));
    }
}

WorkbookFile::~WorkbookFile()
{
    discard();
}

void WorkbookFile::discard()
{
    if (m_workbook != nullptr) {
        // Closing is the only way to release the writer; its output is thrown away below.
        workbook_close(m_workbook);
        m_workbook = nullptr;
    }
    if (!m_temporaryPath.isEmpty()) {
        QFile::remove(m_temporaryPath);
        m_temporaryPath.clear();
    }
}

void WorkbookFile::check(int error, const char* what) const
{
    if (error != LXW_NO_ERROR) {
        throw ExportError(writeFailure(
            m_path,
            QStringLiteral("%1 (%2)").arg(QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error))),
                                          QString::fromLatin1(what))));
    }
}

int WorkbookFile::addSheet(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    check(workbook_validate_sheet_name(m_workbook, utf8.constData()), "sheet name");
    lxw_worksheet* sheet = workbook_add_worksheet(m_workbook, utf8.constData());
    if (sheet == nullptr) {
        check(LXW_ERROR_MEMORY_MALLOC_FAILED, "sheet");
    }
    m_sheets.push_back(sheet);
    return static_cast<int>(m_sheets.size()) - 1;
}

lxw_worksheet* WorkbookFile::sheetAt(int sheet) const
{
    return m_sheets.at(static_cast<std::size_t>(sheet));
}

lxw_format* WorkbookFile::format(CellFormat cellFormat)
{
    if (cellFormat == CellFormat::General) {
        return nullptr;
    }
    auto found = m_formats.find(cellFormat);
    if (found != m_formats.end()) {
        return found->second;
    }
    lxw_format* created = workbook_add_format(m_workbook);
    if (created == nullptr) {
        check(LXW_ERROR_MEMORY_MALLOC_FAILED, "format");
    }
    if (const char* numbers = numberFormat(cellFormat)) {
        format_set_num_format(created, numbers);
    }
    if (cellFormat == CellFormat::Bold) {
        format_set_bold(created);
    }
    m_formats.emplace(cellFormat, created);
    return created;
}

void WorkbookFile::writeText(int sheet, int row, int column, const QString& text, CellFormat cellFormat)
{
    const QByteArray utf8 = text.toUtf8();
    check(worksheet_write_string(sheetAt(sheet), static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 utf8.constData(), format(cellFormat)),
          "text cell");
}

void WorkbookFile::writeNumber(int sheet, int row, int column, double value, CellFormat cellFormat)
{
    check(worksheet_write_number(sheetAt(sheet), static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 value, format(cellFormat)),
          "number cell");
}

void WorkbookFile::setColumnWidth(int sheet, int column, double width)
{
    check(worksheet_set_column(sheetAt(sheet), static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                               width, nullptr),
          "column width");
}

void WorkbookFile::setAutoFilter(int sheet, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    check(worksheet_autofilter(sheetAt(sheet), static_cast<lxw_row_t>(firstRow),
                               static_cast<lxw_col_t>(firstColumn), static_cast<lxw_row_t>(lastRow),
                               static_cast<lxw_col_t>(lastColumn)),
          "filter");
}

void WorkbookFile::freezeRows(int sheet, int rows)
{
    worksheet_freeze_panes(sheetAt(sheet), static_cast<lxw_row_t>(rows), 0);
}

void WorkbookFile::commit()
{
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) {
        discard();
        check(closed, "saving");
    }
    // The temporary file was made private; the workbook gets the permissions of the file it
    // replaces, or those of a new document.
    const QFileDevice::Permissions permissions =
        QFile::exists(m_path) ? QFile::permissions(m_path)
                              : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                 QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(m_temporaryPath, permissions);
    if (std::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_path).constData()) !=
        0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        discard();
        throw ExportError(writeFailure(m_path, reason));
    }
    m_temporaryPath.clear();
}

} // namespace zarno::forms
