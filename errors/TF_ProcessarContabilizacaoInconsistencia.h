#pragma once
// The accounting inconsistency window: lists the rows of ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO
// (by date, then kind) in a grid with a count of companies in its footer, and prints them as a
// report. The message window creates one per accounting error, shows it only when the query has
// rows and schedules its destruction right after.
//
// - Creation opens `Q_Inconsistencia`, then FormCreate fills the report's header texts:
//   `sEmpresaContabil` with the current company's name ("<Todas>" without one) and
//   `sPeriodoContabil` with two reads of the server date, "dd/mm/yyyy a dd/mm/yyyy".
// - The grid shows six columns (gridColumns()); the description is cut to 250 characters there and
//   printed whole in the report.
// - B_ImprimeClick sends the report to the printer; the device stays "Printer" afterwards.
// Database errors of the creation leave the constructor.

#include "platform/db/Query.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QTableView;
class QToolButton;

namespace zarno {

namespace db {
class QueryTableModel;
}

class TF_ProcessarContabilizacaoInconsistencia : public QDialog
{
    Q_OBJECT
public:
    struct GridColumn
    {
        const char* name;
        const char* caption;
        const char* field;
        int width; // 0: the rest of the grid
    };
    static const std::vector<GridColumn>& gridColumns();

    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    db::Query& Q_Inconsistencia() { return *m_qInconsistencia; }
    QTableView* cxGrid1DBTableView1() const { return m_grid; }
    QLabel* footerSummary() const { return m_footer; }
    QToolButton* B_Imprime() const { return m_bImprime; }
    const QString& sEmpresaContabil() const { return m_sEmpresaContabil; }
    const QString& sPeriodoContabil() const { return m_sPeriodoContabil; }

    // Re-reads the grid and the footer after the query was reopened.
    void refreshGrid();

public slots:
    void B_ImprimeClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void buildLayout();
    void configureGridColumns();
    QString footerText();

    std::unique_ptr<db::Query> m_qInconsistencia;
    db::QueryTableModel* m_dsInconsistencia = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_footer = nullptr;
    QToolButton* m_bImprime = nullptr;
    QString m_sEmpresaContabil;
    QString m_sPeriodoContabil;
};

// The module-wide reference; set while the message window shows one.
extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

} // namespace zarno
