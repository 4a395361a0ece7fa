#pragma once
// A small products database in a temporary SQLite file, reached by the module's database name
// "Data_Base" through the Oracle dialect, plus helpers that drive a modal dialog from inside its
// modal loop and record what the error guard and the message boxes receive.

#include "platform/db/Database.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"
#include "standin/SecretHash.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace lookuptest {

inline void execSqlite(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// Rows: codes 1..6; two names start with PICANHA; only row 3 has an OBS; row 4 has a quote in
// its name; rows 3 and 5 are inactive. The module's statements reach it through the Oracle
// dialect, so the table sits in the schema that unqualified names resolve to.
class ProductsDatabase
{
public:
    ProductsDatabase() : m_database(QStringLiteral("Data_Base"), QStringLiteral("ORACLE"))
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        const QString path = m_dir.filePath(QStringLiteral("lookup.db"));
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, sqlite3_close);
        execSqlite(db, "CREATE TABLE \"ZARNO.PRODUTO\" (CODIGO INTEGER PRIMARY KEY, NOME VARCHAR2(60), "
                       "OBS VARCHAR2(40), ATIVO NUMBER(1))");
        execSqlite(db,
                   "INSERT INTO \"ZARNO.PRODUTO\" VALUES (1, 'PICANHA', NULL, 1), (2, 'ALCATRA', NULL, 1), "
                   "(3, 'Coração', 'só este', 0), (4, 'D''ÁVILA CORTE', NULL, 1), "
                   "(5, 'MAMINHA', NULL, 0), (6, 'PICANHA SUÍNA', NULL, 1)");
        // The stand-in server's user table: the Oracle dialect logs in only where there is one.
        execSqlite(db, "CREATE TABLE \"SYS.STANDIN_USER\" (USERNAME VARCHAR2(30) PRIMARY KEY, "
                       "PASSWORD_HASH VARCHAR2(200) NOT NULL, ACCOUNT_STATUS VARCHAR2(16) NOT NULL)");
        execSqlite(db, "INSERT INTO \"SYS.STANDIN_USER\" VALUES ('TESTE', '" +
                           zarno::standin::SecretHash::make(kPassword, 1000) + "', 'OPEN')");
        zarno::db::ParamList params;
        params.setValue(QStringLiteral("SERVER NAME"), path);
        params.setValue(QStringLiteral("USER NAME"), QStringLiteral("TESTE"));
        params.setValue(QStringLiteral("PASSWORD"), QString::fromLatin1(kPassword));
        m_database.setParams(params);
    }

private:
    static constexpr const char* kPassword = "teste";
    QTemporaryDir m_dir;
    zarno::db::Database m_database;
};

// Types `text` into `widget` key by key; letters outside ASCII arrive as key events carrying the
// letter, as from a keyboard layout that has them.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Runs `steps` on the modal dialog once its modal loop runs; stops when destroyed, so that a
// dialog that never showed leaves nothing behind for the next test.
class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(QDialog&)> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_timer.stop();
            m_ran = true;
            m_steps(*dialog);
            // A step that failed part-way must not leave the modal loop running.
            if (dialog->isVisible())
                dialog->reject();
        });
        m_timer.start();
    }
    ~ModalDriver() { m_timer.stop(); }
    bool ran() const { return m_ran; }

private:
    std::function<void(QDialog&)> m_steps;
    QTimer m_timer;
    bool m_ran = false;
};

// What reached the error guard's handler and the message boxes.
struct Recorder
{
    QStringList errors;
    QStringList messages;

    void install()
    {
        zarno::ui::ErrorGuard::setHandler(
            [this](QObject*, const std::exception& error) { errors << QString::fromUtf8(error.what()); });
        zarno::ui::MessageBox::setPresenter([this](const zarno::ui::MessageBox::Request& request) {
            messages << request.text;
            return zarno::ui::MessageBox::Button::Ok;
        });
    }
    void clear()
    {
        errors.clear();
        messages.clear();
    }
};

} // namespace lookuptest
