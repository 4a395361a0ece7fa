#pragma once
// The state of the Shipping Report window that one report run reads, as a plain value: the company,
// the report type and options, and every criterion of CriteriaTable with its tick and the value of
// its box, by the criterion's key. A box of an unticked criterion holds what the window holds (0 or
// empty text); only the tick decides whether a condition is added. The production order carries
// the text of its box, because the run compares that text, not its number.
//
// number(), text(), dates() and dateTimes() reach a criterion by its key and by what it holds
// (CriterionInput: Number; NumberAsText and Text; Dates; DateTimes); a criterion never set reads as
// unticked and empty.

#include "CriteriaTable.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <map>

namespace zarno::shipping {

template <typename T> struct Criterion
{
    bool ticked = false;
    T value{};
};

template <typename T> struct CriterionRange
{
    bool ticked = false;
    T start{};
    T end{};
};

// A criterion as the statements read it, whatever it holds: dates as date-times at 00:00.
struct CriterionState
{
    bool ticked = false;
    double number = 0;
    QString text;
    QDateTime start;
    QDateTime end;
};

struct ShippingCriteria
{
    double empresa = 0;           // key of the company box
    bool teamMode = false;        // the company's order-entry filter is not "R"
    bool synthetic = false;       // report type "Sintético"
    int quebra = 0;               // synthetic break: 0 product line, 1 order
    bool rastreabilidade = false; // traceability column instead of expiry date
    bool observacoes = false;     // order notes printed (CheckBox1)

    Criterion<double>& number(const QString& key) { return m_numbers[key]; }
    Criterion<QString>& text(const QString& key) { return m_texts[key]; }
    CriterionRange<QDate>& dates(const QString& key) { return m_dates[key]; }
    CriterionRange<QDateTime>& dateTimes(const QString& key) { return m_dateTimes[key]; }

    Criterion<double> number(const QString& key) const { return find(m_numbers, key); }
    Criterion<QString> text(const QString& key) const { return find(m_texts, key); }
    CriterionRange<QDate> dates(const QString& key) const { return find(m_dates, key); }
    CriterionRange<QDateTime> dateTimes(const QString& key) const { return find(m_dateTimes, key); }

    // The criterion of `row`, read by what it holds.
    CriterionState state(const CriterionRow& row) const
    {
        const QString key = QLatin1String(row.key);
        switch (row.input) {
        case CriterionInput::Number: {
            const Criterion<double> c = number(key);
            return {c.ticked, c.value, {}, {}, {}};
        }
        case CriterionInput::NumberAsText: {
            const Criterion<QString> c = text(key);
            return {c.ticked, c.value.toDouble(), c.value, {}, {}};
        }
        case CriterionInput::Text: {
            const Criterion<QString> c = text(key);
            return {c.ticked, 0, c.value, {}, {}};
        }
        case CriterionInput::Dates: {
            const CriterionRange<QDate> c = dates(key);
            return {c.ticked, 0, {}, QDateTime(c.start, QTime(0, 0)), QDateTime(c.end, QTime(0, 0))};
        }
        case CriterionInput::DateTimes: {
            const CriterionRange<QDateTime> c = dateTimes(key);
            return {c.ticked, 0, {}, c.start, c.end};
        }
        }
        return {};
    }

private:
    template <typename V> static V find(const std::map<QString, V>& values, const QString& key)
    {
        const auto found = values.find(key);
        return found == values.end() ? V{} : found->second;
    }

    std::map<QString, Criterion<double>> m_numbers;
    std::map<QString, Criterion<QString>> m_texts;
    std::map<QString, CriterionRange<QDate>> m_dates;
    std::map<QString, CriterionRange<QDateTime>> m_dateTimes;
};

} // namespace zarno::shipping
