#pragma once
// TF_Preview: the report preview window ("Visualização"), modal, created for one report and
// released by its caller afterwards.
//
// Execute(report) attaches the report to the viewer ppViewer1 (as its "Screen" device) and shows
// the window maximized and modally; it returns when the window closes and leaves the report
// detached again. The window never changes the report's device.
//
// The report is generated the first time the page box NumEdit1 receives the focus during a
// showing (Executed); NumEdit1 is the first control that takes the focus, so that happens when the
// window opens, and the zoom list and the "Ir para página ..." item move the focus back there.
// Pages show as they are produced; closing the window stops a run.
//
// NumEdit1 is at least 34 pixels wide and grows with the report, so that the number of its last
// page can be typed and shown whole ("1.200").
//
// Beside the pages, a strip of page images (Thumbnails) fills in as pages are produced, marks the
// page in view and turns to a page when its image is clicked.
//
// Finding text: Ctrl+F opens a find bar under the pages (it never takes the focus by itself).
// Typing searches every page produced so far, and the pages produced later, a slice of pages at a
// time so that the window stays responsive; case and accents are ignored unless "Exato" is ticked.
// The first hit is shown at once; F3 / Shift+F3 go to the next / previous hit across pages (round
// at the ends); the bar counts them ("n de m"). The hits of the page in view are marked by the
// viewer over the page, never in what is printed. Esc closes the bar first, the window next.
//
// Keys in NumEdit1 (the key also reaches the box): Enter goes to the typed page; Page Up/Page Down
// scroll ten lines and at the top/bottom of a page turn to the neighbouring page (bottom/top of
// it), so the document reads continuously; Ctrl+Home/Ctrl+End first/last page, Home/End top and
// bottom of the page; arrows scroll one line. The context menu PopupMenu1 offers "Imprime"
// (Ctrl+P), "Ir para página ..." (Ctrl+G), "Zoom" (Ctrl+Z) and "Sair" (Esc); its shortcuts win
// over the page box's own keys. "Imprime" (button or menu) shows the print dialog before printing
// the pages; Cancel prints nothing. Errors of generation or printing go to the error guard and the
// window stays open.

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class QAction;
class QTimer;

namespace zarno::report {
class PageTextSearch;
class Report;
class ReportDocument;
class ReportViewer;
} // namespace zarno::report

namespace zarno::forms {

class PageThumbnails;
class PreviewFindBar;
class TNumEdit;

class TF_Preview : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    void Execute(report::Report& report);

    report::ReportViewer* ppViewer1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* L_Status = nullptr;
    QWidget* ToolBar1 = nullptr;
    QToolButton* B_Sair = nullptr;
    QToolButton* B_Imprime = nullptr;
    QWidget* ToolButton7 = nullptr;
    QWidget* Panel2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QWidget* Panel3 = nullptr;
    QComboBox* AdrockComboBox1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* IrParaPagina1 = nullptr;
    QAction* Zoom1 = nullptr;
    QAction* Sair1 = nullptr;
    PreviewFindBar* FindBar = nullptr;
    PageThumbnails* Thumbnails = nullptr;
    QAction* Localizar1 = nullptr;
    QAction* LocalizarProximo1 = nullptr;
    QAction* LocalizarAnterior1 = nullptr;

    bool executed() const { return Executed; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildMenu();
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void AdrockComboBox1Change();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void fitPageBox();
    void closeFindBarOrWindow();
    void restartSearch();
    void searchSlice();
    void goToHit(int index);
    void showHitsOfThePage();
    void showFindCount();
    void B_ImprimeClick();
    void B_SairClick();
    bool isMenuShortcut(const QKeySequence& keys) const;

    bool Executed = false;
    std::unique_ptr<report::PageTextSearch> m_search;
    const report::ReportDocument* m_searchedDocument = nullptr;
    int m_currentHit = -1;
    QTimer* m_searchTimer = nullptr;
};

} // namespace zarno::forms
