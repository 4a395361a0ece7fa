#pragma once
// A small stand-in database built by hand, so that every fixed statement of the module can be run
// through the engine (Oracle dialect, server login, host routines) and its rows checked against
// rows computed by hand. The fixture, by day count (46080 = 27/02/2026):
//
// Companies: 1 "Frigorífico Alfa" (region mode, shows the shipped lot's product, SIF 123,
// traceability mask ####.######.####, logo), 2 "Beta Carnes" (team mode, order item's product,
// SIF 4567), 3 "Gama Ltda" (granted to nobody).
// Users: ANA (sees every region; team 1; companies 1 and 2), BIA (region 1 only; company 1).
// Load lists: 1 (company 1, 02/03/2026 12:00, plate ABC1D23, seal, driver 50, region 1),
// 2 (company 1, no plate, no seal, no orders), 3 (company 2, plate and seal, driver 50).
// Orders: 1 (company 1, customer 10, agent 3, region 1, list 1, note "  Entregar cedo", invoice 555);
// 2 (company 1, customer 11, agent 4, region 2, list 1, no invoice, no note); 3 (company 2, team 1,
// list 3, invoice 777); 4 (company 2, team 2, invoice 778).
// Lot items: 1 and 2: order 1, Picanha (100, piece type 4, line 10), box ...001101 moved twice
// (06:00 and 09:00 on 02/03), 10.5 and 10.75 kg, entry lots 1 and 2 (lot 900, printed 27/02 06:00,
// slaughtered 26/02, PCP item with traceability 01232702260001, tare 0.5), on shelf A/2/3/4;
// 3: order 2, Acém (200, line 20), no entry lot; 4: order 3, Acém, entry lot 3 of origin E
// (product Picanha, not printed, slaughtered 28/02, 21.5 kg, standard 22.5 kg); 5: order 4, entry
// lot 4 with 0 pieces; 6: order 1, "Quarto dianteiro" (300, CCO, line 20), entry lot 5 quartered
// from a traced slaughter lot of 26/02, standard 80.5 kg, tare 1.

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "standin/HostSchema.h"
#include "standin/ServerAccounts.h"

#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

namespace standin_test {

using Rows = std::vector<QStringList>;
using Binds = std::vector<std::pair<QString, zarno::db::Value>>;

struct Result
{
    QStringList names;
    std::vector<zarno::db::FieldType> types;
    Rows rows; // values as text, null as "NULL"

    // Row `row` as column name → text.
    std::map<QString, QString> byName(std::size_t row) const
    {
        std::map<QString, QString> out;
        for (int c = 0; c < names.size(); ++c)
            out[names[c]] = rows.at(row).at(c);
        return out;
    }
};

class FixedStatementsFixture : public ::testing::Test
{
protected:
    static constexpr const char* kRolePassword =
        "PapelSecreto1"; // the module writes it unquoted: an identifier
    static constexpr const char* kPassword = "senha";

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("host.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
        zarno::standin::HostSchema::create(db);
        zarno::standin::ServerAccounts accounts(db, 1000);
        accounts.createRole("ZARNO_USER", kRolePassword);
        for (const char* user : {"ANA", "BIA"}) {
            accounts.createUser(user, kPassword);
            accounts.grantRole("ZARNO_USER", user);
        }
        char* error = nullptr;
        const int rc = sqlite3_exec(db, kRows, nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        loadStatements();
        login("ANA");
    }

    void TearDown() override { logout(); }

    // Lets the database component go, so that another one may take the name "Data_Base".
    void logout() { m_database.reset(); }

    // The module's own database component, logged in as `user`.
    void login(const QString& user)
    {
        m_database.reset();
        m_database = std::make_unique<zarno::db::Database>("Data_Base", "ORACLE");
        zarno::db::ParamList params;
        params.setValue("SERVER NAME", m_path);
        params.setValue("USER NAME", user);
        params.setValue("PASSWORD", kPassword);
        m_database->setParams(params);
    }

    // The lines of a statement as held in FixedStatements.sql or in the module's statement files.
    QStringList statement(const std::string& name) const
    {
        const auto found = m_statements.find(name);
        EXPECT_NE(found, m_statements.end()) << name;
        return found == m_statements.end() ? QStringList() : found->second;
    }

    Result run(const QStringList& lines, const Binds& binds = {})
    {
        zarno::db::Query query("Data_Base");
        query.setSql(lines);
        for (const auto& [name, value] : binds)
            query.paramByName(name).set(value);
        Result result;
        if (!query.openOrExecute())
            return result;
        for (int c = 0; c < query.fieldCount(); ++c) {
            result.names << query.field(c).name();
            result.types.push_back(query.field(c).type());
        }
        for (query.first(); !query.eof(); query.next()) {
            QStringList row;
            for (int c = 0; c < query.fieldCount(); ++c)
                row << (query.field(c).isNull() ? QStringLiteral("NULL") : query.field(c).asString());
            result.rows.push_back(row);
        }
        return result;
    }

    // The Oracle text of the error a statement raises ("" when it runs).
    std::string errorOf(const QStringList& lines, const Binds& binds = {})
    {
        try {
            run(lines, binds);
            return "";
        } catch (const zarno::db::DatabaseError& error) {
            return error.message();
        }
    }

    static zarno::db::Value number(double v) { return zarno::db::Value::floating(v); }
    static zarno::db::Value text(const QString& v) { return zarno::db::Value::text(v); }
    static zarno::db::Value dateTime(double days) { return zarno::db::Value::dateTime(days); }

private:
    void loadStatements()
    {
        std::ifstream in(ZARNO_SOURCE_DIR "/tests/standin/FixedStatements.sql");
        ASSERT_TRUE(in.good());
        const std::string marker = "-- @statement ";
        std::string line, current;
        while (std::getline(in, line)) {
            if (line.rfind(marker, 0) == 0) {
                current = line.substr(marker.size());
                continue;
            }
            if (!current.empty())
                m_statements[current] << QString::fromStdString(line);
        }
        for (const char* folder :
             {"/shipping/statements/base", "/shipping/statements/window", "/shipping/request/statements"})
            loadModuleFiles(std::string(ZARNO_SOURCE_DIR) + folder);
    }

    // The Shipping Report's statements from the files the module builds into its resources, one
    // statement per file named after it.
    void loadModuleFiles(const std::string& folder)
    {
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".sql")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            QStringList& lines = m_statements[entry.path().stem().string()];
            while (std::getline(in, line))
                lines << QString::fromStdString(line);
        }
    }

