#include "TF_ProcessarContabilizacaoInconsistencia.h"

#include "data/U_ZARNO.h"

#include "platform/db/QueryTableModel.h"
#include "platform/db/Value.h"
#include "platform/ui/DateFormat.h"
#include "platform/ui/ErrorGuard.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarno {

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

const QStringList kInconsistenciaSql = {
    QStringLiteral("select i.*,"),
    QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
    QStringLiteral("  from zarno_fis.inconsistencia_contabilizacao i"),
    QStringLiteral("order by i.data,"),
    QStringLiteral("         i.especie"),
    QStringLiteral(" "),
};

// Grid captions replace the field names of the query's model.
class CaptionedColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QHash<int, QString> captions;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && captions.contains(section))
            return captions.value(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

QString dateText(double dayCount)
{
    return ui::DateFormat::toText(db::fromDayCount(dayCount).date());
}

QFont toolbarFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPointSize(8);
    font.setBold(true);
    return font;
}

} // namespace

const std::vector<TF_ProcessarContabilizacaoInconsistencia::GridColumn>&
TF_ProcessarContabilizacaoInconsistencia::gridColumns()
{
    static const std::vector<GridColumn> columns = {
        {"cxGrid1DBTableView1CODIGO_EMPRESA", "Empresa", "CODIGO_EMPRESA", 76},
        {"cxGrid1DBTableView1DATA", "Data", "DATA", 74},
        {"cxGrid1DBTableView1CHAVE", "Chave", "CHAVE", 69},
        {"cxGrid1DBTableView1ESPECIE", "Espécie", "ESPECIE", 126},
        {"cxGrid1DBTableView1DOCUMENTO", "Documento", "DOCUMENTO", 146},
        {"cxGrid1DBTableView1DESCRICAO", "Descrição", "DESCRICAO", 0},
    };
    return columns;
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      m_qInconsistencia(std::make_unique<db::Query>(QStringLiteral("Data_Base")))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(885, 560);
    buildLayout();
    m_qInconsistencia->setSql(kInconsistenciaSql);
    m_qInconsistencia->open();
    refreshGrid();
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    m_grid->setModel(nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    m_bImprime = new QToolButton(toolbar);
    m_bImprime->setObjectName(QStringLiteral("B_Imprime"));
    m_bImprime->setText(QStringLiteral("&Imprime"));
    m_bImprime->setToolTip(QStringLiteral("Imprimir o relatório"));
    m_bImprime->setAutoRaise(true);
    m_bImprime->setFont(toolbarFont());
    QPalette navy = m_bImprime->palette();
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    m_bImprime->setPalette(navy);
    toolbar->addSeparator();
    toolbar->addWidget(m_bImprime);
    connect(m_bImprime, &QToolButton::clicked, this, ui::guarded(this, [this] { B_ImprimeClick(); }));
    layout->addWidget(toolbar);

    m_dsInconsistencia = new db::QueryTableModel(this);
    m_dsInconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    auto* captioned = new CaptionedColumns(this);
    captioned->setSourceModel(m_dsInconsistencia);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_grid->setModel(captioned);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setVisible(false);
    layout->addWidget(m_grid, 1);

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("cxGrid1DBTableView1Footer"));
    m_footer->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_footer);
}

void TF_ProcessarContabilizacaoInconsistencia::refreshGrid()
{
    m_dsInconsistencia->setQuery(m_qInconsistencia.get());
    m_dsInconsistencia->reset();
    configureGridColumns();
    m_footer->setText(footerText());
}

void TF_ProcessarContabilizacaoInconsistencia::configureGridColumns()
{
    auto* captioned = static_cast<CaptionedColumns*>(m_grid->model());
    captioned->captions.clear();
    QHeaderView* header = m_grid->horizontalHeader();
    const QStringList fields = m_qInconsistencia->fieldNames();
    for (int column = 0; column < fields.size(); ++column)
        m_grid->setColumnHidden(column, true);
    int visualPosition = 0;
    for (const GridColumn& column : gridColumns()) {
        const int logical = fields.indexOf(QString::fromLatin1(column.field), 0);
        if (logical < 0)
            continue;
        m_grid->setColumnHidden(logical, false);
        captioned->captions.insert(logical, QString::fromUtf8(column.caption));
        header->moveSection(header->visualIndex(logical), visualPosition++);
        if (column.width > 0)
            m_grid->setColumnWidth(logical, column.width);
    }
    header->setStretchLastSection(true);
}

QString TF_ProcessarContabilizacaoInconsistencia::footerText()
{
    db::Query& query = *m_qInconsistencia;
    const int companyColumn = query.fieldNames().indexOf(QStringLiteral("CODIGO_EMPRESA"));
    qint64 count = 0;
    if (query.isActive() && companyColumn >= 0) {
        const int rows = query.recordCount();
        for (int row = 0; row < rows; ++row)
            count += query.value(row, companyColumn).isNull() ? 0 : 1;
    }
    return QStringLiteral("Total:") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(count);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    m_sEmpresaContabil = NomeEmpresa(EmpresaAtual().toInt());
    const QString first = dateText(DataHoraServidor());
    const QString second = dateText(DataHoraServidor());
    m_sPeriodoContabil = first + QStringLiteral(" a ") + second;
}

void TF_ProcessarContabilizacaoInconsistencia::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
}

} // namespace zarno
