#include "ReportWorkbook.h"

#include "CsvFile.h"
#include "ExportError.h"
#include "RegionalText.h"
#include "ReportDataExport.h"
#include "WorkbookFile.h"
#include "platform/file/FileError.h"
#include "platform/file/OutputFile.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportGroup.h"
#include "platform/report/ReportPipeline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace zarno::forms {

namespace {

using report::ControlKind;
using report::ReportBand;
using report::ReportControl;
using CellFormat = WorkbookFile::CellFormat;

bool isThreeDecimalFormat(const QString& format)
{
    return format.contains(QStringLiteral("0.000"));
}

void collectSums(const ReportControl& control, std::vector<const ReportControl*>& sums)
{
    if (control.kind() == ControlKind::Sum) {
        sums.push_back(&control);
    }
    for (const auto& child : control.children()) {
        collectSums(*child, sums);
    }
}

std::vector<const ReportControl*> sumsOf(const ReportBand& band)
{
    std::vector<const ReportControl*> sums;
    for (const auto& control : band.controls()) {
        collectSums(*control, sums);
    }
    return sums;
}

// Visible sums of a band, left to right.
std::vector<const ReportControl*> printedSums(const ReportBand& band)
{
    std::vector<const ReportControl*> sums = sumsOf(band);
    sums.erase(
        std::remove_if(sums.begin(), sums.end(), [](const ReportControl* sum) { return !sum->isVisible(); }),
        sums.end());
    std::stable_sort(sums.begin(), sums.end(),
                     [](const ReportControl* a, const ReportControl* b) { return a->left() < b->left(); });
    return sums;
}

QString captionOf(const ReportBand& band, const QString& fallback)
{
    const ReportControl* first = nullptr;
    for (const auto& control : band.controls()) {
        if (control->kind() == ControlKind::Label && control->isVisible() &&
            !control->caption().trimmed().isEmpty()) {
            if (first == nullptr || control->top() < first->top() ||
                (control->top() == first->top() && control->left() < first->left())) {
                first = control.get();
            }
        }
    }
    return first != nullptr ? first->caption().trimmed() : fallback;
}

// What an unlabelled group footer totals, by the group's break field; any other such footer is
// named after its break field (the group's own name means nothing to a reader).
struct FooterName
{
    const char* breakField;
    const char* caption;
};

constexpr FooterName kFooterNames[] = {
    {"COD_PRODUTO", "Total do Produto:"},
    {"NUMERO_PEDIDO", "Total do Pedido:"},
    {"DESCRICAO_LINHA", "Total da Linha:"},
    {"QUEBRA_REL", "Total da Linha:"},
    {"PRODUCAO", "Total da Data Produção"},
};

QString unlabelledFooterCaption(const report::ReportGroup& group)
{
    for (const FooterName& name : kFooterNames) {
        if (group.breakField().compare(QLatin1String(name.breakField), Qt::CaseInsensitive) == 0) {
            return QString::fromUtf8(name.caption);
        }
    }
    return QStringLiteral("Total de %1").arg(group.breakField());
}

// Walks the layout's rows as the report engine does and records each printed footer's sums.
class TotalsWalk
{
public:
    explicit TotalsWalk(report::Report& layout) : m_layout(layout), m_pipeline(*layout.pipeline())
    {
        const auto collect = [this](const ReportBand& band) {
            for (const ReportControl* sum : sumsOf(band)) {
                m_totals.emplace(sum, 0.0);
            }
        };
        collect(layout.title());
        collect(layout.pageHeader());
        collect(layout.detail());
        collect(layout.pageFooter());
        collect(layout.summary());
        for (const auto& group : layout.groups()) {
            collect(group->header());
            collect(group->footer());
        }
    }

    std::vector<ReportWorkbook::TotalRow> run()
    {
        const int groups = static_cast<int>(m_layout.groups().size());
        std::vector<QVariant> previous;
        int row = 0;
        for (; m_pipeline.rowExists(row); ++row) {
            std::vector<QVariant> keys(static_cast<std::size_t>(groups));
            int breakLevel = row == 0 ? 0 : groups;
            for (int group = 0; group < groups; ++group) {
                keys[group] = keyOf(group, row);
                if (row > 0 && breakLevel == groups && keys[group] != previous[group]) {
                    breakLevel = group;
                }
            }
            if (row > 0) {
                closeGroups(breakLevel, previous);
            }
            accumulate(row);
            previous = std::move(keys);
        }
        if (row > 0) {
            closeGroups(0, previous);
        }
        addGrandTotal(row);
        return std::move(m_rows);
    }

private:
    // Column look-ups are cached: a pipeline finds a column by name.
    int columnOf(const QString& field)
    {
        if (field.isEmpty()) {
            return -1;
        }
        auto found = m_columns.find(field);
        if (found == m_columns.end()) {
            found = m_columns.emplace(field, m_pipeline.columnIndex(field)).first;
        }
        return found->second;
    }

