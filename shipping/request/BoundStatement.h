#pragma once
// A statement as the module sends it: its lines and the values of its named parameters, in the
// order they were bound. Binding a name again replaces its value: a name used at several places
// of the text takes one value at all of them.

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace zarno::db {
class Query;
}

namespace zarno::shipping {

class BoundStatement
{
public:
    using Param = std::pair<QString, db::Value>;

    QStringList lines;

    void bind(const QString& name, const db::Value& value);
    const std::vector<Param>& params() const { return m_params; }
    const db::Value* value(const QString& name) const; // nullptr when not bound

    // Closes `query`, sets its statement to these lines and binds every parameter.
    void applyTo(db::Query& query) const;

private:
    std::vector<Param> m_params;
};

} // namespace zarno::shipping