    static constexpr const char* kRows = R"(
INSERT INTO "ZARNO_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE, UF, SIF, LOGOTIPO) VALUES
  (1, 'Frigorífico Alfa', 'Goiânia', 'GO', 123, x'424D0102'),
  (2, 'Beta Carnes', 'Cuiabá', 'MT', 4567, NULL),
  (3, 'Gama Ltda', 'Rio Verde', 'GO', 9, NULL);
INSERT INTO "ZARNO.USUARIO" VALUES ('ANA', 'Ana Souza', 0, 1), ('BIA', 'Bia Lima', 0, 1);
INSERT INTO "ZARNO.USUARIO_EMPRESA" VALUES ('ANA', 1), ('ANA', 2), ('BIA', 1);
INSERT INTO "ZARNO_VEN.PARAMETROS" VALUES (1, 'R', 1), (2, 'E', 0);
INSERT INTO "ZARNO_PCP.PARAMETROS" VALUES (1, '####.######.####');
INSERT INTO "ZARNO_RH.FUNCIONARIO" VALUES (7, 'Ana Souza', 'ANA', 1, 'VENDAS', 1),
  (8, 'Bia Lima', 'BIA', 1, 'VENDAS', 0), (50, 'José Motorista', NULL, 1, 'MOTORISTA', NULL);
INSERT INTO "ZARNO_FIN.REGIAO_VENDA" VALUES (1, 'Sul', 'RS'), (2, 'Norte', 'PA');
INSERT INTO "ZARNO_FIN.REGIAO_USUARIO" VALUES (1, 'BIA');
INSERT INTO "ZARNO_VEN.EQUIPE_VENDA" VALUES (1, 'Equipe Varejo', 2), (2, 'Equipe Atacado', 2);
INSERT INTO "ZARNO_VEN.EQUIPE_VENDA_USUARIO" VALUES (1, 'ANA');
INSERT INTO "ZARNO_FIN.CLIENTE" (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (10, 'Mercado Bom Preço'), (11, 'Açougue Central');
INSERT INTO "ZARNO_FIN.REPRESENTANTE" (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (3, 'Agente Três'), (4, 'Agente Quatro');
INSERT INTO "ZARNO_VEN.LINHA" VALUES (1, 10, 'Traseiro', 'TRS'), (2, 20, 'Dianteiro', 'DIA'), (3, 7, 'Miúdos', 'MIU');
INSERT INTO "ZARNO_VEN.PRODUTO" (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, TIPO_PECA,
  TIPO_CLASSIFICACAO) VALUES (1, 100, 'Picanha', 1, 4, 'DES'), (2, 200, 'Acém', 2, 1, 'DES'),
  (3, 300, 'Quarto dianteiro', 2, 5, 'CCO');
INSERT INTO "ZARNO_PCP.PRATELEIRA" VALUES (1, 1, 'A', 2);
INSERT INTO "ZARNO_PCP.ITEM_PRATELEIRA" VALUES (1, 1, 3, 4);
INSERT INTO "ZARNO_VEN.ROMANEIO" VALUES (1, 1, 46083.5, 'ABC1D23', '123', NULL, 50, 1),
  (2, 1, 46084, NULL, NULL, 'MSKU1', NULL, 2), (3, 2, 46085.25, 'XYZ9A87', '999', NULL, 50, 1);
INSERT INTO "ZARNO_VEN.PEDIDO" VALUES (1, 1, 10, 3, 1, NULL, 1, 46080, 46083, '  Entregar cedo'),
  (2, 1, 11, 4, 2, NULL, 1, 46081, NULL, NULL), (3, 2, 10, 3, 1, 1, 3, 46082, 46085, 'Pedido equipe'),
  (4, 2, 11, 4, 1, 2, 3, 46082, 46085, NULL);
INSERT INTO "ZARNO_VEN.ITEM_PEDIDO" (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO)
  VALUES (1, 1, 1), (2, 2, 2), (3, 3, 2), (4, 4, 2), (5, 1, 3);
INSERT INTO "ZARNO_VEN.ITEM_PEDIDO_LOTE" VALUES
  (1, 1, 1, '260227000000001101', 2, 10.5, 46080, 46083.25, 1),
  (2, 1, 1, '260227000000001101', 2, 10.75, 46080, 46083.375, 1),
  (3, 2, 2, '260228000000002102', 3, 20, 46081, 46083.3, NULL),
  (4, 3, 2, '260301000000003201', 4, 22, 46082, 46085.5, NULL),
  (5, 4, 2, '260301000000004201', 1, 5, 46082, 46085.5, NULL),
  (6, 5, 3, '260227000000005101', 1, 80, 46080, 46083.4, NULL);
INSERT INTO "ZARNO_PCP.TABELA_PCP" VALUES (1, 1, 'OP 1', 46080);
INSERT INTO "ZARNO_PCP.ITEM_TABELA_PCP" VALUES (1, 1, 1, '01232702260001');
INSERT INTO "ZARNO_PCP.LOTE_ENTRADA" VALUES
  (1, 1, 900, 'P', 1, 1, 1, 46080, 46080.25, 46079, 46125, 2, 10.5, NULL, 0.5),
  (2, 1, 900, 'P', 1, 2, 1, 46080, 46080.25, 46079, 46125, 2, 10.75, NULL, 0.5),
  (3, 2, 901, 'E', 1, 4, NULL, NULL, 46082.5, 46081, 46127, 4, 21.5, 22.5, NULL),
  (4, 2, 902, 'P', 2, 5, NULL, 46082, 46082.75, NULL, 46127, 0, 5, NULL, 0.25),
  (5, 1, 903, 'P', 3, 6, NULL, 46080, 46080.5, NULL, 46095, 1, 80, 80.5, 1);
INSERT INTO "ZARNO_PEC.LOTE_ABATE" VALUES (1, 1, 2602261, 46079, 1);
INSERT INTO "ZARNO_PEC.REGISTRO_ABATE" VALUES (1, 1, 46079, 1, 250);
INSERT INTO "ZARNO_PCP.QUARTEIO" VALUES (1, 5, 1, 3, 46079);
INSERT INTO "ZARNO_MAT.NOTA_SAIDA" VALUES (1, 1, 555, '1', 1, 1, 46083, 100), (2, 2, 777, '1', 3, 3, 46085, 50),
  (3, 2, 778, '1', 4, 3, 46085, 10);
INSERT INTO "ZARNO.ZARNO_SESSION" VALUES ('*BDE*USER NAME', 'ANA', 1, NULL), ('*BDE*LANGUAGE', '2', 2, NULL),
  ('*BDE*A*BDE*B', 'x', 3, NULL), ('*bde*LANGUAGE', '3', 0, NULL), ('OUTRO', 'z', 5, NULL);
)";

    QTemporaryDir m_dir;
    QString m_path;
    std::map<std::string, QStringList> m_statements;
    std::unique_ptr<zarno::db::Database> m_database;
};

} // namespace standin_test
