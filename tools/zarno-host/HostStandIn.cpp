/*
 * Stands in for the desktop host of the Shipping Report module. It opens a database session,
 * leaves in zarno_session the hand-over rows the module expects, loads the shared library and
 * looks up its three entry points, and runs a message loop in which the module takes over the
 * session and opens its window; afterwards it calls the module's exit and unloads it. run()
 * performs these steps in that order and turns the first failure into an exit code, and the
 * destructor closes the session handle if one was opened. SIGINT and SIGTERM only set a flag,
 * which a timer in the loop polls in order to close the windows and stop.
 */
#include "HostStandIn.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/ModuleApplication.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <stdexcept>
#include <vector>

namespace zarno::host {

namespace {

// The name under which the host's own Database and Query objects share the engine handle.
const QString kHostDatabase = QStringLiteral("ZARNO_HOST");
// Written only by the handler and read by the poll, as a sig_atomic_t allows from a signal
// handler.
volatile std::sig_atomic_t g_stopRequested = 0;

void requestStop(int)
{
    g_stopRequested = 1;
}

// Carries the exit code that run() returns along with the message it prints.
class HostFailure : public std::runtime_error
{
public:
    HostFailure(HostStandIn::ExitCode code, const QString& text)
        : std::runtime_error(text.toStdString()), m_code(code)
    {}
    HostStandIn::ExitCode code() const { return m_code; }

private:
    HostStandIn::ExitCode m_code;
};

} // namespace

HostStandIn::HostStandIn(HostOptions options) : m_options(std::move(options)) {}

HostStandIn::~HostStandIn()
{
    // The session handle outlives the library unload, so it is closed last, also when run() failed
    // part way.
    if (m_handle)
        db::EngineSession::instance().closeDatabase(m_handle);
}

int HostStandIn::run()
{
    try {
        // Checked before the database is opened, so a run without a display exits with NoDisplay
        // and touches nothing.
        if (const auto problem = ui::ModuleApplication::displayProblem())
            throw HostFailure(NoDisplay,
                              QStringLiteral("no display to show the Shipping Report window on: %1\n"
                                             "Run it on a desktop, or under a virtual display: "
                                             "xvfb-run -a zarno-host --db FILE")
                                  .arg(*problem));
        // Each step throws instead of returning a status, so the first failure skips all the steps
        // after it.
        openConnection();
        writeHandOverRows();
        loadModule();
        driveModule();
        unloadModule();
        return Done;
    } catch (const HostFailure& failure) {
        std::fprintf(stderr, "zarno-host: %s\n", failure.what());
        return failure.code();
    } catch (const db::DatabaseError& error) {
        std::fprintf(stderr, "zarno-host: database: %s\n", error.what());
        return DatabaseFailure;
    }
}

void HostStandIn::openConnection()
{
    db::ParamList params;
    params.setValue(QStringLiteral("SERVER NAME"), m_options.databaseFile);
    params.setValue(QStringLiteral("USER NAME"), m_options.userName);
    params.setValue(QStringLiteral("PASSWORD"), m_options.password);
    m_handle = db::EngineSession::instance().openDatabase(QStringLiteral("ORACLE"), params);
}

void HostStandIn::writeHandOverRows()
{
    db::Database host(kHostDatabase);
    host.attach(m_handle);
    db::Query query(kHostDatabase);
    // The host works in its session's company; the module finds the session as the host left it.
    query.sql().setLines({QStringLiteral("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(:empresa); END;")});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(m_options.company);
    query.execSQL();
    // Leftover *BDE* rows are deleted first, so the count taken after DBSync sees only the rows
    // written by this run.
    query.sql().setLines({QStringLiteral("delete zarno.zarno_session where name like '*BDE*%'")});
    query.execSQL();
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("LANGUAGE"), QString::number(m_options.language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(m_options.company)},
        {QStringLiteral("SERVER NAME"), m_options.databaseFile},
        {QStringLiteral("USER NAME"), m_options.userName},
    };
    query.sql().setLines({QStringLiteral("insert into zarno.zarno_session (name, c_value, n_value)"),
                          QStringLiteral("values (:name, :c_value, :n_value)")});
    int order = 0;
    for (const auto& [name, value] : rows) {
        query.paramByName(QStringLiteral("name")).setAsString(QStringLiteral("*BDE*") + name);
        query.paramByName(QStringLiteral("c_value")).setAsString(value);
        // n_value numbers the rows in the order listed: LANGUAGE gets 1 and USER NAME gets 4.
        query.paramByName(QStringLiteral("n_value")).setAsInteger(++order);
        query.execSQL();
    }
}

