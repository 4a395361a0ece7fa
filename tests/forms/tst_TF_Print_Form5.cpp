/*
 * Tests the report window base through ReportProbe. Both B_Visualiza and B_Imprime reach one
 * overridden B_ImprimeClick, which calls the base handling and then the onReport hook that each
 * test swaps in. Around that hook the tests check several things: the fixed toolbar and its
 * painting, by scanning grabbed pixels; the texts in each active language; a guard that ignores
 * clicks dispatched while a report runs and is released after an exception; the exit handling of
 * the focused box; Enter and Esc routing; the preview; and the print dialog in front of Imprime.
 * init collects ErrorGuard messages into m_errors, and cleanup removes the handler.
 */
#include "forms/TF_Preview.h"
#include "forms/TF_Print_Form5.h"
#include "forms/TNumEdit.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/report/Report.h"
#include "platform/report/widgets/PrinterDevice.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Look.h"
#include "platform/ui/ToolBarButton.h"

#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <stdexcept>

using namespace zarno;
using forms::TF_Print_Form5;

namespace {

// A report window whose one handler serves both report buttons, as the Shipping Report binds it.
class ReportProbe : public TF_Print_Form5
{
public:
    // The boxes cover each kind of control that Enter and Esc are tested from: plain edit,
    // numeric, date, grid, multi-line box and a tree.
    QLineEdit* edit1 = new QLineEdit(this);
    forms::TNumEdit* code = new forms::TNumEdit(this);
    QDateEdit* date = new QDateEdit(this);
    QTableView* grid = new QTableView(this);
    QPlainTextEdit* memo = new QPlainTextEdit(this);
    QTreeView* tree = new QTreeView(this);
    // Two rows and three columns are shared by grid and tree; column 2 is the last, so Return
    // there wraps to 0.
    QStandardItemModel model{2, 3};
    // A no-op by default, so buttons can be clicked before a test sets a hook; tests replace it to
    // record senders, print or throw.
    std::function<void(QObject*)> onReport = [](QObject*) {};
    int formShowRuns = 0;

    ReportProbe()
    {
        edit1->setGeometry(10, 45, 80, 22);
        code->setGeometry(100, 45, 80, 22);
        date->setGeometry(190, 45, 100, 22);
        grid->setGeometry(10, 75, 200, 60);
        memo->setGeometry(220, 75, 120, 60);
        tree->setGeometry(350, 75, 120, 60);
        grid->setModel(&model);
        tree->setModel(&model);
        // Tab chain edit1, code, date, grid, memo, tree. enterKey expects Return to follow this
        // chain, and expects Return in the tree to land on edit1.
        setTabOrder(edit1, code);
        setTabOrder(code, date);
        setTabOrder(date, grid);
        setTabOrder(grid, memo);
        setTabOrder(memo, tree);
        // B_Visualiza is bound to the same override as B_Imprime, so the sender argument is what
        // tells the two buttons apart.
        bindVisualiza([this](QObject* sender) { B_ImprimeClick(sender); });
    }

    void FormShow() override { ++formShowRuns; }

    // The base handling runs before the hook. The tests expect the running flag to be set and the
    // focus already cleared by the time the hook runs.
    void B_ImprimeClick(QObject* sender) override
    {
        TF_Print_Form5::B_ImprimeClick(sender);
        onReport(sender);
    }

    // Finds a toolbar button by object name; returns null when no child has that name.
    QToolButton* button(const char* name) { return findChild<QToolButton*>(QLatin1String(name)); }
};

void showAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// A click waiting in the event queue, dispatched when events are next processed.
void postClick(QWidget* button)
{
    // The centre in the button's own coordinates, plus the same point on screen; QMouseEvent needs
    // both.
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    // Posted, not sent: the press and release wait in the queue until events are next processed,
    // which lets a handler dispatch them while it is still running. The release carries NoButton
    // because no button is held afterwards.
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Rows of a grab that hold caption ink: navy pixels (enabled) or grey ones (disabled).
struct CaptionInk
{
    // Counts of pixels passing the navy test and the grey test.
    int navy = 0;
    int grey = 0;
    // Row of the last navy pixel met. Rows are scanned top to bottom, so this is the lowest row
    // with ink, or -1 when none is found.
    int lowestRow = -1;
};

// Scans every pixel of a fresh grab, picture included. Navy means blue above 90 with red and green
// below 60. Grey means red and blue within 12 of each other, with red between 90 and 200. A pixel
// is tested for navy before grey.
CaptionInk captionInk(QWidget* button)
{
    CaptionInk ink;
    const QImage image = button->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 90 && c.red() < 60 && c.green() < 60) {
                ++ink.navy;
                ink.lowestRow = y;
            } else if (std::abs(c.red() - c.blue()) < 12 && c.red() > 90 && c.red() < 200) {
                ++ink.grey;
            }
        }
    }
    return ink;
}

