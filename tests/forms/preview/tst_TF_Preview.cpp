// The preview window driven with real keys and clicks on the offscreen platform.
#include "forms/PageThumbnails.h"
#include "forms/PreviewFindBar.h"
#include "forms/TF_Preview.h"
#include "forms/TNumEdit.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/widgets/ReportViewer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace zarno;
using report::ReportControl;
using Zoom = report::ReportViewer::ZoomSetting;

namespace {

// A report of numbered rows over several pages; counts how often it is generated.
struct PagedReport
{
    // Rows "Linha 1" to "Linha N" in one column. The find tests rely on these exact texts and on
    // their order.
    report::MemoryPipeline rows;
    report::Report report;
    // Incremented by the before-print hook, once per generation of the report.
    int generations = 0;

    // 250 rows gives at least five pages, which showPreview requires; the long-report tests pass
    // much larger counts.
    explicit PagedReport(int rowCount = 250)
    {
        for (int i = 1; i <= rowCount; ++i)
            rows.addRow({QStringLiteral("Linha %1").arg(i)});
        rows.setColumns({"NOME"});
        report.setPipeline(&rows);
        report.setBeforePrint([this] { ++generations; });
        // The detail band prints each NOME, and the page footer prints a page-number system
        // variable.
        report.detail().setHeight(5).add(ReportControl::dataText("t", "NOME", 0, 0, 60)).setFont(9);
        report.pageFooter().setHeight(6).add(
            ReportControl::systemVariable("v", report::SystemVariable::PageNoDesc, 150, 1, 40));
    }
};

// Positions of the viewer's vertical scroll bar. The data tables carry them as int and turn them
// back into Scroll.
enum class Scroll
{
    Top,
    Middle,
    Bottom
};

} // namespace

// Each test gets a new report and a new preview window from init, so focus, zoom and find state do
// not leak between tests.
class TestPreview : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pagesAppearWhenThePageBoxFirstHasTheFocus();
    void executeIsModalAndGeneratesOncePerShowing();
    void keysInThePageBox_data();
    void keysInThePageBox();
    void typedPageNumberAndEnter_data();
    void typedPageNumberAndEnter();
    void zoomChoiceSetsTheViewerAndFocusesThePageBox_data();
    void zoomChoiceSetsTheViewerAndFocusesThePageBox();
    void pageButtons();
    void menuShortcutsWinOverThePageBox();
    void statusShowsThePage();
    void pageBoxHoldsTheLastPageOfALongReport();
    void findingText_data();
    void findingText();
    void nextAndPreviousHitAcrossPages();
    void escClosesTheFindBarBeforeTheWindow();
    void thumbnailsFollowAndTurnThePages();
    void thumbnailsOfALongReportAreDrawnOnlyInView();
    void imprimeAsksForThePrinterFirst();

private:
    void showPreview();
    // Pages the viewer has generated so far; 0 before the first generation.
    int pages() const { return m_preview->ppViewer1->pageCount(); }
    QScrollBar* vertical() const { return m_preview->ppViewer1->verticalScrollBar(); }
    void scrollTo(Scroll where);

    std::unique_ptr<PagedReport> m_report;
    std::unique_ptr<forms::TF_Preview> m_preview;
};

void TestPreview::init()
{
    m_report = std::make_unique<PagedReport>();
    // The device type is set before the window is created; the Execute test checks it is the same
    // after the window has closed.
    m_report->report.setDeviceType("Screen");
    m_preview = std::make_unique<forms::TF_Preview>();
}

void TestPreview::cleanup()
{
    // The preview goes first, because its viewer was given the report's address.
    m_preview.reset();
    m_report.reset();
}

// Shows the window and waits until it has executed. It then requires at least five pages and a
// scroll range over 200, so every test can both turn pages and scroll within one.
void TestPreview::showPreview()
{
    m_preview->ppViewer1->setReport(&m_report->report);
    m_preview->show();
    QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
    // Generation finishes after the window is shown, so the check is retried until it is done.
    QTRY_VERIFY(m_preview->executed());
    QVERIFY(pages() >= 5);
    QVERIFY(vertical()->maximum() > 200);
}

