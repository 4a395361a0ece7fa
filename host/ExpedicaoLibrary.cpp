/*
 * Keeps the module's single library object and carries out what the exports ask of it. One
 * function-local slot holds the instance and another holds the last start-up failure. startUp
 * registers the idle subsystems, builds the application, lookup dialogs, F_Erro and the data
 * module, and only then publishes the instance, so a failure leaves none. dbSync attaches the data
 * module's connection to the host's handle, turns the host's hand-over rows into connection
 * parameters and reattaches. openShippingReport either keeps the new window or runs it modally
 * behind a clock check, and release destroys the instance before the idle subsystems.
 */
#include "ExpedicaoLibrary.h"

#include "IdleSubsystems.h"
#include "data/TDataModule_Library.h"
#include "data/U_ZARNO.h"
#include "errors/TF_Erro.h"
#include "lookup/LookupDialogs.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/report/widgets/PrinterDevice.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModuleApplication.h"
#include "platform/ui/SilentAbort.h"
#include "shipping/TF_RExpedicao.h"

#include <QApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace zarno {

// Set by openShippingReport to each new window and cleared by showModal and the destructor; it
// never owns the window it points to.
shipping::TF_RExpedicao* F_RExpedicao = nullptr;

namespace {

// A function-local static is built on its first call, so the load-time start-up finds this slot
// ready whatever order the library's static objects are initialised in.
std::unique_ptr<ExpedicaoLibrary>& theInstance()
{
    static std::unique_ptr<ExpedicaoLibrary> instance;
    return instance;
}

std::optional<QString>& theStartUpFailure()
{
    static std::optional<QString> failure;
    return failure;
}

const QString kDatabaseName = QStringLiteral("Data_Base");
const QString kHandOverPrefix = QStringLiteral("*BDE*");
// 10800 seconds.
constexpr long long kClockToleranceSeconds = 3 * 60 * 60;

// Day counts become whole seconds by rounding: 1.5 days gives 129600, and 0.125 days gives exactly
// the 10800 of the tolerance.
long long wholeSeconds(double days)
{
    return std::llround(days * 86400.0);
}

double localClock()
{
    // The server keeps whole seconds; the local clock is read at the same resolution.
    QDateTime now = QDateTime::currentDateTime();
    // Dropping the milliseconds keeps a local 12:00:00.900 at 12:00:00, which the rounding in
    // wholeSeconds would otherwise push to the next second.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return db::toDayCount(now);
}

// A hand-over row is one parameter line: a line break in its name or value would add lines of
// its own to the connection parameters (a "PASSWORD=" smuggled in, say). What follows the first
// break is dropped and reported by its length only, since it may hold a password.
qsizetype firstLineBreak(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
    return text.indexOf(lineBreak);
}

void reportDropped(const char* part, const QString& parameter, qsizetype characters)
{
    std::fprintf(stderr,
                 "expedicao: DBSync: the %s of the hand-over parameter \"%s\" holds a line break; "
                 "the %lld characters from it were dropped\n",
                 part, parameter.toLocal8Bit().constData(), static_cast<long long>(characters));
    std::fflush(stderr);
}

QString handOverName(QString name)
{
    // Every occurrence of the prefix is removed, not only a leading one: "*BDE*PASSWORD\nX"
    // becomes "PASSWORD\nX", then "PASSWORD", with 2 dropped characters reported.
    name.replace(kHandOverPrefix, QString());
    const qsizetype at = firstLineBreak(name);
    if (at < 0)
        return name;
    reportDropped("name", name.left(at), name.size() - at);
    return name.left(at);
}

QString handOverValue(const QString& name, const QString& value)
{
    // For "abc\r\nPASSWORD=1" this keeps "abc" and reports 12 dropped characters, naming the
    // parameter but never printing the dropped text.
    const qsizetype at = firstLineBreak(value);
    if (at < 0)
        return value;
    reportDropped("value", name, value.size() - at);
    return value.left(at);
}

template <class T> void destroyInOrder(std::unique_ptr<T>& owner, T*& reference)
{
    // The owner is emptied and the global reference cleared before the object is destroyed, so
    // anything reached from its destructor finds null instead of a half-destroyed object.
    std::unique_ptr<T> object = std::move(owner);
    reference = nullptr;
    object.reset();
}

} // namespace

