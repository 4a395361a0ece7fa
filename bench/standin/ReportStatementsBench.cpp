// The analytic and synthetic report statements of region mode on the demo database at scale
// 100 000 (company 1, invoiced in the last 30 days, login ZARNO):
// - oracleTranslated: the module's Oracle text as the dialect translates it, run on a raw
//   connection, against
// - handWritten: a hand-written SQLite equivalent of the same query (ReportStatementsHandWritten.sql),
//   the same connection set-up, binding and fetch loop: the difference is the SQL alone;
// - engine: the module's own path (database component, query, typed fields), for reference.
// The "rows" counters must agree.

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/oracle/OracleDialect.h"
#include "standin/DemoDataGenerator.h"
#include "standin/HostServer.h"

#include <QDate>
#include <QFile>
#include <benchmark/benchmark.h>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <string>

namespace {

// The generator's scale, which is also part of the cached database's file name, so each scale gets
// its own file.
constexpr std::int64_t kScale = 100000;
// The billing window runs from 29 days before this day up to it, 30 days inclusive. The engine and
// raw runs use the same window.
const QDate kLastDay(2026, 12, 15);

// Whole days from the fixed origin in the code to `date`, as a double. The raw runs bind the same
// number that the engine is given through setAsDateTime.
double dayCount(const QDate& date)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

// Splits a statement file into named texts. A line starting with "-- @statement " (14 characters)
// opens a section named by the rest of that line: "-- @statement Analitico" gives the key
// "Analitico". The marker line is left out, lines before the first marker are dropped, and a
// repeated name appends to the earlier text.
std::map<std::string, std::string> sections(const std::string& path)
{
    std::ifstream in(path);
    std::map<std::string, std::string> out;
    std::string line, current;
    while (std::getline(in, line)) {
        if (line.rfind("-- @statement ", 0) == 0) {
            current = line.substr(14);
            continue;
        }
        if (!current.empty())
            out[current] += line + "\n";
    }
    return out;
}

// A statement file of the module, lines ended by line breaks.
std::string moduleFile(const std::string& relative)
{
    // A file that cannot be opened gives an empty text, not an error.
    std::ifstream in(ZARNO_SOURCE_DIR "/" + relative);
    std::string text, line;
    while (std::getline(in, line))
        text += line + "\n";
    return text;
}

const std::string& demoFile()
{
    // The file is built once per process. A file left on disk by an earlier run is reused as it
    // is.
    static const std::string path = [] {
        const std::string file = ZARNO_BINARY_DIR "/bench/standin-demo-" + std::to_string(kScale) + ".db";
        if (!QFile::exists(QString::fromStdString(file))) {
            zarno::standin::DemoOptions options;
            options.scale = kScale;
            zarno::standin::DemoDataGenerator(options).generateFile(file);
        }
        return file;
    }();
    return path;
}

QStringList oracleText(bool analytic)
{
    // Both variants share this billing-date criterion, placed after the base statement and before
    // the module's closing texts.
    const std::string criterion = "  AND PED.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM\n";
    const std::string text =
        analytic ? moduleFile("shipping/statements/base/Q_ExpedicaoAnalitico.sql") + criterion +
                       moduleFile("shipping/request/statements/AnaliticoFechamento.sql")
                 : moduleFile("shipping/statements/base/Q_ExpedicaoSintetico.sql") + criterion +
                       moduleFile("shipping/request/statements/SinteticoAgrupamento.sql") +
                       moduleFile("shipping/request/statements/SinteticoOrdem.sql");
    // The final line break leaves an empty last element, and oracleTranslated joins the list back
    // into one text.
    return QString::fromStdString(text).split('\n');
}

// Every iteration creates, binds, opens and closes a query, so all of that is timed. runRaw, by
// contrast, prepares and binds once before its loop.
void engine(benchmark::State& state, bool analytic)
{
    // Query finds this database by the name "Data_Base", so the two names must match.
    zarno::db::Database database("Data_Base", "ORACLE");
    zarno::db::ParamList params;
    params.setValue("SERVER NAME", QString::fromStdString(demoFile()));
    params.setValue("USER NAME", "ZARNO");
    params.setValue("PASSWORD", zarno::standin::DemoOptions::kDefaultUserPassword);
    database.setParams(params);
    const QStringList lines = oracleText(analytic);
    int rows = 0;
    for (auto _ : state) {
        zarno::db::Query query("Data_Base");
        query.setSql(lines);
        query.paramByName("EMPRESA").setAsFloat(1);
        query.paramByName("DT_FATURA_INI").setAsDateTime(dayCount(kLastDay.addDays(-29)));
        query.paramByName("DT_FATURA_FIM").setAsDateTime(dayCount(kLastDay));
        if (!analytic)
            query.paramByName("QUEBRA").setAsFloat(0);
        query.open();
        // Only the last iteration's count reaches the counter. It is read while the query is still
        // open.
        rows = query.recordCount();
        query.close();
    }
    state.counters["rows"] = rows;
}

// Runs `sql` on a raw connection to the demo file with the dialect's and the host's functions,
// fetching every column of every row as text.
void runRaw(benchmark::State& state, const std::string& oracleOrSqlite, bool translate)
{
    sqlite3* db = nullptr;
    // The connection is read-only, so the runs leave the shared demo file unchanged.
    sqlite3_open_v2(demoFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    zarno::db::OracleDialect dialect;
    // The dialect's functions are installed and the host login as ZARNO happens before any
    // prepare, so both statement texts can use them.
    dialect.install(db);
    zarno::standin::HostServer server;
    zarno::db::ParamList params;
    params.setValue("PASSWORD", zarno::standin::DemoOptions::kDefaultUserPassword);
    server.onConnect(db, "ZARNO", params);
    const std::string sql =
        translate ? dialect.translate(oracleOrSqlite, db).statements.back() : oracleOrSqlite;
    sqlite3_stmt* stmt = nullptr;
    // On a failed prepare, the run reports SQLite's message and releases resources in the same
    // order as the normal end.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        server.onDisconnect(db);
        sqlite3_close(db);
        return;
    }
    // Index 0 means the statement has no such parameter, so each text binds only the names it
    // uses. The analytic text, for example, skips :QUEBRA.
    auto bindDouble = [stmt](const char* name, double value) {
        if (const int index = sqlite3_bind_parameter_index(stmt, name))
            sqlite3_bind_double(stmt, index, value);
    };
    bindDouble(":EMPRESA", 1);
    bindDouble(":QUEBRA", 0);
    bindDouble(":DT_FATURA_INI", dayCount(kLastDay.addDays(-29)));
    bindDouble(":DT_FATURA_FIM", dayCount(kLastDay));
    if (const int index = sqlite3_bind_parameter_index(stmt, ":USERNAME"))
        sqlite3_bind_text(stmt, index, "ZARNO", -1, SQLITE_STATIC);
    int rows = 0;
    for (auto _ : state) {
        // Resetting each pass makes the counter show one full result rather than a running sum.
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            // Every column is read as text so both texts pay the same conversion cost.
            // DoNotOptimize keeps the reads from being dropped.
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        }
        // Resetting rewinds the statement and keeps its bindings, so nothing is bound again inside
        // the loop.
        sqlite3_reset(stmt);
    }
    state.counters["rows"] = rows;
    sqlite3_finalize(stmt);
    server.onDisconnect(db);
    sqlite3_close(db);
}

void oracleTranslated(benchmark::State& state, bool analytic)
{
    runRaw(state, oracleText(analytic).join('\n').toStdString(), true);
}

void handWritten(benchmark::State& state, bool analytic)
{
    // The file is parsed once. at() throws if the section is absent, including when the file could
    // not be read.
    static const auto texts = sections(ZARNO_SOURCE_DIR "/bench/standin/ReportStatementsHandWritten.sql");
    runRaw(state, texts.at(analytic ? "Analitico" : "Sintetico"), false);
}

// The third argument of each capture selects analytic (true) or synthetic (false). Compare "rows"
// across runs of the same variant.
BENCHMARK_CAPTURE(oracleTranslated, analytic, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(handWritten, analytic, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(oracleTranslated, synthetic, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(handWritten, synthetic, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engine, analytic, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engine, synthetic, false)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
