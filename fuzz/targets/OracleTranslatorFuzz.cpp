// Oracle statement texts through the whole dialect on a small schema: the translation (or its
// error), then every translated statement prepared and run inside a transaction that is rolled
// back, so that the dialect's SQL functions see the values the fuzzer makes up too.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/OracleDialect.h"

#include <sqlite3.h>

using namespace zarno::db;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE "ZARNO.PEDIDO" (NUMERO_PEDIDO NUMBER(10), CODIGO_CLIENTE NUMBER(10), DATA_PEDIDO DATE,
                             VALOR NUMBER(15,2), SITUACAO VARCHAR2(1), OBSERVACAO VARCHAR2(200));
CREATE TABLE "ZARNO.CLIENTE" (CODIGO_CLIENTE NUMBER(10), NOME VARCHAR2(60), CIDADE VARCHAR2(40));
CREATE TABLE "ZARNO.ITEM_PEDIDO" (NUMERO_PEDIDO NUMBER(10), CODIGO_PRODUTO NUMBER(10),
                                  QUANTIDADE NUMBER(15,3), PESO NUMBER(15,3));
INSERT INTO "ZARNO.PEDIDO" VALUES (1, 10, 46000.5, 123.45, 'A', 'primeiro; com acento: ção');
INSERT INTO "ZARNO.PEDIDO" VALUES (2, 11, 46001, -0.01, NULL, NULL);
INSERT INTO "ZARNO.CLIENTE" VALUES (10, 'FRIGORIFICO UM', 'CHAPECO');
INSERT INTO "ZARNO.CLIENTE" VALUES (11, 'DISTRIBUIDORA', NULL);
INSERT INTO "ZARNO.ITEM_PEDIDO" VALUES (1, 500, 12.5, 300.125);
INSERT INTO "ZARNO.ITEM_PEDIDO" VALUES (1, 501, 1, 0);
)sql";

// Rows read from one statement at most: a fuzzed cross join must not run for minutes.
constexpr int kRowLimit = 200;

sqlite3* database(const OracleDialect& dialect)
{
    static sqlite3* db = [&dialect] {
        sqlite3* opened = nullptr;
        FUZZ_CHECK(sqlite3_open(":memory:", &opened) == SQLITE_OK);
        sqlite3_db_config(opened, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(opened, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        dialect.install(opened);
        FUZZ_CHECK(sqlite3_exec(opened, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK);
        return opened;
    }();
    return db;
}

void runStatement(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return;
    }
    for (int row = 0; row < kRowLimit && sqlite3_step(stmt) == SQLITE_ROW; ++row) {
        for (int column = 0; column < sqlite3_column_count(stmt); ++column)
            sqlite3_column_text(stmt, column);
    }
    sqlite3_finalize(stmt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static const OracleDialect dialect;
    sqlite3* db = database(dialect);
    const std::string sql = zarno::fuzz::FuzzInput(data, size).text();
    Translation translation;
    try {
        translation = dialect.translate(sql, db);
    } catch (const DatabaseError& error) {
        FUZZ_CHECK(error.category() != DatabaseError::Category::Engine);
        return 0;
    }
    FUZZ_CHECK(!translation.statements.empty());
    // The same text on the same schema translates the same way.
    FUZZ_CHECK(dialect.translate(sql, db).statements == translation.statements);
    FUZZ_CHECK(sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr) == SQLITE_OK);
    for (const std::string& statement : translation.statements)
        runStatement(db, statement);
    FUZZ_CHECK(sqlite3_exec(db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr) == SQLITE_OK);
    return 0;
}
