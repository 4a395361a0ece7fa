/*
 * Generates a demo database file in a temporary folder when constructed, then offers three ways to
 * use it. It can write a settings file pointing at the database, open a connection through the
 * engine session with the demo login, or run SQLite statements on the file outside the engine. The
 * folder and everything in it are removed with the object.
 */
#include "StandinDatabase.h"

#include "standin/DemoDataGenerator.h"

#include <QFile>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/stat.h>

namespace zarno::test {

StandinDatabase::StandinDatabase(int scale)
{
    // Checked first so the generator never writes into a folder that was not created.
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    standin::DemoOptions options;
    options.scale = scale;
    options.seed = 7;
    options.hashIterations = 1000; // fast logins in tests
    standin::DemoDataGenerator(options).generateFile(file().toStdString());
}

StandinDatabase::~StandinDatabase() = default;

void StandinDatabase::writeSettings(const QString& rolePassword, int mode) const
{
    QFile settings(settingsFile());
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the settings file");
    // Writes one KEY=value line per setting. The role password is a parameter, so a test can write
    // a wrong one.
    settings.write(
        QStringLiteral("# test settings\nSERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\nROLE PASSWORD=%4\n")
            .arg(file(), userName(), password(), rolePassword)
            .toUtf8());
    // The mode is applied after the file is closed, so the permissions fall on finished contents.
    settings.close();
    ::chmod(settingsFile().toLocal8Bit().constData(), static_cast<mode_t>(mode));
}

db::DbHandle StandinDatabase::openHostConnection() const
{
    db::ParamList params;
    params.setValue(QStringLiteral("SERVER NAME"), file());
    params.setValue(QStringLiteral("USER NAME"), userName());
    params.setValue(QStringLiteral("PASSWORD"), password());
    return db::EngineSession::instance().openDatabase(QStringLiteral("ORACLE"), params);
}

void StandinDatabase::rawSql(const QString& sql) const
{
    sqlite3* db = nullptr;
    // sqlite3_open can return a handle even when it fails, so the handle is closed on the failing
    // path as well.
    if (sqlite3_open(file().toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open the test database");
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the connection is closed before
    // any throw, so a failed statement leaves no handle open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture statement failed: " + message);
}

void StandinDatabase::setClockOffset(long long seconds) const
{
    // Example: seconds = -3600 stores '-3600' as text in the CLOCK_OFFSET_SECONDS row. An UPDATE
    // that matches no row raises no error.
    rawSql(
        QStringLiteral("UPDATE \"SYS.STANDIN_SETTING\" SET VALUE = '%1' WHERE NAME = 'CLOCK_OFFSET_SECONDS'")
            .arg(seconds));
}

} // namespace zarno::test
