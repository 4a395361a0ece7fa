// The host schemas as the module's statements need them: every table and column they name, the
// view, keys and indexes, typed columns, the seed rows.

#include "standin/HostSchema.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

using zarno::standin::HostSchema;

namespace {

// Fixture that gives each test its own in-memory SQLite database with the whole host schema built,
// plus helpers that read results back as text so they compare with plain string vectors.
class HostSchemaTest : public ::testing::Test
{
protected:
    // ASSERT_EQ returns from SetUp when the open fails, so create is never called on a null
    // handle; create builds every section, so each test starts from the complete schema.
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        HostSchema::create(m_db);
    }
    void TearDown() override { sqlite3_close(m_db); }

    // Runs one statement and returns every row with each column as text, writing NULL columns as
    // "<null>". A statement that fails to prepare is reported as a non-fatal failure with SQLite's
    // message and gives no rows, because the loop stops on the null statement.
    std::vector<std::vector<std::string>> rows(const std::string& sql)
    {
        std::vector<std::vector<std::string>> out;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
            << sql << sqlite3_errmsg(m_db);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
            out.push_back(row);
        }
        sqlite3_finalize(stmt);
        return out;
    }

    // Maps each column of a table or view to its declared type. The whole dotted name goes in as
    // one table name, matching tables created under names such as "SYS.DUAL". An unknown name
    // gives an empty map, which the tests read as a missing table.
    std::map<std::string, std::string> columnTypes(const std::string& table)
    {
        std::map<std::string, std::string> types;
        for (const auto& row : rows("SELECT name, type FROM pragma_table_info('" + table + "')"))
            types[row[0]] = row[1];
        return types;
    }

    sqlite3* m_db = nullptr;
};

// Splits on whitespace so column and table lists can be written as one string; runs of spaces and
// a trailing space, as after DATA_FATURAMENTO in the view's list, give no empty words.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

} // namespace

