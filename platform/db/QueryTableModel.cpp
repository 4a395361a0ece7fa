/*
 * Presents an active Query to Qt views, growing in batches of 256 rows. Counts are a snapshot
 * taken by reset(), and rows reach views only through fetchMore(), so setQuery() or reset() must
 * follow any open or close of the query.
 */
#include "QueryTableModel.h"

namespace zarno::db {

namespace {
constexpr int kFetchBatch = 256;
}

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryTableModel::setQuery(Query* query)
{
    m_query = query;
    reset();
}

void QueryTableModel::reset()
{
    beginResetModel();
    // A closed or missing query gives an empty model.
    m_rows = m_query && m_query->isActive() ? m_query->fetchedCount() : 0;
    m_columns = m_query && m_query->isActive() ? m_query->fieldCount() : 0;
    endResetModel();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QString QueryTableModel::displayText(const Value& value, FieldType type)
{
    if (value.isNull())
        return QString();
    if (type == FieldType::Date || type == FieldType::DateTime)
        return Value::dateTime(value.asDayCount()).asString();
    return value.asString();
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const
{
    // Checked against the snapshot, not the query, so rows fetched but not yet announced are not
    // read.
    if (!index.isValid() || !m_query || index.row() >= m_rows || index.column() >= m_columns)
        return QVariant();
    const Value& value = m_query->value(index.row(), index.column());
    const FieldType type = m_query->columnType(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(value, type);
    case Qt::EditRole:
        return value.toVariant();
    case Qt::TextAlignmentRole:
        if (type == FieldType::Integer || type == FieldType::Float)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal && m_query && section < m_columns)
        return m_query->field(section).name();
    if (orientation == Qt::Vertical)
        return section + 1;
    return QVariant();
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_query || !m_query->isActive())
        return false;
    // True while the query holds rows the model has not announced, as after recordCount(), or its
    // cursor is not yet done.
    return m_rows < m_query->fetchedCount() || !m_query->allFetched();
}

void QueryTableModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_query)
        return;
    // Asks the cursor only when every fetched row is already shown; otherwise the rows already
    // fetched are announced first.
    if (m_rows >= m_query->fetchedCount())
        m_query->fetchMore(kFetchBatch);
    const int available = m_query->fetchedCount();
    if (available <= m_rows)
        return;
    // The range is inclusive: with 256 rows shown and 512 fetched, rows 256 to 511 are inserted.
    beginInsertRows(QModelIndex(), m_rows, available - 1);
    m_rows = available;
    endInsertRows();
}

} // namespace zarno::db
