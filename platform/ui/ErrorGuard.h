#pragma once
// The one place where errors escaping the module's event handlers end.
//
// Debian's Qt libraries carry no exception tables, so no exception may cross a Qt frame. Every
// place where Qt calls the module's code (slots, event overrides, timers, paint, event filters)
// runs that code through ErrorGuard::run or a callable made by guarded():
//
//     connect(button, &QToolButton::clicked, this, guarded(this, [this] { B_SairClick(this); }));
//     void keyPressEvent(QKeyEvent* e) override { ErrorGuard::run(this, [&] { ... }); }
//
// What the guard catches goes to the application's error handler:
// - SilentAbort is swallowed and reported nowhere;
// - any other exception is handed to the installed handler with the object in whose handling it
//   arose (the sender); a non-standard exception arrives as a std::runtime_error;
// - before a handler is installed (that is, before DBSync), the default handler shows the error's
//   text in an error box, as the toolkit's own error box does;
// - a handler that itself fails never lets its error escape either: a SilentAbort from it is
//   swallowed; otherwise the default error box shows the original error (not the handler's own
//   failure, which is written to standard error).
//
// The handler is process-wide and used on the UI thread only. resetHandler() restores the default
// (the module calls it on release, before the objects the handler uses go away).

#include <QObject>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace zarno::ui {

class ErrorGuard
{
public:
    using Handler = std::function<void(QObject* sender, const std::exception& error)>;

    static void setHandler(Handler handler);
    static void resetHandler();
    static bool hasHandler();

    // Runs `action`; returns true when it finished without an exception.
    static bool run(QObject* sender, const std::function<void()>& action) noexcept;

    // Hands the exception being handled (inside a catch block) to the error handler.
    static void handleCurrentException(QObject* sender) noexcept;

    // The default error box: the error's text with the module's title as caption.
    static void showDefaultErrorBox(const std::exception& error) noexcept;

    // Runs `focusMove` (a focus change: the exit handler of the control left runs in a guard of
    // its own) and ends the current action silently when that handler ended its own so, e.g. a
    // check that refused the value left in the box: the click that moved the focus goes no further.
    static void leaveFocus(const std::function<void()>& focusMove);

private:
    static void dispatch(QObject* sender, const std::exception& error) noexcept;
    static unsigned long s_silentEnds; // actions ended silently so far (UI thread)
};

// A callable for connect(): calls `fn` with the signal's arguments through ErrorGuard::run. It is
// callable with exactly the argument lists `fn` accepts, so Qt drops trailing signal arguments
// that `fn` does not take (clicked(bool) into a function without arguments).
template <class Fn> class Guarded
{
public:
    Guarded(QObject* sender, Fn fn) : m_sender(sender), m_fn(std::move(fn)) {}

    template <class... Args, class = std::enable_if_t<std::is_invocable_v<Fn&, Args&&...>>>
    void operator()(Args&&... args) const
    {
        ErrorGuard::run(m_sender, [&] { m_fn(std::forward<Args>(args)...); });
    }

private:
    QObject* m_sender;
    mutable Fn m_fn;
};

template <class Fn> Guarded<Fn> guarded(QObject* sender, Fn fn)
{
    return Guarded<Fn>(sender, std::move(fn));
}

} // namespace zarno::ui
