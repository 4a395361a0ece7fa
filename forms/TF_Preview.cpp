/*
 * Builds a report preview dialog around a ReportViewer: a toolbar with paging and zoom controls, a
 * thumbnail column, a find bar, a status line and a context menu whose actions are also window
 * shortcuts. Execute attaches the caller's report only for the length of the modal run. The
 * report's print() runs on the page box's first entered signal after each show. Text search runs
 * in slices on a timer through PageTextSearch, and its hits drive the highlights, the page in view
 * and the count in the find bar. Key presses in the page box are filtered to scroll and page the
 * viewer.
 */
#include "TF_Preview.h"

#include "PageThumbnails.h"
#include "PreviewFindBar.h"
#include "TNumEdit.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/PageTextSearch.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/widgets/PrinterDevice.h"
#include "platform/report/widgets/ReportViewer.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/FormShow.h"
#include "platform/ui/Look.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarno::forms {
namespace {

// The first three entries are matched by their text in AdrockComboBox1Change. Every other entry
// ends in '%' and is parsed as a percentage.
const char* const kZoomEntries[] = {
    "Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"};
// PageUp and PageDown scroll by this many vertical single steps before they switch pages.
constexpr int kPageSteps = 10;
// Smallest width of the page box. fitPageBox only ever widens it from here.
constexpr int kPageBoxWidth = 34;
// Pages searched per timer tick, so a long document is searched without holding the event loop for
// the whole run.
constexpr int kSearchPagesPerSlice = 25;
constexpr int kSearchWaitMs = 100; // between slices while the run still adds pages

// Page buttons take no focus, so clicking one leaves the keyboard focus where it was.
QToolButton* makePageButton(QWidget* parent, const char* name, const QString& hint,
                            QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setFixedSize(25, 25);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QGroupBox* makePanel(QWidget* parent, const char* name, const QString& caption)
{
    auto* panel = new QGroupBox(caption, parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    return panel;
}

} // namespace

TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setFont(ui::Look::formFont());
    resize(979, 692);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    report::installReportDevices();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(ToolBar1);

    ppViewer1 = new report::ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setBackgroundColor(palette().color(QPalette::Dark));
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::PageWidth);
    Thumbnails = new PageThumbnails(ppViewer1, this);
    auto* pagesRow = new QHBoxLayout;
    pagesRow->setSpacing(0);
    pagesRow->addWidget(Thumbnails);
    pagesRow->addWidget(ppViewer1, 1);
    layout->addLayout(pagesRow, 1);

    FindBar = new PreviewFindBar(this);
    layout->addWidget(FindBar);
    m_searchTimer = new QTimer(this);
    connect(m_searchTimer, &QTimer::timeout, this, ui::guarded(this, [this] { searchSlice(); }));
    connect(FindBar, &PreviewFindBar::searchChanged, this, ui::guarded(this, [this] { restartSearch(); }));
    connect(FindBar, &PreviewFindBar::closeRequested, this,
            ui::guarded(this, [this] { closeFindBarOrWindow(); }));
    connect(FindBar->FindText, &QLineEdit::returnPressed, this,
            ui::guarded(this, [this] { goToHit(m_search ? m_search->nextHit(m_currentHit) : -1); }));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto* statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFont(ui::Look::boldFormFont());
    QPalette black = L_Status->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(black);
    statusLayout->addWidget(L_Status);
    layout->addWidget(Panel1);

    buildMenu();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            ui::guarded(this, [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); }));

    connect(ppViewer1, &report::ReportViewer::pageChanged, this,
            ui::guarded(this, [this] { ppViewer1PageChange(); }));
    connect(ppViewer1, &report::ReportViewer::statusChanged, this,
            ui::guarded(this, [this] { ppViewer1StatusChange(); }));
    connect(NumEdit1, &TNumEdit::entered, this, ui::guarded(this, [this] { NumEdit1Enter(); }));
    connect(NumEdit1, &TNumEdit::exited, this, ui::guarded(this, [this] { NumEdit1Exit(); }));
    // The filter sends key presses in the page box to NumEdit1KeyDown and lets the menu's
    // shortcuts win over the box's own.
    NumEdit1->installEventFilter(this);
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            ui::guarded(this, [this] { AdrockComboBox1Change(); }));
    setTabOrder(NumEdit1, AdrockComboBox1);
}

