#include "WorkbookFile.h"

#include "ExportError.h"
#include "ZipWriter.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SpillFile.h"
#include "platform/file/FileError.h"
#include "platform/file/OutputFile.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>

namespace zarno::forms {

namespace {

// The format's limits.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr std::size_t kMaxTextLength = 32767; // characters of a cell's text
constexpr int kMaxSheetNameLength = 31;

// Compression: the sheets live in the file only, so the fastest level is used; the file comes
// out about a third larger than at zlib's default level, for a third of the time.
constexpr int kCompressionLevel = 1;

// A sheet's rows are kept in memory up to this many bytes before they go to its temporary file.
constexpr std::size_t kSheetBuffer = 1 << 20;

const char* const kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

QString writeFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Não foi possível gravar %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString tooLargeText()
{
    return QStringLiteral("um texto passa do limite de 32.767 caracteres de uma célula");
}

QString outOfRange()
{
    return QStringLiteral("os dados passam do limite de linhas ou colunas de uma planilha");
}

QString invalidSheetName()
{
    return QStringLiteral("nome de planilha inválido");
}

const char* numberFormat(WorkbookFile::CellFormat format)
{
    switch (format) {
    case WorkbookFile::CellFormat::Date:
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

// Numbers as the sheet stores them: up to 16 significant digits, an exponent as "E+20".
void appendNumber(std::string& out, double value)
{
    char text[64];
    if (std::isfinite(value)) {
        const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 16);
        for (char* at = text; at != written.ptr; ++at) {
            out.push_back(*at == 'e' ? 'E' : *at);
        }
        return;
    }
    const int length = std::snprintf(text, sizeof text, "%.16G", value);
    out.append(text, static_cast<std::size_t>(std::max(length, 0)));
}

void appendInteger(std::string& out, long long value)
{
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr);
}

void appendColumnName(std::string& out, int column)
{
    char letters[4];
    int count = 0;
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26) {
        letters[count++] = static_cast<char>('A' + (rest - 1) % 26);
    }
    while (count > 0) {
        out.push_back(letters[--count]);
    }
}

// "B3": a cell's name from its 0-based row and column.
void appendCellName(std::string& out, int row, int column)
{
    appendColumnName(out, column);
    appendInteger(out, row + 1LL);
}

// Text as element content: markup characters escaped, and control characters (other than tab
// and line feed), which XML cannot hold, written as the format's "_xHHHH_".
void appendText(std::string& out, const char* text, std::size_t size)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (std::size_t at = 0; at < size; ++at) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n') {
                out += "_x00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xf]);
                out.push_back('_');
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
}

// Attribute values: the markup characters and the quote escaped.
std::string attributeText(const QString& text)
{
    std::string out;
    for (const char c : text.toStdString()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// Blanks that a reader would drop from the ends of a text unless told to keep them (the other
// blank characters are written as "_xHHHH_").
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// The characters of UTF-8 text.
std::size_t characterCount(const char* text, std::size_t size)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < size; ++at) {
        count += (static_cast<unsigned char>(text[at]) & 0xc0) != 0x80;
    }
    return count;
}

// Column widths as the sheet stores them: the width in characters of the default font's digit
// (7 pixels) plus the cell's margins (5 pixels), rounded to whole pixels, in 1/256 of a digit.
double storedWidth(double width)
{
    constexpr double kDigit = 7.0;
    constexpr double kMargins = 5.0;
    if (width <= 0.0) {
        return 0.0;
    }
    const int pixels = width < 1.0 ? static_cast<int>(width * (kDigit + kMargins) + 0.5)
                                   : static_cast<int>(width * kDigit + 0.5) + static_cast<int>(kMargins);
    return static_cast<std::uint16_t>(static_cast<int>(pixels / kDigit * 256.0)) / 256.0;
}

// A sheet name as a formula writes it: quoted unless it is letters, digits, "_" and "." only.
std::string formulaSheetName(const std::string& name)
{
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return (u < 0x80 && std::isalnum(u)) || c == '_' || c == '.';
    });
    if (plain) {
        return name;
    }
    std::string quoted = "'";
    for (const char c : name) {
        quoted.push_back(c);
        if (c == '\'') {
            quoted.push_back('\'');
        }
    }
    return quoted + "'";
}

