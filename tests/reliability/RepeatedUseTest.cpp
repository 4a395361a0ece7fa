// Repeated use in one process, as a host uses the module through a working day: the module loaded
// with dlopen, the Shipping Report window opened (modally, as the host opens it) and closed 1,000
// times, then 100 report runs in a row on one window, each previewed and the preview closed. The
// heap in use (mallinfo2: bytes handed out by malloc, small blocks and mapped ones) must stay
// flat: at cycle 1,000 at most 1% above cycle 100, at run 100 at most 1% above run 10. Resident
// memory cannot show this, as glibc keeps freed pages. A memory check, not a timed test.

#include "tests/reliability/LoadedModule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmapCache>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>

using namespace zarno;

namespace {

const QString kHost = QStringLiteral("HOST_REPEATED");

test::LoadedModule& module()
{
    static test::LoadedModule state;
    return state;
}

void hostExec(const QString& sql)
{
    module().hostExec(kHost, sql);
}

// Bytes the program holds from malloc now, after the deferred deletions have run.
std::size_t heapInUse()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A sanitizer's allocator takes malloc's place and mallinfo2 then reads 0: the cycles still run
// (and the sanitizer watches them), but there are no figures to compare.
const char* const kNoFigures = "no heap figures: malloc is not glibc's here (a sanitizer build)";

double growth(std::size_t from, std::size_t to)
{
    return (static_cast<double>(to) - static_cast<double>(from)) / static_cast<double>(from);
}

QWidget* visibleTopLevel(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

// Runs `action` while a timer answers the modal windows it opens: the Shipping Report window is
// closed with its Sair button, a preview with Escape once its pages are made. Returns the preview's
// status line when it was closed (empty when no preview came up); `unexpected` names any other
// modal window, which is closed.
struct Answered
{
    QString previewStatus;
    QStringList unexpected;
};

Answered answeringModals(const std::function<void()>& action)
{
    Answered answered;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        modal->activateWindow();
        QApplication::setActiveWindow(modal);
        if (modal->objectName() == QLatin1String("F_RExpedicao")) {
            QTest::mouseClick(modal->findChild<QToolButton*>(QStringLiteral("B_Sair")), Qt::LeftButton);
        } else if (modal->objectName() == QLatin1String("F_Preview")) {
            const QString status = modal->findChild<QLabel*>(QStringLiteral("L_Status"))->text();
            if (status.startsWith(QStringLiteral("Página "))) {
                answered.previewStatus = status;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        } else {
            answered.unexpected << modal->objectName() + QLatin1Char(' ') + modal->metaObject()->className();
            modal->close();
        }
    });
    poll.start(5);
    action();
    poll.stop();
    return answered;
}

class RepeatedUse : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        test::LoadedModule& state = module();
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        state.createDatabase();
        const QString failure = state.openHostAndLoad();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        hostExec(QStringLiteral("delete zarno.zarno_session"));
        hostExec(QStringLiteral("insert into zarno.zarno_session (name, c_value, n_value) "
                                "values ('*BDE*LANGUAGE', '1', 1)"));
        state.dbSync(nullptr, state.host, nullptr);
        hostExec(QStringLiteral("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(1); END;"));
        // The toolkit's process-wide pixmap cache (the host's as much as ours) keeps a picture of
        // every box the style draws, keyed by the box's palette, which is new for every window; it
        // grows over thousands of openings, outside the module. It is turned off so that the heap
        // shows what the module itself keeps.
        QPixmapCache::setCacheLimit(0);
    }

    static void TearDownTestSuite()
    {
        if (!module().library)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->close();
        module().unload();
    }
};

TEST_F(RepeatedUse, ThousandWindowOpeningsKeepTheHeapFlat)
{
    constexpr int kCycles = 1000;
    constexpr int kBaseline = 100;
    std::size_t atBaseline = 0;
    QElapsedTimer clock;
    clock.start();
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        const Answered answered = answeringModals([] { module().openWindow(nullptr, 1); });
        ASSERT_TRUE(answered.unexpected.isEmpty())
            << "cycle " << cycle << ": " << answered.unexpected.join(QLatin1Char(',')).toStdString();
        ASSERT_EQ(visibleTopLevel(QStringLiteral("F_RExpedicao")), nullptr) << "cycle " << cycle;
        if (cycle == kBaseline)
            atBaseline = heapInUse();
    }
    const std::size_t atEnd = heapInUse();
    if (atBaseline == 0)
        GTEST_SKIP() << kNoFigures;
    std::printf("window cycles: heap in use %zu bytes at cycle %d, %zu at cycle %d (%+.3f%%), %.1f s\n",
                atBaseline, kBaseline, atEnd, kCycles, 100.0 * growth(atBaseline, atEnd),
                clock.elapsed() / 1000.0);
    EXPECT_LE(growth(atBaseline, atEnd), 0.01);
}

TEST_F(RepeatedUse, HundredReportRunsKeepTheHeapFlat)
{
    constexpr int kRuns = 100;
    constexpr int kBaseline = 10;
    const QString loadList = module().busiestLoadList();
    ASSERT_FALSE(loadList.isEmpty());
    answeringModals([] { module().openWindow(nullptr, 0); });
    QWidget* window = visibleTopLevel(QStringLiteral("F_RExpedicao"));
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* box = window->findChild<QWidget*>(QStringLiteral("nEdit1"));
    ASSERT_NE(box, nullptr);
    test::LoadedModule::typeInto(box, loadList);
    auto* visualiza = window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"));
    ASSERT_NE(visualiza, nullptr);

    std::size_t atBaseline = 0;
    QElapsedTimer clock;
    clock.start();
    for (int run = 1; run <= kRuns; ++run) {
        const Answered answered =
            answeringModals([visualiza] { QTest::mouseClick(visualiza, Qt::LeftButton); });
        ASSERT_TRUE(answered.unexpected.isEmpty())
            << "run " << run << ": " << answered.unexpected.join(QLatin1Char(',')).toStdString();
        ASSERT_TRUE(answered.previewStatus.startsWith(QStringLiteral("Página "))) << "run " << run;
        if (run == kBaseline)
            atBaseline = heapInUse();
    }
    const std::size_t atEnd = heapInUse();
    window->close();
    if (atBaseline == 0)
        GTEST_SKIP() << kNoFigures;
    std::printf("report runs: heap in use %zu bytes at run %d, %zu at run %d (%+.3f%%), %.1f s\n", atBaseline,
                kBaseline, atEnd, kRuns, 100.0 * growth(atBaseline, atEnd), clock.elapsed() / 1000.0);
    EXPECT_LE(growth(atBaseline, atEnd), 0.01);
}

} // namespace