// Each entry pairs a table or view with the columns the statements use. A missing table fails once
// through the empty map, and then every listed column fails on its own, so the output names each
// gap.
TEST_F(HostSchemaTest, EveryTableAndColumnTheStatementsNameExists)
{
    const std::pair<const char*, const char*> named[] = {
        {"ZARNO.ZARNO_SESSION", "NAME C_VALUE N_VALUE"},
        {"ZARNO_FIS.EMPRESA", "CODIGO_EMPRESA RAZAO_SOCIAL LOGOTIPO UF CIDADE SIF"},
        {"ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO",
         "CODIGO_EMPRESA DATA CHAVE ESPECIE DOCUMENTO DESCRICAO_ERRO"},
        {"ZARNO_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO NOME USERNAME VISUALIZAR_REGIOES"},
        {"ZARNO_FIN.REGIAO_USUARIO", "SEQUENCIAL_REGIAO_VENDA USUARIO"},
        {"ZARNO_FIN.REGIAO_VENDA", "SEQUENCIAL_REGIAO_VENDA NOME"},
        {"ZARNO_FIN.CLIENTE", "CODIGO_CLIENTE RAZAO_SOCIAL"},
        {"ZARNO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE RAZAO_SOCIAL"},
        {"ZARNO_VEN.PARAMETROS", "CODIGO_EMPRESA FILTRO_DIGITACAO_PEDIDO EXIBE_PROD_EXPEDICAO"},
        {"ZARNO_VEN.EQUIPE_VENDA", "ID_EQUIPE_VENDA DESCRICAO"},
        {"ZARNO_VEN.EQUIPE_VENDA_USUARIO", "ID_EQUIPE_VENDA USERNAME"},
        {"ZARNO_VEN.ROMANEIO",
         "SEQUENCIAL_ROMANEIO DATA PLACA_VEICULO NUMERO_LACRE NUMERO_CONTAINER CODIGO_EMPRESA"
         " CODIGO_MOTORISTA SEQUENCIAL_REGIAO_VENDA"},
        {"ZARNO_VEN.PEDIDO",
         "SEQUENCIAL_PEDIDO SEQUENCIAL_ROMANEIO SEQUENCIAL_REGIAO_VENDA ID_EQUIPE_VENDA"
         " CODIGO_EMPRESA CODIGO_CLIENTE CODIGO_REPRESENTANTE DATA_EMISSAO DATA_FATURAMENTO"
         " OBSERVACAO"},
        {"ZARNO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO SEQUENCIAL_PEDIDO SEQUENCIAL_PRODUTO"},
        {"ZARNO_VEN.ITEM_PEDIDO_LOTE",
         "ID_ITEM_PEDIDO_LOTE SEQUENCIAL_ITEM_PEDIDO SEQUENCIAL_PRODUTO NUMERO_CAIXA"
         " PESO QUANTIDADE DATA_PRODUCAO DATA_MOVIMENTACAO ID_ITEM_PRATELEIRA"},
        {"ZARNO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO CODIGO_PRODUTO DESCRICAO SEQUENCIAL_LINHA TIPO_PECA"
                              " TIPO_CLASSIFICACAO"},
        {"ZARNO_VEN.LINHA", "SEQUENCIAL_LINHA CODIGO_LINHA DESCRICAO SIGLA"},
        {"ZARNO_PCP.PRATELEIRA", "ID_PRATELEIRA CORREDOR NUMERO_PRATELEIRA"},
        {"ZARNO_PCP.ITEM_PRATELEIRA", "ID_ITEM_PRATELEIRA ID_PRATELEIRA NIVEL POSICAO"},
        {"ZARNO_PCP.LOTE_ENTRADA", "ID_LOTE_ENTRADA ID_ITEM_PEDIDO_LOTE ID_ITEM_TABELA_PCP SEQUENCIAL_PRODUTO"
                                   " DATA_IMPRESSA DATA_ETIQUETA DATA_ABATE DATA_VALIDADE TARA_TOTAL"
                                   " PESO_PADRAO_REAL PESO QUANTIDADE ORIGEM"},
        {"ZARNO_PCP.ITEM_TABELA_PCP", "ID_ITEM_TABELA_PCP ID_TABELA_PCP RASTREABILIDADE"},
        {"ZARNO_PCP.TABELA_PCP", "ID_TABELA_PCP DESCRICAO CODIGO_EMPRESA"},
        {"ZARNO_PCP.QUARTEIO", "ID_LOTE_ENTRADA ID_REGISTRO_ABATE SEQUENCIAL_PRODUTO"},
        {"ZARNO_PEC.REGISTRO_ABATE", "ID_REGISTRO_ABATE ID_LOTE_ABATE DATA_ABATE"},
        {"ZARNO_PEC.LOTE_ABATE", "ID_LOTE_ABATE RASTREADO"},
        {"ZARNO_MAT.NOTA_SAIDA", "NOTA_SAIDA SEQUENCIAL_PEDIDO SEQUENCIAL_ROMANEIO"},
        {"ZARNO_VEN.V_LOTE_ABATE_ROMANEIO",
         "DATA_IMPRESSA DATA_ABATE_LOTE_ENTRADA NUMERO_LOTE ORIGEM DATA_VALIDADE ID_EQUIPE_VENDA"
         " SEQUENCIAL_REGIAO_VENDA SEQUENCIAL_ROMANEIO SEQUENCIAL_PEDIDO CODIGO_REPRESENTANTE CODIGO_CLIENTE"
         " CODIGO_PRODUTO CODIGO_LINHA NUMERO_CAIXA DATA_ETIQUETA DATA_MOVIMENTACAO DATA_FATURAMENTO "
         "ID_TABELA_PCP"},
    };
    for (const auto& [table, columns] : named) {
        const auto types = columnTypes(table);
        EXPECT_FALSE(types.empty()) << table << " is missing";
        for (const std::string& column : words(columns))
            EXPECT_TRUE(types.count(column)) << table << "." << column << " is missing";
    }
}

