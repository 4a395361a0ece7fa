#pragma once
// A small demo database in a temporary folder for the module's tests, with the module's settings
// file beside it (mode 0600) naming that database, the demo login and the role password.
//
// The demo login ZARNO (password "zarno") may see every company; the role ZARNO_USER has the
// password "zarno_user". rawSql() runs SQLite statements on the file directly (fixture set-up,
// skewing the server clock), outside the engine.

#include "platform/db/EngineSession.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zarno::test {

class StandinDatabase
{
public:
    explicit StandinDatabase(int scale = 40);
    ~StandinDatabase();

    QString file() const { return m_dir.filePath(QStringLiteral("demo.db")); }
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("expedicao.conf")); }
    QString folder() const { return m_dir.path(); }

    static QString userName() { return QStringLiteral("ZARNO"); }
    static QString password() { return QStringLiteral("zarno"); }
    static QString rolePassword() { return QStringLiteral("zarno_user"); }

    // Writes the settings file; `extra` lines are appended as they are.
    void writeSettings(const QString& rolePassword = StandinDatabase::rolePassword(), int mode = 0600) const;

    // Opens a host connection through the engine, as a host does.
    db::DbHandle openHostConnection() const;

    void rawSql(const QString& sql) const;
    // The server clock's offset, in seconds, as both host and module see it.
    void setClockOffset(long long seconds) const;

private:
    QTemporaryDir m_dir;
};

} // namespace zarno::test
