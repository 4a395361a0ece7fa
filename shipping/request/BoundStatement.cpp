/*
 * Named parameters sit in a vector of pairs searched linearly, so params() and applyTo keep the
 * order of first binding, and a rebound name keeps its place while taking the new value.
 */
#include "BoundStatement.h"

#include "platform/db/Query.h"

namespace zarno::shipping {

void BoundStatement::bind(const QString& name, const db::Value& value)
{
    for (Param& param : m_params) {
        if (param.first == name) {
            param.second = value;
            return;
        }
    }
    m_params.emplace_back(name, value);
}

const db::Value* BoundStatement::value(const QString& name) const
{
    for (const Param& param : m_params) {
        if (param.first == name)
            return &param.second;
    }
    return nullptr;
}

void BoundStatement::applyTo(db::Query& query) const
{
    // The query is closed before its text is replaced, and parameters are set after the text.
    query.close();
    query.setSql(lines);
    for (const Param& param : m_params)
        query.paramByName(param.first).set(param.second);
}

} // namespace zarno::shipping