void TestPreview::scrollTo(Scroll where)
{
    switch (where) {
    case Scroll::Top:
        vertical()->setValue(0);
        break;
    case Scroll::Middle:
        // Integer halving: a maximum of 801 starts at 400.
        vertical()->setValue(vertical()->maximum() / 2);
        break;
    case Scroll::Bottom:
        vertical()->setValue(vertical()->maximum());
        break;
    }
}

void TestPreview::pagesAppearWhenThePageBoxFirstHasTheFocus()
{
    m_preview->ppViewer1->setReport(&m_report->report);
    // Setting the report alone generates nothing; pages appear only once the window is shown.
    QCOMPARE(pages(), 0);
    showPreview();
    QCOMPARE(m_preview->focusWidget(), m_preview->NumEdit1);
    QCOMPARE(m_report->generations, 1);
    m_preview->AdrockComboBox1->setFocus();
    m_preview->NumEdit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
    // Moving focus away and back does not generate the report a second time.
    QCOMPARE(m_report->generations, 1); // moving focus away and back does not generate again
}

void TestPreview::executeIsModalAndGeneratesOncePerShowing()
{
    // Execute runs its own modal loop and returns only after the window closes, so every check
    // happens from the timer.
    bool wasModal = false;
    int pagesSeen = 0;
    // Polls from the modal loop; the run itself processes events, so nothing here may wait for it.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        // The OR keeps the flag true once the window has been seen as the active modal.
        wasModal = wasModal || QApplication::activeModalWidget() == m_preview.get();
        if (!m_preview->isVisible() || !m_preview->executed() || m_preview->ppViewer1->isGenerating())
            return;
        pagesSeen = pages();
        m_preview->AdrockComboBox1->setFocus();
        m_preview->NumEdit1->setFocus();
        // Escape in the page box closes the window, and that ends Execute.
        QTest::keyClick(m_preview->NumEdit1, Qt::Key_Escape);
    });
    poll.start();
    m_preview->Execute(m_report->report);
    QVERIFY(wasModal);
    QVERIFY(pagesSeen >= 5);
    QCOMPARE(m_report->generations, 1);
    // The report no longer has a screen device once the window has closed.
    QCOMPARE(m_report->report.screenDevice(), nullptr); // detached when the window closed
    QCOMPARE(m_report->report.deviceType(), QStringLiteral("Screen"));

    // The poll timer is still running, so it closes this second showing in the same way.
    m_preview->Execute(m_report->report);
    QCOMPARE(m_report->generations, 2); // a new showing generates again
}

void TestPreview::keysInThePageBox_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("startScroll");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // -1 is mapped to the last page in the test body, because the page count is only known after
    // generation.
    QTest::addColumn<int>("expectedPage");       // -1: the last page
    QTest::addColumn<QString>("expectedScroll"); // top, bottom, same, +N, -N
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Page Down at the bottom turns the page")
        << 2 << int(Scroll::Bottom) << int(Qt::Key_PageDown) << none << 3 << "top";
    QTest::newRow("Page Down inside a page scrolls ten lines")
        << 2 << int(Scroll::Top) << int(Qt::Key_PageDown) << none << 2 << "+160";
    QTest::newRow("Page Down at the bottom of the last page")
        << -1 << int(Scroll::Bottom) << int(Qt::Key_PageDown) << none << -1 << "top";
    QTest::newRow("Page Up at the top turns back")
        << 3 << int(Scroll::Top) << int(Qt::Key_PageUp) << none << 2 << "bottom";
    QTest::newRow("Page Up inside a page scrolls ten lines")
        << 3 << int(Scroll::Middle) << int(Qt::Key_PageUp) << none << 3 << "-160";
    QTest::newRow("Page Up at the top of the first page")
        << 1 << int(Scroll::Top) << int(Qt::Key_PageUp) << none << 1 << "bottom";
    QTest::newRow("Ctrl+End goes to the last page")
        << 1 << int(Scroll::Top) << int(Qt::Key_End) << ctrl << -1 << "same";
    QTest::newRow("Ctrl+Home goes to the first page")
        << 4 << int(Scroll::Middle) << int(Qt::Key_Home) << ctrl << 1 << "same";
    // Ctrl+Home and Ctrl+End change page and keep the scroll position; adding Shift only scrolls.
    QTest::newRow("Shift+Ctrl+Home only scrolls to the top")
        << 4 << int(Scroll::Middle) << int(Qt::Key_Home) << int(ctrl | Qt::ShiftModifier) << 4 << "top";
    QTest::newRow("Home scrolls to the top")
        << 2 << int(Scroll::Bottom) << int(Qt::Key_Home) << none << 2 << "top";
    QTest::newRow("End scrolls to the bottom")
        << 2 << int(Scroll::Top) << int(Qt::Key_End) << none << 2 << "bottom";
    QTest::newRow("Down scrolls one line")
        << 2 << int(Scroll::Middle) << int(Qt::Key_Down) << none << 2 << "+16";
    QTest::newRow("Up scrolls one line") << 2 << int(Scroll::Middle) << int(Qt::Key_Up) << none << 2 << "-16";
}

