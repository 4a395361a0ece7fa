/*
 * Shows the accounting inconsistencies of zarno_fis.inconsistencia_contabilizacao in a grid with a
 * count footer, and prints them as a report. One db::Query feeds both outputs: a QueryTableModel
 * behind a caption proxy for the grid, and a QueryPipeline for the report. The constructor builds
 * the toolbar button, grid, footer and report bands, then opens the query and calls refreshGrid.
 * Whenever the query is reopened, refreshGrid must follow so the model, footer and columns match
 * the new result. FormCreate computes the company and period texts that RelatorioBeforePrint
 * writes into the report header when printing starts.
 */
#include "TF_ProcessarContabilizacaoInconsistencia.h"

#include "data/U_ZARNO.h"
#include "forms/ToolBarStrip.h"
#include "platform/db/QueryTableModel.h"
#include "platform/db/Value.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/DateFormat.h"
#include "platform/ui/ErrorGuard.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QToolButton>

namespace zarno {

// The destructor clears this reference only when it points at the instance being destroyed.
TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

const QStringList& inconsistenciaSql()
{
    // "i.*" returns every table column, so column positions are not fixed and the grid looks
    // columns up by name. DESCRICAO holds the first 250 characters of DESCRICAO_ERRO for the grid,
    // while the report memo prints DESCRICAO_ERRO in full.
    static const QStringList lines = {
        QStringLiteral("select i.*,"),
        QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("  from zarno_fis.inconsistencia_contabilizacao i"),
        QStringLiteral("order by i.data,"),
        QStringLiteral("         i.especie"),
        QStringLiteral(" "),
    };
    return lines;
}

// Grid captions replace the field names of the query's model.
class CaptionedColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Keyed by the logical column of the source model and refilled by configureGridColumns; a
    // column without an entry keeps the model's own header text.
    QHash<int, QString> captions;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only horizontal display headers are replaced; row headers and other roles pass through
        // to the source model.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && captions.contains(section))
            return captions.value(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

QString dateText(double dayCount)
{
    // Only the date part is formatted; the time of day carried in the fraction of the day count is
    // dropped.
    return ui::DateFormat::toText(db::fromDayCount(dayCount).date());
}

// The report's layout, in millimetres within each band.
enum class Band
{
    Header,
    Detail,
    Footer
};
enum class Kind
{
    Label,
    Field,
    Memo,
    Line,
    PrintDate,
    PageNumber
};
struct LayoutItem
{
    // band selects which report band receives the control. kind selects the factory in
    // makeControl. left, top and width are in millimetres, and points is the font size.
    Band band;
    Kind kind;
    const char* name;
    // Null for lines and system variables, which makeControl turns into an empty QString.
    const char* content; // caption or field
    double left, top, width;
    double points;
    bool bold, italic;
    Qt::Alignment alignment;
};

// All four horizontal rules use this one width.
constexpr double kRuleWidth = 202.142;
constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kRight = Qt::AlignRight;

const std::vector<LayoutItem>& reportLayout()
{
    // Header captions line up with the detail fields below them: for example "Data" and DATA both
    // start at 13.229 mm, and "Documento" and DOCUMENTO at 86.519 mm. The names pplbEmpresa and
    // pplbPeriodo must match those used in RelatorioBeforePrint.
    static const std::vector<LayoutItem> items = {
        {Band::Header, Kind::Label, "ppLabel1", "Relação Inconsistências Contabilização", 99.748, 11.377,
         97.102, 14, true, false, kRight},
        {Band::Header, Kind::Line, "ppLine1", nullptr, 0, 18.256, kRuleWidth, 0, false, false, kLeft},
        {Band::Header, Kind::Label, "ppLabel2", "Empresa:", 0.794, 20.638, 0, 9, false, true, kLeft},
        {Band::Header, Kind::Label, "pplbEmpresa", "-", 15.61, 20.638, 113.242, 9, false, true, kLeft},
        {Band::Header, Kind::Label, "ppLabel3", "Período:", 2.117, 25.4, 0, 9, false, true, kLeft},
        {Band::Header, Kind::Label, "pplbPeriodo", "-", 15.61, 25.4, 67.733, 9, false, true, kLeft},
        {Band::Header, Kind::Line, "ppLine2", nullptr, 0, 32.808, kRuleWidth, 0, false, false, kLeft},
        {Band::Header, Kind::Label, "ppLabel4", "Empresa", 0.794, 33.338, 0, 8, false, false, kLeft},
        {Band::Header, Kind::Label, "ppLabel5", "Data", 13.229, 33.338, 0, 8, false, false, kLeft},
        {Band::Header, Kind::Label, "ppLabel6", "Chave", 40.217, 33.338, 0, 8, false, false, kLeft},
        {Band::Header, Kind::Label, "ppLabel7", "Espécie", 49.477, 33.338, 0, 8, false, false, kLeft},
        {Band::Header, Kind::Label, "ppLabel8", "Documento", 86.519, 33.338, 0, 8, false, false, kLeft},
        {Band::Header, Kind::Label, "ppLabel9", "Descrição", 107.95, 33.338, 0, 8, false, false, kLeft},
        {Band::Header, Kind::Line, "ppLine3", nullptr, 0, 37.306, kRuleWidth, 0, false, false, kLeft},
        {Band::Detail, Kind::Field, "ppDBText1", "CODIGO_EMPRESA", 0.529, 0, 11.113, 8, false, false, kRight},
        {Band::Detail, Kind::Field, "ppDBText2", "DATA", 13.229, 0, 16.933, 8, false, false, kLeft},
        {Band::Detail, Kind::Field, "ppDBText3", "CHAVE", 30.956, 0, 17.463, 8, false, false, kRight},
        {Band::Detail, Kind::Field, "ppDBText4", "ESPECIE", 49.213, 0, 35.983, 8, false, false, kLeft},
        {Band::Detail, Kind::Field, "ppDBText5", "DOCUMENTO", 86.519, 0, 20.638, 8, false, false, kLeft},
        {Band::Detail, Kind::Memo, "ppDBMemo1", "DESCRICAO_ERRO", 107.95, 0, 85.461, 8, false, false, kLeft},
        {Band::Footer, Kind::Line, "ppLine4", nullptr, 0, 0, kRuleWidth, 0, false, false, kLeft},
        {Band::Footer, Kind::Label, "ppLabel10", "Zarno - Sistemas Corporativos - RB", 0, 0.529, 0, 9, false,
         false, kLeft},
        {Band::Footer, Kind::Label, "ppLabel11", "Emissão:", 138.377, 0.529, 0, 9, false, false, kLeft},
        {Band::Footer, Kind::PrintDate, "ppSystemVariable1", nullptr, 153.723, 0.529, 0, 9, false, false,
         kLeft},
        {Band::Footer, Kind::Label, "ppLabel12", "Pag.:", 178.859, 0.529, 0, 9, false, false, kLeft},
        {Band::Footer, Kind::PageNumber, "ppSystemVariable2", nullptr, 194.998, 0.529, 7.144, 9, false, false,
         kRight},
    };
    return items;
}

std::unique_ptr<report::ReportControl> makeControl(const LayoutItem& item)
{
    const QString name = QString::fromLatin1(item.name);
    const QString content = item.content ? QString::fromUtf8(item.content) : QString();
    std::unique_ptr<report::ReportControl> control;
    switch (item.kind) {
    case Kind::Label:
        control = report::ReportControl::label(name, content, item.left, item.top, item.width);
        // A label with width 0 sizes itself to its caption; a label with a width, such as
        // pplbEmpresa at 113.242 mm, keeps that width.
        control->setAutoSize(item.width <= 0);
        break;
    case Kind::Field:
        control = report::ReportControl::dataText(name, content, item.left, item.top, item.width);
        break;
    case Kind::Memo:
        control = report::ReportControl::dataMemo(name, content, item.left, item.top, item.width);
        // A stretching, word-wrapped memo lets a long DESCRICAO_ERRO grow the detail band, which
        // is set to dynamic height in buildReport.
        control->setStretch(true).setWordWrap(true);
        break;
    case Kind::Line:
        // Returns early, so lines get no font or alignment.
        return report::ReportControl::line(name, item.left, item.top, item.width);
    case Kind::PrintDate:
        control = report::ReportControl::systemVariable(name, report::SystemVariable::PrintDate, item.left,
                                                        item.top, item.width);
        break;
    case Kind::PageNumber:
        control = report::ReportControl::systemVariable(name, report::SystemVariable::PageNumber, item.left,
                                                        item.top, item.width);
        // A fixed 7.144 mm box with right alignment keeps the page number flush with the right
        // edge whatever its number of digits.
        control->setAutoSize(false);
        break;
    }
    // Applies to every kind except lines, which returned above.
    control->setFont(item.points, item.bold, item.italic);
    control->setAlignment(item.alignment);
    return control;
}

} // namespace

const std::vector<TF_ProcessarContabilizacaoInconsistencia::GridColumn>&
TF_ProcessarContabilizacaoInconsistencia::gridColumns()
{
    // Order here is the order of the visible grid columns. A width of 0, as for DESCRICAO, keeps
    // the header's default width.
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
    : TF_Single_Form5(parent), m_qInconsistencia(std::make_unique<db::Query>(QStringLiteral("Data_Base"))),
      m_qRelatorio(std::make_unique<report::QueryPipeline>(m_qInconsistencia.get())),
      m_relatorio(std::make_unique<report::Report>(QStringLiteral("Relatorio")))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(885, 560);
    buildWindow();
    buildReport();
    // The constructor runs the statement itself, so a database error leaves the constructor and
    // reaches whoever creates the window.
    m_qInconsistencia->setSql(inconsistenciaSql());
    m_qInconsistencia->open();
    refreshGrid();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    // Runs in the destructor body, before the owned query members are destroyed and before the
    // base class deletes the child model and grid, so the grid stops reading the model first.
    m_grid->setModel(nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::buildWindow()
{
    Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8);
    m_bImprime = Panel_ToolBar->addToolButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                              QStringLiteral("Imprimir o relatório"), 70,
                                              QStyle::SP_FileDialogDetailedView);
    connect(m_bImprime, &QToolButton::clicked, this, ui::guarded(this, [this] { B_ImprimeClick(); }));

    // Data flows from the query into this model, through CaptionedColumns, and into the grid.
    m_dsInconsistencia = new db::QueryTableModel(this);
    m_dsInconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    auto* captioned = new CaptionedColumns(this);
    captioned->setSourceModel(m_dsInconsistencia);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_grid->setModel(captioned);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is view-only; rows are selected whole and never edited in place.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setVisible(false);

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("cxGrid1DBTableView1Footer"));
    m_footer->setAutoFillBackground(true);
    QPalette footerColours = m_footer->palette();
    footerColours.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    footerColours.setColor(QPalette::WindowText, Qt::black);
    m_footer->setPalette(footerColours);
    m_footer->setContentsMargins(4, 2, 4, 2);
    // Gives the initial geometry; resizeEvent repeats the placement whenever the window's size
    // changes.
    placeGrid();
}

