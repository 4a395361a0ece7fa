// The demo database built in memory at several scales (shipped lot items per build), and one
// login on the stand-in server (the salted, slow password hash is checked on every connection).

#include "platform/db/ParamList.h"
#include "standin/DemoDataGenerator.h"
#include "standin/HostServer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

void generateInMemory(benchmark::State& state)
{
    zarno::standin::DemoOptions options;
    options.scale = state.range(0);
    options.hashIterations = 1000; // the logins' hashes are measured apart
    std::int64_t lots = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        zarno::standin::DemoDataGenerator generator(options);
        generator.generate(db);
        lots = generator.rowCounts().at("ZARNO_VEN.ITEM_PEDIDO_LOTE");
        sqlite3_close(db);
    }
    state.counters["lot_items"] = static_cast<double>(lots);
    state.counters["lot_items_per_s"] =
        benchmark::Counter(static_cast<double>(lots) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(generateInMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void loginWithDefaultHash(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("login.db").toStdString();
    {
        zarno::standin::DemoOptions options;
        options.scale = 50;
        zarno::standin::DemoDataGenerator(options).generateFile(path);
    }
    zarno::standin::HostServer server;
    zarno::db::ParamList params;
    params.setValue("PASSWORD", zarno::standin::DemoOptions::kDefaultUserPassword);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        server.onConnect(db, "ZARNO", params);
        server.onDisconnect(db);
        sqlite3_close(db);
    }
}
BENCHMARK(loginWithDefaultHash)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
