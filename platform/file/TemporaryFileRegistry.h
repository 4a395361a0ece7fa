#pragma once
// TemporaryFileRegistry: the temporary files of the outputs being written, kept where a signal
// handler can reach them, so that a program ended by SIGINT or SIGTERM leaves none behind.
//
// add() takes a slot for a path (false when the path is too long or every slot is taken; the
// file is then not covered), remove() frees it. removeAll() unlinks every registered file and is
// async-signal-safe: it reads fixed slots and calls unlink() only. Safe to use from any thread.

#include <QByteArray>

namespace zarno::file {

class TemporaryFileRegistry
{
public:
    static int add(const QByteArray& path); // slot, or -1
    static void remove(int slot);
    static void removeAll();
};

} // namespace zarno::file