ExpedicaoLibrary* ExpedicaoLibrary::instance()
{
    return theInstance().get();
}

const std::optional<QString>& ExpedicaoLibrary::startUpFailure()
{
    return theStartUpFailure();
}

void ExpedicaoLibrary::recordStartUpFailure(const QString& reason)
{
    theStartUpFailure() = reason;
}

void ExpedicaoLibrary::startUp()
{
    // A call while an instance lives does nothing; the earlier failure reason is cleared only when
    // a new attempt really starts.
    if (theInstance())
        return;
    theStartUpFailure().reset();
    registerIdleSubsystems();
    try {
        // The instance is published only after createSharedObjects succeeds; if that throws, this
        // unique_ptr destroys the partly built object on the way out.
        std::unique_ptr<ExpedicaoLibrary> library(new ExpedicaoLibrary());
        library->createSharedObjects();
        theInstance() = std::move(library);
    } catch (...) {
        // The next attempt registers them again.
        releaseIdleSubsystems();
        throw;
    }
}

ExpedicaoLibrary* ExpedicaoLibrary::ensureStarted() noexcept
{
    if (theInstance())
        return theInstance().get();
    // Exceptions become text here, are recorded and written to standard error, and the caller gets
    // null.
    QString failure;
    try {
        startUp();
        return theInstance().get();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    recordStartUpFailure(failure);
    std::fprintf(stderr, "expedicao: start-up: %s\n", failure.toLocal8Bit().constData());
    std::fflush(stderr);
    return nullptr;
}

void ExpedicaoLibrary::release()
{
    // The reverse of startUp: the instance goes first, the idle subsystems after it.
    theInstance().reset();
    releaseIdleSubsystems();
}

void ExpedicaoLibrary::presentError(const QString& text) noexcept
{
    // Built before the try, so each fallback box shows the caller's text even when the message
    // window itself fails.
    const std::runtime_error error(text.toStdString());
    try {
        ExpedicaoLibrary* library = instance();
        if (!library || !QCoreApplication::instance())
            return; // without an application object only standard error is left
        // F_Erro takes its text from the host database, so it is used only while Database1 is
        // attached; otherwise the default box shows the error as given.
        if (!F_Erro || !library->m_dataModule->Database1().isAttached()) {
            ui::ErrorGuard::showDefaultErrorBox(error);
            return;
        }
        F_Erro->Translate(nullptr, text);
    } catch (const ui::SilentAbort&) {
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "expedicao: the message window failed (%s); the error is shown as it is\n",
                     failure.what());
        std::fflush(stderr);
        ui::ErrorGuard::showDefaultErrorBox(error);
    } catch (...) {
        ui::ErrorGuard::showDefaultErrorBox(error);
    }
}

ExpedicaoLibrary::ExpedicaoLibrary() = default;

void ExpedicaoLibrary::createSharedObjects()
{
    // The application object comes first because Qt widgets need one. Each global reference is set
    // right after its object exists, and the lookup dialogs come before F_Erro.
    m_application = std::make_unique<ui::ModuleApplication>();
    report::installReportDevices();
    lookup::createLookupDialogs();
    m_fErro = std::make_unique<TF_Erro>();
    F_Erro = m_fErro.get();
    m_dataModule = std::make_unique<TDataModule_Library>();
    DataModule_Library = m_dataModule.get();
    // Step 4, the short date format "dd/mm/yyyy", is fixed in ui::DateFormat for the whole module.
}

ExpedicaoLibrary::~ExpedicaoLibrary()
{
    // With no application object, F_Erro and the kept windows are released rather than destroyed
    // (their destroyInOrder and clear below then free nothing), and the lookup dialogs are left
    // alone.
    if (!QCoreApplication::instance()) {
        // The host deleted its application object before us (at process exit): widgets can no
        // longer be destroyed safely, so they are left to the end of the process.
        (void)m_fErro.release();
        for (auto& window : m_keptWindows)
            (void)window.release();
    } else {
        lookup::destroyLookupDialogs();
    }
    // From here on, no error raised during the teardown reaches the module's handler.
    ui::ErrorGuard::resetHandler();
    destroyInOrder(m_fErro, F_Erro);
    destroyInOrder(m_dataModule, DataModule_Library);
    F_RExpedicao = nullptr;
    m_keptWindows.clear();
    // The application object goes last, after every widget that depended on it.
    m_application.reset();
}

