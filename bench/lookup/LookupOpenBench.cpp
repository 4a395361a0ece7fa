// The report windows' lookup dialog over a statement of 100,000 rows: the time from Open to the
// grid painted with its first rows and the dialog ended with OK, and a search that keeps most rows.
// Runs on Qt's offscreen platform unless another one is set.

#include "lookup/ColumnSearchPanel.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "platform/db/Database.h"
#include "platform/ui/ErrorGuard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRows = 100000;
QString g_error; // what reached the error guard during a run
const QString kStatement =
    QStringLiteral("SELECT CODIGO \"Codigo\", NOME \"Nome\", CIDADE \"Cidade\" FROM CLIENTE");

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

class Customers
{
public:
    Customers() : m_database("Data_Base", "ORACLE")
    {
        const QString path = m_dir.filePath("bench.db");
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, sqlite3_close);
        exec(db, "CREATE TABLE \"ZARNO.CLIENTE\" (CODIGO INTEGER PRIMARY KEY, NOME VARCHAR2(60), CIDADE "
                 "VARCHAR2(40))");
        exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                 "INSERT INTO \"ZARNO.CLIENTE\" SELECT i, 'CLIENTE ' || i, "
                 "CASE i % 3 WHEN 0 THEN 'LONDRINA' WHEN 1 THEN 'MARINGA' ELSE 'CASCAVEL' END FROM n");
        zarno::db::ParamList params;
        params.setValue("SERVER NAME", path);
        params.setValue("USER NAME", "BENCH");
        m_database.setParams(params);
    }

private:
    QTemporaryDir m_dir;
    zarno::db::Database m_database;
};

// Ends the dialog once its grid has painted; `search` types a word and searches first.
void endWhenPainted(zarno::lookup::TF_PesquisaGlobal5& dialog, bool search)
{
    QTimer::singleShot(0, &dialog, [&dialog, search] {
        if (search) {
            dialog.Panel1->Word_Search->setText("CLIENTE 1");
            dialog.B_LocalizaClick();
        }
        dialog.grid()->viewport()->grab();
        dialog.accept();
    });
}

void BM_Global5Open100k(benchmark::State& state)
{
    zarno::lookup::TF_PesquisaGlobal5 dialog;
    for (auto _ : state) {
        endWhenPainted(dialog, false);
        const QVariant value = dialog.Open(kStatement, 1, 2, 3, zarno::lookup::pgWordSearch);
        if (value.toInt() != 1)
            state.SkipWithError("the first row did not come back");
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_Global5Open100k)->Unit(benchmark::kMillisecond);

void BM_Global5OpenAndSearch100k(benchmark::State& state)
{
    zarno::lookup::TF_PesquisaGlobal5 dialog;
    for (auto _ : state) {
        endWhenPainted(dialog, true);
        benchmark::DoNotOptimize(dialog.Open(kStatement, 1, 2, 3, zarno::lookup::pgWordSearch));
        if (!g_error.isEmpty())
            state.SkipWithError(qPrintable(g_error));
    }
}
BENCHMARK(BM_Global5OpenAndSearch100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zarno::ui::ErrorGuard::setHandler(
        [](QObject*, const std::exception& error) { g_error = QString::fromUtf8(error.what()); });
    Customers customers;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
