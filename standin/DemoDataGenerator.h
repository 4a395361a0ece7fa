#pragma once
// The demo database of a beef packer and distributor, built deterministically from a seed: the
// host schemas (HostSchema), the server's role and logins (ServerAccounts), companies, users and
// what they may see, sales regions and teams, customers, agents, drivers, product lines and
// products, load lists, orders and items, shipped lots with box numbers ending in the plant unit,
// entry lots with printing, label, slaughter and expiry dates, production orders (PCP) with
// traceability, quartering with slaughter lots, invoices and shelves.
//
// It covers every case the report statements tell apart: region and team mode; users who see
// all regions, some, or none, and one without an employee record; EXIBE_PROD_EXPEDICAO 1, 0 and
// null and a company without parameters; piece type 4; lots with and without entry lot; entry
// lots whose product differs from the lot's; zero quantities; the same box moved twice; long,
// blank, indented and missing order notes; load lists without plate, seal, container or driver;
// orders without invoice and without load list.
//
// `scale` is about the number of shipped lot items (ZARNO_VEN.ITEM_PEDIDO_LOTE rows). The same
// options give the same rows; only the password hashes differ, being salted at random. The load
// runs in one transaction through prepared statements, with the indexes built after it.

#include <QDate>
#include <cstdint>
#include <map>
#include <string>

struct sqlite3;

namespace zarno::standin {

struct DemoOptions
{
    static constexpr const char* kDefaultRolePassword = "zarno_user";
    static constexpr const char* kDefaultUserPassword = "zarno";

    std::int64_t scale = 10000;
    std::uint64_t seed = 1;
    std::string rolePassword = kDefaultRolePassword; // of the role ZARNO_USER
    std::string userPassword = kDefaultUserPassword; // of every demo login
    QDate lastDay = QDate(2026, 12, 15);             // date of the last load lists
    int hashIterations = 0;                          // 0: SecretHash's default
};

class DemoDataGenerator
{
public:
    explicit DemoDataGenerator(DemoOptions options);

    // Builds everything on an open connection to an empty database. Throws DatabaseError on a
    // refused statement; the transaction is then rolled back.
    void generate(sqlite3* db);
    // Builds a new file at `path` (a file already there is replaced only when the build succeeds).
    void generateFile(const std::string& path);

    // Rows written per table by the last build.
    const std::map<std::string, std::int64_t>& rowCounts() const { return m_rowCounts; }

private:
    DemoOptions m_options;
    std::map<std::string, std::int64_t> m_rowCounts;
};

} // namespace zarno::standin