    QVariant keyOf(int group, int row)
    {
        const int column = columnOf(m_layout.groups()[group]->breakField());
        return column < 0 ? QVariant() : m_pipeline.value(row, column);
    }

    double valueOf(const ReportControl* sum, int row)
    {
        const int column = columnOf(sum->dataField());
        return column < 0 ? 0.0 : m_pipeline.value(row, column).toDouble();
    }

    void accumulate(int row)
    {
        for (auto& [sum, total] : m_totals) {
            total += valueOf(sum, row);
        }
    }

    // Footers from the innermost group out to `level`, each followed by the reset of its sums.
    void closeGroups(int level, const std::vector<QVariant>& keys)
    {
        const int groups = static_cast<int>(m_layout.groups().size());
        for (int group = groups - 1; group >= level; --group) {
            const report::ReportGroup& printed = *m_layout.groups()[group];
            const ReportBand& footer = printed.footer();
            if (footer.isVisible() && !footer.isEmpty()) {
                ReportWorkbook::TotalRow total;
                total.caption = captionOf(footer, unlabelledFooterCaption(printed));
                total.group = group;
                total.keys.assign(keys.begin(), keys.begin() + group + 1);
                for (const ReportControl* sum : printedSums(footer)) {
                    total.sums.emplace_back(sum->dataField(), m_totals[sum]);
                    total.threeDecimals.push_back(isThreeDecimalFormat(sum->displayFormat()));
                }
                m_rows.push_back(std::move(total));
            }
            for (auto& [sum, value] : m_totals) {
                if (!sum->resetGroup().isEmpty() &&
                    sum->resetGroup().compare(printed.name(), Qt::CaseInsensitive) == 0) {
                    value = 0.0;
                }
            }
        }
    }

    void addGrandTotal(int rowCount)
    {
        ReportWorkbook::TotalRow total;
        total.caption = captionOf(m_layout.summary(), QStringLiteral("Total Geral"));
        const std::vector<const ReportControl*> summary = printedSums(m_layout.summary());
        if (!summary.empty()) {
            for (const ReportControl* sum : summary) {
                total.sums.emplace_back(sum->dataField(), m_totals[sum]);
                total.threeDecimals.push_back(isThreeDecimalFormat(sum->displayFormat()));
            }
        } else {
            // Every field the footers sum, over every row.
            for (const ReportWorkbook::TotalRow& footer : m_rows) {
                for (std::size_t index = 0; index < footer.sums.size(); ++index) {
                    const QString& field = footer.sums[index].first;
                    const bool known = std::any_of(total.sums.begin(), total.sums.end(),
                                                   [&field](const auto& sum) { return sum.first == field; });
                    if (!known) {
                        total.sums.emplace_back(field, sumOverAllRows(field, rowCount));
                        total.threeDecimals.push_back(footer.threeDecimals[index]);
                    }
                }
            }
        }
        m_rows.push_back(std::move(total));
    }

    double sumOverAllRows(const QString& field, int rowCount)
    {
        const int column = columnOf(field);
        double total = 0.0;
        for (int row = 0; column >= 0 && row < rowCount; ++row) {
            total += m_pipeline.value(row, column).toDouble();
        }
        return total;
    }

    report::Report& m_layout;
    report::ReportPipeline& m_pipeline;
    std::map<const ReportControl*, double> m_totals;
    std::map<QString, int> m_columns;
    std::vector<ReportWorkbook::TotalRow> m_rows;
};

void writeVariant(WorkbookFile& book, int sheet, int row, int column, const QVariant& value,
                  CellFormat numberFormat = CellFormat::General)
{
    if (value.isNull() || !value.isValid()) {
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        book.writeNumber(sheet, row, column, value.toDouble(), numberFormat);
        return;
    case QMetaType::QDate:
        book.writeNumber(sheet, row, column, db::toDayCount(value.toDate()), CellFormat::Date);
        return;
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        book.writeNumber(sheet, row, column, db::toDayCount(moment),
                         moment.time().msecsSinceStartOfDay() == 0 ? CellFormat::Date : CellFormat::DateTime);
        return;
    }
    default:
        book.writeText(sheet, row, column, value.toString());
    }
}

double columnWidthFor(const QString& heading)
{
    return std::clamp(static_cast<double>(heading.size()) + 2.0, 10.0, 40.0);
}

