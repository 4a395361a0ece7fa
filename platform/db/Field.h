#pragma once
// A field of a query's current row: its name, its type and typed reads of its value.

#include "Value.h"

#include <QString>

namespace zarno::db {

class Query;

class Field
{
public:
    Field(Query* query, int index, const QString& name, FieldType type)
        : m_query(query), m_index(index), m_name(name), m_type(type)
    {
    }

    const QString& name() const { return m_name; }
    FieldType type() const { return m_type; }
    int index() const { return m_index; }

    const Value& value() const; // null when there is no current row
    bool isNull() const { return value().isNull(); }
    QString asString() const { return value().asString(); }
    double asFloat() const { return value().asFloat(); }
    std::int64_t asInteger() const { return value().asInteger(); }
    QDateTime asDateTime() const { return value().asDateTime(); }
    double asDayCount() const { return value().asDayCount(); }
    QByteArray asBytes() const { return value().asBytes(); }
    QVariant asVariant() const { return value().toVariant(); }

private:
    friend class Query;
    Query* m_query;
    int m_index;
    QString m_name;
    FieldType m_type;
};

} // namespace zarno::db
