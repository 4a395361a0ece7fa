/*
 * Builds the Shipping Report window's controls and places them at fixed pixel positions. The
 * constructor runs the steps in a set order: the company row, one row per CriteriaTable entry, the
 * options and radio groups, and then the bottom panel pinned to the bottom edge. Each criterion
 * row gets a check box and an input whose kind comes from the table, plus a search button and a
 * description label when the table names them. The widgets are found again in two ways: by their
 * table row through m_controls, and by object name through the public members that nameControls
 * fills.
 */
#include "TCF_RExpedicao.h"

#include "DBLookupComboBox.h"
#include "ElidedLabel.h"
#include "RadioGroup.h"
#include "forms/TNumEdit.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Look.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <limits>

namespace zarno::shipping {

namespace {

// Geometry of the criteria rows.
constexpr int CheckLeft = 12;
// The column for the check boxes and captions; the inputs start at InputLeft, 4 px to the right of
// it.
constexpr int CheckWidth = 124;
constexpr int InputLeft = 140;
constexpr int FirstRowTop = 47;
// Rows are RowStep apart, so a row's top is FirstRowTop + RowStep * windowRow. For example,
// windowRow 2 sits at 47 + 54 = 101.
constexpr int RowStep = 27;
constexpr int RowHeight = 21;
constexpr int NumberWidth = 68;
constexpr int SearchButtonSize = 21;
constexpr int DateWidth = 150;
constexpr int RangeWordWidth = 14;
// Gap on both sides of the "a" word between the two date boxes of a range.
constexpr int RangeGap = 3;
constexpr int CompanyWidth = 316;
// Right-hand margin, used to size description labels so they end 12 px inside the 547 px client
// width.
constexpr int RightMargin = 12;

// Options and radio groups below the rows.
constexpr int OptionsTop = 456;
// Vertical distance between the two option check boxes.
constexpr int OptionStep = 22;
constexpr int ReportTypeTop = 502;
constexpr int ReportTypeHeight = 44;
// The break group sits 5 px below the report-type group, which ends at 502 + 44 = 546.
constexpr int BreakTop = 551;
constexpr int BreakHeight = 42;
constexpr int RadioGroupWidth = 523;

// Draws a 14 x 14 magnifier (a ring plus a round-capped handle) in navy on a transparent pixmap.
// The same icon is shared by every search button.
QIcon searchIcon()
{
    QPixmap picture(14, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ui::Look::navy(), 1.6));
    painter.drawEllipse(QRectF(1.5, 1.5, 7.5, 7.5));
    painter.setPen(QPen(ui::Look::navy(), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8.6, 8.6), QPointF(12.5, 12.5));
    return QIcon(picture);
}

// Creates a plain label with the given object name, so the label can later be found by findChild.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

// Bold navy; a description wider than the label is cut with "…" and shown whole as its tool tip.
QLabel* makeDescriptionLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new ElidedLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(ui::Look::boldFormFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::Look::navy());
    label->setPalette(palette);
    return label;
}

// QDateEdit derives from QDateTimeEdit, so both kinds come back as QDateTimeEdit. withTime picks
// the class and whether the seconds are shown.
QDateTimeEdit* makeDateBox(QWidget* parent, const char* name, bool withTime, const QRect& geometry)
{
    QDateTimeEdit* box = withTime ? new QDateTimeEdit(parent) : new QDateEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDisplayFormat(withTime ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    box->setGeometry(geometry);
    return box;
}

} // namespace

// The order matters. placeBottomPanel needs pnlBottom and the final height, so it comes last.
// nameControls (called from buildCriteriaRows) needs every row widget to exist already.
TCF_RExpedicao::TCF_RExpedicao(QWidget* parent) : forms::TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_RExpedicao"));
    setWindowTitle(QStringLiteral("Relatório de Expedição"));
    setFixedSize(ClientWidth, DesignHeight);
    buildCompanyRow(FirstRowTop);
    buildCriteriaRows();
    buildOptions();
    buildBottomPanel();
    placeBottomPanel();
}

