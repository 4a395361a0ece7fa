/*
 * Turns the criteria snapshot into the captions of a layout's header value labels. For each
 * CriteriaTable row, fill picks the analytic or synthetic label names, looks the row's key up in
 * the map that matches the row's Echo rule, and applies that rule. find returns a
 * default-constructed value for a key that was never set, which the rules then read as "all" or as
 * unticked.
 */
#include "CriteriaEcho.h"

#include "platform/report/Report.h"
#include "shipping/request/CriteriaTable.h"

#include <vector>

namespace zarno::shipping {
namespace {

const QString kAll = QStringLiteral("<Todas>");

template <typename V> V find(const std::map<QString, V>& values, const QString& key)
{
    const auto found = values.find(key);
    return found == values.end() ? V{} : found->second;
}

void setCaption(report::Report& layout, const char* name, const QString& caption)
{
    layout.controlByName(QLatin1String(name)).setCaption(caption);
}

// A list of line codes with runs of three or more consecutive codes written as "first-last"
// ("1,2,3,4,7" as "1-4,7"), so that a long choice stays within its row; any other text as it is.
QString compactCodes(const QString& text)
{
    // Every comma-separated part must parse as an integer after trimming. A part that does not,
    // including the empty middle part of "1,,2", makes the function return the text untouched.
    const QStringList parts = text.split(QLatin1Char(','));
    std::vector<long long> codes;
    for (const QString& part : parts) {
        bool ok = false;
        codes.push_back(part.trimmed().toLongLong(&ok));
        if (!ok)
            return text;
    }
    QStringList out;
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t j = i;
        // j extends the run while each next code is exactly one more than the one before it; for
        // 8,9,10,12 the run starting at index 0 stops at index 2.
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1)
            ++j;
        // Only runs of three or more collapse: "8,9,10,12,13" gives "8-10,12,13", because 12,13
        // has j-i of 1. Codes are rewritten from their parsed values, so " 3, 04" comes out as
        // "3,4".
        if (j - i >= 2) {
            out << QStringLiteral("%1-%2").arg(codes[i]).arg(codes[j]);
            i = j + 1;
        } else {
            out << QString::number(codes[i]);
            ++i;
        }
    }
    return out.join(QLatin1Char(','));
}

} // namespace

void CriteriaEcho::fill(report::Report& layout, bool analytic) const
{
    setCaption(layout, analytic ? "ppLabel32" : "ppLabel65", empresa);
    for (const CriterionRow& row : CriteriaTable::rows()) {
        const std::vector<const char*>& labels = analytic ? row.echo.analytic : row.echo.synthetic;
        // A row with no labels for this layout is not echoed on it.
        if (labels.empty())
            continue;
        const QString key = QLatin1String(row.key);
        switch (row.echo.rule) {
        case Echo::DescriptionOrAll: {
            const Choice c = find(m_choices, key);
            setCaption(layout, labels[0], c.box <= 0 ? kAll : c.description);
            break;
        }
        case Echo::NumberDashDescription: {
            const Choice c = find(m_choices, key);
            // For example, a box text "12" with the description "NORTE" prints "12 - NORTE".
            setCaption(layout, labels[0], c.box <= 0 ? kAll : c.text + QStringLiteral(" - ") + c.description);
            break;
        }
        case Echo::TextOrAll: {
            const QString text = find(m_texts, key);
            setCaption(layout, labels[0], text.isEmpty() ? kAll : text);
            break;
        }
        case Echo::CodeListOrAll: {
            const QString text = find(m_texts, key);
            setCaption(layout, labels[0], text.isEmpty() ? kAll : compactCodes(text));
            break;
        }
        case Echo::DateLabels: {
            const Dates d = find(m_dates, key);
            setCaption(layout, labels[0], d.ticked ? d.start : QString());
            // This rule needs at least three label names: the start, the word "a" and the end. An
            // unticked range blanks all three labels rather than printing "<Todas>".
            setCaption(layout, labels[1], d.ticked ? QStringLiteral("a") : QString());
            setCaption(layout, labels[2], d.ticked ? d.end : QString());
            break;
        }
        case Echo::DateRangeInOneLabel: {
            const Dates d = find(m_dates, key);
            // A ticked range prints "<start> a <end>" in one label; an unticked one prints an
            // empty caption.
            setCaption(layout, labels[0], d.ticked ? d.start + QStringLiteral(" a ") + d.end : QString());
            break;
        }
        }
    }
}

} // namespace zarno::shipping
