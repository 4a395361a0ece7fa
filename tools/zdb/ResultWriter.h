#pragma once
// Writes the rows of an open query as zdb shows them: a line of column names, a line of column
// types, then one line per row; tab-separated, or RFC 4180 CSV. Dates as dd/mm/yyyy (with
// hh:mm:ss when there is a time), numbers with a full stop, null as an empty field.

#include "platform/db/Query.h"

#include <QTextStream>

class ResultWriter
{
public:
    ResultWriter(QTextStream& out, bool csv) : m_out(out), m_csv(csv) {}
    void write(zarno::db::Query& query);
    static QString fieldText(const zarno::db::Value& value, zarno::db::FieldType type);

private:
    void writeLine(const QStringList& fields);
    QString quoted(const QString& field) const;

    QTextStream& m_out;
    bool m_csv;
};