// Fields the detail band prints with three decimals.
std::vector<QString> threeDecimalFields(report::Report& layout)
{
    std::vector<QString> fields;
    std::vector<const ReportControl*> stack;
    for (const auto& control : layout.detail().controls()) {
        stack.push_back(control.get());
    }
    while (!stack.empty()) {
        const ReportControl* control = stack.back();
        stack.pop_back();
        if (control->kind() == ControlKind::DataText && isThreeDecimalFormat(control->displayFormat())) {
            fields.push_back(control->dataField());
        }
        for (const auto& child : control->children()) {
            stack.push_back(child.get());
        }
    }
    return fields;
}

// Rows read ahead to size the data columns (the sheet is written top to bottom, so its widths
// are known before the first row), and the widest column a text may ask for.
constexpr int kWidthSampleRows = 300;
constexpr double kMaxDataColumnWidth = 60.0;

// What a text column of the statements holds: dates ("13/11/2025") and times of day
// ("06:15:00") come as text and are written as dates and times when every sampled value has
// that shape; a value of such a column that still does not read stays text.
enum class TextColumn
{
    Text,
    Dates,
    Times
};

bool hasDateShape(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2,4}$"));
    return shape.match(text).hasMatch();
}

bool hasTimeShape(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{1,2}:\\d{2}(:\\d{2})?$"));
    return shape.match(text).hasMatch();
}

// A time of day as a fraction of a day.
std::optional<double> toTimeOfDay(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const QString& pattern : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(trimmed, pattern);
        if (time.isValid()) {
            return time.msecsSinceStartOfDay() / 86400000.0;
        }
    }
    return std::nullopt;
}

// The number of characters a value takes as the sheet shows it.
qsizetype shownLength(const QVariant& value, CellFormat numberFormat)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberFormat == CellFormat::ThreeDecimals ? QLocale().toString(value.toDouble(), 'f', 3).size()
                                                          : QString::number(value.toDouble(), 'g', 11).size();
    case QMetaType::QDate:
        return QStringLiteral("dd/mm/yyyy").size();
    case QMetaType::QDateTime:
        return QStringLiteral("dd/mm/yyyy hh:mm:ss").size();
    default:
        return value.toString().size();
    }
}

struct DataColumn
{
    CellFormat numberFormat = CellFormat::General;
    TextColumn text = TextColumn::Text;
    double width = 0.0;
};

// Each column's format and width, from its heading and the first rows.
std::vector<DataColumn> sampleColumns(db::Query& rows, const std::vector<QString>& weights)
{
    const int count = rows.fieldCount();
    std::vector<DataColumn> columns(static_cast<std::size_t>(count));
    std::vector<qsizetype> longest(columns.size());
    std::vector<bool> sawText(columns.size(), false), allDates(columns.size(), true),
        allTimes(columns.size(), true);
    for (int column = 0; column < count; ++column) {
        const QString& name = rows.field(column).name();
        const bool weight = std::any_of(weights.begin(), weights.end(), [&name](const QString& field) {
            return field.compare(name, Qt::CaseInsensitive) == 0;
        });
        columns[column].numberFormat = weight ? CellFormat::ThreeDecimals : CellFormat::General;
        longest[column] = name.size();
    }
    int sampled = 0;
    for (rows.first(); !rows.eof() && sampled < kWidthSampleRows; rows.next(), ++sampled) {
        for (int column = 0; column < count; ++column) {
            const QVariant value = rows.field(column).asVariant();
            if (value.isNull() || !value.isValid()) {
                continue;
            }
            longest[column] = std::max(longest[column], shownLength(value, columns[column].numberFormat));
            if (value.typeId() == QMetaType::QString) {
                const QString text = value.toString().trimmed();
                if (!text.isEmpty()) {
                    sawText[column] = true;
                    allDates[column] = allDates[column] && hasDateShape(text);
                    allTimes[column] = allTimes[column] && hasTimeShape(text);
                }
            }
        }
    }
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (sawText[column] && allDates[column]) {
            columns[column].text = TextColumn::Dates;
            longest[column] = std::max<qsizetype>(longest[column], QStringLiteral("dd/mm/yyyy").size());
        } else if (sawText[column] && allTimes[column]) {
            columns[column].text = TextColumn::Times;
            longest[column] = std::max<qsizetype>(longest[column], QStringLiteral("hh:mm:ss").size());
        }
        columns[column].width =
            std::clamp(static_cast<double>(longest[column]) + 2.0, 10.0, kMaxDataColumnWidth);
    }
    return columns;
}