void TestPreview::keysInThePageBox()
{
    QFETCH(int, startPage);
    QFETCH(int, startScroll);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expectedPage);
    QFETCH(QString, expectedScroll);
    showPreview();
    const int last = pages();
    // The page is set before scrolling, so the starting scroll position is the one asked for.
    m_preview->ppViewer1->gotoPage(startPage < 0 ? last : startPage);
    scrollTo(Scroll(startScroll));
    // The position before the key, used by "same" and by the relative expectations.
    const int before = vertical()->value();

    // Keys go to the page box, the window's focus widget, to test how it handles navigation.
    QTest::keyClick(m_preview->NumEdit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    const int page = expectedPage < 0 ? last : expectedPage;
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), page);
    // The page box follows the page the viewer shows.
    QCOMPARE(m_preview->NumEdit1->value(), double(page));
    int scroll = before;
    // Example: "-160" from the middle of a range up to 800 starts at 400 and expects 240.
    if (expectedScroll == "top")
        scroll = 0;
    else if (expectedScroll == "bottom")
        scroll = vertical()->maximum();
    else if (expectedScroll != "same")
        scroll = before + expectedScroll.toInt();
    QCOMPARE(vertical()->value(), scroll);
}

void TestPreview::typedPageNumberAndEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("enterKey");
    QTest::addColumn<int>("expectedPage"); // -1: the last page
    QTest::newRow("Return") << "3" << int(Qt::Key_Return) << 3;
    QTest::newRow("keypad Enter") << "4" << int(Qt::Key_Enter) << 4;
    QTest::newRow("beyond the last page") << "99" << int(Qt::Key_Return) << -1;
}

void TestPreview::typedPageNumberAndEnter()
{
    QFETCH(QString, typed);
    QFETCH(int, enterKey);
    QFETCH(int, expectedPage);
    showPreview();
    // Selecting first makes the typed digits replace the current page number rather than add to
    // it.
    m_preview->NumEdit1->selectAll();
    QTest::keyClicks(m_preview->NumEdit1, typed);
    // Keypad Enter carries KeypadModifier, as a real keypad key does.
    QTest::keyClick(m_preview->NumEdit1, Qt::Key(enterKey),
                    enterKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // 99 is beyond the last page, and the viewer stops at the last page.
    const int page = expectedPage < 0 ? pages() : expectedPage;
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), page);
    QCOMPARE(m_preview->NumEdit1->value(), double(page));
}

void TestPreview::zoomChoiceSetsTheViewerAndFocusesThePageBox_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("percent");
    // Rows are combo indexes: 0 is the page width shown at start, 1 the whole page, and 2 the
    // normal size, 100%.
    QTest::newRow("Página Inteira") << 1 << int(Zoom::WholePage) << 100;
    QTest::newRow("Tamanho Normal") << 2 << int(Zoom::Percentage) << 100;
    QTest::newRow("10%") << 3 << int(Zoom::Percentage) << 10;
    QTest::newRow("75%") << 6 << int(Zoom::Percentage) << 75;
    QTest::newRow("150%") << 8 << int(Zoom::Percentage) << 150;
}

