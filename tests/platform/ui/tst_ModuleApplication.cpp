/*
 * Google tests for ModuleApplication, which checks whether windows can be shown and then creates a
 * QApplication or reuses the host's. Each case sets the platform environment variables before the
 * check, so results depend on what the machine has installed. A failing case is matched by a word
 * its problem text must contain. The other tests cover a failed start leaving no application,
 * refusing a QCoreApplication host, tearing down its own application, and leaving the host's
 * alive.
 */
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/ModuleApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

using zarno::ui::ModuleApplication;

namespace {

struct Environment
{
    const char* platform; // nullptr: not set
    const char* display;
    const char* waylandDisplay;
};

void setOrUnset(const char* name, const char* value)
{
    if (value == nullptr) {
        qunsetenv(name);
    } else {
        qputenv(name, value);
    }
}

// All three variables are set or unset every time, so no value from an earlier case or the
// caller's shell carries over.
void apply(const Environment& environment)
{
    setOrUnset("QT_QPA_PLATFORM", environment.platform);
    setOrUnset("DISPLAY", environment.display);
    setOrUnset("WAYLAND_DISPLAY", environment.waylandDisplay);
}

// QApplication keeps references to argc and argv, so they live in static storage rather than on a
// test's stack.
int s_argc = 1;
char s_name[] = "host";
char* s_argv[] = {s_name, nullptr};

} // namespace

TEST(ModuleApplication, DisplayCheckFollowsThePlatformSettings)
{
    struct Case
    {
        const char* name;
        Environment environment;
        // nullptr: windows can be shown. Wayland cases fail on the missing plugin or on the socket,
        // whichever this machine lacks.
        const char* problemMentions;
    };
    const Case cases[] = {
        {"offscreen needs no display", {"offscreen", nullptr, nullptr}, nullptr},
        {"minimal needs no display", {"minimal", nullptr, nullptr}, nullptr},
        {"offscreen with plugin options", {"offscreen:fontengine=freetype", nullptr, nullptr}, nullptr},
        {"xcb without DISPLAY", {"xcb", nullptr, nullptr}, "DISPLAY"},
        {"xcb on a display nobody serves", {"xcb", ":987", nullptr}, ":987"},
        {"platform plugin not installed", {"nosuchplatform", nullptr, nullptr}, "not installed"},
        {"wayland without WAYLAND_DISPLAY", {"wayland", nullptr, nullptr}, "wayland"},
        {"wayland socket missing", {"wayland", nullptr, "/tmp/zarno-no-such-wayland-socket"}, "wayland"},
        {"nothing set and no server", {nullptr, nullptr, nullptr}, "DISPLAY"},
    };
    for (const Case& c : cases) {
        apply(c.environment);
        const std::optional<QString> problem = ModuleApplication::displayProblem();
        if (c.problemMentions == nullptr) {
            // On failure the unexpected problem text is printed. value_or only keeps the
            // expression valid when there is no problem.
            EXPECT_FALSE(problem.has_value()) << c.name << ": " << problem.value_or(QString()).toStdString();
        } else {
            // ASSERT ends the test here, so the empty optional is never dereferenced below.
            ASSERT_TRUE(problem.has_value()) << c.name;
            EXPECT_TRUE(problem->contains(QLatin1String(c.problemMentions), Qt::CaseInsensitive))
                << c.name << ": " << problem->toStdString();
        }
    }
}

TEST(ModuleApplication, WithoutDisplayStartFailsAndTheProcessGoesOn)
{
    apply({"xcb", ":987", nullptr});
    // The constructor throws StartError and leaves no QCoreApplication behind, so the process can
    // carry on without one.
    EXPECT_THROW(ModuleApplication application, ModuleApplication::StartError);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(ModuleApplication, RefusesAnApplicationWithoutWindows)
{
    apply({"offscreen", nullptr, nullptr});
    {
        QCoreApplication host(s_argc, s_argv);
        // A host QCoreApplication cannot show windows, so the module refuses it and leaves it in
        // place.
        EXPECT_THROW(ModuleApplication application, ModuleApplication::StartError);
        EXPECT_EQ(QCoreApplication::instance(), &host);
    }
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(ModuleApplication, CreatesItsOwnApplicationAndReleasesIt)
{
    apply({"offscreen", nullptr, nullptr});
    QPointer<QWidget> pending;
    {
        ModuleApplication application;
        ASSERT_TRUE(application.ownsApplication());
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        EXPECT_EQ(application.application(), QCoreApplication::instance());
        zarno::ui::ErrorGuard::setHandler([](QObject*, const std::exception&) {});
        pending = new QWidget;
        pending->deleteLater();
    }
    // Destroying the module's own application must first run pending deferred deletes and clear
    // the error handler set during its life.
    EXPECT_TRUE(pending.isNull()) << "deferred deletes are flushed before the application goes";
    EXPECT_FALSE(zarno::ui::ErrorGuard::hasHandler());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(ModuleApplication, UsesTheHostsApplicationAndLeavesItAlive)
{
    apply({"offscreen", nullptr, nullptr});
    QApplication host(s_argc, s_argv);
    {
        ModuleApplication application;
        // When the host already has a QApplication, the module borrows it and leaves it alive at
        // destruction.
        EXPECT_FALSE(application.ownsApplication());
        EXPECT_EQ(application.application(), &host);
    }
    EXPECT_EQ(QCoreApplication::instance(), &host);
}