void writeDataCell(WorkbookFile& book, int sheet, int row, int column, const QVariant& value,
                   const DataColumn& format)
{
    if (format.text != TextColumn::Text && value.typeId() == QMetaType::QString) {
        if (format.text == TextColumn::Dates) {
            if (const auto date = RegionalText::toDate(value.toString())) {
                book.writeNumber(sheet, row, column, *date, CellFormat::Date);
                return;
            }
        } else if (const auto time = toTimeOfDay(value.toString())) {
            book.writeNumber(sheet, row, column, *time, CellFormat::Time);
            return;
        }
    }
    writeVariant(book, sheet, row, column, value, format.numberFormat);
}

void writeData(WorkbookFile& book, db::Query& rows, report::Report& layout)
{
    const int sheet = book.addSheet(QStringLiteral("Dados"));
    const std::vector<DataColumn> columns = sampleColumns(rows, threeDecimalFields(layout));
    for (int column = 0; column < rows.fieldCount(); ++column) {
        book.writeText(sheet, 0, column, rows.field(column).name(), CellFormat::Bold);
        book.setColumnWidth(sheet, column, columns[column].width);
    }
    int row = 1;
    for (rows.first(); !rows.eof(); rows.next(), ++row) {
        for (int column = 0; column < rows.fieldCount(); ++column) {
            writeDataCell(book, sheet, row, column, rows.field(column).asVariant(), columns[column]);
        }
    }
    if (rows.fieldCount() > 0) {
        book.setAutoFilter(sheet, 0, 0, row - 1, rows.fieldCount() - 1);
    }
    book.freezeRows(sheet, 1);
}

// The column name of each sum of a row: the summed field, numbered from its second use in the row.
std::vector<QString> sumColumns(const ReportWorkbook::TotalRow& total)
{
    std::vector<QString> names;
    std::map<QString, int> uses;
    for (const auto& sum : total.sums) {
        const int use = ++uses[sum.first];
        names.push_back(use == 1 ? sum.first : QStringLiteral("%1 (%2)").arg(sum.first).arg(use));
    }
    return names;
}

void writeTotals(WorkbookFile& book, report::Report& layout)
{
    const int sheet = book.addSheet(QStringLiteral("Totais"));
    const std::vector<ReportWorkbook::TotalRow> totals = ReportWorkbook::totals(layout);
    const int groups = static_cast<int>(layout.groups().size());
    std::vector<QString> summed;
    for (const ReportWorkbook::TotalRow& total : totals) {
        for (const QString& name : sumColumns(total)) {
            if (std::find(summed.begin(), summed.end(), name) == summed.end()) {
                summed.push_back(name);
            }
        }
    }
    QStringList headings{QStringLiteral("Total")};
    for (const auto& group : layout.groups()) {
        headings << group->breakField();
    }
    for (const QString& name : summed) {
        headings << name;
    }
    for (int column = 0; column < headings.size(); ++column) {
        book.writeText(sheet, 0, column, headings[column], CellFormat::Bold);
        book.setColumnWidth(sheet, column, columnWidthFor(headings[column]));
    }
    int row = 1;
    for (const ReportWorkbook::TotalRow& total : totals) {
        book.writeText(sheet, row, 0, total.caption);
        for (std::size_t key = 0; key < total.keys.size(); ++key) {
            writeVariant(book, sheet, row, 1 + static_cast<int>(key), total.keys[key]);
        }
        const std::vector<QString> columns = sumColumns(total);
        for (std::size_t index = 0; index < total.sums.size(); ++index) {
            const auto position = std::find(summed.begin(), summed.end(), columns[index]) - summed.begin();
            book.writeNumber(sheet, row, 1 + groups + static_cast<int>(position), total.sums[index].second,
                             total.threeDecimals[index] ? CellFormat::ThreeDecimals : CellFormat::General);
        }
        ++row;
    }
    book.freezeRows(sheet, 1);
}

void writeCriteria(WorkbookFile& book, const std::vector<ReportWorkbook::CriteriaLine>& criteria)
{
    const int sheet = book.addSheet(QStringLiteral("Critérios"));
    book.writeText(sheet, 0, 0, QStringLiteral("Critério"), CellFormat::Bold);
    book.writeText(sheet, 0, 1, QStringLiteral("Valor"), CellFormat::Bold);
    book.setColumnWidth(sheet, 0, 30);
    book.setColumnWidth(sheet, 1, 60);
    int row = 1;
    for (const ReportWorkbook::CriteriaLine& line : criteria) {
        book.writeText(sheet, row, 0, line.caption);
        book.writeText(sheet, row, 1, line.value);
        ++row;
    }
}