void TestPreview::zoomChoiceSetsTheViewerAndFocusesThePageBox()
{
    QFETCH(int, index);
    QFETCH(int, setting);
    QFETCH(int, percent);
    showPreview();
    QCOMPARE(m_preview->AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
    QCOMPARE(m_preview->ppViewer1->zoomSetting(), Zoom::PageWidth);
    // The Zoom menu shortcut moves focus to the zoom box.
    QTest::keyClick(m_preview.get(), Qt::Key_Z, Qt::ControlModifier); // menu "Zoom"
    QTRY_COMPARE(QApplication::focusWidget(), m_preview->AdrockComboBox1);
    // Each Down changes the selection and applies it, and then focus goes back to the page box.
    for (int i = 0; i < index; ++i)
        QTest::keyClick(m_preview->AdrockComboBox1, Qt::Key_Down);
    QCOMPARE(m_preview->AdrockComboBox1->currentIndex(), index);
    QCOMPARE(int(m_preview->ppViewer1->zoomSetting()), setting);
    if (setting == int(Zoom::Percentage))
        QCOMPARE(m_preview->ppViewer1->zoomPercentage(), percent);
    QTRY_COMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
    // Changing the zoom does not generate the report again.
    QCOMPARE(m_report->generations, 1);
}

void TestPreview::pageButtons()
{
    showPreview();
    const int last = pages();
    struct Step
    {
        QToolButton* button;
        int page;
    };
    // Going by these steps: SpeedButton3 goes to the first page, 4 to the previous one, 5 to the
    // next and 6 to the last. Button 4 on the first page and button 5 on the last one stay where
    // they are.
    const Step steps[] = {{m_preview->SpeedButton6, last}, {m_preview->SpeedButton4, last - 1},
                          {m_preview->SpeedButton3, 1},    {m_preview->SpeedButton4, 1},
                          {m_preview->SpeedButton5, 2},    {m_preview->SpeedButton6, last},
                          {m_preview->SpeedButton5, last}};
    for (const Step& step : steps) {
        QTest::mouseClick(step.button, Qt::LeftButton);
        QCOMPARE(m_preview->ppViewer1->absolutePageNo(), step.page);
        QCOMPARE(m_preview->NumEdit1->value(), double(step.page));
    }
}

// "Imprime" is the user's print command: the print dialog comes first, and Cancel prints nothing
// and reports nothing.
void TestPreview::imprimeAsksForThePrinterFirst()
{
    // Printing needs a default printer, so without one the test is skipped.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        QSKIP("no default printer (scripts/start-cups.sh starts a PDF queue)");
    }
    showPreview();
    QStringList modals;
    QTimer cancel;
    cancel.setInterval(20);
    // Each modal QDialog is rejected and its class name recorded. Exactly one QPrintDialog means
    // Cancel opens nothing further.
    connect(&cancel, &QTimer::timeout, this, [&] {
        if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            modals << QString::fromLatin1(shown->metaObject()->className());
            shown->reject();
        }
    });
    cancel.start();
    // The click blocks while the print dialog runs.
    QTest::mouseClick(m_preview->B_Imprime, Qt::LeftButton);
    cancel.stop();
    QCOMPARE(modals, QStringList{QStringLiteral("QPrintDialog")});
    QVERIFY(m_preview->isVisible());
}

void TestPreview::menuShortcutsWinOverThePageBox()
{
    showPreview();
    QCOMPARE(m_preview->PopupMenu1->actions().size(), 6);
    QCOMPARE(m_preview->Imprime1->shortcut(), QKeySequence("Ctrl+P"));
    // Keys go to whichever widget has the focus, so the menu shortcuts also work while the page
    // box, which handles keys itself, has it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::focusWidget(), m_preview->AdrockComboBox1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!m_preview->isVisible());
}

