#pragma once
// The search controls of the column-search dialogs: the column list `ComboBox1`, the operator
// list `ComboBox2` (not editable: only its own entries reach a statement), the word box
// `Word_Search` and the case options `RadioMaiuscula` (checked at creation), `RadioMinuscula`,
// `RadioIdentico`. The panel keeps its state between calls; the owning dialog decides when to
// refill the lists.

#include "LetterCase.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QBoxLayout;

namespace zarno::lookup {

class ColumnSearchPanel : public QWidget
{
    Q_OBJECT
public:
    ColumnSearchPanel(const QStringList& operators, QWidget* parent = nullptr);

    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;

    // The row the dialog may append its own controls to (a search button).
    QBoxLayout* controlRow() const { return m_controlRow; }

    void setColumns(const QStringList& names); // refills ComboBox1, no selection
    // Selects a 1-based entry; a position outside the list leaves nothing selected.
    static void selectPosition(QComboBox* box, int position);
    // Removes the last entry whose upper-cased text is `upperName`; returns its index or -1.
    static int removeLastEntry(QComboBox* box, const QString& upperName);

    LetterCase letterCase() const;
    // "WHERE <column expression> <predicate>" for the current column, operator, word and option.
    QString searchLine() const;

private:
    QBoxLayout* m_controlRow;
};

} // namespace zarno::lookup
