/*
 * Writes a report as a workbook of three sheets, or its rows as a CSV file. The write overloads
 * call writeSheets, which adds "Dados", "Totais" and "Critérios" in that order, and commit the
 * book only after all three are written. "Dados" is every query row, with formats and widths taken
 * from the first 300 rows. "Totais" comes from totals(), which replays the layout's group breaks
 * through TotalsWalk and yields one row per printed footer plus a grand total. "Critérios" comes
 * from printedCriteria, which runs the layout's beforePrint handlers and reads the page header's
 * labels as caption and value pairs.
 */
#include "ReportWorkbook.h"

#include "CsvFile.h"
#include "ExportError.h"
#include "RegionalText.h"
#include "ReportDataExport.h"
#include "WorkbookFile.h"
#include "platform/file/FileError.h"
#include "platform/file/OutputFile.h"
#include "platform/calendar/CivilDate.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportGroup.h"
#include "platform/report/QueryPipeline.h"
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

// Turns times of day into fractions of a day: 06:15:00 is 22500000 ms, so it becomes 22500000 /
// 86400000 ≈ 0.2604.
constexpr double kMsecsPerDay = 86400000.0;

// Any format that contains "0.000" counts, so "#,##0.000" and "0.0000" both match, while "0.00"
// does not.
bool isThreeDecimalFormat(const QString& format)
{
    return format.contains(QStringLiteral("0.000"));
}

// Walks depth-first, parent before children, and collects every Sum control whether or not it is
// visible.
void collectSums(const ReportControl& control, std::vector<const ReportControl*>& sums)
{
    if (control.kind() == ControlKind::Sum) {
        sums.push_back(&control);
    }
    for (const auto& child : control.children()) {
        collectSums(*child, sums);
    }
}

// Order is the band's control order, with each control's nested sums directly after it.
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
    // The stable sort keeps the band's own order for sums that share the same left position.
    std::vector<const ReportControl*> sums = sumsOf(band);
    sums.erase(
        std::remove_if(sums.begin(), sums.end(), [](const ReportControl* sum) { return !sum->isVisible(); }),
        sums.end());
    std::stable_sort(sums.begin(), sums.end(),
                     [](const ReportControl* a, const ReportControl* b) { return a->left() < b->left(); });
    return sums;
}

// Looks only at the band's top-level controls. The chosen label is the topmost visible, non-blank
// one, with ties going to the leftmost, and it is returned trimmed.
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

// Matched against the break field without regard to letter case. Both DESCRICAO_LINHA and
// QUEBRA_REL give "Total da Linha:".
constexpr FooterName kFooterNames[] = {
    {"COD_PRODUTO", "Total do Produto:"},
    {"NUMERO_PEDIDO", "Total do Pedido:"},
    {"DESCRICAO_LINHA", "Total da Linha:"},
    {"QUEBRA_REL", "Total da Linha:"},
    {"PRODUCAO", "Total da Data Produção"},
};

// A break field with no entry, such as "CLIENTE", gives "Total de CLIENTE" with the field spelled
// as the group has it.
QString unlabelledFooterCaption(const report::ReportGroup& group)
{
    for (const FooterName& name : kFooterNames) {
        if (group.breakField().compare(QLatin1String(name.breakField), Qt::CaseInsensitive) == 0) {
            return QString::fromUtf8(name.caption);
        }
    }
    return QStringLiteral("Total de %1").arg(group.breakField());
}

// The rows of a walk read through the layout's pipeline, as the report engine reads them.
class PipelineRows
{
public:
    using Key = QVariant;

    explicit PipelineRows(report::ReportPipeline& pipeline) : m_pipeline(pipeline) {}

    bool rowExists(int row) { return m_pipeline.rowExists(row); }
    int columnIndex(const QString& field) const { return m_pipeline.columnIndex(field); }
    Key key(int row, int column) { return m_pipeline.value(row, column); }
    static bool same(const Key& a, const Key& b) { return a == b; }
    static QVariant variant(const Key& key) { return key; }
    double number(int row, int column) { return m_pipeline.value(row, column).toDouble(); }

private:
    report::ReportPipeline& m_pipeline;
};

// The rows of a walk read straight from the query under a query's pipeline: the same values
// and comparisons as through the pipeline, without a variant made for every value.
class QueryRows
{
public:
    using Key = db::Value;

