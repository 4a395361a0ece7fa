#pragma once
// The criteria of a Shipping Report run as its page headers echo them: what the window shows at
// print time (box values and texts, the description labels its exit handlers filled, the date
// boxes' texts), by the criterion's key of CriteriaTable, and the rules of the table's rows that
// turn it into the header's value labels (Echo): a numeric criterion whose box holds 0 or less,
// or a text criterion whose box is empty, prints "<Todas>"; a date range prints only when ticked.
// A criterion never set reads as an empty box.

#include <QString>
#include <map>

namespace zarno::report {
class Report;
}

namespace zarno::shipping {

struct CriteriaEcho
{
    struct Choice
    {
        double box = 0;      // the numeric box's value
        QString text;        // the box's text
        QString description; // its description label
    };
    struct Dates
    {
        bool ticked = false;
        QString start; // the date boxes' texts
        QString end;
    };

    QString empresa; // the selected company row's RAZAO_SOCIAL

    Choice& choice(const QString& key) { return m_choices[key]; }
    QString& text(const QString& key) { return m_texts[key]; }
    Dates& dates(const QString& key) { return m_dates[key]; }

    // Fills the value labels of the header of ppAnalitico (analytic) or ppSintetico.
    void fill(report::Report& layout, bool analytic) const;

private:
    std::map<QString, Choice> m_choices; // numeric boxes
    std::map<QString, QString> m_texts;  // text boxes
    std::map<QString, Dates> m_dates;    // date ranges
};

} // namespace zarno::shipping
