/*
 * Drives the xlsxwriter library to write a workbook into an OutputFile's temporary path, and turns
 * every library or file failure into an ExportError naming the target. The constructors open a
 * streaming workbook; cell and sheet calls pass through check(). commit() closes the workbook,
 * which writes the file, completes the output and, when the output is owned, commits it. A
 * failure, or destruction without commit, goes through discard(), which drops only an owned
 * output's temporary file. One format object is made per CellFormat and reused.
 */
#include "WorkbookFile.h"

#include "ExportError.h"
#include "platform/file/FileError.h"
#include "platform/file/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/statvfs.h>
#include <xlsxwriter.h>

namespace zarno::forms {

namespace {

// The path is shown with the platform's separators; the reason comes from libraryReason or from
// the caller.
QString writeFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Não foi possível gravar %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// What the workbook library's own errors mean to the user.
QString libraryReason(int error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("memória insuficiente");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("um texto passa do limite de 32.767 caracteres de uma célula");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("os dados passam do limite de linhas ou colunas de uma planilha");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        return QStringLiteral("nome de planilha inválido");
    default:
        break;
    }
    return QStringLiteral("erro %1 da biblioteca de planilhas").arg(error);
}

// Failures of writing the file out: the system's cause when there is one, a full disk when the
// folder has no room left, the library's own words otherwise.
ExportError closeFailure(const QString& path, const QString& writtenPath, int error, int systemError)
{
    // Only these errors come from file or archive operations, so only for them is the errno caught
    // around the close taken as the cause. For example, LXW_ERROR_ZIP_FILE_ADD with ENOSPC is
    // worded through FileError::fromErrno.
    const bool fileError = error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
                           error == LXW_ERROR_READING_TMPFILE || error == LXW_ERROR_ZIP_FILE_OPERATION ||
                           error == LXW_ERROR_ZIP_FILE_ADD || error == LXW_ERROR_ZIP_CLOSE;
    if (fileError && systemError != 0)
        return ExportError(file::FileError::fromErrno(systemError, path).message());
    // Otherwise, when the temporary file's folder has no blocks free for unprivileged use
    // (f_bavail 0), the failure is reported as a full disk for the target path.
    struct statvfs space;
    if (::statvfs(QFile::encodeName(QFileInfo(writtenPath).path()).constData(), &space) == 0 &&
        space.f_bavail == 0)
        return ExportError(file::FileError::diskFull(path).message());
    return ExportError(writeFailure(path, libraryReason(error)));
}

// The workbook library prints a line on stderr for failures it also returns; they are worded for
// the user here instead. While one of these lives, the library's stderr goes nowhere.
class QuietLibrary
{
public:
    QuietLibrary()
    {
        // The sink is opened on first use and kept for the life of the process. When it cannot be
        // opened, stderr is left alone and the destructor restores nothing.
        static FILE* const sink = std::fopen("/dev/null", "w");
        if (sink != nullptr) {
            m_saved = stderr;
            stderr = sink;
        }
    }
    ~QuietLibrary()
    {
        if (m_saved != nullptr)
            stderr = m_saved;
    }
    QuietLibrary(const QuietLibrary&) = delete;
    QuietLibrary& operator=(const QuietLibrary&) = delete;

private:
    FILE* m_saved = nullptr;
};

const char* numberFormat(WorkbookFile::CellFormat format)
{
    switch (format) {
    case WorkbookFile::CellFormat::Date:
        // These are the workbook's own number format codes. General and Bold set none, so their
        // numbers use the library's default display.
        return "dd/mm/yyyy";
    case WorkbookFile::CellFormat::DateTime:
        return "dd/mm/yyyy hh:mm:ss";
    case WorkbookFile::CellFormat::Time:
        return "hh:mm:ss";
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
    // The target is checked and the temporary file made here, so that an unwritable folder fails
    // before any row is read.
    try {
        // The output is made first, so its FileError becomes an ExportError before any workbook
        // exists.
        m_ownOutput = std::make_unique<file::OutputFile>(path);
    } catch (const file::FileError& error) {
        throw ExportError(error.message());
    }
    m_output = m_ownOutput.get();
    openWorkbook();
}

// The caller's output is only borrowed: m_ownOutput stays empty, so neither discard nor commit
// discards or renames it.
WorkbookFile::WorkbookFile(file::OutputFile& output) : m_output(&output), m_path(output.target())
{
    openWorkbook();
}

void WorkbookFile::openWorkbook()
{
    QuietLibrary quiet;
    m_workbook = newStreamingWorkbook(m_output->temporaryPath());
    // workbook_new_opt gives no error code, so a null result is worded as lack of memory.
    // discard() runs here because a constructor that throws never reaches the destructor.
    if (m_workbook == nullptr) {
        discard();
        throw ExportError(writeFailure(m_path, libraryReason(LXW_ERROR_MEMORY_MALLOC_FAILED)));
    }
}

WorkbookFile::~WorkbookFile()
{
    discard();
}

void WorkbookFile::closeWorkbook()
{
    // m_workbook is set to null so that a later call, from discard after a failure or from the
    // destructor, does nothing.
    if (m_workbook != nullptr) {
        // Closing is the only way to release the writer; what it writes is thrown away.
        QuietLibrary quiet;
        workbook_close(m_workbook);
        m_workbook = nullptr;
    }
}

void WorkbookFile::discard()
{
    closeWorkbook();
    if (m_ownOutput)
        m_ownOutput->discard();
}

void WorkbookFile::check(int error, const char* what) const
{
    if (error != LXW_NO_ERROR) {
        Q_UNUSED(what);
        throw ExportError(writeFailure(m_path, libraryReason(error)));
    }
}

int WorkbookFile::addSheet(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    // Validating first gives a bad name its own reason (a name already used reads as an invalid
    // sheet name) rather than only a null from workbook_add_worksheet.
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
    // An index that addSheet never returned throws std::out_of_range, not ExportError.
    return m_sheets.at(static_cast<std::size_t>(sheet));
}

lxw_format* WorkbookFile::format(CellFormat cellFormat)
{
    if (cellFormat == CellFormat::General) {
        return nullptr;
    }
    // This is a reference to the slot for this CellFormat, so the format made below is cached for
    // later cells.
    lxw_format*& known = m_formats.at(static_cast<std::size_t>(cellFormat));
    if (known != nullptr) {
        return known;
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
    known = created;
    return created;
}

void WorkbookFile::writeText(int sheet, int row, int column, const QString& text, CellFormat cellFormat)
{
    // Most texts are plain ASCII: copied into the reused buffer; others converted to UTF-8.
    const QChar* characters = text.constData();
    // For example, "Total" is copied byte for byte, while "São" takes the UTF-8 path and becomes 4
    // bytes.
    const bool ascii = std::all_of(characters, characters + text.size(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        m_text.resize(static_cast<std::size_t>(text.size()));
        std::transform(characters, characters + text.size(), m_text.begin(),
                       [](QChar c) { return static_cast<char>(c.unicode()); });
    } else {
        const QByteArray utf8 = text.toUtf8();
        m_text.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
    check(worksheet_write_string(sheetAt(sheet), static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 m_text.c_str(), format(cellFormat)),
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
    // Freezes the given number of top rows and no columns; TypedSheet passes 1 to keep its header
    // in view.
    worksheet_freeze_panes(sheetAt(sheet), static_cast<lxw_row_t>(rows), 0);
}

void WorkbookFile::commit()
{
    // The workbook is taken out before this close, the only one it gets, so discard and the
    // destructor do not close it again.
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;
    lxw_error closed;
    int systemError;
    {
        QuietLibrary quiet;
        // errno is cleared so that systemError reflects only this close; stderr is restored before
        // the failure is worded.
        errno = 0;
        closed = workbook_close(workbook);
        systemError = errno;
    }
    if (closed != LXW_NO_ERROR) {
        // The failure is worded before discard runs, because it reads the folder of the temporary
        // file.
        const ExportError failure = closeFailure(m_path, m_output->temporaryPath(), closed, systemError);
        discard();
        throw failure;
    }
    try {
        // complete() finishes the temporary file. Only an owned output is then moved over the
        // target; a caller's output is left for the caller to rename.
        m_output->complete();
        if (m_ownOutput)
            m_ownOutput->commit();
    } catch (const file::FileError& error) {
        discard();
        throw ExportError(error.message());
    }
}

} // namespace zarno::forms