void TF_ProcessarContabilizacaoInconsistencia::buildReport()
{
    report::PageSetup& page = m_relatorio->pageSetup();
    page.setPaperSize(QSizeF(210.079, 296.863));
    page.setOrientation(report::PageSetup::Orientation::Portrait);
    page.setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    // Set to Screen while the report is built; B_ImprimeClick switches it to Printer before each
    // print.
    m_relatorio->setDeviceType(QStringLiteral("Screen"));
    m_relatorio->setDocumentTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    m_relatorio->setPipeline(m_qRelatorio.get());
    // Runs when printing starts, so the header labels show the texts computed by FormCreate.
    m_relatorio->setBeforePrint([this] { RelatorioBeforePrint(); });
    m_relatorio->pageHeader().setHeight(38.1);
    m_relatorio->detail().setHeight(3.704).setDynamicHeight(true);
    m_relatorio->pageFooter().setHeight(5.027);
    // Any item that is neither Header nor Detail goes to the page footer.
    for (const LayoutItem& item : reportLayout()) {
        report::ReportBand& band = item.band == Band::Header   ? m_relatorio->pageHeader()
                                   : item.band == Band::Detail ? m_relatorio->detail()
                                                               : m_relatorio->pageFooter();
        band.add(makeControl(item));
    }
}

