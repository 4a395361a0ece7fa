/*
 * Builds the host schema from one embedded SQL text, split into sections by "-- @section <name>"
 * marker lines. sectionText cuts out one section, run executes it statement by statement, and
 * create runs all four in order inside a savepoint. The name lists are read back from the text by
 * pattern matching, not from the database.
 */
#include "HostSchema.h"

#include "platform/db/DatabaseError.h"

#include <algorithm>
#include <cstring>
#include <regex>
#include <sqlite3.h>

namespace zarno::standin {

extern const char* const kHostSchemaText;

namespace {

const char* sectionName(HostSchema::Section section)
{
    switch (section) {
    case HostSchema::Section::Tables:
        return "tables";
    case HostSchema::Section::Seed:
        return "seed";
    case HostSchema::Section::Indexes:
        return "indexes";
    case HostSchema::Section::Views:
        return "views";
    }
    return "";
}

std::vector<std::string> createdNames(const std::string& text, const char* kind)
{
    // Matches only names in double quotes after a single space. For example, CREATE TABLE
    // "ZARNO_VEN.PEDIDO" yields ZARNO_VEN.PEDIDO; unquoted names are not listed.
    const std::regex create(std::string("CREATE ") + kind + " \"([^\"]+)\"");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), create); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

void execute(sqlite3* db, const std::string& sql)
{
    const char* next = sql.c_str();
    while (*next) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        // On a prepare error, the remaining text, cut to 200 characters, goes with the message.
        if (sqlite3_prepare_v2(db, next, -1, &stmt, &tail) != SQLITE_OK)
            throw db::DatabaseError(db::DatabaseError::Category::Database, sqlite3_errmsg(db),
                                    std::string(next, std::min<std::size_t>(std::strlen(next), 200)));
        // stmt is null when the rest is only whitespace or comments. Each statement is stepped
        // once, which is enough for DDL and inserts.
        if (stmt) {
            const int rc = sqlite3_step(stmt);
            // The text is copied before finalize, which frees it.
            const std::string text = sqlite3_sql(stmt);
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE && rc != SQLITE_ROW)
                throw db::DatabaseError(db::DatabaseError::Category::Database, sqlite3_errmsg(db), text);
        }
        next = tail;
    }
}

} // namespace

std::string HostSchema::sectionText(Section section)
{
    const std::string text(kHostSchemaText);
    const std::string marker = std::string("-- @section ") + sectionName(section) + "\n";
    const std::size_t start = text.find(marker);
    // A missing marker gives empty text, which run executes as nothing. A section ends at the next
    // marker or at the end of the text.
    if (start == std::string::npos)
        return {};
    const std::size_t body = start + marker.size();
    const std::size_t end = text.find("-- @section ", body);
    return text.substr(body, end == std::string::npos ? std::string::npos : end - body);
}

void HostSchema::run(sqlite3* db, Section section)
{
    execute(db, sectionText(section));
}

void HostSchema::create(sqlite3* db)
{
    // One savepoint: all or nothing, and one sync instead of one per statement.
    execute(db, "SAVEPOINT host_schema");
    try {
        for (Section section : {Section::Tables, Section::Seed, Section::Indexes, Section::Views})
            run(db, section);
    } catch (...) {
        // Errors of the rollback itself are ignored, so the first failure is the one rethrown.
        sqlite3_exec(db, "ROLLBACK TO host_schema; RELEASE host_schema", nullptr, nullptr, nullptr);
        throw;
    }
    execute(db, "RELEASE host_schema");
}

std::vector<std::string> HostSchema::tableNames()
{
    return createdNames(sectionText(Section::Tables), "TABLE");
}

std::vector<std::string> HostSchema::viewNames()
{
    return createdNames(sectionText(Section::Views), "VIEW");
}

} // namespace zarno::standin