void TCF_RExpedicao::buildCompanyRow(int top)
{
    // The caption is shifted 3 px down so its text lines up with the 21 px high list box.
    Label9 = makeLabel(this, "Label9", QStringLiteral("Empresa"), QRect(CheckLeft, top + 3, CheckWidth, 15));
    DBLookupComboBox1 = new DBLookupComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setGeometry(InputLeft, top, CompanyWidth, RowHeight);
}

void TCF_RExpedicao::buildCriteriaRows()
{
    const QIcon search = searchIcon();
    // One slot per table row, indexed by the row's position in rows(). Widgets are filled in the
    // order given by windowOrder.
    m_controls.resize(CriteriaTable::rows().size());
    for (const CriterionRow* row : CriteriaTable::windowOrder()) {
        // The index is the row's offset inside rows(), so windowOrder must hand out pointers into
        // that same array.
        CriterionControls& controls =
            m_controls[static_cast<std::size_t>(row - CriteriaTable::rows().data())];
        const int top = FirstRowTop + RowStep * row->windowRow;
        controls.check = new QCheckBox(QString::fromUtf8(row->caption), this);
        controls.check->setObjectName(QLatin1String(row->check));
        controls.check->setChecked(row->tickedAtDesign);
        controls.check->setGeometry(CheckLeft, top + 2, CheckWidth, 17);

        // right tracks where the row's last widget ends, so the search button and the label follow
        // on from it.
        int right = InputLeft;
        if (row->isNumberBox()) {
            auto* box = new forms::TNumEdit(this);
            box->setObjectName(QLatin1String(row->box));
            box->setDecimals(0);
            box->setShowSeparator(false);
            box->setAlignment(Qt::AlignRight);
            box->setGeometry(InputLeft, top, NumberWidth, RowHeight);
            controls.number = box;
            controls.inputs = {box};
            // A number row ends at 140 + 68 = 208. Its search button goes at 211, and its label
            // starts at 240 with a width of 547 - 12 - 240 = 295.
            right += NumberWidth;
        } else if (row->input == CriterionInput::Text) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QLatin1String(row->box));
            edit->setGeometry(InputLeft, top, row->textWidth, RowHeight);
            // QLineEdit caps text at 32767 characters by default. Raising the cap to the int
            // maximum lets a long list of codes be kept whole.
            edit->setMaxLength(std::numeric_limits<int>::max());
            controls.text = edit;
            controls.inputs = {edit};
            right += row->textWidth;
        } else {
            const bool withTime = row->input == CriterionInput::DateTimes;
            controls.from =
                makeDateBox(this, row->from, withTime, QRect(InputLeft, top, DateWidth, RowHeight));
            const int wordLeft = InputLeft + DateWidth + RangeGap;
            QLabel* word =
                makeLabel(this, row->word, QStringLiteral("a"), QRect(wordLeft, top + 3, RangeWordWidth, 15));
            word->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const int toLeft = wordLeft + RangeWordWidth + RangeGap + 2;
            controls.to = makeDateBox(this, row->to, withTime, QRect(toLeft, top, DateWidth, RowHeight));
            // Both boxes of a range go in inputs, so enabling and the F3 filter act on each of
            // them.
            controls.inputs = {controls.from, controls.to};
        }

        if (row->button) {
            QToolButton* button = ui::Look::makeToolButton(
                this, QLatin1String(row->button), QString(), QString::fromUtf8(row->hint),
                QSize(SearchButtonSize, SearchButtonSize), QStyle::SP_FileDialogContentsView);
            button->setIcon(search);
            button->setIconSize(QSize(14, 14));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            // The button follows the input 3 px to the right; right then moves past it by 3 + 21.
            button->move(right + 3, top);
            controls.button = button;
            right += 3 + SearchButtonSize;
        }
        if (row->label) {
            // The description label fills the space from 8 px after the last widget up to the
            // right margin.
            const int left = right + 8;
            controls.description = makeDescriptionLabel(
                this, row->label, QRect(left, top + 3, ClientWidth - RightMargin - left, 15));
        }
    }
    // Every row widget now exists with its object name, so the named members can be looked up.
    nameControls();
}

