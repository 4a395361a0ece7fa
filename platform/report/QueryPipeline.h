#pragma once
// A pipeline over an open query of the database engine. Rows are read with the query's
// incremental fetch, so a large result starts printing at once; the query's current row is
// left alone.

#include "ReportPipeline.h"

namespace zarno::db {
class Query;
}

namespace zarno::report {

class QueryPipeline : public ReportPipeline
{
public:
    explicit QueryPipeline(zarno::db::Query* query = nullptr) : m_query(query) {}

    void setQuery(zarno::db::Query* query) { m_query = query; }
    zarno::db::Query* query() const { return m_query; }

    int columnIndex(const QString& name) const override;
    bool rowExists(int row) override;
    QVariant value(int row, int column) override;
    void setCurrentRow(int row) override; // moves the query to the row

private:
    zarno::db::Query* m_query; // not owned: the window owns its queries
};

} // namespace zarno::report
