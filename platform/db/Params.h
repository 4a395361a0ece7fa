#pragma once
// The named parameters of a statement, in order of first appearance in its text.

#include "Value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace zarno::db {

class Param
{
public:
    explicit Param(const QString& name) : m_name(name) {}
    const QString& name() const { return m_name; }

    void setAsFloat(double v) { set(Value::floating(v)); }
    void setAsInteger(std::int64_t v) { set(Value::integer(v)); }
    void setAsString(const QString& v) { set(Value::text(v)); }
    void setAsDate(const QDate& v) { set(Value::date(v)); }
    void setAsDateTime(const QDateTime& v) { set(Value::dateTime(v)); }
    void setAsDateTime(double dayCount) { set(Value::dateTime(dayCount)); }
    void clear() { set(Value::null()); } // bound as null
    void set(const Value& v)
    {
        m_value = v;
        m_bound = true;
    }

    const Value& value() const { return m_value; }
    bool isBound() const { return m_bound; }

private:
    QString m_name;
    Value m_value;
    bool m_bound = false;
};

class Params
{
public:
    // Reads the parameter names from a statement text: :name outside string literals, quoted
    // identifiers and comments; "::" and ":=" are not parameters.
    static QStringList parseNames(const QString& sql);

    void rebuild(const QStringList& names); // keeps values of names still present
    int count() const { return static_cast<int>(m_params.size()); }
    Param& at(int index) { return m_params[index]; }
    Param* find(const QString& name);
    Param& byName(const QString& name); // engine error when the statement has no such parameter

private:
    std::vector<Param> m_params;
};

} // namespace zarno::db