const TCF_RExpedicao::CriterionControls& TCF_RExpedicao::controlsOf(const CriterionRow& row) const
{
    // Uses at(), so a row that is not inside rows() throws instead of reading outside the vector.
    return m_controls.at(static_cast<std::size_t>(&row - CriteriaTable::rows().data()));
}

const TCF_RExpedicao::CriterionControls& TCF_RExpedicao::controlsOf(const QString& key) const
{
    return controlsOf(CriteriaTable::row(key));
}

template <typename T> void TCF_RExpedicao::name(T*& member, const char* objectName)
{
    // Searches direct children only, and the member stays null if no child has that name. Each
    // string here must match the object name the table gives the widget.
    member = findChild<T*>(QLatin1String(objectName), Qt::FindDirectChildrenOnly);
}

// The controls of the criteria rows under the names the handlers and drivers use.
void TCF_RExpedicao::nameControls()
{
    name(cbRegiao, "cbRegiao");
    name(nEdit6, "nEdit6");
    name(B_Regiao, "B_Regiao");
    name(Label10, "Label10");
    name(cbRomaneio, "cbRomaneio");
    name(nEdit1, "nEdit1");
    name(B_Romaneio, "B_Romaneio");
    name(Label1, "Label1");
    name(cbPedido, "cbPedido");
    name(nEdit2, "nEdit2");
    name(B_Pedido, "B_Pedido");
    name(Label2, "Label2");
    name(cbAgente, "cbAgente");
    name(nEdit5, "nEdit5");
    name(B_Agente, "B_Agente");
    name(Label8, "Label8");
    name(cbCliente, "cbCliente");
    name(nEdit4, "nEdit4");
    name(B_Cliente, "B_Cliente");
    name(Label6, "Label6");
    name(cbProduto, "cbProduto");
    name(nEdit3, "nEdit3");
    name(B_Produto, "B_Produto");
    name(Label3, "Label3");
    name(cbLinhas, "cbLinhas");
    name(sEdit1, "sEdit1");
    name(B_Linhas, "B_Linhas");
    name(cbCaixa, "cbCaixa");
    name(sEdit4, "sEdit4");
    name(cbOp, "cbOp");
    name(nEdit7, "nEdit7");
    name(b_Op, "b_Op");
    name(Label12, "Label12");
    name(cbProducao, "cbProducao");
    name(AdrockDateTimeEdit1, "AdrockDateTimeEdit1");
    name(Label5, "Label5");
    name(AdrockDateTimeEdit2, "AdrockDateTimeEdit2");
    name(CbEtiqueta, "CbEtiqueta");
    name(cxDateEtiquetaInicial, "cxDateEtiquetaInicial");
    name(Label11, "Label11");
    name(cxDateEtiquetaFinal, "cxDateEtiquetaFinal");
    name(cbMovimento, "cbMovimento");
    name(AdrockDateTimeEdit3, "AdrockDateTimeEdit3");
    name(Label4, "Label4");
    name(AdrockDateTimeEdit4, "AdrockDateTimeEdit4");
    name(cbFaturamento, "cbFaturamento");
    name(AdrockDateTimeEdit5, "AdrockDateTimeEdit5");
    name(Label7, "Label7");
    name(AdrockDateTimeEdit6, "AdrockDateTimeEdit6");
    name(cbUnidadeFabril, "cbUnidadeFabril");
    name(sEdit2, "sEdit2");
}

