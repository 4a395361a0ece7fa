#include "TCF_RExpedicao.h"

#include "DBLookupComboBox.h"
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

namespace zarno::shipping {

namespace {

// Geometry of the criteria rows.
constexpr int CheckLeft = 12;
constexpr int CheckWidth = 124;
constexpr int InputLeft = 140;
constexpr int FirstRowTop = 47;
constexpr int RowStep = 27;
constexpr int RowHeight = 21;
constexpr int NumberWidth = 68;
constexpr int SearchButtonSize = 21;
constexpr int DateWidth = 150;
constexpr int RangeWordWidth = 14;
constexpr int RangeGap = 3;
constexpr int CompanyWidth = 316;
constexpr int RightMargin = 12;

// Options and radio groups below the rows.
constexpr int OptionsTop = 456;
constexpr int OptionStep = 22;
constexpr int ReportTypeTop = 502;
constexpr int ReportTypeHeight = 44;
constexpr int BreakTop = 551;
constexpr int BreakHeight = 42;
constexpr int RadioGroupWidth = 523;

enum class RowInput
{
    Number,
    Text,
    Dates,
    DatesWithTime
};

using Self = TCF_RExpedicao;

// One criterion row of the layout; which members apply depends on the input kind.
struct CriterionRow
{
    RowInput input;
    QCheckBox* Self::*check;
    const char* checkName;
    const char* caption;
    bool ticked;
    forms::TNumEdit* Self::*number = nullptr;
    QLineEdit* Self::*text = nullptr;
    int textWidth = 0;
    const char* inputName = nullptr;
    QToolButton* Self::*button = nullptr;
    const char* buttonName = nullptr;
    const char* hint = nullptr;
    QLabel* Self::*label = nullptr;
    const char* labelName = nullptr;
    QDateTimeEdit* Self::*from = nullptr;
    const char* fromName = nullptr;
    QLabel* Self::*word = nullptr;
    const char* wordName = nullptr;
    QDateTimeEdit* Self::*to = nullptr;
    const char* toName = nullptr;
};

CriterionRow numberRow(QCheckBox* Self::*check, const char* checkName, const char* caption, bool ticked,
                       forms::TNumEdit* Self::*box, const char* boxName, QToolButton* Self::*button,
                       const char* buttonName, const char* hint, QLabel* Self::*label, const char* labelName)
{
    CriterionRow row{RowInput::Number, check, checkName, caption, ticked};
    row.number = box;
    row.inputName = boxName;
    row.button = button;
    row.buttonName = buttonName;
    row.hint = hint;
    row.label = label;
    row.labelName = labelName;
    return row;
}

CriterionRow textRow(QCheckBox* Self::*check, const char* checkName, const char* caption,
                     QLineEdit* Self::*edit, const char* editName, int width,
                     QToolButton* Self::*button = nullptr, const char* buttonName = nullptr,
                     const char* hint = nullptr)
{
    CriterionRow row{RowInput::Text, check, checkName, caption, false};
    row.text = edit;
    row.inputName = editName;
    row.textWidth = width;
    row.button = button;
    row.buttonName = buttonName;
    row.hint = hint;
    return row;
}

CriterionRow dateRow(RowInput kind, QCheckBox* Self::*check, const char* checkName, const char* caption,
                     QDateTimeEdit* Self::*from, const char* fromName, QLabel* Self::*word,
                     const char* wordName, QDateTimeEdit* Self::*to, const char* toName)
{
    CriterionRow row{kind, check, checkName, caption, false};
    row.from = from;
    row.fromName = fromName;
    row.word = word;
    row.wordName = wordName;
    row.to = to;
    row.toName = toName;
    return row;
}

// The criteria rows, top to bottom.
const std::vector<CriterionRow>& criteriaRows()
{
    static const std::vector<CriterionRow> rows = {
        numberRow(&Self::cbRegiao, "cbRegiao", "Região", false, &Self::nEdit6, "nEdit6", &Self::B_Regiao,
                  "B_Regiao", "", &Self::Label10, "Label10"),
        numberRow(&Self::cbRomaneio, "cbRomaneio", "Romaneio", true, &Self::nEdit1, "nEdit1",
                  &Self::B_Romaneio, "B_Romaneio", "Pesquisa Romaneios", &Self::Label1, "Label1"),
        numberRow(&Self::cbPedido, "cbPedido", "Pedido", false, &Self::nEdit2, "nEdit2", &Self::B_Pedido,
                  "B_Pedido", "Pesquisa Pedidos", &Self::Label2, "Label2"),
        numberRow(&Self::cbAgente, "cbAgente", "Agente", false, &Self::nEdit5, "nEdit5", &Self::B_Agente,
                  "B_Agente", "Pesquisa Pedidos", &Self::Label8, "Label8"),
        numberRow(&Self::cbCliente, "cbCliente", "Cliente", false, &Self::nEdit4, "nEdit4", &Self::B_Cliente,
                  "B_Cliente", "Pesquisa Clientes", &Self::Label6, "Label6"),
        numberRow(&Self::cbProduto, "cbProduto", "Produto", false, &Self::nEdit3, "nEdit3", &Self::B_Produto,
                  "B_Produto", "Pesquisa Produtos", &Self::Label3, "Label3"),
        textRow(&Self::cbLinhas, "cbLinhas", "Linhas", &Self::sEdit1, "sEdit1", 200, &Self::B_Linhas,
                "B_Linhas", "Busca Linhas"),
        textRow(&Self::cbCaixa, "cbCaixa", "No. Caixa", &Self::sEdit4, "sEdit4", 150),
        numberRow(&Self::cbOp, "cbOp", "Ordem de Produção", false, &Self::nEdit7, "nEdit7", &Self::b_Op,
                  "b_Op", "Pesquisa Produtos", &Self::Label12, "Label12"),
        dateRow(RowInput::Dates, &Self::cbProducao, "cbProducao", "Produção", &Self::AdrockDateTimeEdit1,
                "AdrockDateTimeEdit1", &Self::Label5, "Label5", &Self::AdrockDateTimeEdit2,
                "AdrockDateTimeEdit2"),
        dateRow(RowInput::Dates, &Self::CbEtiqueta, "CbEtiqueta", "Embalagem", &Self::cxDateEtiquetaInicial,
                "cxDateEtiquetaInicial", &Self::Label11, "Label11", &Self::cxDateEtiquetaFinal,
                "cxDateEtiquetaFinal"),
        dateRow(RowInput::DatesWithTime, &Self::cbMovimento, "cbMovimento", "Movimento",
                &Self::AdrockDateTimeEdit3, "AdrockDateTimeEdit3", &Self::Label4, "Label4",
                &Self::AdrockDateTimeEdit4, "AdrockDateTimeEdit4"),
        dateRow(RowInput::Dates, &Self::cbFaturamento, "cbFaturamento", "Faturamento",
                &Self::AdrockDateTimeEdit5, "AdrockDateTimeEdit5", &Self::Label7, "Label7",
                &Self::AdrockDateTimeEdit6, "AdrockDateTimeEdit6"),
        textRow(&Self::cbUnidadeFabril, "cbUnidadeFabril", "Unid. Fabril", &Self::sEdit2, "sEdit2", 38),
    };
    return rows;
}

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

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

QLabel* makeDescriptionLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    QLabel* label = makeLabel(parent, name, QString(), geometry);
    label->setFont(ui::Look::boldFormFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::Look::navy());
    label->setPalette(palette);
    return label;
}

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
    Label9 = makeLabel(this, "Label9", QStringLiteral("Empresa"), QRect(CheckLeft, top + 3, CheckWidth, 15));
    DBLookupComboBox1 = new DBLookupComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setGeometry(InputLeft, top, CompanyWidth, RowHeight);
}