    // Dereferences the pipeline's query at construction. totals() builds this only when that query
    // is non-null and active.
    explicit QueryRows(report::QueryPipeline& pipeline) : m_pipeline(pipeline), m_query(*pipeline.query()) {}

    bool rowExists(int row) { return m_pipeline.rowExists(row); }
    int columnIndex(const QString& field) const { return m_pipeline.columnIndex(field); }
    Key key(int row, int column) { return m_query.value(row, column); }

    // Values of one type compare as they are. Date-times (equal when they name the same moment)
    // and a column that mixes types compare as variants, as the pipeline's values do.
    static bool same(const Key& a, const Key& b)
    {
        // Two values of the same type, other than date-times, compare directly. Date-times and
        // mixed types go through their variants.
        if (a.type() == b.type() && a.type() != db::FieldType::DateTime) {
            return a == b;
        }
        return a.toVariant() == b.toVariant();
    }
    static QVariant variant(const Key& key) { return key.toVariant(); }

    // A value of type Unknown adds nothing. Integers and floats are read without building a
    // variant.
    double number(int row, int column)
    {
        const db::Value& value = m_query.value(row, column);
        switch (value.type()) {
        case db::FieldType::Integer:
        case db::FieldType::Float:
            return value.asFloat();
        case db::FieldType::Unknown:
            return 0.0;
        default:
            return value.toVariant().toDouble();
        }
    }

private:
    report::QueryPipeline& m_pipeline;
    db::Query& m_query;
};