void TestPreview::statusShowsThePage()
{
    showPreview();
    // QTRY: the status text may be set after generation ends.
    QTRY_COMPARE(m_preview->L_Status->text(), QStringLiteral("Página 1 de %1").arg(pages()));
    QTest::mouseClick(m_preview->SpeedButton5, Qt::LeftButton);
    QCOMPARE(m_preview->L_Status->text(), QStringLiteral("Página 2 de %1").arg(pages()));
}

// 1,200 pages: the page box takes the four digits of the last page and paints "1.200" whole.
void TestPreview::pageBoxHoldsTheLastPageOfALongReport()
{
    // Brazilian Portuguese makes "." the thousands separator, so 1200 is shown as "1.200".
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // 70,000 rows makes at least 1,200 pages; generating them needs the long timeout below.
    m_report = std::make_unique<PagedReport>(70000);
    m_report->report.setDeviceType("Screen");
    m_preview->ppViewer1->setReport(&m_report->report);
    m_preview->show();
    QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
    QTRY_VERIFY_WITH_TIMEOUT(m_preview->executed() && !m_preview->ppViewer1->isGenerating(), 60000);
    QVERIFY(pages() >= 1200);

    forms::TNumEdit* box = m_preview->NumEdit1;
    QTRY_COMPARE(QApplication::focusWidget(), box);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("1200"));
    // While it has focus, the box shows the plain digits with no separator.
    QCOMPARE(box->text(), QStringLiteral("1200"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 1200);

    // Unfocused, the box paints the value with its thousands separator: the ink of "1.200" stays
    // clear of both sides of the box.
    m_preview->AdrockComboBox1->setFocus();
    QTRY_VERIFY(!box->hasFocus());
    QCOMPARE(box->formattedText(), QStringLiteral("1.200"));
    QVERIFY(box->width() >= box->widthFor(QStringLiteral("1.200")));
    // Screenshots go to ZARNO_SCREENSHOTS when it is set, and otherwise to a folder under the temp
    // directory.
    QString folder = qEnvironmentVariable("ZARNO_SCREENSHOTS");
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("zarno-screenshots"));
    QDir().mkpath(folder);
    QVERIFY(m_preview->grab().save(QDir(folder).filePath(QStringLiteral("preview-page-1200.png"))));
    const QImage image = box->grab().toImage();
    image.scaled(image.size() * 8).save(QDir(folder).filePath(QStringLiteral("preview-page-box.png")));
    // The same text drawn on a wide canvas gives the ink of "1.200" unclipped.
    QImage reference(200, image.height(), QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        painter.setFont(box->font());
        painter.setPen(Qt::black);
        painter.drawText(reference.rect(), Qt::AlignCenter, QStringLiteral("1.200"));
    }
    // Finds the first and last columns of any dark pixel (gray below 128) inside the margin. With
    // no ink, left stays at the width and right at -1, so the result is -width and the check
    // fails.
    const auto inkWidth = [](const QImage& picture, int margin) {
        int left = picture.width(), right = -1;
        for (int y = margin; y < picture.height() - margin; ++y)
            for (int x = margin; x < picture.width() - margin; ++x)
                if (qGray(picture.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left + 1;
    };
    // A margin of 3 leaves the box's frame out of the count.
    const int shown = inkWidth(image, 3); // inside the frame
    const int whole = inkWidth(reference, 0);
    QVERIFY2(shown >= whole, qPrintable(QStringLiteral("%1 of %2 pixels of ink").arg(shown).arg(whole)));
}

namespace {

// Pixels of the viewer in the colour of the current hit's mark (orange over white paper).
int currentMarkPixels(QWidget* viewport)
{
    // Counts the pixels in the orange range over the whole viewport. The tests only compare the
    // count with 50 or with 0.
    const QImage image = viewport->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 150 && c.green() < 215 && c.blue() < 150)
                ++count;
        }
    return count;
}

} // namespace

void TestPreview::findingText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("page"); // where the first hit is shown; 0: no hit
    // Matching ignores case and accents unless exact is checked. "Linha 250" is on the last page
    // (-1) and "Linha 123" is on page 3.
    QTest::newRow("small letters find a capital") << "linha 250" << false << 1 << -1;
    QTest::newRow("accents ignored") << "LÍNHA 123" << false << 1 << 3;
    QTest::newRow("exact: the accent counts") << "Línha 123" << true << 0 << 0;
    QTest::newRow("exact, as printed") << "Linha 123" << true << 1 << 3;
    QTest::newRow("no hit") << "picanha" << false << 0 << 0;
}