// Each case is a column written without an alias and the tables of one FROM list; counting the
// listed tables that hold the column shows whether the name is ambiguous. Only CODIGO_CLIENTE may
// appear in two tables, because its reference is qualified.
TEST_F(HostSchemaTest, UnqualifiedNamesOfTheStatementsResolveToOneTable)
{
    // Names the statements write without a table alias, and the tables of their FROM lists.
    const std::pair<const char*, const char*> cases[] = {
        {"NOTA_SAIDA",
         "ZARNO_FIN.CLIENTE ZARNO_FIN.REPRESENTANTE ZARNO_VEN.ITEM_PEDIDO_LOTE ZARNO_VEN.PRODUTO"
         " ZARNO_RH.FUNCIONARIO ZARNO_VEN.ROMANEIO ZARNO_PCP.LOTE_ENTRADA ZARNO_VEN.PEDIDO"
         " ZARNO_VEN.ITEM_PEDIDO ZARNO_VEN.LINHA ZARNO_VEN.PARAMETROS ZARNO_MAT.NOTA_SAIDA"
         " ZARNO_PCP.ITEM_TABELA_PCP"},
        {"NOME", "ZARNO_FIN.REGIAO_VENDA ZARNO_FIN.REGIAO_USUARIO"},
        {"SEQUENCIAL_PEDIDO", "ZARNO_VEN.PEDIDO ZARNO_FIN.REGIAO_VENDA"},
        {"CODIGO_CLIENTE",
         "ZARNO_VEN.PEDIDO ZARNO_FIN.CLIENTE"}, // the key of nEdit4 is qualified; both have it
    };
    for (const auto& [column, tables] : cases) {
        int holders = 0;
        // count gives 0 or 1 per table, so holders is how many listed tables have the column; a
        // missing table adds 0.
        for (const std::string& table : words(tables))
            holders += static_cast<int>(columnTypes(table).count(column));
        EXPECT_EQ(holders, std::string(column) == "CODIGO_CLIENTE" ? 2 : 1) << column << " in " << tables;
    }
}

// Every column named DATA or beginning with DATA_ in a real table must be declared DATE. The view
// is checked through sqlite3_column_decltype, which carries the declared type of the underlying
// column, so a view column built from an expression would report no type and fail.
TEST_F(HostSchemaTest, DatesAreDeclaredDateAlsoThroughTheView)
{
    for (const std::string& table : HostSchema::tableNames()) {
        for (const auto& [column, type] : columnTypes(table)) {
            // rfind with position 0 is a prefix test; DATA is matched apart because it has no
            // underscore, and a name like DATAX is not checked.
            if (column == "DATA" || column.rfind("DATA_", 0) == 0)
                EXPECT_EQ(type, "DATE") << table << "." << column;
        }
    }
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(m_db, "SELECT * FROM \"ZARNO_VEN.V_LOTE_ABATE_ROMANEIO\"", -1, &stmt, nullptr),
        SQLITE_OK);
    int dates = 0;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const std::string name = sqlite3_column_name(stmt, i);
        if (name.rfind("DATA_", 0) == 0) {
            ++dates;
            EXPECT_STREQ(sqlite3_column_decltype(stmt, i), "DATE") << name;
        }
    }
    sqlite3_finalize(stmt);
    // The view lists six DATA_ columns: DATA_IMPRESSA, DATA_ABATE_LOTE_ENTRADA, DATA_VALIDADE,
    // DATA_ETIQUETA, DATA_MOVIMENTACAO and DATA_FATURAMENTO; a dropped one lowers the count even
    // if the others stay DATE.
    EXPECT_EQ(dates, 6);
}