// Walks the layout's rows as the report engine does and records each printed footer's sums.
// What each footer prints and which sums its group resets are worked out once, before the rows.
template <typename Rows>
class TotalsWalk
{
public:
    // Every Sum control from every band is registered once, keyed by pointer, because emplace
    // refuses a pointer already seen. Its column is resolved here, once. Groups are built only
    // after all sums exist, because groupOf scans m_sums to find which sums each group resets.
    TotalsWalk(report::Report& layout, Rows rows) : m_layout(layout), m_rows(std::move(rows))
    {
        const auto collect = [this](const ReportBand& band) {
            for (const ReportControl* sum : sumsOf(band)) {
                if (m_sumIndex.emplace(sum, m_sums.size()).second) {
                    m_sums.push_back({sum, columnOf(sum->dataField()), 0.0});
                }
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
        for (const auto& group : layout.groups()) {
            m_groups.push_back(groupOf(*group));
        }
    }

    // Before each row, this finds the outermost group whose break key changed and closes that
    // group and every group inside it. It then adds the row to every sum, so a footer covers only
    // the rows before the break.
    std::vector<ReportWorkbook::TotalRow> run()
    {
        const int groups = static_cast<int>(m_groups.size());
        std::vector<Key> previous(static_cast<std::size_t>(groups));
        std::vector<Key> keys(static_cast<std::size_t>(groups));
        int row = 0;
        for (; m_rows.rowExists(row); ++row) {
            // Row 0 never closes anything. On later rows, a level equal to `groups` means no
            // break.
            int breakLevel = row == 0 ? 0 : groups;
            for (int group = 0; group < groups; ++group) {
                keys[group] = keyOf(group, row);
                // Checking starts at group 0, so the first difference found is the outermost one.
                // With two groups, keys going from (A,1) to (A,2) give level 1 and close only the
                // inner group; (A,2) to (B,2) gives level 0 and closes both.
                if (row > 0 && breakLevel == groups && !Rows::same(keys[group], previous[group])) {
                    breakLevel = group;
                }
            }
            if (row > 0) {
                closeGroups(breakLevel, previous);
            }
            accumulate(row);
            // The swap makes this row's keys the "previous" ones. The old vector is overwritten on
            // the next row.
            std::swap(previous, keys);
        }
        // After the last row every group closes, using the last row's keys. With no rows at all
        // there are no footer rows, but the grand total is still added, with zero sums.
        if (row > 0) {
            closeGroups(0, previous);
        }
        addGrandTotal(row);
        return std::move(m_totalRows);
    }

private:
    using Key = typename Rows::Key;

    struct Sum
    {
        const ReportControl* control;
        // This is -1 when the sum has no data field or the field has no column. Such a sum stays
        // at 0.
        int column;
        double total;
    };

    // A sum a footer prints: its field, where its total is kept, whether it shows three decimals.
    struct PrintedSum
    {
        QString field;
        // An index into m_sums, where this sum's running total is kept.
        std::size_t sum;
        bool threeDecimals;
    };

    struct Group
    {
        // When the break field has no column, keyOf gives an empty key for every row. Such a group
        // never breaks and closes only after the last row.
        int breakColumn = -1;
        bool printsFooter = false;
        QString caption;
        std::vector<PrintedSum> printed;
        std::vector<std::size_t> resets; // the sums this group's footer starts again
    };

    int columnOf(const QString& field) const { return field.isEmpty() ? -1 : m_rows.columnIndex(field); }

    std::vector<PrintedSum> printedOf(const ReportBand& band) const
    {
        std::vector<PrintedSum> printed;
        for (const ReportControl* sum : printedSums(band)) {
            printed.push_back({sum->dataField(), m_sumIndex.at(sum), isThreeDecimalFormat(sum->displayFormat())});
        }
        return printed;
    }

    Group groupOf(const report::ReportGroup& group) const
    {
        Group walked;
        walked.breakColumn = columnOf(group.breakField());
        const ReportBand& footer = group.footer();
        // A footer that is hidden or has no controls produces no total row, but its group still
        // resets its sums when it closes.
        walked.printsFooter = footer.isVisible() && !footer.isEmpty();
        if (walked.printsFooter) {
            walked.caption = captionOf(footer, unlabelledFooterCaption(group));
            walked.printed = printedOf(footer);
        }
        // The matched sums are those whose reset group names this group, ignoring case. A sum with
        // no reset group is never zeroed, so it runs over all rows.
        for (std::size_t index = 0; index < m_sums.size(); ++index) {
            const QString& reset = m_sums[index].control->resetGroup();
            if (!reset.isEmpty() && reset.compare(group.name(), Qt::CaseInsensitive) == 0) {
                walked.resets.push_back(index);
            }
        }
        return walked;
    }

    Key keyOf(int group, int row)
    {
        const int column = m_groups[group].breakColumn;
        // With no break column the key stays default-built, so every row's key compares equal.
        return column < 0 ? Key() : m_rows.key(row, column);
    }

    void accumulate(int row)
    {
        // Every sum accumulates, whether or not any band prints it.
        for (Sum& sum : m_sums) {
            if (sum.column >= 0) {
                sum.total += m_rows.number(row, sum.column);
            }
        }
    }

    // Footers from the innermost group out to `level`, each followed by the reset of its sums.
    void closeGroups(int level, const std::vector<Key>& keys)
    {
        // Works from the innermost group outward. Each group's totals are captured before its
        // resets, so an outer footer printed next still sees any sum the inner group does not
        // reset.
        for (int group = static_cast<int>(m_groups.size()) - 1; group >= level; --group) {
            const Group& closed = m_groups[group];
            if (closed.printsFooter) {
                ReportWorkbook::TotalRow total;
                total.caption = closed.caption;
                total.group = group;
                total.keys.reserve(static_cast<std::size_t>(group) + 1);
                // The footer of group g carries the keys of groups 0 through g, taken from the
                // rows it closes.
                for (int key = 0; key <= group; ++key) {
                    total.keys.push_back(Rows::variant(keys[key]));
                }
                for (const PrintedSum& sum : closed.printed) {
                    total.sums.emplace_back(sum.field, m_sums[sum.sum].total);
                    total.threeDecimals.push_back(sum.threeDecimals);
                }
                m_totalRows.push_back(std::move(total));
            }
            for (std::size_t reset : closed.resets) {
                m_sums[reset].total = 0.0;
            }
        }
    }

    // The caption is the summary band's first label, else "Total Geral".
    void addGrandTotal(int rowCount)
    {
        ReportWorkbook::TotalRow total;
        total.caption = captionOf(m_layout.summary(), QStringLiteral("Total Geral"));
        const std::vector<PrintedSum> summary = printedOf(m_layout.summary());
        // When the summary band prints sums, their running totals are used as they stand,
        // including any resets groups have made.
        if (!summary.empty()) {
            for (const PrintedSum& sum : summary) {
                total.sums.emplace_back(sum.field, m_sums[sum.sum].total);
                total.threeDecimals.push_back(sum.threeDecimals);
            }
        } else {
            // Every field the footers sum, over every row.
            for (const ReportWorkbook::TotalRow& footer : m_totalRows) {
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
        m_totalRows.push_back(std::move(total));
    }

    // Rescans rows 0 to rowCount-1 from scratch. A field with no column gives 0.
    double sumOverAllRows(const QString& field, int rowCount)
    {
        const int column = columnOf(field);
        double total = 0.0;
        for (int row = 0; column >= 0 && row < rowCount; ++row) {
            total += m_rows.number(row, column);
        }
        return total;
    }

    report::Report& m_layout;
    Rows m_rows;
    std::vector<Sum> m_sums;
    std::map<const ReportControl*, std::size_t> m_sumIndex;
    std::vector<Group> m_groups;
    std::vector<ReportWorkbook::TotalRow> m_totalRows;
};

// Null or invalid values leave the cell empty. Integer and floating types all become numbers in
// `numberFormat`.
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
        // A date-time exactly at midnight gets the Date format. Any other time of day gets
        // DateTime.
        book.writeNumber(sheet, row, column, db::toDayCount(moment),
                         moment.time().msecsSinceStartOfDay() == 0 ? CellFormat::Date : CellFormat::DateTime);
        return;
    }
    default:
        book.writeText(sheet, row, column, value.toString());
    }
}

// The heading's length plus 2, kept between 10 and 40. "Total" gets 10, and a 45-character heading
// gets 40.
double columnWidthFor(const QString& heading)
{
    return std::clamp(static_cast<double>(heading.size()) + 2.0, 10.0, 40.0);
}

// Fields the detail band prints with three decimals.
std::vector<QString> threeDecimalFields(report::Report& layout)
{
    // Walks the detail band's controls with an explicit stack, visible or not. The result may name
    // a field more than once, which sampleColumns tolerates.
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
// Caps a data column at 60 characters, however long its sampled text is.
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
    // Checks only the shape. "99/99/99" matches here, and textToDate rejects it later.
    static const QRegularExpression shape(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2,4}$"));
    return shape.match(text).hasMatch();
}

bool hasTimeShape(const QString& text)
{
    // Both "6:15" and "06:15:00" match, since the seconds are optional.
    static const QRegularExpression shape(QStringLiteral("^\\d{1,2}:\\d{2}(:\\d{2})?$"));
    return shape.match(text).hasMatch();
}

// A time of day as a fraction of a day.
std::optional<double> toTimeOfDay(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Tries the pattern with seconds first. "6:15" fails it and reads as 6:15, that is 22500000 /
    // 86400000 of a day.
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
    // Floating values in a three-decimal column are measured as the locale prints them with 3
    // decimals. Other floats are measured with up to 11 significant digits, so 1234.5 counts 6
    // characters. Integers fall through to their text.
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
    // Only the first kWidthSampleRows rows are read. Values further down never widen a column or
    // veto its date or time reading.
    for (rows.first(); !rows.eof() && sampled < kWidthSampleRows; rows.next(), ++sampled) {
        for (int column = 0; column < count; ++column) {
            const db::Value& stored = rows.field(column).value();
            if (stored.isNull()) {
                continue;
            }
            // A date column is as wide as its format, whatever the day (a date-time one with the time).
            if (stored.type() == db::FieldType::Date || stored.type() == db::FieldType::DateTime) {
                const QString shown = stored.type() == db::FieldType::Date ? QStringLiteral("dd/mm/yyyy")
                                                                           : QStringLiteral("dd/mm/yyyy hh:mm:ss");
                longest[column] = std::max(longest[column], shown.size());
                continue;
            }
            const QVariant value = stored.toVariant();
            longest[column] = std::max(longest[column], shownLength(value, columns[column].numberFormat));
            // Only trimmed, non-blank text votes on the column's shape. Numbers in the same column
            // do not veto it.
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
        // A column needs at least one text value, with every one of them date-shaped, to become
        // Dates. Dates is checked before Times.
        if (sawText[column] && allDates[column]) {
            columns[column].text = TextColumn::Dates;
            longest[column] = std::max<qsizetype>(longest[column], QStringLiteral("dd/mm/yyyy").size());
        } else if (sawText[column] && allTimes[column]) {
            columns[column].text = TextColumn::Times;
            longest[column] = std::max<qsizetype>(longest[column], QStringLiteral("hh:mm:ss").size());
        }
        // The longest length plus 2, kept between 10 and 60. A header "CLIENTE" with a longest
        // value of 35 characters gives 37.
        columns[column].width =
            std::clamp(static_cast<double>(longest[column]) + 2.0, 10.0, kMaxDataColumnWidth);
    }
    return columns;
}

// Dates and times of day read from text the quick way when the text has exactly the usual
// shape ("13/11/2025", "06:15:00"); any other text goes the long way, which gives the same result
// for these shapes and also reads blanks around the value.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads a run of `min`..`max` digits at `at`; false when there are fewer or more.
bool readDigits(const QString& text, qsizetype& at, int min, int max, int& number)
{
    const qsizetype start = at;
    number = 0;
    while (at < text.size() && isDigit(text[at])) {
        if (at - start == max) {
            return false;
        }
        number = number * 10 + (text[at].unicode() - '0');
        ++at;
    }
    return at - start >= min;
}

bool readSeparator(const QString& text, qsizetype& at, char separator)
{
    if (at < text.size() && text[at] == QLatin1Char(separator)) {
        ++at;
        return true;
    }
    return false;
}

bool isLeapYear(int year)
{
    // The Gregorian rule: 1900 is not a leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `month` must be 1 to 12. textToDate checks this before calling.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The day count of 30/12/1899, the sheet's day zero, from the calendar's own day zero.
const long long kSheetDayZero = calendar::daysFromCivil(1899, 12, 30);

// Only exact "d/m/y" text, with nothing after the year, takes the quick path. Any other text, such
// as " 13/11/2025" with a leading blank, goes to RegionalText::toDate.
std::optional<double> textToDate(const QString& text)
{
    qsizetype at = 0;
    int day = 0, month = 0, year = 0;
    if (!readDigits(text, at, 1, 2, day) || !readSeparator(text, at, '/') || !readDigits(text, at, 1, 2, month) ||
        !readSeparator(text, at, '/')) {
        return RegionalText::toDate(text);
    }
    const qsizetype yearStart = at;
    if (!readDigits(text, at, 1, 4, year) || at != text.size()) {
        return RegionalText::toDate(text);
    }
    // A year of one or two digits is placed in a century: below 50 means 2000s, otherwise 1900s.
    // "13/11/25" gives 2025, and "01/01/75" gives 1975.
    if (at - yearStart <= 2) {
        year += year < 50 ? 2000 : 1900;
    }
    // An impossible date that has the quick shape, such as "31/02/2025" or year "0000", gives no
    // date and is not retried by RegionalText.
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
        return std::nullopt;
    }
    return static_cast<double>(calendar::daysFromCivil(year, static_cast<unsigned>(month),
                                                       static_cast<unsigned>(day)) -
                               kSheetDayZero);
}

std::optional<double> textToTimeOfDay(const QString& text)
{
    qsizetype at = 0;
    int hours = 0, minutes = 0, seconds = 0;
    // The quick path needs hours, minutes and seconds. "06:15" and out-of-range text such as
    // "25:00:00" go to toTimeOfDay, where QTime rejects the latter.
    if (readDigits(text, at, 1, 2, hours) && readSeparator(text, at, ':') && readDigits(text, at, 2, 2, minutes) &&
        readSeparator(text, at, ':') && readDigits(text, at, 2, 2, seconds) && at == text.size() && hours < 24 &&
        minutes < 60 && seconds < 60) {
        // The time is built in whole milliseconds and divided as a double: 06:15:00 gives 22500000
        // / 86400000.
        return ((hours * 60 + minutes) * 60 + seconds) * 1000 / kMsecsPerDay;
    }
    return toTimeOfDay(text);
}

// A date-time as the sheet holds it: the day count to the whole millisecond, as the calendar
// counts days (no time zone, so a day when the clocks change keeps its midnight).
struct SheetMoment
{
    double days;
    bool hasTimeOfDay;
};

// Rounds the fraction of the day to whole milliseconds. When rounding reaches a full day, it
// carries to the next day at midnight: 45000.9999999999 gives 86400000 ms, so it becomes 45001
// with no time of day and takes the Date format.
SheetMoment sheetMoment(double dayCount)
{
    double whole = std::floor(dayCount);
    qint64 msecs = std::llround((dayCount - whole) * kMsecsPerDay);
    if (msecs >= static_cast<qint64>(kMsecsPerDay)) {
        whole += 1;
        msecs = 0;
    }
    return {whole + static_cast<int>(msecs) / kMsecsPerDay, msecs != 0};
}

// A cell of "Dados", by the type of its value.
void writeDataCell(WorkbookFile& book, int sheet, int row, int column, const db::Value& value,
                   const DataColumn& format)
{
    // Unknown values leave the cell empty. A Date or DateTime whose number is not finite, and any
    // Blob, fall through to writeVariant.
    switch (value.type()) {
    case db::FieldType::Unknown:
        return;
    case db::FieldType::Integer:
    case db::FieldType::Float:
        book.writeNumber(sheet, row, column, value.asFloat(), format.numberFormat);
        return;
    case db::FieldType::Date:
        if (std::isfinite(value.asFloat())) {
            book.writeNumber(sheet, row, column, value.asFloat(), CellFormat::Date);
            return;
        }
        break;
    case db::FieldType::DateTime:
        if (std::isfinite(value.asFloat())) {
            const SheetMoment moment = sheetMoment(value.asFloat());
            book.writeNumber(sheet, row, column, moment.days,
                             moment.hasTimeOfDay ? CellFormat::DateTime : CellFormat::Date);
            return;
        }
        break;
    case db::FieldType::Text: {
        const QString text = value.asString();
        // In a Dates or Times column, a value that does not read, such as "31/02/2025", is written
        // as text, as is every value of a Text column.
        if (format.text == TextColumn::Dates) {
            if (const auto date = textToDate(text)) {
                book.writeNumber(sheet, row, column, *date, CellFormat::Date);
                return;
            }
        } else if (format.text == TextColumn::Times) {
            if (const auto time = textToTimeOfDay(text)) {
                book.writeNumber(sheet, row, column, *time, CellFormat::Time);
                return;
            }
        }
        book.writeText(sheet, row, column, text);
        return;
    }
    case db::FieldType::Blob:
        break;
    }
    writeVariant(book, sheet, row, column, value.toVariant(), format.numberFormat);
}

void writeData(WorkbookFile& book, db::Query& rows, report::Report& layout)
{
    // Added first, so "Dados" is the workbook's first sheet, ahead of "Totais" and "Critérios".
    const int sheet = book.addSheet(QStringLiteral("Dados"));
    const std::vector<DataColumn> columns = sampleColumns(rows, threeDecimalFields(layout));
    const int count = rows.fieldCount();
    for (int column = 0; column < count; ++column) {
        book.writeText(sheet, 0, column, rows.field(column).name(), CellFormat::Bold);
        book.setColumnWidth(sheet, column, columns[column].width);
    }
    std::vector<const db::Field*> fields;
    for (int column = 0; column < count; ++column) {
        fields.push_back(&rows.field(column));
    }
    // Data starts under the header row. After the loop, `row` is one past the last data row, so
    // the filter covers the header through the last record. With no records it covers the header
    // alone.
    int row = 1;
    for (rows.first(); !rows.eof(); rows.next(), ++row) {
        for (int column = 0; column < count; ++column) {
            writeDataCell(book, sheet, row, column, fields[column]->value(), columns[column]);
        }
    }
    if (count > 0) {
        book.setAutoFilter(sheet, 0, 0, row - 1, count - 1);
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

// Column 0 holds the caption, then one column per group break field in group order, then each sum
// name in first-appearance order across all total rows. totals() walks the layout's pipeline from
// row 0, independently of the query cursor used for "Dados".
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
    // The sheet column of each sum of a row. The rows of one footer sum the same fields, so their
    // columns are worked out once for each footer (and again if its fields ever differ).
    struct Placement
    {
        std::vector<QString> fields;
        std::vector<int> columns;
    };
    // Cached per group number. The cache is rebuilt when a row's fields differ from the last row
    // of the same group.
    std::map<int, Placement> placements;
    const auto placementOf = [&](const ReportWorkbook::TotalRow& total) -> const Placement& {
        Placement& placement = placements[total.group];
        const bool same = placement.fields.size() == total.sums.size() &&
                          std::equal(placement.fields.begin(), placement.fields.end(), total.sums.begin(),
                                     [](const QString& field, const auto& sum) { return field == sum.first; });
        if (!same) {
            placement.fields.clear();
            placement.columns.clear();
            for (const auto& sum : total.sums) {
                placement.fields.push_back(sum.first);
            }
            for (const QString& name : sumColumns(total)) {
                const auto position = std::find(summed.begin(), summed.end(), name) - summed.begin();
                // Sum columns follow the caption and the key columns. With two groups, the first
                // summed name lands in column 3.
                placement.columns.push_back(1 + groups + static_cast<int>(position));
            }
        }
        return placement;
    };
    int row = 1;
    for (const ReportWorkbook::TotalRow& total : totals) {
        book.writeText(sheet, row, 0, total.caption);
        // A footer of group g fills key columns 1 through g+1. Deeper key columns stay empty.
        for (std::size_t key = 0; key < total.keys.size(); ++key) {
            writeVariant(book, sheet, row, 1 + static_cast<int>(key), total.keys[key]);
        }
        const Placement& placement = placementOf(total);
        for (std::size_t index = 0; index < total.sums.size(); ++index) {
            book.writeNumber(sheet, row, placement.columns[index], total.sums[index].second,
                             total.threeDecimals[index] ? CellFormat::ThreeDecimals : CellFormat::General);
        }
        ++row;
    }
    book.freezeRows(sheet, 1);
}

void writeCriteria(WorkbookFile& book, const std::vector<ReportWorkbook::CriteriaLine>& criteria)
{
    // One row per criterion, caption in column 0 and value in column 1, with fixed widths of 30
    // and 60.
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

// A hidden control hides its whole subtree. Positions add up through parents: a label at left 5
// inside a panel at left 100 is placed at 105.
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

// Runs the report's beforePrint handler and positions the report on row 0, or -1 when there is no
// pipeline or no rows. It then runs the page header's handler, so the labels read as the first
// page would print them. The report is left on that row.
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
    // A label ending in ":" opens a criterion. Later non-blank labels on the same line join its
    // value, separated by blanks, so "Período:", "01/11/2025", "a", "30/11/2025" give one line. A
    // new line closes it, and text before the first ":" label is dropped.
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

// Without a pipeline there are no rows at all, not even a grand total. An active query under a
// query pipeline is read directly. Anything else is read through the pipeline's variants.
std::vector<ReportWorkbook::TotalRow> ReportWorkbook::totals(report::Report& layout)
{
    report::ReportPipeline* pipeline = layout.pipeline();
    if (pipeline == nullptr) {
        return {};
    }
    auto* queryPipeline = dynamic_cast<report::QueryPipeline*>(pipeline);
    if (queryPipeline != nullptr && queryPipeline->query() != nullptr && queryPipeline->query()->isActive()) {
        return TotalsWalk<QueryRows>(layout, QueryRows(*queryPipeline)).run();
    }
    return TotalsWalk<PipelineRows>(layout, PipelineRows(*pipeline)).run();
}

// commit runs only after all three sheets are written. An exception while writing a sheet
// propagates before commit.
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

// Sheets added by `moreSheets` follow "Critérios" and are committed together with the rest.
void ReportWorkbook::write(file::OutputFile& output, db::Query& rows, report::Report& layout,
                           const std::vector<CriteriaLine>& criteria, const MoreSheets& moreSheets)
{
    WorkbookFile book(output);
    writeSheets(book, rows, layout, criteria);
    if (moreSheets)
        moreSheets(book);
    book.commit();
}

// Every field becomes a column whose "campo" and "descricao" are both its name, so the header line
// is the field names. The rewind matters because exportarCsvFiltroFields writes from the current
// row. With no window, any failure surfaces as its ExportError.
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

// The same columns and rows as the path overload, written straight to `output`. Only a failure to
// complete the file is turned into the "Erro ao Gerar Arquivo!\r" ExportError; errors from writing
// the header or rows propagate as thrown.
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
