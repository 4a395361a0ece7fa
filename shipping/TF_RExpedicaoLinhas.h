#pragma once
// TF_RExpedicaoLinhas: the product-line picker ("Linhas de Produtos") behind B_Linhas of the
// Shipping Report window.
//
// Shown (FormShow), Q_Linhas (every product line, by description) is read again into the grid
// (codes right-aligned, 40 px; descriptions 200 px; abbreviations 40 px). SpeedButton1Click
// selects every row and leaves the cursor on the last. SpeedButton2Click (OK) writes the codes of
// the selected rows into the line list it was given, in grid row order (not in the order they were
// picked), separated by commas without blanks, replacing what was there (nothing selected empties
// it), and closes. Any other way of closing (Sair, Esc, the close box) leaves the list unchanged.
// A database error reaching Q_Linhas goes to the application's error handler.

#include "TCF_RExpedicaoLinhas.h"
#include "platform/db/Query.h"

class QLineEdit;
class QStandardItemModel;

namespace zarno::shipping {

class TF_RExpedicaoLinhas : public TCF_RExpedicaoLinhas
{
    Q_OBJECT
public:
    TF_RExpedicaoLinhas(QWidget* parent, QLineEdit* lineList);

    void FormShow() override;
    void SpeedButton1Click(QObject* sender);
    void SpeedButton2Click(QObject* sender);

    // The codes of the selected rows as OK writes them.
    QString selectedCodes() const;

    db::Query Q_Linhas;

private:
    void fillGrid();

    QLineEdit* m_lineList;
    QStandardItemModel* m_model;
};

} // namespace zarno::shipping
