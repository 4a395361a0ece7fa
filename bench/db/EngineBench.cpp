// Engine figures: opening a 100,000-row query and walking it reading every field; finding fields
// by name. Run: build/bench/bench_db_engine

#include "platform/db/Database.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zarno::db;

namespace {

// Owns the temporary directory with the SQLite file, the engine handle opened on it and a Database
// attached to that handle; the destructor releases them in reverse.
struct BenchDatabase
{
    QTemporaryDir dir;
    DbHandle handle = nullptr;
    std::unique_ptr<Database> db;

    explicit BenchDatabase(int rows)
    {
        ParamList p;
        p.setValue("SERVER NAME", dir.filePath("bench.db"));
        QFile(dir.filePath("bench.db")).open(QIODevice::WriteOnly); // opening never creates it
        handle = EngineSession::instance().openDatabase("SQLITE", p);
        auto c = EngineSession::instance().connection(handle);
        // Executes a statement and drains every row its cursor yields, discarding them; it is used
        // for both the table definition and the bulk insert.
        auto run = [&](const std::string& sql) {
            auto cursor = c->execute(sql, {});
            std::vector<Value> row;
            while (cursor->fetch(row)) {
            }
        };
        run("CREATE TABLE lote (id INTEGER PRIMARY KEY, produto VARCHAR(40), peso NUMBER, "
            "caixas NUMBER, producao DATE, validade DATE, observacao VARCHAR(200), cliente NUMBER)");
        // The recursive CTE yields x from 1 to rows and inserts one row per x; observacao is NULL
        // when x is a multiple of 3, so x = 3 gives NULL and x = 4 gives 'observação do lote 4'.
        run("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " + std::to_string(rows) +
            ") INSERT INTO lote SELECT x, 'PRODUTO ' || (x % 500), x * 0.731, x % 40, 46000 + x % 365, "
            "46090 + x % 365, CASE WHEN x % 3 = 0 THEN NULL ELSE 'observação do lote ' || x END, x % 900 FROM c");
        db = std::make_unique<Database>("Bench", "SQLITE");
        db->attach(handle);
    }
    ~BenchDatabase()
    {
        // The Database is destroyed before the handle is closed, so it is never left attached to a
        // closed handle.
        db.reset();
        EngineSession::instance().closeDatabase(handle);
    }
};

BenchDatabase& database()
{
    // Built on the first call and shared by both benchmarks, so the 100,000-row table is created
    // once per process.
    static BenchDatabase d(100000);
    return d;
}

void BM_OpenAndWalkEveryField(benchmark::State& state)
{
    // Called before the loop so that building the table is not timed in the first iteration.
    database();
    for (auto _ : state) {
        Query q("Bench");
        q.sql().add("SELECT * FROM lote");
        q.open();
        double sum = 0;
        qsizetype chars = 0;
        int rows = 0;
        for (; !q.eof(); q.next()) {
            for (int c = 0; c < q.fieldCount(); ++c) {
                const Field& f = q.field(c);
                // Text fields count characters and every other type is read as a number, so the
                // walk reads each field exactly once.
                if (f.type() == FieldType::Text)
                    chars += f.asString().size();
                else
                    sum += f.asFloat();
            }
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        state.counters["rows"] = rows;
    }
}
BENCHMARK(BM_OpenAndWalkEveryField)->Unit(benchmark::kMillisecond);

void BM_FieldByName(benchmark::State& state)
{
    database();
    Query q("Bench");
    q.sql().add("SELECT * FROM lote WHERE id < 10");
    q.open();
    // The names are given in mixed case while the table declares its columns in lower case.
    const QString names[] = {"ID", "produto", "Peso", "CAIXAS", "producao", "validade", "observacao", "cliente"};
    for (auto _ : state) {
        for (const QString& n : names)
            benchmark::DoNotOptimize(&q.fieldByName(n));
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_FieldByName);

} // namespace

BENCHMARK_MAIN();