std::string absoluteCell(int row, int column)
{
    std::string out = "$";
    appendColumnName(out, column);
    out += "$";
    appendInteger(out, row + 1LL);
    return out;
}

} // namespace

// One sheet: its settings, the row being gathered, and the rows written so far (in memory up to
// a buffer's worth, then in a temporary file).
struct WorkbookFile::Sheet
{
    struct Cell
    {
        int column;
        int style;
        bool isText;
        double number;
        std::size_t textStart;
        std::size_t textSize;
    };

    QString name;
    std::string utf8Name;
    std::map<int, double> widths;
    int frozenRows = 0;
    bool hasFilter = false;
    int filterFirstRow = 0, filterFirstColumn = 0, filterLastRow = 0, filterLastColumn = 0;

    int firstRow = kMaxRows, lastRow = -1, firstColumn = kMaxColumns, lastColumn = -1;
    int currentRow = 0;
    std::vector<Cell> cells;
    std::string cellText;
    std::string rows;
    std::unique_ptr<db::SpillFile> spill;

    void extend(int row, int column)
    {
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
    }

    // The cells of the current row go to `rows`, by column; a cell written twice keeps its last
    // value.
    void closeRow()
    {
        if (cells.empty()) {
            return;
        }
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Cell& a, const Cell& b) { return a.column < b.column; });
        rows += "<row r=\"";
        appendInteger(rows, currentRow + 1LL);
        rows += "\">";
        for (std::size_t index = 0; index < cells.size(); ++index) {
            if (index + 1 < cells.size() && cells[index + 1].column == cells[index].column) {
                continue;
            }
            writeCell(cells[index]);
        }
        rows += "</row>";
        cells.clear();
        cellText.clear();
        if (rows.size() >= kSheetBuffer) {
            spillRows();
        }
    }

    void writeCell(const Cell& cell)
    {
        rows += "<c r=\"";
        appendCellName(rows, currentRow, cell.column);
        rows += '"';
        if (cell.style != 0) {
            rows += " s=\"";
            appendInteger(rows, cell.style);
            rows += '"';
        }
        if (cell.isText) {
            if (cell.textSize == 0) {
                rows += "/>";
                return;
            }
            const char* text = cellText.data() + cell.textStart;
            rows += " t=\"inlineStr\"><is><t";
            if (isBlank(text[0]) || isBlank(text[cell.textSize - 1])) {
                rows += " xml:space=\"preserve\"";
            }
            rows += '>';
            appendText(rows, text, cell.textSize);
            rows += "</t></is></c>";
        } else {
            rows += "><v>";
            appendNumber(rows, cell.number);
            rows += "</v></c>";
        }
    }

    void spillRows()
    {
        if (!spill) {
            spill = std::make_unique<db::SpillFile>();
        }
        spill->append(rows.data(), rows.size());
        rows.clear();
    }

    std::string dimension() const
    {
        std::string out;
        if (lastRow < 0) {
            return "A1";
        }
        appendCellName(out, firstRow, firstColumn);
        if (firstRow != lastRow || firstColumn != lastColumn) {
            out += ':';
            appendCellName(out, lastRow, lastColumn);
        }
        return out;
    }

    std::string filterRange() const
    {
        std::string out;
        appendCellName(out, filterFirstRow, filterFirstColumn);
        if (filterFirstRow != filterLastRow || filterFirstColumn != filterLastColumn) {
            out += ':';
            appendCellName(out, filterLastRow, filterLastColumn);
        }
        return out;
    }

    std::string head(bool selected) const
    {
        std::string out = kXmlDeclaration;
        out += "<worksheet xmlns=\"";
        out += kMainNamespace;
        out += "\" xmlns:r=\"";
        out += kRelationshipsNamespace;
        out += "\"><dimension ref=\"" + dimension() + "\"/><sheetViews><sheetView ";
        if (selected) {
            out += "tabSelected=\"1\" ";
        }
        out += "workbookViewId=\"0\"";
        if (frozenRows > 0) {
            out += "><pane ySplit=\"";
            appendInteger(out, frozenRows);
            out += "\" topLeftCell=\"";
            appendCellName(out, frozenRows, 0);
            out += "\" activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\"/></sheetView>";
        } else {
            out += "/>";
        }
        out += "</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
        if (!widths.empty()) {
            out += "<cols>";
            for (const auto& [column, width] : widths) {
                out += "<col min=\"";
                appendInteger(out, column + 1LL);
                out += "\" max=\"";
                appendInteger(out, column + 1LL);
                out += "\" width=\"";
                appendNumber(out, storedWidth(width));
                out += '"';
                if (width != DefaultColumnWidth) {
                    out += " customWidth=\"1\"";
                }
                out += "/>";
            }
            out += "</cols>";
        }
        out += "<sheetData>";
        return out;
    }

    std::string tail() const
    {
        std::string out = "</sheetData>";
        if (hasFilter) {
            out += "<autoFilter ref=\"" + filterRange() + "\"/>";
        }
        out += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
               "footer=\"0.3\"/></worksheet>";
        return out;
    }

    // The sheet's whole part into the archive.
    void writeTo(ZipWriter& zip, bool selected)
    {
        closeRow();
        zip.add(head(selected));
        if (spill) {
            std::string chunk;
            for (std::int64_t offset = 0; offset < spill->size(); offset += kSheetBuffer) {
                spill->read(offset,
                            static_cast<std::size_t>(std::min<std::int64_t>(kSheetBuffer, spill->size() - offset)),
                            chunk);
                zip.add(chunk);
            }
        }
        zip.add(rows);
        zip.add(tail());
    }
};

