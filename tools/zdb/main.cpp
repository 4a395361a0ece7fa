// zdb: a command-line SQL shell over the database engine, for people and scripts.

#include "ResultWriter.h"
#include "ZdbOptions.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/oracle/OracleDialect.h"
#include "platform/file/StandardOutput.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <iostream>

using namespace zarno::db;

namespace {

// Prints the statement as OracleDialect translates it, without running it, with each resulting
// statement on its own line and ending in a semicolon.
int translate(const ZdbOptions& o, QTextStream& out)
{
    std::unique_ptr<Database> database;
    sqlite3* handle = nullptr;
    // Without --db the handle stays null, so the translation runs with no schema to resolve
    // against.
    if (!o.database.isEmpty()) {
        // Table names resolve against the schema, so translate on a live connection.
        database = std::make_unique<Database>("ZDB", "ORACLE");
        ParamList params;
        params.setValue("SERVER NAME", o.database);
        params.setValue("USER NAME", o.user);
        params.setValue("PASSWORD", o.password);
        database->setParams(params);
        handle = static_cast<sqlite3*>(database->connection().nativeHandle());
    }
    const Translation t = OracleDialect().translate(o.statement.toStdString(), handle);
    for (const std::string& s : t.statements)
        out << QString::fromStdString(s) << ";\n";
    return 0;
}

int run(const ZdbOptions& o, QTextStream& out)
{
    Database database("ZDB", o.plainSqlite ? "SQLITE" : "ORACLE");
    ParamList params;
    params.setValue("SERVER NAME", o.database);
    // The user and password are set only when given, so empty ones leave those parameters unset.
    if (!o.user.isEmpty())
        params.setValue("USER NAME", o.user);
    if (!o.password.isEmpty())
        params.setValue("PASSWORD", o.password);
    database.setParams(params);

    Query query("ZDB");
    query.sql().setText(o.statement);
    // Each --param binds by name in command-line order, so a name given twice is set twice and the
    // later value is the one set last.
    for (const auto& p : o.params)
        query.paramByName(p.first).set(p.second);
    // When openOrExecute returns true the rows are written through ResultWriter; otherwise only
    // the affected-row count is printed.
    if (query.openOrExecute())
        ResultWriter(out, o.csv).write(query);
    else
        out << query.rowsAffected() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    ZdbOptions options;
    try {
        // A bad command line exits with code 2 and puts the usage text on stderr.
        options = ZdbOptions::parse(app.arguments());
    } catch (const std::exception& e) {
        std::cerr << "zdb: " << e.what() << "\n" << ZdbOptions::usage();
        return 2;
    }
    try {
        const int status = options.translateOnly ? translate(options, out) : run(options, out);
        // Rows that never reached their reader are a failure, not a result.
        zarno::file::StandardOutput::finish(out);
        return status;
    } catch (const DatabaseError& e) {
        out.flush();
        std::cerr << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        out.flush();
        std::cerr << "zdb: " << e.what() << "\n";
        return 1;
    }
}