void TCF_RExpedicao::buildCriteriaRows()
{
    const QIcon search = searchIcon();
    int top = FirstRowTop;
    for (const CriterionRow& row : criteriaRows()) {
        top += RowStep;
        auto* check = new QCheckBox(QString::fromUtf8(row.caption), this);
        check->setObjectName(QString::fromLatin1(row.checkName));
        check->setChecked(row.ticked);
        check->setGeometry(CheckLeft, top + 2, CheckWidth, 17);
        this->*row.check = check;

        int right = InputLeft;
        if (row.input == RowInput::Number) {
            auto* box = new forms::TNumEdit(this);
            box->setObjectName(QString::fromLatin1(row.inputName));
            box->setDecimals(0);
            box->setShowSeparator(false);
            box->setAlignment(Qt::AlignRight);
            box->setGeometry(InputLeft, top, NumberWidth, RowHeight);
            this->*row.number = box;
            right += NumberWidth;
        } else if (row.input == RowInput::Text) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QString::fromLatin1(row.inputName));
            edit->setGeometry(InputLeft, top, row.textWidth, RowHeight);
            this->*row.text = edit;
            right += row.textWidth;
        } else {
            const bool withTime = row.input == RowInput::DatesWithTime;
            this->*row.from =
                makeDateBox(this, row.fromName, withTime, QRect(InputLeft, top, DateWidth, RowHeight));
            const int wordLeft = InputLeft + DateWidth + RangeGap;
            QLabel* word = makeLabel(this, row.wordName, QStringLiteral("a"),
                                     QRect(wordLeft, top + 3, RangeWordWidth, 15));
            word->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            this->*row.word = word;
            const int toLeft = wordLeft + RangeWordWidth + RangeGap + 2;
            this->*row.to = makeDateBox(this, row.toName, withTime, QRect(toLeft, top, DateWidth, RowHeight));
        }

        if (row.button) {
            QToolButton* button = ui::Look::makeToolButton(
                this, QString::fromLatin1(row.buttonName), QString(), QString::fromUtf8(row.hint),
                QSize(SearchButtonSize, SearchButtonSize), QStyle::SP_FileDialogContentsView);
            button->setIcon(search);
            button->setIconSize(QSize(14, 14));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->move(right + 3, top);
            this->*row.button = button;
            right += 3 + SearchButtonSize;
        }
        if (row.label) {
            const int left = right + 8;
            this->*row.label = makeDescriptionLabel(
                this, row.labelName, QRect(left, top + 3, ClientWidth - RightMargin - left, 15));
        }
    }
}

