/*
 * Builds the frameless message dialog entirely in code: a painted background and warning icon, a
 * read-only memo, a flat OK button and a context menu. Translate sends each error either to
 * showTranslated, which stores the technical text, fetches the text to show and runs exec(), or to
 * the accounting path. That path surrounds the inconsistency window with two database blocks, one
 * that records the inconsistencies and one that clears them. Every signal handler is wrapped with
 * ui::guarded. F_Erro is cleared by the destructor only when it points at the instance being
 * destroyed.
 */
#include "TF_Erro.h"

#include "TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <memory>

namespace zarno {

TF_Erro* F_Erro = nullptr;

namespace {

const QString kDatabaseName = QStringLiteral("Data_Base");
// QString::contains is called with its default case sensitivity, so "ctb_online" does not select
// the accounting path.
const QString kAccountingMarker = QStringLiteral("CTB_ONLINE");
const QColor kNavy(0, 0, 128);

// setFamilies gives a fallback list, so Liberation Sans is used where MS Sans Serif is not
// installed; the point size is 8 either way.
QFont msSansSerif(bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

// The left 150 pixels hold a vertical gradient with "Mensagem" centred in it and a divider line at
// x=150; the icon (x=164) and the memo (x=159) sit just right of that divider.
QPixmap backgroundPicture()
{
    QPixmap picture(479, 209);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QLinearGradient band(0, 0, 0, 209);
    band.setColorAt(0.0, QColor(0xE8, 0xEE, 0xF8));
    band.setColorAt(1.0, Qt::white);
    painter.fillRect(QRect(0, 0, 150, 209), band);
    painter.setPen(QPen(QColor(0x0A, 0x24, 0x6A), 1));
    painter.drawRect(QRect(0, 0, 478, 208));
    painter.drawLine(150, 12, 150, 196);
    painter.setPen(QColor(0x0A, 0x24, 0x6A));
    QFont title = msSansSerif(true);
    title.setPointSize(14);
    painter.setFont(title);
    painter.drawText(QRect(10, 80, 130, 50), Qt::AlignCenter, QStringLiteral("Mensagem"));
    return picture;
}

// A 48×49 transparent pixmap holding a filled triangle with a bar and a dot. It fits inside the
// 53×57 Image2 label, aligned to its top-left corner.
QPixmap iconPicture()
{
    QPixmap picture(48, 49);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(24, 3);
    triangle.lineTo(46, 45);
    triangle.lineTo(2, 45);
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(0xF2, 0xC2, 0x1B));
    painter.setPen(QPen(QColor(0x80, 0x5A, 0x00), 2));
    painter.drawPath(triangle);
    painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(24, 17, 24, 32);
    painter.drawPoint(24, 39);
    return picture;
}

// The statements of the accounting path are blocks written as one line.
void executeBlock(const QStringList& parts)
{
    db::Query query(kDatabaseName);
    query.sql().setLines({parts.join(QString())});
    query.execSQL();
}

void recordInconsistencies()
{
    // Runs before the inconsistency window is created, so that window's query finds the rows this
    // block writes.
    executeBlock({QStringLiteral("BEGIN"),
                  QStringLiteral("  ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"),
                  QStringLiteral("END;")});
}

void clearInconsistencies()
{
    // Runs after the window has been shown, and also after it has failed, so the table is empty
    // again once the accounting path returns.
    executeBlock({QStringLiteral("BEGIN"),
                  QStringLiteral("  ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"),
                  QStringLiteral("  DELETE ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO;"),
                  QStringLiteral("END;")});
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    // Fixed at the size of the painted background. The white palette with auto-fill shows behind
    // any pixel the controls leave uncovered.
    setFixedSize(479, 208);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    buildLayout();
    buildPopupMenu();
}

TF_Erro::~TF_Erro()
{
    // Compared before clearing, so destroying some other instance never resets the module-wide
    // reference.
    if (F_Erro == this)
        F_Erro = nullptr;
}

void TF_Erro::buildLayout()
{
    // Created first, and siblings stack in creation order, so the background label lies under
    // every later control. The controls are placed by absolute geometry, with no layout.
    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(0, 0, 479, 208);
    m_image1->setPixmap(backgroundPicture());

    m_image2 = new QLabel(this);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setGeometry(164, 14, 53, 57);
    m_image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image2->setPixmap(iconPicture());

    m_memo1 = new QPlainTextEdit(this);
    m_memo1->setObjectName(QStringLiteral("Memo1"));
    m_memo1->setGeometry(159, 71, 305, 90);
    m_memo1->setFrameShape(QFrame::NoFrame);
    m_memo1->setReadOnly(true);
    m_memo1->setFont(msSansSerif(false));
    QPalette memoColours = m_memo1->palette();
    memoColours.setColor(QPalette::Text, kNavy);
    memoColours.setColor(QPalette::Base, Qt::white);
    m_memo1->setPalette(memoColours);
    // Replaces the edit's own context menu with m_popupMenu1. buildPopupMenu runs in the
    // constructor, so the menu exists before any request can arrive.
    m_memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_memo1, &QWidget::customContextMenuRequested, this,
            ui::guarded(this, [this](const QPoint& at) { m_popupMenu1->popup(m_memo1->mapToGlobal(at)); }));

