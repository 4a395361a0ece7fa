#pragma once
// The module's application object.
//
// The module lives in a host's process. Constructing ModuleApplication makes sure a Qt application
// object exists for the module's windows:
// - when the process already has a QApplication (a host written with Qt), that one is used and
//   never deleted;
// - when it has none, the module creates its own, with argc/argv that stay valid for its whole
//   life, and deletes it on release;
// - when windows cannot be shown (a QCoreApplication that is not a QApplication, no usable
//   display, no platform plugin), it throws StartError with the reason and constructs nothing.
//   Qt itself would abort the whole process in that case; checking first lets the host see the
//   failure and carry on.
//
// The display check follows QT_QPA_PLATFORM: "offscreen" and "minimal" need no display; "xcb" (and
// no setting at all) needs an X server that accepts a connection on DISPLAY; "wayland" needs the
// compositor's socket named by WAYLAND_DISPLAY. With no setting, either display will do.
//
// The destructor releases in the order a library must before it is unloaded: widgets still
// waiting for deferred deletion are flushed, the error handler and the message-box presenter are
// reset, and only then the application object is deleted, when the module created it. The module's
// own windows, translators and event filters must be gone before (their owners release them).
//
// An application object the module creates also carries the last safety net: an exception that
// reaches its notify() goes to ErrorGuard instead of further into Qt.

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

class QApplication;

namespace zarno::ui {

class ModuleApplication
{
public:
    class StartError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    ModuleApplication();
    ~ModuleApplication();

    ModuleApplication(const ModuleApplication&) = delete;
    ModuleApplication& operator=(const ModuleApplication&) = delete;

    QApplication* application() const { return m_application; }
    bool ownsApplication() const { return m_owned != nullptr; }

    // Lets the application process the window messages already waiting.
    static void processMessages();

    // Why windows cannot be shown in this process, or nothing when they can.
    static std::optional<QString> displayProblem();

    // The module's title: caption of the plain message box and of the default error box.
    static const char* title() { return "Expedicao"; }

private:
    std::unique_ptr<QApplication> m_owned;
    QApplication* m_application = nullptr;
};

} // namespace zarno::ui
