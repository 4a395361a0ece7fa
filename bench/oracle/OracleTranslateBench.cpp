// Translating the largest report statement (the analytic region text with every criterion line,
// its closing, grouping and ordering) on a connection that holds the host schema, as the driver
// does on a cache miss. Also the short session statement, for scale.

#include "platform/db/oracle/OracleDialect.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>

namespace {

// Returns the whole file as one string, and throws std::runtime_error naming the path when the
// file cannot be opened.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits text into named sections: a line starting with marker names the section, and each
// following line, with a newline added, is appended to it until the next marker. Lines before the
// first marker are dropped, and a repeated name appends to the same entry; for example, "--
// @section tables" followed by "CREATE TABLE t(a)" gives out["tables"] = "CREATE TABLE t(a)\n".
std::map<std::string, std::string> sections(const std::string& text, const std::string& marker)
{
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line, current;
    while (std::getline(in, line)) {
        // rfind from position 0 can only match at the start, so this is a prefix test.
        if (line.rfind(marker, 0) == 0)
            current = line.substr(marker.size());
        else if (!current.empty())
            out[current] += line + "\n";
    }
    return out;
}

// Criterion lines placed after the base statement, each ending in a newline so that the closing
// text begins on its own line.
const char* const kEveryCriterion =
    "  AND PED.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA\n"
    "  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM\n"
    "  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED\n"
    "  AND rep.codigo_representante = :cod_rep\n"
    "  AND CLI.CODIGO_CLIENTE = :COD_CLI\n"
    "  AND DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, "
    "PRD_PED.CODIGO_PRODUTO) = :COD_PROD\n"
    "  AND LIN.CODIGO_LINHA IN (:LINHA1, :LINHA2, :LINHA3)\n"
    "  AND IPL.NUMERO_CAIXA = :CAIXA\n"
    "  AND LE.DATA_IMPRESSA between TO_DATE('01/03/2026', 'DD/MM/YYYY') AND "
    "TO_DATE('05/03/2026', 'DD/MM/YYYY')\n"
    "  AND LE.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999\n"
    "  AND IPL.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM\n"
    "  AND PED.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM\n"
    "  AND SUBSTR(IPL.NUMERO_CAIXA,(LENGTH(IPL.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL\n"
    "  AND ITPCP.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, "
    "ITPCP.ID_TABELA_PCP,:ID_TABELA_PCP)\n";

class HostConnection
{
public:
    HostConnection()
    {
        sqlite3_open(":memory:", &m_db);
        // at throws std::out_of_range when the schema file lacks a tables or views section; the
        // tables section runs before the views.
        const auto schema = sections(readFile(ZARNO_SOURCE_DIR "/standin/HostSchema.sql"), "-- @section ");
        for (const char* part : {"tables", "views"})
            sqlite3_exec(m_db, schema.at(part).c_str(), nullptr, nullptr, nullptr);
        // The dialect is installed on the connection before any translate call uses it.
        m_dialect.install(m_db);
        // The largest statement is the base text, then every criterion, then the closing text,
        // then one more trailing column line.
        m_largest = readFile(ZARNO_SOURCE_DIR "/shipping/statements/base/Q_ExpedicaoAnalitico.sql") +
                    kEveryCriterion +
                    readFile(ZARNO_SOURCE_DIR "/shipping/request/statements/AnaliticoFechamento.sql") +
                    "    , T.RASTREABILIDADE\n";
    }
    ~HostConnection() { sqlite3_close(m_db); }

    sqlite3* db() const { return m_db; }
    const zarno::db::OracleDialect& dialect() const { return m_dialect; }
    const std::string& largest() const { return m_largest; }

private:
    sqlite3* m_db = nullptr;
    zarno::db::OracleDialect m_dialect;
    std::string m_largest;
};

void translateLargestStatement(benchmark::State& state)
{
    // Built outside the loop so schema loading and file reads are not timed; each iteration
    // translates the same text.
    HostConnection host;
    for (auto _ : state) {
        auto t = host.dialect().translate(host.largest(), host.db());
        benchmark::DoNotOptimize(t);
    }
    // Reports the length of the concatenated statement beside the time.
    state.counters["statement_bytes"] = static_cast<double>(host.largest().size());
}
BENCHMARK(translateLargestStatement)->Unit(benchmark::kMicrosecond);

void translateSessionStatement(benchmark::State& state)
{
    HostConnection host;
    const std::string sql = "select ZARNO.PKG_ZARNO.Get_Empresa EMPRESA from dual";
    for (auto _ : state) {
        auto t = host.dialect().translate(sql, host.db());
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(translateSessionStatement)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