WorkbookFile::WorkbookFile(const QString& path) : m_path(path)
{
    // The target is checked and the temporary file made here, so that an unwritable folder fails
    // before any row is read.
    try {
        m_ownOutput = std::make_unique<file::OutputFile>(path);
    } catch (const file::FileError& error) {
        throw ExportError(error.message());
    }
    m_output = m_ownOutput.get();
}

WorkbookFile::WorkbookFile(file::OutputFile& output) : m_output(&output), m_path(output.target())
{
}

WorkbookFile::~WorkbookFile()
{
    discard();
}

void WorkbookFile::discard()
{
    m_sheets.clear();
    if (m_ownOutput)
        m_ownOutput->discard();
}

int WorkbookFile::addSheet(const QString& name)
{
    const std::string utf8 = name.toStdString();
    const bool invalid =
        utf8.empty() || characterCount(utf8.data(), utf8.size()) > kMaxSheetNameLength ||
        utf8.find_first_of("[]:*?/\\") != std::string::npos || utf8.front() == '\'' || utf8.back() == '\'' ||
        std::any_of(m_sheets.begin(), m_sheets.end(), [&name](const std::unique_ptr<Sheet>& sheet) {
            return sheet->name.compare(name, Qt::CaseInsensitive) == 0;
        });
    if (invalid) {
        throw ExportError(writeFailure(m_path, invalidSheetName()));
    }
    auto sheet = std::make_unique<Sheet>();
    sheet->name = name;
    sheet->utf8Name = utf8;
    m_sheets.push_back(std::move(sheet));
    return static_cast<int>(m_sheets.size()) - 1;
}

WorkbookFile::Sheet& WorkbookFile::sheetAt(int sheet)
{
    return *m_sheets.at(static_cast<std::size_t>(sheet));
}

int WorkbookFile::styleOf(CellFormat cellFormat)
{
    if (cellFormat == CellFormat::General) {
        return 0;
    }
    auto found = std::find(m_styles.begin(), m_styles.end(), cellFormat);
    if (found == m_styles.end()) {
        m_styles.push_back(cellFormat);
        found = m_styles.end() - 1;
    }
    return static_cast<int>(found - m_styles.begin()) + 1;
}

// The sheet with its current row moved to `row`: the rows before it are written out.
WorkbookFile::Sheet& WorkbookFile::rowFor(int sheet, int row, int column)
{
    Sheet& target = sheetAt(sheet);
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns || row < target.currentRow) {
        throw ExportError(writeFailure(m_path, outOfRange()));
    }
    if (row > target.currentRow) {
        try {
            target.closeRow();
        } catch (const db::DatabaseError& error) {
            throw ExportError(writeFailure(m_path, QString::fromUtf8(error.what())));
        }
        target.currentRow = row;
    }
    return target;
}

