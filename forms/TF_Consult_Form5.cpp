/*
 * Extends TF_Single_Form5's toolbar with the consultation buttons and implements sorting on header
 * clicks. sortedStatement rewrites the statement's lines around marker comments. CliqueTitulo
 * applies that rewrite to the query behind a grid, reopens the query and resets the grid's model.
 * Anonymous helpers supply the marker texts, a scope-bound wait cursor and the search for the last
 * ORDER BY marker.
 */
#include "TF_Consult_Form5.h"

#include "ToolBarStrip.h"
#include "platform/db/Query.h"
#include "platform/db/QueryTableModel.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Look.h"

#include <QApplication>
#include <QPrintDialog>
#include <QTableView>
#include <QToolButton>
#include <stdexcept>

namespace zarno::forms {

namespace {

QString whereMarker()
{
    return QStringLiteral("/* Clausula WHERE */");
}

QString orderByMarker()
{
    return QStringLiteral("/* Clausula ORDER BY */");
}

// Scope guard: the wait cursor is pushed when it is made and popped in the destructor, so it also
// comes back when CliqueTitulo throws. Copying is deleted so the cursor is never popped twice.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

int lastOrderByMarker(const QStringList& lines)
{
    for (int index = static_cast<int>(lines.size()) - 1; index > 0; --index) {
        if (lines.at(index).contains(orderByMarker())) {
            return index;
        }
    }
    return 0;
}

} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    ToolButton1 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8);
    B_Localiza = Panel_ToolBar->addToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                              QStringLiteral("Localiza um registro"), 65,
                                              QStyle::SP_FileDialogContentsView);
    b_detalhe = Panel_ToolBar->addToolButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                             QStringLiteral("Exibir detalhes do item selecionado"), 65,
                                             QStyle::SP_FileDialogDetailedView);
    b_imprime = Panel_ToolBar->addToolButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                             QStringLiteral("Imprimir os dados da consulta"), 65,
                                             ui::Look::printerIcon());
    b_grafico = Panel_ToolBar->addToolButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                                             QStringLiteral("Exibir o gráfico da consulta"), 65,
                                             QStyle::SP_FileDialogInfoView);
    b_grafico->hide();

    connect(B_Localiza, &QToolButton::clicked, this,
            ui::guarded(this, [this] { B_LocalizaClick(B_Localiza); }));
}

void TF_Consult_Form5::B_LocalizaClick(QObject*)
{
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
}

QStringList TF_Consult_Form5::sortedStatement(const QStringList& lines, const QString& fieldName)
{
    QStringList sorted = lines;
    const int position = lastOrderByMarker(lines);
    if (position != 0) {
        sorted.erase(sorted.begin() + position, sorted.end());
    } else {
        sorted << whereMarker();
    }
    QString quoted = fieldName;
    // Doubling inner quotes keeps the name a single quoted identifier: a field a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    sorted << orderByMarker() << QStringLiteral("ORDER BY \"%1\"").arg(quoted);
    return sorted;
}

void TF_Consult_Form5::CliqueTitulo(QTableView* grid, int column)
{
    BusyCursor busy;
    auto* model = qobject_cast<db::QueryTableModel*>(grid->model());
    db::Query* query = model != nullptr ? model->query() : nullptr;
    if (query == nullptr) {
        throw std::logic_error("CliqueTitulo: the grid does not show a query");
    }
    const QString fieldName = query->field(column).name();
    query->setSql(sortedStatement(query->sql().lines(), fieldName));
    try {
        query->open();
    } catch (...) {
        // The model is reset on both paths, so it never keeps rows from before the rewrite. The
        // open error is then rethrown to the caller.
        model->reset();
        throw;
    }
    model->reset();
}

QPrintDialog* TF_Consult_Form5::PrintDialog1()
{
    // Created on first use with this window as parent, so Qt deletes it with the window. Later
    // calls return the same dialog.
    if (m_printDialog == nullptr) {
        m_printDialog = new QPrintDialog(this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return m_printDialog;
}

} // namespace zarno::forms