void TF_ProcessarContabilizacaoInconsistencia::resizeEvent(QResizeEvent* event)
{
    TF_Single_Form5::resizeEvent(event);
    // Runs the placement under ErrorGuard, so an error there goes through the module's error
    // handling and does not leave the event handler.
    ui::ErrorGuard::run(this, [this] { placeGrid(); });
}

void TF_ProcessarContabilizacaoInconsistencia::placeGrid()
{
    // The grid fills the space between the toolbar strip and the footer label. At 885×560 with
    // toolbar height H and footer height f, the grid is 560−H−f pixels tall and the footer starts
    // at y=560−f.
    const int top = forms::ToolBarStrip::Height;
    const int footerHeight = m_footer->sizeHint().height();
    m_grid->setGeometry(0, top, width(), height() - top - footerHeight);
    m_footer->setGeometry(0, height() - footerHeight, width(), footerHeight);
}

void TF_ProcessarContabilizacaoInconsistencia::refreshGrid()
{
    // The footer counts every row, so the grid then shows every row already fetched.
    m_footer->setText(footerText());
    // Rebinding to the query and resetting makes the model read the current result instead of any
    // rows cached from an earlier open.
    m_dsInconsistencia->setQuery(m_qInconsistencia.get());
    m_dsInconsistencia->reset();
    // Must follow the reset, because a reopened query can return its fields at different
    // positions.
    configureGridColumns();
}