void TestPreview::findingText()
{
    QFETCH(QString, typed);
    QFETCH(bool, exact);
    QFETCH(int, hits);
    QFETCH(int, page);
    showPreview();
    // When the window opens, the find bar is hidden and the page box has the focus.
    QVERIFY(!m_preview->FindBar->isVisible()); // the page box has the focus when the window opens
    QCOMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
    // Ctrl+F in the page box opens the find bar and focuses its text box.
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(m_preview->FindBar->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_preview->FindBar->FindText);
    // Exact is set before typing, so each search made while typing uses it.
    m_preview->FindBar->FindExact->setChecked(exact);
    // ASCII letters are sent as keys. Others are sent as text with Key_unknown, because there is
    // no Qt key code for a letter such as Í.
    for (const QChar c : typed) {
        if (c.unicode() < 128)
            QTest::keyClick(m_preview->FindBar->FindText, c.toLatin1());
        else // a letter of a keyboard layout that has it
            QTest::sendKeyEvent(QTest::Click, m_preview->FindBar->FindText, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    QCOMPARE(m_preview->FindBar->text(), typed);
    const QString expected =
        hits == 0 ? QStringLiteral("Nenhuma ocorrência") : QStringLiteral("1 de %1").arg(hits);
    QTRY_COMPARE(m_preview->FindBar->count(), expected);
    if (hits == 0)
        return;
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), page < 0 ? pages() : page);
    // The current hit is marked in orange on the page that is shown.
    QVERIFY(currentMarkPixels(m_preview->ppViewer1->viewport()) > 50);
    // Only one row saves a screenshot, so the file is written once per run.
    if (QTest::currentDataTag() == QLatin1String("accents ignored")) {
        QString folder = qEnvironmentVariable("ZARNO_SCREENSHOTS");
        if (folder.isEmpty())
            folder = QDir::temp().filePath(QStringLiteral("zarno-screenshots"));
        QDir().mkpath(folder);
        QVERIFY(m_preview->grab().save(QDir(folder).filePath(QStringLiteral("preview-find.png"))));
    }
}

void TestPreview::nextAndPreviousHitAcrossPages()
{
    showPreview();
    QTest::keyClick(m_preview.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(m_preview->FindBar->FindText, QStringLiteral("linha 24"));
    // Linha 24 and Linha 240 to 249.
    QTRY_COMPARE(m_preview->FindBar->count(), QStringLiteral("1 de 11"));
    const int first = m_preview->ppViewer1->absolutePageNo();
    // F3 goes to the next hit, which is on a later page.
    QTest::keyClick(m_preview->FindBar->FindText, Qt::Key_F3);
    QCOMPARE(m_preview->FindBar->count(), QStringLiteral("2 de 11"));
    QVERIFY(m_preview->ppViewer1->absolutePageNo() > first);
    QTest::keyClick(m_preview->FindBar->FindText, Qt::Key_F3, Qt::ShiftModifier);
    // From hit 2, two Shift+F3 presses go to 1 and then wrap round to 11, which is on the last
    // page.
    QTest::keyClick(m_preview->FindBar->FindText, Qt::Key_F3, Qt::ShiftModifier); // round to the last
    QCOMPARE(m_preview->FindBar->count(), QStringLiteral("11 de 11"));
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), pages());
    // Enter goes to the next hit, wrapping from 11 back to 1.
    QTest::keyClick(m_preview->FindBar->FindText, Qt::Key_Return); // Enter: the next one, round to the first
    QCOMPARE(m_preview->FindBar->count(), QStringLiteral("1 de 11"));
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), first);
}