TEST_F(HostSchemaTest, EveryTableHasAPrimaryKeyAndEveryForeignKeyAnIndex)
{
    for (const std::string& table : HostSchema::tableNames()) {
        if (table == "ZARNO.ZARNO_SESSION" || table == "SYS.DUAL")
            continue; // the session table holds repeated names by design; DUAL is one row
        // pk holds the column's 1-based place in the primary key, so any row with pk above 0 means
        // the table has a key.
        EXPECT_FALSE(rows("SELECT 1 FROM pragma_table_info('" + table + "') WHERE pk > 0").empty())
            << table << " has no primary key";
        for (const auto& fk :
             rows("SELECT \"from\", \"table\" FROM pragma_foreign_key_list('" + table + "')")) {
            const bool leadsKey = !rows("SELECT 1 FROM pragma_table_info('" + table +
                                        "') WHERE pk = 1 AND name = '" + fk[0] + "'")
                                       .empty();
            const bool leadsIndex =
                !rows("SELECT 1 FROM pragma_index_list('" + table +
                      "') il, pragma_index_info(il.name) ii WHERE ii.seqno = 0 AND ii.name = '" + fk[0] + "'")
                     .empty();
            EXPECT_TRUE(leadsKey || leadsIndex)
                << table << "." << fk[0] << " -> " << fk[1] << " has no index";
            // fk[1] is the referenced table, which must exist under that exact name.
            EXPECT_FALSE(columnTypes(fk[1]).empty()) << table << " refers to the missing " << fk[1];
        }
    }
}

// DUAL must hold exactly one row with X. The settings table must hold exactly these two rows.
// Every error code must be ORA- followed by five digits, and the unique-constraint code must be
// present.
TEST_F(HostSchemaTest, SeedRowsAndServerSettings)
{
    EXPECT_EQ(rows("SELECT DUMMY FROM \"SYS.DUAL\""), (std::vector<std::vector<std::string>>{{"X"}}));
    EXPECT_EQ(rows("SELECT NAME, VALUE FROM \"SYS.STANDIN_SETTING\" ORDER BY NAME"),
              (std::vector<std::vector<std::string>>{{"CLOCK_OFFSET_SECONDS", "0"},
                                                     {"NLS_DATE_FORMAT", "DD/MM/YYYY"}}));
    // GLOB is case-sensitive and anchored at both ends, so "ora-00001", "ORA-1" or a code with a
    // trailing space would be counted. The count comes back as the text "0".
    EXPECT_EQ(rows("SELECT COUNT(*) FROM \"ZARNO.MENSAGEM_ERRO\" WHERE CODIGO_ERRO NOT GLOB "
                   "'ORA-[0-9][0-9][0-9][0-9][0-9]'"),
              (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_FALSE(rows("SELECT 1 FROM \"ZARNO.MENSAGEM_ERRO\" WHERE CODIGO_ERRO = 'ORA-00001'").empty());
}

TEST_F(HostSchemaTest, SectionsSplitTheOneDescription)
{
    const std::vector<std::string> names = HostSchema::tableNames();
    const std::set<std::string> tables(names.begin(), names.end());
    EXPECT_TRUE(tables.count("ZARNO_VEN.ITEM_PEDIDO_LOTE"));
    EXPECT_EQ(HostSchema::viewNames(), std::vector<std::string>{"ZARNO_VEN.V_LOTE_ABATE_ROMANEIO"});
    // The two sections must not overlap, so running Tables alone creates no index and running
    // Indexes alone creates no table.
    EXPECT_EQ(HostSchema::sectionText(HostSchema::Section::Tables).find("CREATE INDEX"), std::string::npos);
    EXPECT_EQ(HostSchema::sectionText(HostSchema::Section::Indexes).find("CREATE TABLE"), std::string::npos);

    // On a second database only the tables are created; create must then throw, since its tables
    // already exist. Afterwards no index with its own SQL may be left. Automatic indexes have NULL
    // sql and are not counted.
    sqlite3* again = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &again), SQLITE_OK);
    HostSchema::run(again, HostSchema::Section::Tables);
    EXPECT_THROW(HostSchema::create(again), std::exception) << "tables exist already";
    int indexesLeft = 0;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(again, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL",
                       -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        indexesLeft = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(again);
    EXPECT_EQ(indexesLeft, 0) << "a failed creation leaves nothing behind";
}
