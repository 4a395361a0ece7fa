#pragma once
// A read-only Qt table model over an open query, for grids. Column titles are the field names;
// values are shown by field type (dates dd/mm/yyyy, with the time when there is one). Rows are
// fetched from the query as the view asks for them (canFetchMore/fetchMore), so a grid over a
// large statement opens at once.

#include "Query.h"

#include <QAbstractTableModel>

namespace zarno::db {

class QueryTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueryTableModel(QObject* parent = nullptr);

    // The query stays owned by the caller; call reset() after reopening it.
    void setQuery(Query* query);
    Query* query() const { return m_query; }
    void reset();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static QString displayText(const Value& value, FieldType type);

private:
    Query* m_query = nullptr;
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace zarno::db
