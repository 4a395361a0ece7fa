// Opening the report run's statements on the demo database at scale 100 000 (built once into
// build/bench/shipping-demo-100000.db), logged in as ZARNO, company 1: for one load list (the
// busiest of the company) and for one month of movement, analytic and synthetic, the report
// statement built by ReportRequestBuilder is opened and every row fetched; the summary statement
// of the same run likewise. Wall time per run; the row count is a counter.

#include "platform/db/Database.h"
#include "platform/db/ParamList.h"
#include "platform/db/Query.h"
#include "shipping/request/ReportRequestBuilder.h"
#include "standin/DemoDataGenerator.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <string>

using namespace zarno::shipping;

namespace {

// The demo database file's name carries this scale, so another scale builds and reuses a file of
// its own.
constexpr std::int64_t kScale = 100000;
// The movement month ends on this day; monthOfMovement counts back from it.
const QDate kLastDay(2026, 12, 15);

// The path is worked out in a function-local static, so the existence check and any build run once
// per process, on the first benchmark that asks for the file.
const std::string& demoFile()
{
    static const std::string path = [] {
        const std::string file = ZARNO_BINARY_DIR "/bench/shipping-demo-" + std::to_string(kScale) + ".db";
        // The file is built only when missing, so later runs reuse it.
        if (!QFile::exists(QString::fromStdString(file))) {
            zarno::standin::DemoOptions options;
            options.scale = kScale;
            zarno::standin::DemoDataGenerator(options).generateFile(file);
        }
        return file;
    }();
    return path;
}

// The load list with the most lot items in company 1: order, item and lot item rows are joined,
// counted per load list, and the largest count wins. If company 1 has no load list with lot items,
// no row comes back and the result stays 0.
double busiestLoadList()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(demoFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT PED.SEQUENCIAL_ROMANEIO FROM \"ZARNO_VEN.PEDIDO\" PED"
                       " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO"
                       " JOIN \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL"
                       " ON IPL.SEQUENCIAL_ITEM_PEDIDO = ITP.SEQUENCIAL_ITEM_PEDIDO"
                       " WHERE PED.CODIGO_EMPRESA = 1 AND PED.SEQUENCIAL_ROMANEIO IS NOT NULL"
                       " GROUP BY PED.SEQUENCIAL_ROMANEIO ORDER BY COUNT(*) DESC LIMIT 1",
                       -1, &statement, nullptr);
    // The column is read as a double, the same type the criteria's number range is given here.
    double romaneio = 0;
    if (sqlite3_step(statement) == SQLITE_ROW)
        romaneio = sqlite3_column_double(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return romaneio;
}

// open builds one before its timed loop and keeps it to the end; each Query there names this same
// "Data_Base".
class Session
{
public:
    Session() : m_database(std::make_unique<zarno::db::Database>("Data_Base", "ORACLE"))
    {
        zarno::db::ParamList params;
        params.setValue("SERVER NAME", QString::fromStdString(demoFile()));
        params.setValue("USER NAME", "ZARNO");
        params.setValue("PASSWORD", zarno::standin::DemoOptions::kDefaultUserPassword);
        m_database->setParams(params);
    }

private:
    std::unique_ptr<zarno::db::Database> m_database;
};

// Filters by one load-list number only, with no date range.
ShippingCriteria loadList(bool synthetic)
{
    ShippingCriteria criteria;
    criteria.empresa = 1;
    criteria.synthetic = synthetic;
    criteria.number("romaneio") = {true, busiestLoadList()};
    return criteria;
}

ShippingCriteria monthOfMovement(bool synthetic)
{
    ShippingCriteria criteria;
    criteria.empresa = 1;
    criteria.synthetic = synthetic;
    // addDays(-29) with both ends inclusive gives 30 calendar days, from 00:00 on the first day to
    // 23:59:59 on kLastDay.
    criteria.dateTimes("movimento") = {true, QDateTime(kLastDay.addDays(-29), QTime(0, 0)),
                                       QDateTime(kLastDay, QTime(23, 59, 59))};
    return criteria;
}

void open(benchmark::State& state, const ShippingCriteria& criteria, bool summary)
{
    Session session;
    // The request is built once, outside the loop, so only opening and fetching are timed.
    const ReportRequest request = ReportRequestBuilder::build(criteria);
    const BoundStatement& statement = summary ? request.summary : request.report;
    int rows = 0;
    for (auto _ : state) {
        // A fresh query each iteration, closed at its end, so every iteration opens the statement
        // anew.
        zarno::db::Query query("Data_Base");
        statement.applyTo(query);
        query.open();
        rows = query.recordCount();
        query.close();
    }
    // The count of the last iteration; every iteration runs the same statement.
    state.counters["rows"] = rows;
}

void BM_LoadListAnalytic(benchmark::State& s)
{
    open(s, loadList(false), false);
}
void BM_LoadListSynthetic(benchmark::State& s)
{
    open(s, loadList(true), false);
}
void BM_LoadListSummary(benchmark::State& s)
{
    // Analytic criteria, but only the summary statement is opened.
    open(s, loadList(false), true);
}
void BM_MonthOfMovementAnalytic(benchmark::State& s)
{
    open(s, monthOfMovement(false), false);
}
void BM_MonthOfMovementSynthetic(benchmark::State& s)
{
    open(s, monthOfMovement(true), false);
}
void BM_MonthOfMovementSummary(benchmark::State& s)
{
    open(s, monthOfMovement(false), true);
}

// Real time, because most of the work is the database's and not this thread's CPU.
BENCHMARK(BM_LoadListAnalytic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadListSynthetic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadListSummary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MonthOfMovementAnalytic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MonthOfMovementSynthetic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MonthOfMovementSummary)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