void TestPreview::escClosesTheFindBarBeforeTheWindow()
{
    showPreview();
    QTest::keyClick(m_preview.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(m_preview->FindBar->FindText, QStringLiteral("linha 7"));
    // Waits until the counter shows a hit, so there is a mark to clear.
    QTRY_VERIFY(m_preview->FindBar->count().contains(QStringLiteral(" de ")));
    QVERIFY(currentMarkPixels(m_preview->ppViewer1->viewport()) > 0);
    // The first Escape only closes the find bar and removes the mark; the window stays open.
    QTest::keyClick(m_preview->FindBar->FindText, Qt::Key_Escape);
    QVERIFY(!m_preview->FindBar->isVisible());
    QVERIFY(m_preview->isVisible());
    QCOMPARE(currentMarkPixels(m_preview->ppViewer1->viewport()), 0);
    // Sent to whatever has the focus once the bar is closed; this second Escape closes the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_preview->isVisible());
}

void TestPreview::thumbnailsFollowAndTurnThePages()
{
    showPreview();
    forms::PageThumbnails* strip = m_preview->Thumbnails;
    QVERIFY(strip->isVisible());
    // The strip never takes the focus, so the page box keeps it.
    QCOMPARE(strip->focusPolicy(), Qt::NoFocus);
    QCOMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
    QCOMPARE(strip->pageCount(), pages());
    QCOMPARE(strip->currentPage(), 1);
    QTest::mouseClick(m_preview->SpeedButton5, Qt::LeftButton);
    QCOMPARE(strip->currentPage(), 2);
    // A click on the image of page 3 turns to it, and the page box follows.
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->pageRect(3).center());
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 3);
    QCOMPARE(m_preview->NumEdit1->value(), 3.0);
    // The page in view is framed in dark blue.
    const QImage image = strip->viewport()->grab().toImage();
    // The frame runs two pixels outside the page's rectangle, so its left edge is
    // pageRect(3).left() - 2.
    const QRect frame = strip->pageRect(3).adjusted(-2, -2, 1, 1);
    QCOMPARE(image.pixelColor(frame.left(), frame.center().y()), QColor(10, 36, 106));
    // The same spot beside page 2 has no frame, so only the page in view is framed.
    QVERIFY(image.pixelColor(strip->pageRect(2).left() - 2, strip->pageRect(2).center().y()) !=
            QColor(10, 36, 106));
}

void TestPreview::thumbnailsOfALongReportAreDrawnOnlyInView()
{
    // 560,000 rows makes at least 10,000 pages; generating them needs the 120-second timeout.
    m_report = std::make_unique<PagedReport>(560000);
    m_report->report.setDeviceType("Screen");
    m_preview->ppViewer1->setReport(&m_report->report);
    m_preview->show();
    QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
    QTRY_VERIFY_WITH_TIMEOUT(m_preview->executed() && !m_preview->ppViewer1->isGenerating(), 120000);
    forms::PageThumbnails* strip = m_preview->Thumbnails;
    QCOMPARE(strip->pageCount(), pages());
    QVERIFY(pages() >= 10000);
    // repaint() paints at once, so imagesDrawn is up to date on the next line.
    strip->viewport()->repaint();
    // Rows that fit in the viewport plus two for the partly shown rows at the edges. Example: a
    // 600-pixel viewport with a 150-pixel pitch allows 6.
    const int inView =
        strip->viewport()->height() / (strip->pageRect(2).top() - strip->pageRect(1).top()) + 2;
    QVERIFY2(strip->imagesDrawn() <= inView,
             qPrintable(QStringLiteral("%1 images for %2 in view").arg(strip->imagesDrawn()).arg(inView)));
    // Ctrl+End in the page box goes to the last page, and the strip scrolls so that page's image
    // fits in view.
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_End, Qt::ControlModifier); // last page
    strip->viewport()->repaint();
    QCOMPARE(strip->currentPage(), pages());
    QVERIFY(strip->pageRect(pages()).bottom() <= strip->viewport()->height());
    // After the jump the strip has still drawn at most two views' worth of images, far fewer than
    // the page count.
    QVERIFY(strip->imagesDrawn() <= 2 * inView);
}

QTEST_MAIN(TestPreview)
#include "tst_TF_Preview.moc"