void TCF_RExpedicao::buildOptions()
{
    CheckBox1 = new QCheckBox(QStringLiteral("Imprimir Observação nos Pedidos"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(CheckLeft, OptionsTop, 300, 17);
    cbCodRastreabilidade = new QCheckBox(QStringLiteral("Imprimir Código de Rastreabilidade"), this);
    cbCodRastreabilidade->setObjectName(QStringLiteral("cbCodRastreabilidade"));
    cbCodRastreabilidade->setGeometry(CheckLeft, OptionsTop + OptionStep, 300, 17);

    rgTipoImpressaoNovo = new RadioGroup(
        QStringLiteral("rgTipoImpressaoNovo"), QStringLiteral("Tipo de Impressão"),
        {QStringLiteral("Analítico"), QStringLiteral("Sintético")}, 2, RadioGroup::Frame::Captioned, this);
    rgTipoImpressaoNovo->setGeometry(CheckLeft, ReportTypeTop, RadioGroupWidth, ReportTypeHeight);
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
    cxColuna->setGeometry(230, 38, ClientWidth - RightMargin - 230, 25);
    cxColuna->setItemIndex(0);
}

void TCF_RExpedicao::setClientHeight(int height)
{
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
    pnlBottom->setGeometry(0, height() - pnlBottom->height(), width(), pnlBottom->height());
}

void TCF_RExpedicao::changeEvent(QEvent* event)
{
    forms::TF_Print_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(QStringLiteral("Relatório de Expedição"));
}

void TCF_RExpedicao::resizeEvent(QResizeEvent* event)
{
    forms::TF_Print_Form5::resizeEvent(event);
    ui::ErrorGuard::run(this, [this] { placeBottomPanel(); });
}

} // namespace zarno::shipping
