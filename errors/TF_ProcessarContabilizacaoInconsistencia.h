#pragma once
// The accounting inconsistency window: lists the rows of ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO
// (by date, then kind) in a grid with a count of companies in its footer, and prints them as a
// report. The message window creates one per accounting error (through create(), which runs the
// creation step), shows it only when the query has rows and schedules its destruction right after.
//
// - Construction opens `Q_Inconsistencia`; FormCreate then fills the report's header texts:
//   `sEmpresaContabil` with the current company's name ("<Todas>" without one) and
//   `sPeriodoContabil` with two reads of the server date, "dd/mm/yyyy a dd/mm/yyyy".
// - The grid shows six columns (gridColumns()); the description is cut to 250 characters there and
//   printed whole in the report. refreshGrid() re-reads both after the query was reopened.
// - `Relatorio` is laid out from a table of bands and controls; its header labels read "-" until
//   RelatorioBeforePrint sets them. B_ImprimeClick sends it to the printer; the device stays
//   "Printer" afterwards.
// Database errors of the construction and of FormCreate leave them.

#include "forms/TF_Single_Form5.h"
#include "platform/db/Query.h"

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
namespace report {
class QueryPipeline;
class Report;
} // namespace report

class TF_ProcessarContabilizacaoInconsistencia : public forms::TF_Single_Form5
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

    void FormCreate() override;
    void RelatorioBeforePrint();
    void B_ImprimeClick();

    db::Query& Q_Inconsistencia() { return *m_qInconsistencia; }
    report::Report& Relatorio() { return *m_relatorio; }
    QTableView* cxGrid1DBTableView1() const { return m_grid; }
    QLabel* footerSummary() const { return m_footer; }
    QToolButton* B_Imprime() const { return m_bImprime; }
    const QString& sEmpresaContabil() const { return m_sEmpresaContabil; }
    const QString& sPeriodoContabil() const { return m_sPeriodoContabil; }

    void refreshGrid();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void buildReport();
    void configureGridColumns();
    void placeGrid();
    QString footerText();

    std::unique_ptr<db::Query> m_qInconsistencia;
    std::unique_ptr<report::QueryPipeline> m_qRelatorio;
    std::unique_ptr<report::Report> m_relatorio;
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