// Writes a PNG named after the case into ZARNO_SCREENSHOTS, or into a folder under the temp
// directory when that variable is unset or empty; mkpath creates the folder when needed.
void saveScreenshot(QWidget& window, const QString& name)
{
    QString folder = qEnvironmentVariable("ZARNO_SCREENSHOTS");
    if (folder.isEmpty()) {
        folder = QDir::temp().filePath(QStringLiteral("zarno-screenshots"));
    }
    QDir().mkpath(folder);
    QVERIFY(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

} // namespace

class TestTF_Print_Form5 : public QObject
{
    Q_OBJECT

    std::vector<QString> m_errors;

private slots:
    void init()
    {
        m_errors.clear();
        ui::ErrorGuard::setHandler([this](QObject*, const std::exception& error) {
            m_errors.push_back(QString::fromUtf8(error.what()));
        });
    }

    void cleanup() { ui::ErrorGuard::resetHandler(); }

    void windowAndToolBar()
    {
        // create runs FormCreate after the constructors.
        auto window = TF_Print_Form5::create<ReportProbe>();
        showAndActivate(*window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Relatorio"));
        QCOMPARE(window->size(), QSize(481, 199));
        // Equal minimum and maximum sizes make the window fixed; it also offers no minimise
        // button.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        for (const char* name : {"B_Visualiza", "B_Imprime", "B_Sair"}) {
            QVERIFY2(window->button(name)->isVisible(), name);
            QCOMPARE(window->button(name)->size(), QSize(65, 26));
        }
        // Exportar and Envia exist but are hidden; their texts are still set, as the next checks
        // show.
        for (const char* name : {"B_Exportar", "B_Envia"}) {
            QVERIFY2(!window->button(name)->isVisible(), name);
        }
        QCOMPARE(window->button("B_Exportar")->text(), QStringLiteral("E&xportar"));
        QCOMPARE(window->button("B_Exportar")->toolTip(), QStringLiteral("Exportar"));
        QCOMPARE(window->findChild<QWidget*>(QStringLiteral("Panel_ToolBar"))->geometry(),
                 QRect(0, 0, 481, 37));
    }

    // Three cases the layout must fit: the report window toolbar, the taller preview toolbar, and
    // a larger point size in the short button.
    void toolBarButtonLayoutKeepsTheWholeCaption_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("report window toolbar, 65 x 26") << QSize(65, 26) << 8;
        QTest::newRow("preview toolbar, 65 x 50") << QSize(65, 50) << 8;
        QTest::newRow("larger font in a 26-high button") << QSize(65, 26) << 10;
    }

    // In each case the caption must be at least one text line tall and lie inside the button. The
    // picture must start at the top edge or below, end above the caption and keep at least 8
    // pixels of height.
    void toolBarButtonLayoutKeepsTheWholeCaption()
    {
        QFETCH(QSize, size);
        QFETCH(int, pointSize);
        QFont font = ui::Look::boldFormFont();
        font.setPointSize(pointSize);
        const QFontMetrics metrics(font);
        // QSize(32, 32) is the picture size passed in.
        const auto layout = ui::ToolBarButton::layoutFor(size, metrics, QSize(32, 32), true);
        QVERIFY(layout.caption.height() >= metrics.height());
        QVERIFY(QRect(QPoint(0, 0), size).contains(layout.caption));
        QVERIFY(layout.picture.bottom() < layout.caption.top());
        QVERIFY(layout.picture.top() >= 0);
        QVERIFY(layout.picture.height() >= 8);
    }

    // "Imprime" has a descender: its ink must reach below the baseline, and the button shows a
    // printer, not the save picture.
    void printButtonShowsAPrinterAndItsWholeCaption()
    {
        auto window = TF_Print_Form5::create<ReportProbe>();
        showAndActivate(*window);
        QToolButton* imprime = window->button("B_Imprime");
        const auto layout =
            ui::ToolBarButton::layoutFor(imprime->size(), imprime->fontMetrics(), imprime->iconSize(), true);
        // The baseline is the caption's bottom row less the font descent. With a bottom at 24 and
        // a descent of 3 it is 21, so descender ink must reach row 23 or lower to pass.
        const int baseline = layout.caption.bottom() - imprime->fontMetrics().descent();
        const CaptionInk ink = captionInk(imprime);
        QVERIFY(ink.navy > 20);
        QVERIFY2(ink.lowestRow > baseline + 1,
                 qPrintable(QStringLiteral("%1 / %2").arg(ink.lowestRow).arg(baseline)));
        QVERIFY(ink.lowestRow < imprime->height());
        // The icon shown must match the printer picture pixel for pixel and differ from the
        // style's save icon.
        const QImage shown = imprime->icon().pixmap(QSize(32, 32)).toImage();
        QCOMPARE(shown, ui::Look::printerIcon().pixmap(QSize(32, 32)).toImage());
        QVERIFY(shown !=
                window->style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(QSize(32, 32)).toImage());
        // Saves a picture for a person to look at; no check depends on it.
        saveScreenshot(*window, QStringLiteral("report-window-toolbar"));
    }

    void disabledToolBarButtonLooksDisabled()
    {
        auto window = TF_Print_Form5::create<ReportProbe>();
        showAndActivate(*window);
        QToolButton* visualiza = window->button("B_Visualiza");
        // Grabbed before and after disabling: the caption must lose all navy ink and show grey
        // instead.
        const CaptionInk enabled = captionInk(visualiza);
        visualiza->setEnabled(false);
        const CaptionInk disabled = captionInk(visualiza);
        QVERIFY(enabled.navy > 20);
        QCOMPARE(disabled.navy, 0);
        QVERIFY(disabled.grey > 20);
    }

    // Each row gives a language number and the nine strings expected under it.
    void textsFollowTheActiveLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // caption, then text and hint of each button
        QTest::newRow("Portuguese") << 1
                                    << QStringList{"Relatorio",
                                                   "&Visualiza",
                                                   "Exibir o relatório em vídeo",
                                                   "&Imprime",
                                                   "Imprimir o relatório",
                                                   "&Envia",
                                                   "Enviar E-mail",
                                                   "&Sair",
                                                   "Fechar a janela"};
        QTest::newRow("Spanish") << 2 << QStringList{"Reporte",
                                                     "&Ver",
                                                     "Vea el informe en video",
                                                     "&Imprime",
                                                     "Imprimir el informe",
                                                     "&Envia",
                                                     "Enviar correo",
                                                     "&Salir",
                                                     "Cierre la ventana"};
        QTest::newRow("English")
            << 3
            << QStringList{
                   "Report",      "&View", "View the report on video", "&Print", "Print the report", "&Send",
                   "Send E-mail", "E&xit", "Close the window"};
    }

    void textsFollowTheActiveLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        // Uses a fresh dispatcher. It switches first to a language other than the target and then
        // to the target, so the second step is always a real change that before must follow.
        // sendPostedEvents delivers the notifications each switch queues.
        i18n::LanguageDispatcher dispatcher;
        ReportProbe before;
        dispatcher.setActiveLanguage(language == 1 ? 3 : 1);
        QCoreApplication::sendPostedEvents();
        dispatcher.setActiveLanguage(language);
        QCoreApplication::sendPostedEvents();
        // Built with the target language already active, so it must start with the right texts
        // rather than pick them up from a change.
        ReportProbe after;

        // Both windows must show the same nine strings.
        for (ReportProbe* window : {&before, &after}) {
            const QStringList shown{window->windowTitle(),
                                    window->button("B_Visualiza")->text(),
                                    window->button("B_Visualiza")->toolTip(),
                                    window->button("B_Imprime")->text(),
                                    window->button("B_Imprime")->toolTip(),
                                    window->button("B_Envia")->text(),
                                    window->button("B_Envia")->toolTip(),
                                    window->button("B_Sair")->text(),
                                    window->button("B_Sair")->toolTip()};
            QCOMPARE(shown, texts);
        }
    }

    void oneHandlerTellsTheButtonsApartBySender()
    {
        auto window = TF_Print_Form5::create<ReportProbe>();
        std::vector<QObject*> senders;
        // Records each sender; the expected list is Visualiza then Imprime, each being the clicked
        // button itself.
        window->onReport = [&senders](QObject* sender) { senders.push_back(sender); };
        showAndActivate(*window);
        QTest::mouseClick(window->button("B_Visualiza"), Qt::LeftButton);
        QTest::mouseClick(window->button("B_Imprime"), Qt::LeftButton);
        QCOMPARE(senders,
                 (std::vector<QObject*>{window->button("B_Visualiza"), window->button("B_Imprime")}));
    }

    void clickDispatchedWhileAHandlerRunsIsIgnored()
    {
        auto window = TF_Print_Form5::create<ReportProbe>();
        showAndActivate(*window);
        QToolButton* visualiza = window->button("B_Visualiza");
        QToolButton* imprime = window->button("B_Imprime");
        QSignalSpy imprimeClicks(imprime, &QToolButton::clicked);
        QSignalSpy visualizaClicks(visualiza, &QToolButton::clicked);
        int runs = 0;
        bool runningSeen = false;
        // The first run posts clicks on both buttons and processes events inside the handler. The
        // test expects those clicks to be dispatched, so the spies count them, yet the hook must
        // not run again. The running flag must also read true inside it.
        window->onReport = [&](QObject*) {
            ++runs;
            runningSeen = window->isReportRunning();
            if (runs == 1) {
                postClick(imprime);
                postClick(visualiza);
                QCoreApplication::processEvents(); // a report handler letting messages through
            }
        };

        QTest::mouseClick(visualiza, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(runningSeen);
        QCOMPARE(imprimeClicks.count(), 1); // dispatched, and refused by the guard
        // Visualiza gives two clicked signals: the test click and the posted one, which the guard
        // also refused.
        QCOMPARE(visualizaClicks.count(), 2);
        QVERIFY(m_errors.empty());
        // Once the handler returns, the flag is clear and a new click runs the hook again.
        QVERIFY(!window->isReportRunning());

        QTest::mouseClick(imprime, Qt::LeftButton);
        QCOMPARE(runs, 2);
    }

    void guardWorksAgainAfterAFailure()
    {
        auto window = TF_Print_Form5::create<ReportProbe>();
        showAndActivate(*window);
        int runs = 0;
        // The first run throws. The error text must reach the ErrorGuard handler once and the
        // running flag must be cleared; the second click must then run the hook with no new error.
        window->onReport = [&runs](QObject*) {
            if (++runs == 1) {
                throw std::runtime_error("ORA-00942: table or view does not exist");
            }
        };
        QTest::mouseClick(window->button("B_Imprime"), Qt::LeftButton);
        QCOMPARE(m_errors, std::vector<QString>{QStringLiteral("ORA-00942: table or view does not exist")});
        QVERIFY(!window->isReportRunning());
        QTest::mouseClick(window->button("B_Imprime"), Qt::LeftButton);
        QCOMPARE(runs, 2);
        QCOMPARE(m_errors.size(), std::size_t(1));
    }

    void focusedBoxRunsItsExitBeforeTheReport()
    {
        auto window = TF_Print_Form5::create<ReportProbe>();
        showAndActivate(*window);
        QStringList events;
        // Records the numeric box's exited signal. Clicking Visualiza with that box focused must
        // fire it before the hook runs, and the focus must already be gone while the report runs.
        connect(window->code, &forms::TNumEdit::exited, window.get(), [&events] { events << "exit"; });
        // Starts as the window, not null, so a hook that never runs can't pass the null check.
        QWidget* focusDuringReport = window.get();
        window->onReport = [&](QObject*) {
            events << "report";
            focusDuringReport = QApplication::focusWidget();
        };
        window->code->setFocus();
        QTRY_VERIFY(window->code->hasFocus());
        QTest::mouseClick(window->button("B_Visualiza"), Qt::LeftButton);
        QCOMPARE(events, (QStringList{"exit", "report"}));
        QCOMPARE(focusDuringReport, nullptr);
    }

    // Return follows the tab chain from the edit, numeric and date boxes. The grid moves its
    // current column and wraps from 2 to 0, the multi-line box keeps the key, and the tree moves
    // on to edit1.
    void enterKey_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<QString>("focusedAfter");
        QTest::addColumn<int>("columnAfter");
        QTest::newRow("edit box: Return") << "edit1" << int(Qt::Key_Return) << -1 << "code" << -1;
        QTest::newRow("edit box: keypad Enter") << "edit1" << int(Qt::Key_Enter) << -1 << "code" << -1;
        QTest::newRow("numeric box: Return") << "code" << int(Qt::Key_Return) << -1 << "date" << -1;
        QTest::newRow("date box: Return") << "date" << int(Qt::Key_Return) << -1 << "grid" << -1;
        QTest::newRow("grid: next column") << "grid" << int(Qt::Key_Return) << 1 << "grid" << 2;
        QTest::newRow("grid: last column wraps") << "grid" << int(Qt::Key_Return) << 2 << "grid" << 0;
        QTest::newRow("multi-line box keeps the key") << "memo" << int(Qt::Key_Return) << -1 << "memo" << -1;
        QTest::newRow("other item views move on") << "tree" << int(Qt::Key_Return) << -1 << "edit1" << -1;
    }

    void enterKey()
    {
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(int, startColumn);
        QFETCH(QString, focusedAfter);
        QFETCH(int, columnAfter);
        ReportProbe window;
        showAndActivate(window);
        const std::map<QString, QWidget*> controls{{"edit1", window.edit1}, {"code", window.code},
                                                   {"date", window.date},   {"grid", window.grid},
                                                   {"memo", window.memo},   {"tree", window.tree}};
        QWidget* target = controls.at(focused);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        if (startColumn >= 0) {
            // Row 0 of the two-row model is the current row before the key.
            window.grid->setCurrentIndex(window.model.index(0, startColumn));
        }
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), controls.at(focusedAfter));
        QCOMPARE(window.edit1->text(), QString());
        if (columnAfter >= 0) {
            QCOMPARE(window.grid->currentIndex().column(), columnAfter);
        }
        // Return types a line break into the memo only when the memo holds the focus; in every
        // other row the memo stays empty.
        QCOMPARE(window.memo->toPlainText(),
                 focused == QLatin1String("memo") ? QStringLiteral("\n") : QString());
    }

    // Esc must not throw away the criteria typed in a report window; the window still closes
    // through "Sair" and its close box, and a dialog opened from it still ends on Esc.
    void escKeepsTheWindowAndItsCriteria_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("edit box") << "edit1";
        QTest::newRow("numeric box") << "code";
        QTest::newRow("date box") << "date";
        QTest::newRow("grid") << "grid";
        QTest::newRow("multi-line box") << "memo";
        QTest::newRow("no focused control") << "";
    }

    void escKeepsTheWindowAndItsCriteria()
    {
        QFETCH(QString, focused);
        auto window = TF_Print_Form5::create<ReportProbe>();
        showAndActivate(*window);
        // keyClicks sends the keys straight to the widget, so the criteria go in without moving
        // the focus there first.
        QTest::keyClicks(window->edit1, QStringLiteral("criterio"));
        window->code->setFocus();
        QTest::keyClicks(window->code, QStringLiteral("123"));
        const std::map<QString, QWidget*> controls{{"edit1", window->edit1}, {"code", window->code},
                                                   {"date", window->date},   {"grid", window->grid},
                                                   {"memo", window->memo},   {"", window.get()}};
        QWidget* target = controls.at(focused);
        if (target == window.get()) {
            // The window's own focus isn't waited for; the key is sent to it either way.
            window->setFocus();
        } else {
            target->setFocus();
            QTRY_VERIFY(target->hasFocus());
        }
        // Esc must neither emit rejected nor hide the window, and both typed criteria must
        // survive.
        QSignalSpy rejected(window.get(), &QDialog::rejected);
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(window->isVisible());
        QCOMPARE(rejected.count(), 0);
        QCOMPARE(window->edit1->text(), QStringLiteral("criterio"));
        QCOMPARE(window->code->value(), 123.0);
    }

    void closeBoxStillClosesTheWindow()
    {
        auto window = TF_Print_Form5::create<ReportProbe>();
        showAndActivate(*window);
        // close returns true when the close was accepted; the window must then be hidden.
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
    }

    void dialogOpenedFromTheWindowKeepsEsc()
    {
        auto window = TF_Print_Form5::create<ReportProbe>();
        showAndActivate(*window);
        QDialog dialog(window.get());
        QLineEdit* box = new QLineEdit(&dialog);
        // Runs inside the dialog's modal loop. Esc in the child dialog must still reject it, while
        // the report window stays visible.
        QTimer::singleShot(0, &dialog, [box] {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(window->isVisible());
    }

    void previewShowsTheReportAndReleasesTheWindow()
    {
        auto window = TF_Print_Form5::create<ReportProbe>();
        showAndActivate(*window);
        report::Report report(QStringLiteral("probe"));
        bool previewShown = false;
        // The test expects Preview to return once its preview window is closed. This timer
        // therefore polls every 20 ms and closes the first TF_Preview that becomes the active
        // modal widget.
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, &closer, [&] {
            if (auto* preview = qobject_cast<forms::TF_Preview*>(QApplication::activeModalWidget())) {
                previewShown = true;
                preview->close();
            }
        });
        closer.start();
        window->Preview(window.get(), report);
        closer.stop();
        QVERIFY(previewShown);
        // Once closed, no preview window may remain as a child of the report window.
        QVERIFY(window->findChildren<forms::TF_Preview*>().isEmpty());
        QVERIFY(m_errors.empty());
    }

    // The user's "Imprime" asks for printer, copies and pages first; Cancel ends silently. Other
    // printing (here the same handler reached through "Visualiza") never waits on a dialog.
    void imprimeShowsThePrintDialogFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("Imprime, cancelled") << "B_Imprime" << true;
        QTest::newRow("another button prints directly") << "B_Visualiza" << false;
    }

    void imprimeShowsThePrintDialogFirst()
    {
        QFETCH(QString, button);
        QFETCH(bool, dialog);
        const QString queue = QStringLiteral("PDF");
        // Skips unless the system has a printer queue named PDF.
        if (QPrinterInfo::printerInfo(queue).isNull()) {
            QSKIP("no CUPS queue \"PDF\" (scripts/start-cups.sh starts one)");
        }
        // Registers the report output devices before the Printer device type is chosen.
        report::installReportDevices();
        // A random title makes this run's output file recognisable among earlier ones in the
        // queue's folder.
        const QString title = QStringLiteral("zarnoImprime%1").arg(QRandomGenerator::global()->generate());
        report::Report report(QStringLiteral("probe"));
        report.setDocumentTitle(title);
        // One label in the detail band, enough to give the job a page.
        report.detail().setHeight(5).add(
            report::ReportControl::label("l", QStringLiteral("Linha"), 0, 0, 40));
        report.setPrinterName(queue);
        report.setDeviceType(QStringLiteral("Printer"));

        auto window = TF_Print_Form5::create<ReportProbe>();
        showAndActivate(*window);
        // The hook prints the report, so which button was clicked decides whether a dialog appears
        // first.
        window->onReport = [&report](QObject*) { report.print(); };
        QString dialogClass;
        QTimer cancel;
        cancel.setInterval(20);
        // Polls every 20 ms, records the class of any modal dialog and rejects it, as a user's
        // Cancel would.
        connect(&cancel, &QTimer::timeout, &cancel, [&] {
            if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogClass = QString::fromLatin1(shown->metaObject()->className());
                shown->reject();
            }
        });
        cancel.start();
        QTest::mouseClick(window->button(button.toLatin1().constData()), Qt::LeftButton);
        cancel.stop();

        // Imprime must have shown a QPrintDialog and Visualiza none. Either way no error is
        // reported and the guard is released.
        QCOMPARE(dialogClass, dialog ? QStringLiteral("QPrintDialog") : QString());
        QVERIFY2(m_errors.empty(), m_errors.empty() ? "" : qPrintable(m_errors.front()));
        QVERIFY(!window->isReportRunning());
        if (!dialog) {
            // The job reaches the queue; its file is removed again.
            const QDir out(QDir::homePath() + QStringLiteral("/PDF"));
            QStringList printed;
            // Polls for up to 60000 ms for a PDF whose name contains the title, keeping the
            // matches in printed.
            QTRY_VERIFY_WITH_TIMEOUT(
                !(printed = out.entryList({QStringLiteral("*%1*.pdf").arg(title)}, QDir::Files)).isEmpty(),
                60000);
            for (const QString& file : printed) {
                QFile::remove(out.filePath(file));
            }
        }
    }

    void sairClosesAModalWindowWithCancel()
    {
        auto window = TF_Print_Form5::create<ReportProbe>();
        // The click is queued so it happens inside exec's modal loop; Sair must end that loop with
        // Rejected.
        QTimer::singleShot(0, window.get(),
                           [&window] { QTest::mouseClick(window->button("B_Sair"), Qt::LeftButton); });
        QCOMPARE(window->exec(), int(QDialog::Rejected));
    }
};

// Creates the application object these widget tests need and runs every private slot.
QTEST_MAIN(TestTF_Print_Form5)
#include "tst_TF_Print_Form5.moc"
