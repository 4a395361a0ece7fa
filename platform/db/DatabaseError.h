#pragma once
// Errors of the database engine. Every failure of the engine, of a driver or of the database
// itself travels as a DatabaseError: the category says where it arose, message() holds the
// database's own text (for example "ORA-00942: table or view does not exist"), and statement()
// the statement that was running, when there was one.

#include <stdexcept>
#include <string>

namespace zarno::db {

class DatabaseError : public std::runtime_error
{
public:
    enum class Category {
        Engine,      // misuse of the engine: unknown or closed handle, unknown parameter or field
        Database,    // the database rejected a statement or a login
        Translation, // the dialect layer met a construct it does not know
    };

    DatabaseError(Category category, const std::string& message, const std::string& statement = {});

    Category category() const { return m_category; }
    const std::string& message() const { return m_message; }
    const std::string& statement() const { return m_statement; }

private:
    Category m_category;
    std::string m_message;
    std::string m_statement;
};

} // namespace zarno::db
