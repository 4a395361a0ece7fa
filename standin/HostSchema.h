#pragma once
// The host ERP's schemas in a stand-in file, created from the one description in HostSchema.sql:
// tables with their keys, the seed rows the server needs (DUAL, server settings, the error texts
// of pkg_erro), the indexes, and the views. Sections run separately so that a bulk load can come
// between the tables and the indexes. Every function throws DatabaseError(Category::Database)
// with SQLite's message and the failing statement when SQLite refuses a statement.

#include <string>
#include <vector>

struct sqlite3;

namespace zarno::standin {

class HostSchema
{
public:
    enum class Section
    {
        Tables,
        Seed,
        Indexes,
        Views
    };

    // All sections in order, as one unit: on failure nothing is left.
    static void create(sqlite3* db);
    static void run(sqlite3* db, Section section);

    // The SQL text of a section, as written in HostSchema.sql.
    static std::string sectionText(Section section);
    // Names of the tables and views the description creates ("ZARNO_VEN.PEDIDO", ...).
    static std::vector<std::string> tableNames();
    static std::vector<std::string> viewNames();
};

} // namespace zarno::standin