    m_speedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    m_speedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    m_speedButton1->setGeometry(270, 169, 100, 25);
    m_speedButton1->setFlat(true);
    // Without auto-default the button does not become the dialog's default on focus; Enter closes
    // the window through the Fechar shortcut instead.
    m_speedButton1->setAutoDefault(false);
    m_speedButton1->setFont(msSansSerif(true));
    m_speedButton1->setCursor(Qt::PointingHandCursor);
    QPalette buttonColours = m_speedButton1->palette();
    buttonColours.setColor(QPalette::ButtonText, kNavy);
    m_speedButton1->setPalette(buttonColours);
    connect(m_speedButton1, &QPushButton::clicked, this, ui::guarded(this, [this] { SpeedButton1Click(); }));
}

void TF_Erro::buildPopupMenu()
{
    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* copy = m_popupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    copy->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    connect(copy, &QAction::triggered, this, ui::guarded(this, [this] { Copiarinformaestcnicas1Click(); }));

    QAction* close = m_popupMenu1->addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("Fechar1"));
    // Return and the keypad Enter both close the window. Qt::WindowShortcut limits them to when
    // this dialog is the active window.
    close->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, ui::guarded(this, [this] { SpeedButton1Click(); }));
    // The shortcut must work while the menu is closed, so the window carries the action too.
    addAction(close);
}

QString TF_Erro::shownText() const
{
    return m_memo1->toPlainText();
}

QString TF_Erro::technicalInformation() const
{
    // The output is "****** Mensagem Exibida ******", the shown text, a blank line, "******
    // Mensagem Técnica ******" and the technical text, each ended by CR LF.
    const QString crlf = QStringLiteral("\r\n");
    QString shown = shownText();
    // Only the shown text has its newlines converted, so "A\nB" becomes "A\r\nB"; the technical
    // text is copied as stored.
    shown.replace(QLatin1Char('\n'), crlf);
    return QStringLiteral("****** Mensagem Exibida ******") + crlf + shown + crlf + crlf +
           QStringLiteral("****** Mensagem Técnica ******") + crlf + m_sMensagemTecnica + crlf;
}

void TF_Erro::Translate(QObject* Sender, const QString& message)
{
    Q_UNUSED(Sender);
    // The accounting path writes neither the memo nor m_sMensagemTecnica.
    if (message.contains(kAccountingMarker))
        processAccountingInconsistencies();
    else
        showTranslated(message);
}

void TF_Erro::showTranslated(const QString& message)
{
    m_sMensagemTecnica = message;
    {
        db::Query query(kDatabaseName);
        query.sql().setLines({QStringLiteral("select zarno.pkg_erro.mensagem_erro(:1) mensagem from dual")});
        query.paramByName(QStringLiteral("1")).setAsString(message);
        query.open();
        m_memo1->setPlainText(query.fieldByName(QStringLiteral("mensagem")).asString());
    }
    // With no primary screen the window stays where it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Blocks until done() ends the modal loop, which the OK button, Fechar or Enter trigger.
    exec();
}

void TF_Erro::processAccountingInconsistencies()
{
    // Called outside the try, so if recording throws, no window is created and
    // clearInconsistencies is not run.
    recordInconsistencies();
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> window;
    // The failure is captured instead of left to propagate, so the cleanup below runs before it is
    // rethrown.
    std::exception_ptr failure;
    try {
        window = forms::TF_Single_Form5::create<TF_ProcessarContabilizacaoInconsistencia>();
        // The inconsistency window's destructor resets this reference when it still points at that
        // window.
        F_ProcessarContabilizacaoInconsistencia = window.get();
        // Close followed by open re-executes the statement on the current session, and refreshGrid
        // then rebinds the grid and footer to the new result.
        window->Q_Inconsistencia().close();
        window->Q_Inconsistencia().open();
        window->refreshGrid();
        // A window whose query returned no rows is never shown, though it is still scheduled for
        // destruction below.
        if (!window->Q_Inconsistencia().isEmpty())
            window->exec();
    } catch (...) {
        failure = std::current_exception();
    }
    if (window)
        window.release()->deleteLater();
    // If clearing itself throws, that exception leaves here and the captured failure is not
    // rethrown.
    clearInconsistencies();
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // Replaces whatever the system clipboard held with the five-line technical text.
    QGuiApplication::clipboard()->setText(technicalInformation());
}

} // namespace zarno