void WorkbookFile::writeText(int sheet, int row, int column, const QString& text, CellFormat cellFormat)
{
    // The text ends at its first null character, as a C string would.
    const qsizetype end = text.indexOf(QChar(0));
    const QByteArray utf8 = (end < 0 ? QStringView(text) : QStringView(text).left(end)).toUtf8();
    if (utf8.isEmpty() && cellFormat == CellFormat::General) {
        return; // an empty cell without a format is no cell at all
    }
    Sheet& target = rowFor(sheet, row, column);
    if (characterCount(utf8.constData(), static_cast<std::size_t>(utf8.size())) > kMaxTextLength) {
        throw ExportError(writeFailure(m_path, tooLargeText()));
    }
    target.extend(row, column);
    target.cells.push_back({column, styleOf(cellFormat), true, 0.0, target.cellText.size(),
                            static_cast<std::size_t>(utf8.size())});
    target.cellText.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

void WorkbookFile::writeNumber(int sheet, int row, int column, double value, CellFormat cellFormat)
{
    Sheet& target = rowFor(sheet, row, column);
    target.extend(row, column);
    target.cells.push_back({column, styleOf(cellFormat), false, value, 0, 0});
}

void WorkbookFile::setColumnWidth(int sheet, int column, double width)
{
    if (column < 0 || column >= kMaxColumns) {
        throw ExportError(writeFailure(m_path, outOfRange()));
    }
    sheetAt(sheet).widths[column] = width;
}

void WorkbookFile::setAutoFilter(int sheet, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    Sheet& target = sheetAt(sheet);
    if (lastRow < firstRow) {
        std::swap(firstRow, lastRow);
    }
    if (lastColumn < firstColumn) {
        std::swap(firstColumn, lastColumn);
    }
    if (firstRow < 0 || firstColumn < 0 || lastRow >= kMaxRows || lastColumn >= kMaxColumns ||
        lastRow < target.currentRow) {
        throw ExportError(writeFailure(m_path, outOfRange()));
    }
    // The filter's last cell counts in the sheet's extent.
    target.extend(lastRow, lastColumn);
    target.hasFilter = true;
    target.filterFirstRow = firstRow;
    target.filterFirstColumn = firstColumn;
    target.filterLastRow = lastRow;
    target.filterLastColumn = lastColumn;
}

void WorkbookFile::freezeRows(int sheet, int rows)
{
    sheetAt(sheet).frozenRows = std::max(rows, 0);
}

void WorkbookFile::writeSheets()
{
    ZipWriter zip(*m_output, kCompressionLevel);
    const std::size_t count = m_sheets.size();

    std::string types = kXmlDeclaration;
    types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/styles.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (std::size_t index = 1; index <= count; ++index) {
        types += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(index) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    types += "</Types>";
    zip.begin("[Content_Types].xml");
    zip.add(types);
    zip.end();

    std::string packageRelationships = kXmlDeclaration;
    packageRelationships +=
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    zip.begin("_rels/.rels");
    zip.add(packageRelationships);
    zip.end();

    std::string relationships = kXmlDeclaration;
    relationships += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t index = 1; index <= count; ++index) {
        relationships += "<Relationship Id=\"rId" + std::to_string(index) +
                         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                         "Target=\"worksheets/sheet" +
                         std::to_string(index) + ".xml\"/>";
    }
    relationships += "<Relationship Id=\"rId" + std::to_string(count + 1) +
                     "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                     "Target=\"styles.xml\"/></Relationships>";
    zip.begin("xl/_rels/workbook.xml.rels");
    zip.add(relationships);
    zip.end();

    std::string workbook = kXmlDeclaration;
    workbook += "<workbook xmlns=\"";
    workbook += kMainNamespace;
    workbook += "\" xmlns:r=\"";
    workbook += kRelationshipsNamespace;
    workbook += "\"><bookViews><workbookView xWindow=\"240\" yWindow=\"15\" windowWidth=\"16095\" "
                "windowHeight=\"9660\"/></bookViews><sheets>";
    for (std::size_t index = 0; index < count; ++index) {
        workbook += "<sheet name=\"" + attributeText(m_sheets[index]->name) + "\" sheetId=\"" +
                    std::to_string(index + 1) + "\" r:id=\"rId" + std::to_string(index + 1) + "\"/>";
    }
    workbook += "</sheets>";
    // Each filter is also a hidden name of its sheet, in the order of the sheets' names.
    std::vector<std::size_t> filtered;
    for (std::size_t index = 0; index < count; ++index) {
        if (m_sheets[index]->hasFilter) {
            filtered.push_back(index);
        }
    }
    std::stable_sort(filtered.begin(), filtered.end(), [this](std::size_t a, std::size_t b) {
        return m_sheets[a]->name.compare(m_sheets[b]->name, Qt::CaseInsensitive) < 0;
    });
    if (!filtered.empty()) {
        workbook += "<definedNames>";
        for (const std::size_t index : filtered) {
            const Sheet& sheet = *m_sheets[index];
            std::string range = absoluteCell(sheet.filterFirstRow, sheet.filterFirstColumn);
            if (sheet.filterFirstRow != sheet.filterLastRow || sheet.filterFirstColumn != sheet.filterLastColumn) {
                range += ":" + absoluteCell(sheet.filterLastRow, sheet.filterLastColumn);
            }
            std::string reference = formulaSheetName(sheet.utf8Name) + "!" + range;
            std::string escaped;
            appendText(escaped, reference.data(), reference.size());
            workbook += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + std::to_string(index) +
                        "\" hidden=\"1\">" + escaped + "</definedName>";
        }
        workbook += "</definedNames>";
    }
    workbook += "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
    zip.begin("xl/workbook.xml");
    zip.add(workbook);
    zip.end();

    // Styles: the plain one, then each format in the order of its first use.
    const bool bold = std::find(m_styles.begin(), m_styles.end(), CellFormat::Bold) != m_styles.end();
    const char* const font = "<sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>";
    std::string numberFormats;
    std::string cellStyles = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    int nextNumberFormat = 164; // the first id of a workbook's own number formats
    int numberFormatCount = 0;
    for (const CellFormat style : m_styles) {
        if (const char* code = numberFormat(style)) {
            const std::string id = std::to_string(nextNumberFormat++);
            ++numberFormatCount;
            numberFormats += "<numFmt numFmtId=\"" + id + "\" formatCode=\"" + attributeText(QString::fromUtf8(code)) +
                             "\"/>";
            cellStyles += "<xf numFmtId=\"" + id +
                          "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
        } else {
            cellStyles += "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>";
        }
    }
    std::string styles = kXmlDeclaration;
    styles += "<styleSheet xmlns=\"";
    styles += kMainNamespace;
    styles += "\">";
    if (numberFormatCount > 0) {
        styles += "<numFmts count=\"" + std::to_string(numberFormatCount) + "\">" + numberFormats + "</numFmts>";
    }
    styles += std::string("<fonts count=\"") + (bold ? "2" : "1") + "\"><font>" + font + "</font>";
    if (bold) {
        styles += std::string("<font><b/>") + font + "</font>";
    }
    styles += "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
              "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/>"
              "<diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
              "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"" +
              std::to_string(m_styles.size() + 1) + "\">" + cellStyles +
              "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
              "</cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
              "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
    zip.begin("xl/styles.xml");
    zip.add(styles);
    zip.end();

    for (std::size_t index = 0; index < count; ++index) {
        zip.begin("xl/worksheets/sheet" + std::to_string(index + 1) + ".xml");
        m_sheets[index]->writeTo(zip, index == 0);
        zip.end();
    }
    zip.finish();
}

void WorkbookFile::commit()
{
    try {
        writeSheets();
        m_sheets.clear();
        m_output->complete();
        if (m_ownOutput)
            m_ownOutput->commit();
    } catch (const file::FileError& error) {
        discard();
        throw ExportError(error.message());
    } catch (const db::DatabaseError& error) {
        discard();
        throw ExportError(writeFailure(m_path, QString::fromUtf8(error.what())));
    } catch (const std::runtime_error& error) {
        discard();
        throw ExportError(writeFailure(m_path, QString::fromUtf8(error.what())));
    }
}

} // namespace zarno::forms