void TF_ProcessarContabilizacaoInconsistencia::configureGridColumns()
{
    // The cast holds because buildWindow installed a CaptionedColumns as the grid's model.
    auto* captioned = static_cast<CaptionedColumns*>(m_grid->model());
    captioned->captions.clear();
    QHeaderView* header = m_grid->horizontalHeader();
    const QStringList fields = m_qInconsistencia->fieldNames();
    // All columns are hidden first, then only those listed in gridColumns are shown, captioned and
    // moved into visual order.
    for (int column = 0; column < fields.size(); ++column)
        m_grid->setColumnHidden(column, true);
    int visualPosition = 0;
    for (const GridColumn& column : gridColumns()) {
        const int logical = fields.indexOf(QString::fromLatin1(column.field));
        if (logical < 0)
            continue;
        m_grid->setColumnHidden(logical, false);
        captioned->captions.insert(logical, QString::fromUtf8(column.caption));
        // Each found field goes to the next visual slot. If DATA is logical column 3, it lands at
        // visual 1, right after CODIGO_EMPRESA; a missing field is skipped and uses no slot.
        header->moveSection(header->visualIndex(logical), visualPosition++);
        if (column.width > 0)
            m_grid->setColumnWidth(logical, column.width);
    }
}

QString TF_ProcessarContabilizacaoInconsistencia::footerText()
{
    db::Query& query = *m_qInconsistencia;
    const int companyColumn = query.fieldNames().indexOf(QStringLiteral("CODIGO_EMPRESA"));
    qint64 count = 0;
    // Gives 0 when the query is not active or has no CODIGO_EMPRESA column; otherwise rows with a
    // null company are not counted.
    if (query.isActive() && companyColumn >= 0) {
        const int rows = query.recordCount();
        for (int row = 0; row < rows; ++row)
            count += query.value(row, companyColumn).isNull() ? 0 : 1;
    }
    // Display format "Total:,0": the count with thousands separators, no decimals.
    return QStringLiteral("Total:") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(count);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    // Calls the base FormCreate before anything else. A company code of 0 makes NomeEmpresa return
    // "<Todas>" without querying.
    TF_Single_Form5::FormCreate();
    m_sEmpresaContabil = NomeEmpresa(EmpresaAtual().toInt());
    // Each end of the period comes from its own query of the server clock.
    const QString first = dateText(DataHoraServidor());
    const QString second = dateText(DataHoraServidor());
    m_sPeriodoContabil = first + QStringLiteral(" a ") + second;
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    // Looks up controls by the names given in reportLayout, so renaming either label there breaks
    // these lookups.
    m_relatorio->controlByName(QStringLiteral("pplbEmpresa")).setCaption(m_sEmpresaContabil);
    m_relatorio->controlByName(QStringLiteral("pplbPeriodo")).setCaption(m_sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // Switches from the Screen device set in buildReport, so this print goes to the printer.
    m_relatorio->setDeviceType(QStringLiteral("Printer"));
    m_relatorio->print();
}

} // namespace zarno
