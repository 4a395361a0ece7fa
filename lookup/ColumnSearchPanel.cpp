/*
 * Builds the search row of the column-search dialogs and turns its state into a WHERE line. The
 * constructor fills the operator list, puts the three case options in one button group with
 * Maiúsculas checked, and lays out the column, operator and word boxes in a row the owning dialog
 * can extend. setColumns, selectPosition and removeLastEntry edit the lists, and searchLine hands
 * the current column, operator, word and letterCase to LookupStatement::searchLine.
 */
#include "ColumnSearchPanel.h"

#include "LookupStatement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarno::lookup {

ColumnSearchPanel::ColumnSearchPanel(const QStringList& operators, QWidget* parent)
    : QWidget(parent), ComboBox1(new QComboBox(this)), ComboBox2(new QComboBox(this)),
      Word_Search(new QLineEdit(this)), RadioMaiuscula(new QRadioButton(tr("&Maiúsculas"), this)),
      RadioMinuscula(new QRadioButton(tr("Mi&núsculas"), this)),
      RadioIdentico(new QRadioButton(tr("&Idêntico"), this)), m_controlRow(new QHBoxLayout)
{
    setObjectName(QStringLiteral("Panel1"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));

    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(140);
    ComboBox2->setEditable(false);
    ComboBox2->addItems(operators);
    RadioMaiuscula->setChecked(true);
    // A QButtonGroup is exclusive by default, so exactly one case option stays checked.
    auto* options = new QButtonGroup(this);
    options->addButton(RadioMaiuscula);
    options->addButton(RadioMinuscula);
    options->addButton(RadioIdentico);

    auto* cases = new QVBoxLayout;
    cases->setSpacing(0);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);

    // m_controlRow has no parent until it is added to the panel's layout below, which then owns
    // it.
    m_controlRow->addWidget(ComboBox1);
    m_controlRow->addWidget(ComboBox2);
    m_controlRow->addWidget(Word_Search, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addLayout(m_controlRow, 1);
    layout->addLayout(cases);
}

void ColumnSearchPanel::setColumns(const QStringList& names)
{
    ComboBox1->clear();
    ComboBox1->addItems(names);
    // Adding items to an empty combo box selects its first entry; -1 undoes that, so no column is
    // chosen until the user picks one.
    ComboBox1->setCurrentIndex(-1);
}

void ColumnSearchPanel::selectPosition(QComboBox* box, int position)
{
    // Position 1 selects index 0; 0 or count + 1 clears the selection.
    const int index = position - 1;
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

int ColumnSearchPanel::removeLastEntry(QComboBox* box, const QString& upperName)
{
    // The search runs from the end: with "Nome" and "NOME" listed, removing "NOME" takes index 1
    // and leaves the first.
    for (int i = box->count() - 1; i >= 0; --i) {
        if (box->itemText(i).toUpper() == upperName) {
            const bool wasSelected = box->currentIndex() == i;
            box->removeItem(i);
            if (wasSelected)
                box->setCurrentIndex(-1); // the removed entry was the selection: none is left
            return i;
        }
    }
    return -1;
}

LetterCase ColumnSearchPanel::letterCase() const
{
    // Maiúsculas is the fallback whenever neither other option is checked.
    if (RadioMinuscula->isChecked())
        return LetterCase::Minusculas;
    if (RadioIdentico->isChecked())
        return LetterCase::Identico;
    return LetterCase::Maiusculas;
}

QString ColumnSearchPanel::searchLine() const
{
    // An empty word or an unselected column reaches LookupStatement::searchLine as it is.
    return LookupStatement::searchLine(ComboBox1->currentText(), ComboBox2->currentText(),
                                       Word_Search->text(), letterCase());
}

} // namespace zarno::lookup