struct PlacedLabel
{
    double top;
    double left;
    QString caption;
};

void collectLabels(const ReportControl& control, double left, double top, std::vector<PlacedLabel>& labels)
{
    if (!control.isVisible()) {
        return;
    }
    if (control.kind() == ControlKind::Label) {
        labels.push_back({top + control.top(), left + control.left(), control.caption()});
    }
    for (const auto& child : control.children()) {
        collectLabels(*child, left + control.left(), top + control.top(), labels);
    }
}

void writeSheets(WorkbookFile& book, db::Query& rows, report::Report& layout,
                 const std::vector<ReportWorkbook::CriteriaLine>& criteria)
{
    writeData(book, rows, layout);
    writeTotals(book, layout);
    writeCriteria(book, criteria);
}

} // namespace

std::vector<ReportWorkbook::CriteriaLine> ReportWorkbook::printedCriteria(report::Report& layout)
{
    if (layout.beforePrint()) {
        layout.beforePrint()();
    }
    report::ReportPipeline* pipeline = layout.pipeline();
    layout.setCurrentRow(pipeline != nullptr && pipeline->rowExists(0) ? 0 : -1);
    if (layout.pageHeader().beforePrint()) {
        layout.pageHeader().beforePrint()();
    }
    std::vector<PlacedLabel> labels;
    for (const auto& control : layout.pageHeader().controls()) {
        collectLabels(*control, 0.0, 0.0, labels);
    }
    // Reading order; labels of one line differ in top by rounding only.
    std::stable_sort(labels.begin(), labels.end(), [](const PlacedLabel& a, const PlacedLabel& b) {
        if (std::abs(a.top - b.top) > 0.5) {
            return a.top < b.top;
        }
        return a.left < b.left;
    });
    std::vector<CriteriaLine> criteria;
    double lineTop = -1.0;
    bool open = false;
    for (const PlacedLabel& label : labels) {
        if (std::abs(label.top - lineTop) > 0.5) {
            lineTop = label.top;
            open = false;
        }
        const QString text = label.caption.trimmed();
        if (text.endsWith(QLatin1Char(':'))) {
            criteria.push_back({text, QString()});
            open = true;
        } else if (open && !text.isEmpty()) {
            QString& value = criteria.back().value;
            value += (value.isEmpty() ? QString() : QStringLiteral(" ")) + text;
        }
    }
    return criteria;
}

std::vector<ReportWorkbook::TotalRow> ReportWorkbook::totals(report::Report& layout)
{
    if (layout.pipeline() == nullptr) {
        return {};
    }
    return TotalsWalk(layout).run();
}

void ReportWorkbook::write(const QString& path, db::Query& rows, report::Report& layout,
                           const std::vector<CriteriaLine>& criteria)
{
    WorkbookFile book(path);
    writeSheets(book, rows, layout, criteria);
    book.commit();
}

void ReportWorkbook::write(file::OutputFile& output, db::Query& rows, report::Report& layout,
                           const std::vector<CriteriaLine>& criteria)
{
    WorkbookFile book(output);
    writeSheets(book, rows, layout, criteria);
    book.commit();
}

void ReportWorkbook::write(file::OutputFile& output, db::Query& rows, report::Report& layout,
                           const std::vector<CriteriaLine>& criteria, const MoreSheets& moreSheets)
{
    WorkbookFile book(output);
    writeSheets(book, rows, layout, criteria);
    if (moreSheets)
        moreSheets(book);
    book.commit();
}

void ReportWorkbook::writeCsv(const QString& path, db::Query& rows)
{
    QJsonArray columns;
    for (int column = 0; column < rows.fieldCount(); ++column) {
        const QString& name = rows.field(column).name();
        columns.append(QJsonObject{{QStringLiteral("campo"), name}, {QStringLiteral("descricao"), name}});
    }
    rows.first();
    ReportDataExport(nullptr).exportarCsvFiltroFields(
        rows, path, QString::fromUtf8(QJsonDocument(columns).toJson(QJsonDocument::Compact)));
}

void ReportWorkbook::writeCsv(file::OutputFile& output, db::Query& rows)
{
    std::vector<CsvFile::Column> columns;
    for (int column = 0; column < rows.fieldCount(); ++column) {
        columns.push_back({column, rows.field(column).name()});
    }
    rows.first();
    CsvFile csv(output);
    csv.writeHeader(columns);
    csv.writeRows(rows, columns);
    try {
        output.complete();
    } catch (const file::FileError& error) {
        throw ExportError(QStringLiteral("Erro ao Gerar Arquivo!\r") + error.message());
    }
}

} // namespace zarno::forms
