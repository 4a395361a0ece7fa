#pragma once
// The hourglass cursor for the length of a scope; the previous cursor comes back on every path.

#include <QGuiApplication>

namespace zarno::lookup {

class OverrideCursor
{
public:
    OverrideCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

} // namespace zarno::lookup
