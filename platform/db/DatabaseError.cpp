/*
 * Keeps the message twice, as the what() text and as message(); the statement may stay empty.
 */
#include "DatabaseError.h"

namespace zarno::db {

DatabaseError::DatabaseError(Category category, const std::string& message, const std::string& statement)
    : std::runtime_error(message), m_category(category), m_message(message), m_statement(statement)
{
}

} // namespace zarno::db
