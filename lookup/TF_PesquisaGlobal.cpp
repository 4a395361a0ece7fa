/*
 * Runs the parameter-search dialog. The constructor lays out the mode radios, the word box and the
 * search button above the grid, and wires the button and a context-menu item to B_PesquisaClick.
 * formShow and B_PesquisaClick both refill the :WordSearch parameter from wordPattern and reopen
 * the query. Open runs the dialog modally and copies the current row's values for GetResults. On a
 * title click, orderedBy and runOrdered rewrite the statement and carry the parameter values
 * across.
 */
#include "TF_PesquisaGlobal.h"

#include "LookupStatement.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zarno::lookup {

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : LookupDialogBase(parent), Panel1(new QWidget(this)),
      RadioButton1(new QRadioButton(tr("Conteúdo"), Panel1)),
      RadioButton2(new QRadioButton(tr("Iniciado por"), Panel1)),
      RadioButton3(new QRadioButton(tr("Finalizado por"), Panel1)), Word_Search(new QLineEdit(Panel1)),
      B_Pesquisa(new QPushButton(tr("&Pesquisar"), Panel1))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    resize(426, 336);
    m_toolRow->addStretch(1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);
    RadioButton1->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);
    auto* modes = new QButtonGroup(Panel1);
    modes->addButton(RadioButton1);
    modes->addButton(RadioButton2);
    modes->addButton(RadioButton3);

    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(tr("Modo de Pesquisa:"), Panel1));
    modeRow->addWidget(RadioButton1);
    modeRow->addWidget(RadioButton2);
    modeRow->addWidget(RadioButton3);
    modeRow->addStretch(1);
    auto* wordRow = new QHBoxLayout;
    wordRow->addWidget(Word_Search, 1);
    wordRow->addWidget(B_Pesquisa);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    panelLayout->addLayout(modeRow);
    panelLayout->addLayout(wordRow);
    m_layout->addWidget(Panel1);
    m_layout->addWidget(m_grid, 1);

    Pesquisar2 =
        addContextMenus({tr("&Pesquisar"), QStringLiteral("Pesquisar2"), tr("&Localizar"), {m_grid}, Panel1},
                        [this] { B_PesquisaClick(); });
    connect(B_Pesquisa, &QPushButton::clicked, this, ui::guarded(this, [this] { B_PesquisaClick(); }));
    enableTitleSort();
}

QVariant TF_PesquisaGlobal::Open()
{
    // The guard's destructor closes the query on every exit from Open, including the null returns
    // and an exception leaving runModal.
    struct CloseOnReturn
    {
        TF_PesquisaGlobal* dialog;
        ~CloseOnReturn() { dialog->closeQuery(); }
    } closeOnReturn{this};

    if (runModal() != QDialog::Accepted)
        return QVariant();
    // A negative current row means there is nothing to pick: the result is null and m_results from
    // the previous accepted call stays.
    const int row = currentRow();
    if (row < 0)
        return QVariant();
    m_query.moveTo(row);
    QVector<QVariant> values;
    for (int column = 0; column < m_query.fieldCount(); ++column)
        values << m_query.field(column).asVariant();
    // ResultField is 1-based, so ResultField 3 reads field index 2; m_results is replaced only
    // after this read.
    const QVariant result = m_query.field(ResultField - 1).asVariant();
    m_results = std::move(values);
    return result;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // Index 1 maps to m_results[0]. With 5 kept columns, 0 and 6 throw; before any accepted Open
    // the list is empty and every index throws.
    if (index < 1 || index > m_results.size())
        throw std::out_of_range("GetResults: no column " + std::to_string(index) + " in the chosen row");
    return m_results[index - 1];
}

QString TF_PesquisaGlobal::wordPattern() const
{
    // The word is upper-cased by the case rule, then trimmed, and the checked radio picks the
    // wildcards: "ab " under "Iniciado por" becomes "AB%".
    const QString word = LookupStatement::caseWord(Word_Search->text(), LetterCase::Maiusculas).trimmed();
    if (RadioButton2->isChecked())
        return word + QLatin1Char('%');
    if (RadioButton3->isChecked())
        return QLatin1Char('%') + word;
    // Conteúdo is the fallback, so with no radio checked the word is matched anywhere.
    return QLatin1Char('%') + word + QLatin1Char('%');
}

void TF_PesquisaGlobal::setWordParameter()
{
    m_query.paramByName(QStringLiteral("WordSearch")).setAsString(wordPattern());
}

void TF_PesquisaGlobal::formShow()
{
    // The search action and the panel are available only when WordSearch is set.
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    // The parameter is filled from the box just emptied, so the first listing uses the pattern of
    // an empty word, such as "%%".
    if (WordSearch) {
        Word_Search->setFocus();
        setWordParameter();
    }
    m_query.close();
    reopen();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    setWordParameter();
    m_query.close();
    reopen();
}

QStringList TF_PesquisaGlobal::orderedBy(const QStringList& lines, const QString& field) const
{
    QString text;
    // Each line gets the CR LF ending that toggledOrder splits on; the result comes back as one
    // single-line statement.
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return {LookupStatement::toggledOrder(text, field)};
}

void TF_PesquisaGlobal::runOrdered(const QStringList& ordered, const QStringList& previous)
{
    // Parameters are saved by name before setSql, so their bound values can be written onto the
    // parameters of the new statement. Unbound ones, and names the new statement lacks, are
    // skipped.
    std::vector<std::pair<QString, zarno::db::Param>> kept;
    for (int i = 0; i < m_query.params().count(); ++i)
        kept.emplace_back(m_query.params().at(i).name(), m_query.params().at(i));
    const auto restoreParams = [this, &kept] {
        for (const auto& [name, param] : kept) {
            if (zarno::db::Param* now = m_query.params().find(name); now && param.isBound())
                now->set(param.value());
        }
    };

    m_query.setSql(ordered);
    restoreParams();
    try {
        m_query.close();
        reopen();
    } catch (const std::exception&) {
        ui::MessageBox::dialog(this, tr("Erro no filtro!"), ui::MessageBox::Kind::Error);
        m_query.setSql(previous);
        restoreParams();
        m_query.close();
        reopen();
    }
}

} // namespace zarno::lookup