// Counts the *BDE* rows still present; after DBSync, a count other than zero is treated as the
// module not having taken over the session.
int HostStandIn::pendingHandOverRows()
{
    db::Database host(kHostDatabase);
    host.attach(m_handle);
    db::Query query(kHostDatabase);
    query.sql().setLines(
        {QStringLiteral("select count(*) N from zarno.zarno_session where name like '*BDE*%'")});
    query.open();
    return static_cast<int>(query.fieldByName(QStringLiteral("N")).asInteger());
}

void HostStandIn::loadModule()
{
    // RTLD_NOW resolves every symbol at load time, so a library with an unresolved dependency
    // fails here with the text from dlerror; RTLD_LOCAL keeps its symbols out of global lookup.
    m_library = dlopen(m_options.libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        throw HostFailure(
            ModuleFailure,
            QStringLiteral("cannot load the module: %1").arg(QString::fromLocal8Bit(dlerror())));
    m_dbSync = reinterpret_cast<DBSyncFunction>(dlsym(m_library, "DBSync"));
    m_openWindow = reinterpret_cast<Ex_F_RExpedicaoFunction>(dlsym(m_library, "Ex_F_RExpedicao"));
    m_libExit = reinterpret_cast<LibExitFunction>(dlsym(m_library, "LibExit"));
    // All three entry points are required: the loop calls DBSync and Ex_F_RExpedicao, and
    // unloadModule calls LibExit.
    if (!m_dbSync || !m_openWindow || !m_libExit)
        throw HostFailure(
            ModuleFailure,
            QStringLiteral("%1 lacks one of DBSync, Ex_F_RExpedicao, LibExit").arg(m_options.libraryPath));
    // A QApplication must exist once the library has been loaded; when none does, this is reported
    // as the module not starting, with its reason expected on standard error already.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw HostFailure(ModuleFailure, QStringLiteral("the module did not start (its reason is above)"));
}

void HostStandIn::driveModule()
{
    // The handler only sets the flag; the poll below acts on it within 200 ms.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // A failure raised inside the loop is kept here and rethrown once the loop has been left, so
    // no exception crosses exec().
    std::optional<HostFailure> failure;
    {
        // The host's message loop: the module's windows live while it runs, as in a desktop host.
        QEventLoop loop;
        bool stopping = false;
        // Ends on a signal or --quit-after, or once the module's windows that were shown are all
        // closed (the application's lastWindowClosed is only sent while its own exec() runs). The
        // poll also runs inside a modal window's own loop: stopping then closes the open windows,
        // so that the modal call returns.
        QTimer stopPoll;
        bool windowSeen = false;
        QObject::connect(&stopPoll, &QTimer::timeout, &loop, [&] {
            // Keeps the first visible top-level window, whose title is printed once.
            const QWidget* visible = nullptr;
            for (const QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && !visible)
                    visible = window;
            const bool anyVisible = visible != nullptr;
            if (anyVisible && !windowSeen) {
                std::fprintf(stderr, "zarno-host: window shown: %s\n", qPrintable(visible->windowTitle()));
                std::fflush(stderr);
            }
            // windowSeen latches: the loop ends on all windows being closed only after one has
            // been shown, so the polls that run before the module shows its window do not end it.
            windowSeen = windowSeen || anyVisible;
            // stopping latches too, so after a signal every later poll, including those inside a
            // modal window's loop, keeps closing windows.
            stopping = stopping || g_stopRequested;
            if (stopping)
                closeModuleWindows();
            if (stopping || (windowSeen && !anyVisible))
                loop.quit();
        });
        stopPoll.start(200);
        if (m_options.quitAfterSeconds)
            QTimer::singleShot(*m_options.quitAfterSeconds * 1000, &loop, [&] {
                stopping = true;
                closeModuleWindows();
                loop.quit();
            });
        // With a zero delay the module is driven from inside the running loop, so its windows, the
        // poll and the timers all share this event loop.
        QTimer::singleShot(0, &loop, [&] {
            try {
                m_dbSync(nullptr, m_handle, nullptr);
                if (pendingHandOverRows() != 0)
                    throw HostFailure(ModuleFailure,
                                      QStringLiteral("the module did not take over the session "
                                                     "(DBSync failed, its reason is above)"));
                // Scheduled before the window opens, because a modal call returns only after its
                // window closes; the 1500 ms timer fires inside that modal loop.
                scheduleScreenshot();
                // Mode 1 (modal) returns once the window is closed, so the loop is quit right
                // after it; mode 0 (--modeless) returns at once, and the loop then runs until the
                // windows close or a stop arrives.
                m_openWindow(nullptr, m_options.modeless ? 0 : 1);
                if (!m_options.modeless)
                    loop.quit();
            } catch (const HostFailure& e) {
                failure = e;
                loop.quit();
            } catch (const std::exception& e) {
                // Any other exception, from the module or from the count query, is reported as a
                // database failure.
                failure = HostFailure(DatabaseFailure, QString::fromLocal8Bit(e.what()));
                loop.quit();
            }
        });
        loop.exec();
    }
    if (failure) {
        // run() skips its own unloadModule when a step throws, so the module is unloaded here
        // before rethrowing; unloadModule clears m_library, so a second call does nothing.
        unloadModule();
        throw *failure;
    }
}

void HostStandIn::closeModuleWindows()
{
    // Modal windows first, innermost first: each one ends its own nested loop.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // Without this check, a modal window that ignores close would keep this loop spinning
        // forever.
        if (QApplication::activeModalWidget() == modal)
            break; // it refused to close; the next poll tries again
    }
    // Then every visible top-level window is closed; in modeless mode this is what lets the poll
    // see no window and end the loop.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->close();
}

