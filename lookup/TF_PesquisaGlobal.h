#pragma once
// The parameter-search lookup dialog. The caller writes its whole statement into query(), sets
// ResultField and WordSearch, then calls Open.
//
// - WordSearch true: the statement holds a text parameter :WordSearch used as a LIKE pattern; the
//   dialog fills it from the word box (upper-cased, accented letters too, and trimmed) by the checked mode:
//   "Conteúdo" %W%, "Iniciado por" W%, "Finalizado por" %W. The word box is emptied every time the
//   dialog is shown, so the first listing uses "%%" or "%".
// - Open shows the dialog modally (the statement runs as it shows; its error leaves Open). On OK
//   it returns the value of column ResultField (1-based) of the current row and keeps every
//   column value of that row for GetResults; otherwise it returns a null QVariant and keeps the
//   previous row. The query is closed whenever Open returns.
// - GetResults(index): column `index` (1-based) of the row kept by the last Open ended with OK;
//   std::out_of_range outside 1..column count.
// - A title click rewrites the whole statement, keeping its head and filter, and toggles the
//   order on that column between ascending and descending; when the new statement fails, "Erro no
//   filtro!" is shown and the previous statement runs again.
// - Keys: on the search panel Enter searches and moves to the grid; in the grid Enter is OK, F3
//   searches and Esc is Cancel.

#include "LookupDialogBase.h"

#include <QVariant>
#include <QVector>

class QAction;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarno::lookup {

class TF_PesquisaGlobal : public LookupDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    int ResultField = 0;
    bool WordSearch = false;

    QVariant Open();
    QVariant GetResults(int index) const;

    void B_PesquisaClick();
    // The pattern for the :WordSearch parameter from the word box and the checked mode.
    QString wordPattern() const;

    QWidget* Panel1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QLineEdit* Word_Search;
    QPushButton* B_Pesquisa;
    QAction* Pesquisar2;

protected:
    void formShow() override;
    QStringList orderedBy(const QStringList& lines, const QString& field) const override;
    void runOrdered(const QStringList& ordered, const QStringList& previous) override;

private:
    void setWordParameter();
    QVector<QVariant> m_results;
};

} // namespace zarno::lookup
