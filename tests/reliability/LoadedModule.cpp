#include "LoadedModule.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <dlfcn.h>
#include <sqlite3.h>

namespace zarno::test {

void LoadedModule::createDatabase()
{
    database = std::make_unique<StandinDatabase>();
    database->writeSettings();
    // The settings file's path goes into the environment before the library is loaded.
    qputenv("ZARNO_EXPEDICAO_SETTINGS", database->settingsFile().toLocal8Bit());
}

QString LoadedModule::openHostAndLoad()
{
    host = database->openHostConnection();
    // RTLD_NOW resolves every symbol at once, so an unresolved dependency fails here rather than
    // mid-test. RTLD_LOCAL keeps the library's symbols out of later lookups.
    library = dlopen(ZARNO_BINARY_DIR "/bin/libexpedicao.so", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return QString::fromLocal8Bit(dlerror());
    dbSync = reinterpret_cast<DBSyncFunction>(dlsym(library, "DBSync"));
    openWindow = reinterpret_cast<Ex_F_RExpedicaoFunction>(dlsym(library, "Ex_F_RExpedicao"));
    libExit = reinterpret_cast<LibExitFunction>(dlsym(library, "LibExit"));
    if (!dbSync || !openWindow || !libExit)
        return QStringLiteral("the library lacks one of DBSync, Ex_F_RExpedicao, LibExit");
    return QString();
}

void LoadedModule::unload()
{
    // Returns at once when no library is open.
    if (!library)
        return;
    // LibExit runs before dlclose, while the library's code is still mapped. The host connection
    // is closed only after that.
    libExit();
    dlclose(library);
    library = nullptr;
    db::EngineSession::instance().closeDatabase(host);
}

void LoadedModule::hostExec(const QString& connectionName, const QString& sql) const
{
    // A component named connectionName is attached to the host's handle, and the query runs
    // through that name.
    db::Database connection(connectionName);
    connection.attach(host);
    db::Query query(connectionName);
    query.sql().setText(sql);
    query.execSQL();
}

QString LoadedModule::busiestLoadList() const
{
    sqlite3* db = nullptr;
    // The database is opened read-only, on its own connection. If opening fails, the handle is
    // still closed and an empty string is returned.
    if (sqlite3_open_v2(database->file().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return QString();
    }
    const char* sql = "SELECT PED.SEQUENCIAL_ROMANEIO FROM \"ZARNO_VEN.PEDIDO\" PED"
                      " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO"
                      " JOIN \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO ="
                      " ITP.SEQUENCIAL_ITEM_PEDIDO"
                      " WHERE PED.CODIGO_EMPRESA = 1 AND PED.SEQUENCIAL_ROMANEIO IS NOT NULL"
                      " GROUP BY PED.SEQUENCIAL_ROMANEIO ORDER BY COUNT(*) DESC LIMIT 1";
    sqlite3_stmt* statement = nullptr;
    QString value;
    // Returns empty when the statement fails or no load list qualifies. Otherwise the one row is
    // the load list with the most lot items.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = QString::number(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

void LoadedModule::typeInto(QWidget* box, const QString& text)
{
    box->setFocus(Qt::TabFocusReason);
    // Processing events lets the focus change take effect before the keys arrive.
    QApplication::processEvents();
    // Ctrl+A then Backspace clears any text already there. The final Tab moves focus away, as a
    // user finishing the entry would.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace zarno::test