void ExpedicaoLibrary::installErrorHandler()
{
    ui::ErrorGuard::setHandler([](QObject* sender, const std::exception& error) {
        if (F_Erro)
            F_Erro->Translate(sender, QString::fromStdString(error.what()));
        else
            ui::ErrorGuard::showDefaultErrorBox(error);
    });
}

void ExpedicaoLibrary::dbSync(db::DbHandle handle)
{
    // Installed at each hand-over; the destructor removes it again.
    installErrorHandler();
    db::Database& database = m_dataModule->Database1();
    // Datasets and the connection are closed before the connection is attached to the host's
    // handle.
    database.closeDatasets();
    database.close();
    database.attach(handle);
    // The hand-over rows are read over the host's connection, and the connection is then
    // reattached only after setParams, so the last attach is made with the parameters just read.
    const QString parameters = LeParametrosSessao();
    database.detach();
    db::ParamList params;
    params.setText(parameters);
    database.setParams(params);
    database.attach(handle);
    m_dataModule->setActiveLanguage(languageOf(database.params()));
}

QString ExpedicaoLibrary::LeParametrosSessao()
{
    db::Query query(kDatabaseName);
    query.sql().setLines(
        {QStringLiteral("select * from zarno.zarno_session where name like '*BDE*%' order by n_value")});
    query.open();
    QString lines;
    for (query.first(); !query.eof(); query.next()) {
        const QString name = handOverName(query.fieldByName(QStringLiteral("name")).asString());
        const QString value = handOverValue(name, query.fieldByName(QStringLiteral("c_value")).asString());
        lines += name + QLatin1Char('=') + value + QStringLiteral("\r\n");
    }
    // Runs only after every row has been read, so a failure while reading leaves the host's rows
    // in place.
    query.sql().setLines({QStringLiteral("delete zarno.zarno_session where name like '*BDE*%'")});
    query.execSQL();
    return lines;
}

int ExpedicaoLibrary::languageOf(const db::ParamList& params)
{
    bool ok = false;
    // " 2 " gives 2; "pt", or an absent parameter, gives 1.
    const int language = params.value(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    return ok ? language : 1;
}

bool ExpedicaoLibrary::serverClockWithinTolerance(double serverDays, double localDays)
{
    const long long server = wholeSeconds(serverDays);
    const long long local = wholeSeconds(localDays);
    // Both ends are inclusive: a server 10800 seconds off either way passes, while 10801 seconds
    // off fails.
    return !(server - kClockToleranceSeconds > local || server + kClockToleranceSeconds < local);
}

const QString& ExpedicaoLibrary::clockWarning()
{
    static const QString text =
        QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
    return text;
}

void ExpedicaoLibrary::openShippingReport(bool modal)
{
    auto window = forms::TF_Print_Form5::create<shipping::TF_RExpedicao>();
    // The reference points at the new window before it is shown or kept.
    F_RExpedicao = window.get();
    if (!modal) {
        window->show();
        m_keptWindows.push_back(std::move(window));
        return;
    }
    showModal(std::move(window));
}

void ExpedicaoLibrary::showModal(std::unique_ptr<shipping::TF_RExpedicao> window)
{
    shipping::TF_RExpedicao* shown = window.get();
    // An error here leaves the window alive, kept by the module until release.
    m_keptWindows.push_back(std::move(window));
    const double server = DataHoraServidor();
    const double local = localClock();
    // Only within tolerance is the window run (exec blocks until it closes); otherwise the user
    // sees the warning, and the window is destroyed without ever being shown.
    if (serverClockWithinTolerance(server, local))
        shown->exec();
    else
        ui::MessageBox::dialog(nullptr, clockWarning(), ui::MessageBox::Kind::Warning,
                               {ui::MessageBox::Button::Ok});
    // The window is searched for by pointer rather than by position, since windows opened during
    // exec may have been appended after it; erasing it destroys it.
    const auto kept = std::find_if(m_keptWindows.begin(), m_keptWindows.end(),
                                   [shown](const auto& window) { return window.get() == shown; });
    m_keptWindows.erase(kept);
    // A window opened while this one ran keeps the module-wide reference.
    if (F_RExpedicao == shown)
        F_RExpedicao = nullptr;
}

} // namespace zarno
