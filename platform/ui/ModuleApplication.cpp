/*
 * Gives the process a QApplication for the module's windows. An existing application is reused if
 * it is a QApplication. Otherwise one is created only after displayProblem() finds that the
 * requested or default platform can reach a display, so a missing display becomes a StartError
 * with a readable reason. The application created here overrides notify(), so an exception from
 * any event handler ends in ErrorGuard and does not cross Qt. The destructor carries out deferred
 * deletions, clears the error handler and the message presenter, and then destroys the application
 * only if it owns it.
 */
#include "ModuleApplication.h"

#include "ErrorGuard.h"
#include "MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zarno::ui {

namespace {

// QApplication keeps references to argc and argv for its whole life.
int s_argc = 1;
// The name must be a writable array that lives as long as the application, and argv ends with a
// null pointer by convention.
char s_programName[] = "expedicao";
char* s_argv[] = {s_programName, nullptr};

class GuardedApplication : public QApplication
{
public:
    GuardedApplication() : QApplication(s_argc, s_argv) {}

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            ErrorGuard::handleCurrentException(receiver);
            // Returning false tells Qt the event was not handled, once the error has gone to the
            // handler.
            return false;
        }
    }
};

QString environment(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name)).trimmed();
}

// The first platform QT_QPA_PLATFORM names ("xcb;wayland", "offscreen:fontengine=freetype").
QString requestedPlatform()
{
    QString platform = environment("QT_QPA_PLATFORM");
    platform = platform.section(QLatin1Char(';'), 0, 0);
    // "xcb;wayland" becomes "xcb" and "offscreen:fontengine=freetype" becomes "offscreen"; an
    // unset variable gives an empty name.
    return platform.section(QLatin1Char(':'), 0, 0).trimmed();
}

// Plugin files are named after the platform, with variants ("wayland" is libqwayland-generic.so).
bool platformPluginExists(const QString& platform)
{
    QStringList folders;
    for (const QString& path : environment("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        folders << path + QLatin1String("/platforms");
    }
    const QString platformPluginPath = environment("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!platformPluginPath.isEmpty()) {
        folders << platformPluginPath;
    }
    // The folders are searched in this order: each QT_PLUGIN_PATH entry plus "/platforms", then
    // QT_QPA_PLATFORM_PLUGIN_PATH as it stands, then Qt's own plugin folder. The first match
    // settles it.
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platforms");
    // "wayland" gives the pattern libqwayland*.so, which matches libqwayland-generic.so, and "xcb"
    // matches libqxcb.so.
    const QStringList pattern{QLatin1String("libq") + platform + QLatin1String("*.so")};
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList(pattern, QDir::Files).isEmpty()) {
            return true;
        }
    }
    return false;
}

// Asks libxcb itself, so that authorisation is checked as Qt will check it; loaded at run time so
// that the module does not link X libraries it otherwise never calls.
std::optional<bool> xcbAcceptsConnection()
{
    void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    // The result stays empty when a symbol is missing, so the caller falls back to probing the
    // socket.
    std::optional<bool> accepted;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        // A null display name makes libxcb read DISPLAY. It reports a failed connection through
        // has_error, so both checks are needed and the connection is closed in either case.
        void* connection = connect(nullptr, nullptr);
        accepted = connection != nullptr && hasError(connection) == 0;
        if (connection != nullptr) {
            disconnect(connection);
        }
    }
    dlclose(library);
    return accepted;
}

bool connectsToUnixSocket(const QByteArray& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name begins with a zero byte, which the zero-initialised address already holds;
    // the size check keeps the name plus that byte inside sun_path.
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // The length counts only the bytes in use, because every byte of an abstract name is part of
    // the name.
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return connected;
}

bool connectsToTcp(const QByteArray& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0) {
        return false;
    }
    bool connected = false;
    for (addrinfo* candidate = found; candidate != nullptr && !connected; candidate = candidate->ai_next) {
        const int fd =
            socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if (fd >= 0) {
            connected = ::connect(fd, candidate->ai_addr, candidate->ai_addrlen) == 0;
            close(fd);
        }
    }
    freeaddrinfo(found);
    return connected;
}