void TCF_RExpedicao::buildOptions()
{
    CheckBox1 = new QCheckBox(QStringLiteral("Imprimir Observação nos Pedidos"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The two options are OptionStep apart, at 456 and 478.
    CheckBox1->setGeometry(CheckLeft, OptionsTop, 300, 17);
    cbCodRastreabilidade = new QCheckBox(QStringLiteral("Imprimir Código de Rastreabilidade"), this);
    cbCodRastreabilidade->setObjectName(QStringLiteral("cbCodRastreabilidade"));
    cbCodRastreabilidade->setGeometry(CheckLeft, OptionsTop + OptionStep, 300, 17);

    rgTipoImpressaoNovo = new RadioGroup(
        QStringLiteral("rgTipoImpressaoNovo"), QStringLiteral("Tipo de Impressão"),
        {QStringLiteral("Analítico"), QStringLiteral("Sintético")}, 2, RadioGroup::Frame::Captioned, this);
    rgTipoImpressaoNovo->setGeometry(CheckLeft, ReportTypeTop, RadioGroupWidth, ReportTypeHeight);
    // Both groups start on their first item: Analítico, and break by Linha.
    rgTipoImpressaoNovo->setItemIndex(0);

    rdgQuebra = new RadioGroup(QStringLiteral("rdgQuebra"), QStringLiteral("Quebra por"),
                               {QStringLiteral("Linha"), QStringLiteral("Pedido")}, 2,
                               RadioGroup::Frame::Captioned, this);
    rdgQuebra->setGeometry(CheckLeft, BreakTop, RadioGroupWidth, BreakHeight);
    rdgQuebra->setItemIndex(0);
}

void TCF_RExpedicao::buildBottomPanel()
{
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    // The panel starts at 42 + 35 = 77 px high. Its final height and position are set later by
    // setBottomPanelHeight and placeBottomPanel.
    pnlBottom->resize(ClientWidth, BreakHeight + 35);
    Label13 = makeLabel(pnlBottom, "Label13", QStringLiteral("Nome Relatório"), QRect(CheckLeft, 9, 120, 15));
    EdtNomeRelatorio = new QLineEdit(pnlBottom);
    EdtNomeRelatorio->setObjectName(QStringLiteral("EdtNomeRelatorio"));
    EdtNomeRelatorio->setGeometry(InputLeft, 6, 273, RowHeight);
    Label14 = makeLabel(pnlBottom, "Label14", QStringLiteral("Nomenclatura coluna Desossa/Embalagem"),
                        QRect(CheckLeft, 43, 215, 15));
    cxColuna = new RadioGroup(QStringLiteral("cxColuna"), QString(),
                              {QStringLiteral("Desossa/Embalagem"), QStringLiteral("Data Produção")}, 2,
                              RadioGroup::Frame::None, pnlBottom);
    // The caption choice fills from x 230 to the right margin, a width of 547 - 12 - 230 = 305.
    cxColuna->setGeometry(230, 38, ClientWidth - RightMargin - 230, 25);
    cxColuna->setItemIndex(0);
}

void TCF_RExpedicao::setClientHeight(int height)
{
    // A fixed size, so the user cannot resize the window. The height is changed only by this call.
    setFixedSize(ClientWidth, height);
    placeBottomPanel();
}

void TCF_RExpedicao::setBottomPanelHeight(int height)
{
    pnlBottom->resize(pnlBottom->width(), height);
    placeBottomPanel();
}

void TCF_RExpedicao::placeBottomPanel()
{
    // Keeps the panel's height and moves it so it ends at the window's bottom edge. For example,
    // at 633 high with a 77 px panel, the panel goes to y 556.
    pnlBottom->setGeometry(0, height() - pnlBottom->height(), width(), pnlBottom->height());
}

void TCF_RExpedicao::changeEvent(QEvent* event)
{
    forms::TF_Print_Form5::changeEvent(event);
    // The fixed Portuguese title is put back after a language change, in case the change replaced
    // it.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(QStringLiteral("Relatório de Expedição"));
}

void TCF_RExpedicao::resizeEvent(QResizeEvent* event)
{
    forms::TF_Print_Form5::resizeEvent(event);
    // Any resize, including one caused by setFixedSize, moves the panel back to the bottom edge;
    // errors are caught by ErrorGuard.
    ui::ErrorGuard::run(this, [this] { placeBottomPanel(); });
}

} // namespace zarno::shipping
