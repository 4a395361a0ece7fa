/*
 * Builds the product-line picker's grid from Q_Linhas and turns the grid's selection into a
 * comma-separated code list. The constructor fixes the columns from kColumns and binds both
 * buttons through ui::guarded. FormShow reopens the query, and fillGrid copies its rows into a
 * read-only model. SpeedButton2Click reads the selection through selectedCodes and writes it into
 * the QLineEdit the caller passed in.
 */
#include "TF_RExpedicaoLinhas.h"

#include "platform/ui/ErrorGuard.h"
#include "shipping/request/StatementTexts.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace zarno::shipping {

namespace {

// One grid column: the Q_Linhas field it shows, its header text, its width in pixels and its cell
// alignment. The order of kColumns is the model's column order, so the code column must stay
// first, because selectedCodes reads column 0.
struct GridColumn
{
    const char* field;
    const char* title;
    int width;
    Qt::Alignment alignment;
};

const GridColumn kColumns[] = {
    {"CODIGO_LINHA", "Código", 40, Qt::AlignRight | Qt::AlignVCenter},
    {"DESCRICAO", "Descrição", 200, Qt::AlignLeft | Qt::AlignVCenter},
    {"SIGLA", "Sigla", 40, Qt::AlignLeft | Qt::AlignVCenter},
};

} // namespace

TF_RExpedicaoLinhas::TF_RExpedicaoLinhas(QWidget* parent, QLineEdit* lineList)
    : TCF_RExpedicaoLinhas(parent), Q_Linhas(QStringLiteral("Data_Base")), m_lineList(lineList),
      m_model(new QStandardItemModel(this))
{
    Q_Linhas.setSql(StatementTexts::window(QStringLiteral("Q_Linhas")));
    QStringList titles;
    for (const GridColumn& column : kColumns)
        titles << QString::fromUtf8(column.title);
    m_model->setHorizontalHeaderLabels(titles);
    DBGrid1->setModel(m_model);
    // Widths are set after the model is attached, since the view's header has one section per
    // model column and the header labels created three.
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column)
        DBGrid1->setColumnWidth(column, kColumns[column].width);

    connect(SpeedButton1, &QToolButton::clicked, this,
            ui::guarded(this, [this] { SpeedButton1Click(SpeedButton1); }));
    connect(SpeedButton2, &QToolButton::clicked, this,
            ui::guarded(this, [this] { SpeedButton2Click(SpeedButton2); }));
}

void TF_RExpedicaoLinhas::FormShow()
{
    TCF_RExpedicaoLinhas::FormShow();
    // Closing before opening makes every showing run the statement again rather than reuse the
    // rows read on an earlier showing.
    Q_Linhas.close();
    Q_Linhas.open();
    fillGrid();
}

void TF_RExpedicaoLinhas::fillGrid()
{
    // Rows from an earlier showing are removed first, so showing the picker again does not append
    // duplicates.
    m_model->removeRows(0, m_model->rowCount());
    // Every record becomes one row. Each cell holds the field as text and is made non-editable, so
    // the code that selectedCodes reads cannot be typed over in the grid.
    for (Q_Linhas.first(); !Q_Linhas.eof(); Q_Linhas.next()) {
        QList<QStandardItem*> items;
        for (const GridColumn& column : kColumns) {
            auto* item =
                new QStandardItem(Q_Linhas.fieldByName(QString::fromLatin1(column.field)).asString());
            item->setTextAlignment(column.alignment);
            item->setEditable(false);
            items << item;
        }
        m_model->appendRow(items);
    }
    // The first row is the current one, but nothing is selected until the user selects: OK
    // without a choice empties the line list.
    if (m_model->rowCount() > 0)
        DBGrid1->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
}

void TF_RExpedicaoLinhas::SpeedButton1Click(QObject*)
{
    DBGrid1->selectAll();
    // The cursor moves with NoUpdate, so the full selection made just before is kept. The
    // row-count check skips an empty grid, where the last-row index would be invalid.
    if (m_model->rowCount() > 0)
        DBGrid1->selectionModel()->setCurrentIndex(m_model->index(m_model->rowCount() - 1, 0),
                                                   QItemSelectionModel::NoUpdate);
}

QString TF_RExpedicaoLinhas::selectedCodes() const
{
    // selectedRows gives one index per fully selected row in the order of selection. Sorting the
    // row numbers restores grid order: rows picked as 3 and then 0 yield row 0's code and then row
    // 3's.
    QList<int> rows;
    for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QString codes;
    for (int row : rows) {
        // A comma goes before every code except the first. Rows with codes 5, 9 and 12 give
        // "5,9,12", and an empty selection gives an empty string.
        if (!codes.isEmpty())
            codes += QLatin1Char(',');
        codes += m_model->item(row, 0)->text();
    }
    return codes;
}

void TF_RExpedicaoLinhas::SpeedButton2Click(QObject*)
{
    // setText replaces whatever the list held; accept then closes the dialog with an accepted
    // result.
    m_lineList->setText(selectedCodes());
    accept();
}

} // namespace zarno::shipping