TF_Preview::~TF_Preview()
{
    // The report is detached so the viewer keeps no pointer to a report the caller owns.
    ppViewer1->setReport(nullptr);
}

void TF_Preview::buildToolBar()
{
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    static_cast<QFrame*>(ToolBar1)->setFrameShape(QFrame::NoFrame);
    ToolBar1->setFixedHeight(55);
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);

    B_Sair = ui::Look::makeToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a janela"), QSize(65, 50),
                                      QStyle::SP_DialogCloseButton);
    B_Imprime = ui::Look::makeToolButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir o relatório"), QSize(65, 50),
                                         ui::Look::printerIcon());
    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(QStringLiteral("ToolButton7"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedWidth(8);
    ToolButton7 = divider;

    auto* paging = makePanel(ToolBar1, "Panel2", QStringLiteral("Paginação"));
    Panel2 = paging;
    SpeedButton3 = makePageButton(paging, "SpeedButton3", QStringLiteral("Primeira página"),
                                  QStyle::SP_MediaSkipBackward);
    SpeedButton4 = makePageButton(paging, "SpeedButton4", QStringLiteral("Página anterior"),
                                  QStyle::SP_MediaSeekBackward);
    NumEdit1 = new TNumEdit(paging);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setFixedSize(kPageBoxWidth, 24);
    NumEdit1->setAlignment(Qt::AlignHCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont pageFont = NumEdit1->font();
    pageFont.setPointSize(10);
    pageFont.setBold(true);
    NumEdit1->setFont(pageFont);
    NumEdit1->setValue(1);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    SpeedButton5 =
        makePageButton(paging, "SpeedButton5", QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward);
    SpeedButton6 =
        makePageButton(paging, "SpeedButton6", QStringLiteral("Última página"), QStyle::SP_MediaSkipForward);
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                       static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(SpeedButton5),
                       static_cast<QWidget*>(SpeedButton6)})
        paging->layout()->addWidget(w);

    auto* zoom = makePanel(ToolBar1, "Panel3", QStringLiteral("Zoom"));
    Panel3 = zoom;
    AdrockComboBox1 = new QComboBox(zoom);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    for (const char* entry : kZoomEntries)
        AdrockComboBox1->addItem(QString::fromUtf8(entry));
    zoom->layout()->addWidget(AdrockComboBox1);

    for (QWidget* w :
         {static_cast<QWidget*>(B_Sair), static_cast<QWidget*>(B_Imprime), ToolButton7, Panel2, Panel3})
        bar->addWidget(w);
    bar->addStretch(1);

    connect(B_Sair, &QToolButton::clicked, this, ui::guarded(this, [this] { B_SairClick(); }));
    connect(B_Imprime, &QToolButton::clicked, this, ui::guarded(this, [this] { B_ImprimeClick(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, ui::guarded(this, [this] { ppViewer1->firstPage(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, ui::guarded(this, [this] { ppViewer1->priorPage(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, ui::guarded(this, [this] { ppViewer1->nextPage(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, ui::guarded(this, [this] { ppViewer1->lastPage(); }));
}

void TF_Preview::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // add() makes a menu item with a window-wide shortcut, wires it through ui::guarded and
    // returns the action so it can be stored in its member.
    auto add = [this](const char* name, const QString& caption, const QKeySequence& keys, auto handler) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action); // the shortcut works without the menu open
        connect(action, &QAction::triggered, this, ui::guarded(this, handler));
        return action;
    };
    Imprime1 = add("Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                   [this] { B_ImprimeClick(); });
    PopupMenu1->addSeparator();
    IrParaPagina1 =
        add("IrParaPagina1", QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G),
            [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    Zoom1 = add("Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    PopupMenu1->addSeparator();
    // Escape first closes an open find bar. Only when the bar is hidden does it close the window.
    Sair1 = add("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape),
                [this] { closeFindBarOrWindow(); });
    // Finding text has keys but no item in the menu.
    auto key = [this](const char* name, const QKeySequence& keys, auto handler) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, ui::guarded(this, handler));
        return action;
    };
    // QKeySequence::Find is the platform's standard find key.
    Localizar1 = key("Localizar1", QKeySequence(QKeySequence::Find), [this] { FindBar->open(); });
    LocalizarProximo1 = key("LocalizarProximo1", QKeySequence(Qt::Key_F3),
                            [this] { goToHit(m_search ? m_search->nextHit(m_currentHit) : -1); });
    LocalizarAnterior1 = key("LocalizarAnterior1", QKeySequence(Qt::SHIFT | Qt::Key_F3),
                             [this] { goToHit(m_search ? m_search->previousHit(m_currentHit) : -1); });
}

void TF_Preview::closeFindBarOrWindow()
{
    if (!FindBar->isVisible()) {
        B_SairClick();
        return;
    }
    FindBar->hide();
    // Stopping the timer and dropping the search ends the run. After this, F3 and Shift+F3 open
    // the bar again instead of moving between hits.
    m_searchTimer->stop();
    m_search.reset();
    m_currentHit = -1;
    ppViewer1->setHighlights({});
    // Focus goes back to the page box so its key handling works again.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::restartSearch()
{
    m_searchTimer->stop();
    m_search.reset();
    m_currentHit = -1;
    // The document is remembered so searchSlice can tell when a new run has replaced it and start
    // over.
    m_searchedDocument = ppViewer1->document();
    if (m_searchedDocument && !FindBar->text().isEmpty()) {
        const auto matching = FindBar->exact() ? report::PageTextSearch::Matching::Exact
                                               : report::PageTextSearch::Matching::Loose;
        m_search = std::make_unique<report::PageTextSearch>(*m_searchedDocument, FindBar->text(), matching);
        // With an interval of 0, the first slice runs as soon as the event loop is idle.
        m_searchTimer->start(0);
    }
    // Called even when no search starts, so old highlights and the old count are cleared.
    showHitsOfThePage();
    showFindCount();
}

void TF_Preview::searchSlice()
{
    if (!m_search)
        return;
    if (ppViewer1->document() != m_searchedDocument) {
        restartSearch(); // a new run replaced the pages
        return;
    }
    const int searched = m_search->searchMore(kSearchPagesPerSlice);
    // The first hit found is shown at once. After that, new hits only refresh the highlights of
    // the page in view.
    if (m_currentHit < 0 && !m_search->hits().empty())
        goToHit(0);
    else if (searched > 0)
        showHitsOfThePage(); // hits may have been found on the page in view
    if (m_search->isFinished())
        m_searchTimer->stop();
    else
        m_searchTimer->setInterval(searched > 0 ? 0 : kSearchWaitMs);
    showFindCount();
}

void TF_Preview::goToHit(int index)
{
    // With no search, F3, Shift+F3 and Enter open the find bar instead.
    if (!m_search) {
        FindBar->open();
        return;
    }
    // An index outside the hit list, such as -1, changes nothing and keeps the current hit.
    if (index < 0 || index >= static_cast<int>(m_search->hits().size()))
        return;
    m_currentHit = index;
    const report::PageTextSearch::Hit hit = m_search->hits()[static_cast<size_t>(index)];
    // Hit pages count from 0 and viewer pages from 1: a hit on page 0 is shown as page 1. The
    // viewer is moved only when it is on another page.
    if (ppViewer1->absolutePageNo() != hit.page + 1)
        ppViewer1->gotoPage(hit.page + 1);
    // Also covers a hit on the page already in view, where no page change refreshes the
    // highlights.
    showHitsOfThePage();
    ppViewer1->ensureVisibleMm(m_search->area(hit));
    showFindCount();
}

void TF_Preview::showHitsOfThePage()
{
    if (!m_search) {
        ppViewer1->setHighlights({});
        return;
    }
    // hitsOnPage gives a half-open range [first, last) of indexes into hits(). The current hit is
    // passed as an offset into that range, or -1 when it lies on another page. Example: hits 3 to
    // 5 on the page (range 3..6) with current hit 4 give offset 1.
    const auto [first, last] = m_search->hitsOnPage(ppViewer1->absolutePageNo() - 1);
    std::vector<QRectF> areas;
    for (int i = first; i < last; ++i)
        areas.push_back(m_search->area(m_search->hits()[static_cast<size_t>(i)]));
    ppViewer1->setHighlights(std::move(areas),
                             m_currentHit >= first && m_currentHit < last ? m_currentHit - first : -1);
}

void TF_Preview::showFindCount()
{
    if (!m_search) {
        FindBar->setCount(QString());
        return;
    }
    const int total = static_cast<int>(m_search->hits().size());
    // The '+' marks a count that may still grow: "2 de 5+" while searching, "2 de 5" once
    // finished.
    const QString more = m_search->isFinished() ? QString() : QStringLiteral("+");
    if (total == 0)
        FindBar->setCount(m_search->isFinished() ? QStringLiteral("Nenhuma ocorrência")
                                                 : QStringLiteral("Procurando..."));
    else
        FindBar->setCount(QStringLiteral("%1 de %2%3").arg(m_currentHit + 1).arg(total).arg(more));
}

void TF_Preview::Execute(report::Report& report)
{
    // Detach clears the viewer's report on every exit from Execute, including an exception out of
    // exec().
    struct Detach
    {
        report::ReportViewer* viewer;
        ~Detach() { viewer->setReport(nullptr); }
    } detach{ppViewer1};
    ppViewer1->setReport(&report);
    // The window is maximised before the modal loop starts.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::showEvent(QShowEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        QDialog::showEvent(event);
        ui::runFormShowUnlessRestored(this, event, [this] { FormShow(); });
    });
}

void TF_Preview::closeEvent(QCloseEvent* event)
{
    // Any page production still running is cancelled before the window closes.
    ppViewer1->cancel();
    QDialog::closeEvent(event);
}

void TF_Preview::FormShow()
{
    // Resetting Executed lets the report run again after the next show.
    Executed = false;
    // The blocker keeps the reset to the first entry from calling AdrockComboBox1Change, which
    // would also change the zoom and move the focus.
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::NumEdit1Enter()
{
    // Runs the report at most once per show. It does not run while pages are being generated or
    // when no report is attached.
    if (Executed || ppViewer1->isGenerating() || !ppViewer1->report())
        return;
    ppViewer1->report()->print();
    Executed = true;
}

void TF_Preview::NumEdit1Exit()
{
    // The value is turned into its plain number text and parsed. Text that is not a valid int
    // raises a ReportError that quotes that text.
    const QString text = report::DisplayFormat::plainNumber(NumEdit1->value());
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok)
        throw report::ReportError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(text));
    ppViewer1->gotoPage(page);
}

void TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    QScrollBar* vertical = ppViewer1->verticalScrollBar();
    QScrollBar* horizontal = ppViewer1->horizontalScrollBar();
    const int step = vertical->singleStep();
    // ctrlAlone needs Control with neither Shift nor Alt. Ctrl+Home goes to the first page, while
    // Ctrl+Shift+Home only scrolls to the top.
    const bool ctrlAlone =
        (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        // At the top of a page, PageUp goes to the previous page and shows its bottom. Elsewhere
        // it scrolls up 10 single steps, e.g. 200 units with a step of 20.
        if (vertical->value() == 0) {
            ppViewer1->priorPage();
            vertical->setValue(vertical->maximum());
        } else {
            vertical->setValue(vertical->value() - kPageSteps * step);
        }
        break;
    case Qt::Key_PageDown:
        // At the bottom of a page, PageDown goes to the next page and shows its top. Elsewhere it
        // scrolls down 10 single steps.
        if (vertical->value() >= vertical->maximum()) {
            ppViewer1->nextPage();
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + kPageSteps * step);
        }
        break;
    case Qt::Key_Home:
        if (ctrlAlone)
            ppViewer1->firstPage();
        else
            vertical->setValue(0);
        break;
    case Qt::Key_End:
        if (ctrlAlone)
            ppViewer1->lastPage();
        else
            vertical->setValue(vertical->maximum());
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - step);
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + step);
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    default:
        break;
    }
}

void TF_Preview::AdrockComboBox1Change()
{
    using Zoom = report::ReportViewer::ZoomSetting;
    const QString entry = AdrockComboBox1->currentText();
    // "Tamanho Normal" gives 100% zoom, the same as the "100%" entry.
    if (entry == QString::fromUtf8(kZoomEntries[0]))
        ppViewer1->setZoomSetting(Zoom::PageWidth);
    else if (entry == QString::fromUtf8(kZoomEntries[1]))
        ppViewer1->setZoomSetting(Zoom::WholePage);
    else if (entry == QString::fromUtf8(kZoomEntries[2]))
        ppViewer1->setZoomPercentage(100);
    else if (entry.endsWith(QLatin1Char('%')))
        ppViewer1->setZoomPercentage(entry.chopped(1).toInt());
    // Focus returns to the page box so keyboard paging goes on after a zoom choice.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::ppViewer1PageChange()
{
    // The box is widened before the new number is set, so the number always fits.
    fitPageBox();
    showHitsOfThePage();
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->status());
    fitPageBox(); // the status changes as pages are produced
}

void TF_Preview::fitPageBox()
{
    // The width is for the largest page number that can show, at least 1. It uses the locale's
    // grouping, so 1234 pages are measured as "1.234" or "1,234".
    const int pages = std::max({ppViewer1->pageCount(), ppViewer1->absolutePageNo(), 1});
    const int width = std::max(kPageBoxWidth, NumEdit1->widthFor(QLocale().toString(pages)));
    // The box only grows, so the toolbar does not jump as the page count changes.
    if (width > NumEdit1->width())
        NumEdit1->setFixedWidth(width);
}

void TF_Preview::B_ImprimeClick()
{
    // The user's "Imprime": printer, copies and pages are chosen in the print dialog first.
    const report::PrinterDevice::DialogScope printDialog;
    ppViewer1->printDocument();
}

void TF_Preview::B_SairClick()
{
    close();
}

// Only the four menu actions are checked, not the find keys.
bool TF_Preview::isMenuShortcut(const QKeySequence& keys) const
{
    for (const QAction* action : {Imprime1, IrParaPagina1, Zoom1, Sair1})
        if (action->shortcut() == keys)
            return true;
    return false;
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != NumEdit1)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The menu's shortcuts win over the box's own (Ctrl+Z would otherwise be its undo).
        auto* key = static_cast<QKeyEvent*>(event);
        // Filtering out the override keeps the box from claiming the key, so Qt delivers it as the
        // window's shortcut.
        if (isMenuShortcut(QKeySequence(key->keyCombination())))
            return true;
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The press still reaches the box afterwards, since false is returned. Digits are
        // therefore typed as usual, while arrow and paging keys also move the viewer.
        ui::ErrorGuard::run(this, [&] { NumEdit1KeyDown(key->key(), key->modifiers()); });
    }
    return false;
}

} // namespace zarno::forms