void HostStandIn::scheduleScreenshot()
{
    if (m_options.screenshotFile.isEmpty())
        return;
    // Copied into the lambda, because the timer fires after this function has returned.
    const QString file = m_options.screenshotFile;
    QTimer::singleShot(1500, qApp, [file] {
        // A modal window is preferred; otherwise the visible top-level window named F_RExpedicao
        // is used, the last one found if there are several.
        QWidget* window = QApplication::activeModalWidget();
        if (!window) {
            for (QWidget* candidate : QApplication::topLevelWidgets())
                if (candidate->isVisible() && candidate->objectName() == QLatin1String("F_RExpedicao"))
                    window = candidate;
        }
        if (!window) {
            std::fprintf(stderr, "zarno-host: no window to take a picture of\n");
            return;
        }
        if (!window->grab().save(file))
            std::fprintf(stderr, "zarno-host: cannot write %s\n", qPrintable(file));
        else
            std::fprintf(stderr, "zarno-host: saved %s (%s)\n", qPrintable(file),
                         qPrintable(window->windowTitle()));
        // The window is closed after the picture whether or not it was saved; for a modal window
        // this ends the modal call.
        window->close();
    });
}

void HostStandIn::unloadModule()
{
    if (!m_library)
        return;
    // LibExit runs before dlclose, while the library's code is still loaded.
    m_libExit();
    dlclose(m_library);
    m_library = nullptr;
}

} // namespace zarno::host