// Fallback when libxcb cannot be loaded: an X server listens on DISPLAY's socket.
bool xServerListens(const QString& display)
{
    const QString host = display.section(QLatin1Char(':'), 0, 0);
    // ":1.0" gives an empty host and number 1, so /tmp/.X11-unix/X1 is tried; "unix:0" also goes
    // to a local socket; "host:2" tries TCP port 6002. A number that does not parse becomes 0.
    const int number = display.section(QLatin1Char(':'), 1).section(QLatin1Char('.'), 0, 0).toInt();
    if (host.isEmpty() || host == QLatin1String("unix")) {
        const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
        return connectsToUnixSocket(path, false) || connectsToUnixSocket(path, true);
    }
    return connectsToTcp(host.toLocal8Bit(), 6000 + number);
}

std::optional<QString> xDisplayProblem()
{
    const QString display = environment("DISPLAY");
    if (display.isEmpty()) {
        return QStringLiteral("no X display: DISPLAY is not set");
    }
    const std::optional<bool> accepted = xcbAcceptsConnection();
    // libxcb's answer wins when it can be asked; the socket probe decides only when the library or
    // its symbols are missing.
    const bool reachable = accepted.has_value() ? *accepted : xServerListens(display);
    if (!reachable) {
        return QStringLiteral("the X display %1 does not accept a connection").arg(display);
    }
    return std::nullopt;
}

std::optional<QString> waylandDisplayProblem()
{
    const QString name = environment("WAYLAND_DISPLAY");
    if (name.isEmpty()) {
        return QStringLiteral("no Wayland display: WAYLAND_DISPLAY is not set");
    }
    const QString path =
        QDir::isAbsolutePath(name) ? name : environment("XDG_RUNTIME_DIR") + QLatin1Char('/') + name;
    if (!connectsToUnixSocket(QFile::encodeName(path), false)) {
        return QStringLiteral("the Wayland display %1 does not accept a connection").arg(path);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> ModuleApplication::displayProblem()
{
    const QString platform = requestedPlatform();
    if (!platform.isEmpty() && !platformPluginExists(platform)) {
        return QStringLiteral("the Qt platform plugin \"%1\" is not installed").arg(platform);
    }
    // These platforms need no display server, so no connection is tried.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        return std::nullopt;
    }
    if (platform == QLatin1String("xcb")) {
        return xDisplayProblem();
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        return waylandDisplayProblem();
    }
    if (!platform.isEmpty()) {
        return std::nullopt; // a platform of its own (vnc, eglfs): trust the setting
    }
    // With no platform requested, X is checked first and then Wayland; if both fail, the X reason
    // is reported.
    if (!platformPluginExists(QStringLiteral("xcb"))) {
        return QStringLiteral("the Qt platform plugin \"xcb\" is not installed");
    }
    const std::optional<QString> x = xDisplayProblem();
    if (!x) {
        return std::nullopt;
    }
    if (!waylandDisplayProblem()) {
        return std::nullopt;
    }
    return x;
}

ModuleApplication::ModuleApplication()
{
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        m_application = qobject_cast<QApplication*>(existing);
        if (m_application == nullptr) {
            throw StartError("The process has a Qt application object without windows (QCoreApplication); "
                             "the module cannot show its windows.");
        }
        // The host's application is reused but not owned: m_owned stays empty, so the destructor
        // leaves that application alive.
        return;
    }
    if (const std::optional<QString> problem = displayProblem()) {
        throw StartError(QStringLiteral("The module cannot show windows: %1.").arg(*problem).toStdString());
    }
    m_owned = std::make_unique<GuardedApplication>();
    m_application = m_owned.get();
}

ModuleApplication::~ModuleApplication()
{
    if (QCoreApplication::instance() != nullptr) {
        // Deferred deletions are carried out before the error handler and the presenter are
        // cleared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ErrorGuard::resetHandler();
    MessageBox::resetPresenter();
    m_application = nullptr;
    // The application is destroyed last, and only when this object created it.
    m_owned.reset();
}

void ModuleApplication::processMessages()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

} // namespace zarno::ui
