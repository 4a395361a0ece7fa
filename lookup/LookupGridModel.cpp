/*
 * Identity proxy between the lookup grid and the query model that adds a checkable tick column and
 * a red or black text colour driven by a flag column. Ticks the user changes are kept in m_ticks
 * by row number and override the source value. The map is cleared on each source reset, on a new
 * source and on a new tick column.
 */
#include "LookupGridModel.h"

#include <QBrush>
#include <QColor>

namespace zarno::lookup {

LookupGridModel::LookupGridModel(QObject* parent) : QIdentityProxyModel(parent) {}

void LookupGridModel::setSourceModel(QAbstractItemModel* source)
{
    // Dropping the old source's connections stops its resets from clearing this model's ticks.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QIdentityProxyModel::setSourceModel(source);
    m_ticks.clear();
    if (source)
        connect(source, &QAbstractItemModel::modelReset, this, [this] { m_ticks.clear(); });
}

void LookupGridModel::setTickColumn(int column)
{
    // A reset is used because every cell of the old and new tick column changes what it shows.
    beginResetModel();
    m_tickColumn = column;
    m_ticks.clear();
    endResetModel();
}

void LookupGridModel::setFlagColumn(int column)
{
    m_flagColumn = column;
    // Only the text colour changes, so dataChanged is emitted instead of a reset, which keeps the
    // current row.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

QString LookupGridModel::sourceText(int row, int column) const
{
    if (!sourceModel() || column < 0 || column >= sourceModel()->columnCount())
        return QString();
    return sourceModel()->index(row, column).data(Qt::DisplayRole).toString();
}

bool LookupGridModel::isTicked(int row) const
{
    const auto changed = m_ticks.find(row);
    if (changed != m_ticks.end())
        return changed->second;
    // Example: source text " 1 " trims to "1" and counts as ticked; "0" or an empty value does
    // not; an entry in m_ticks wins over both.
    return m_tickColumn >= 0 && sourceText(row, m_tickColumn).trimmed() == QLatin1String("1");
}

void LookupGridModel::setTicked(int row, bool ticked)
{
    if (m_tickColumn < 0 || row < 0 || row >= rowCount())
        return;
    m_ticks[row] = ticked;
    const QModelIndex cell = index(row, m_tickColumn);
    emit dataChanged(cell, cell, {Qt::CheckStateRole, Qt::DisplayRole});
}

QVariant LookupGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const bool tickCell = index.column() == m_tickColumn;
    if (tickCell && role == Qt::CheckStateRole)
        return isTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
    // A tick cell shows only its check box, never the underlying value.
    if (tickCell && (role == Qt::DisplayRole || role == Qt::EditRole))
        return QVariant();
    if (role == Qt::ForegroundRole) {
        // With no flag column (-1) every row is black.
        const bool inactive =
            m_flagColumn >= 0 && sourceText(index.row(), m_flagColumn).trimmed() != QLatin1String("1");
        return QBrush(inactive ? QColor(Qt::red) : QColor(Qt::black));
    }
    return QIdentityProxyModel::data(index, role);
}

bool LookupGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != m_tickColumn || role != Qt::CheckStateRole)
        return false;
    // Only Qt::Checked counts as ticked; PartiallyChecked is read as unticked.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags LookupGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QIdentityProxyModel::flags(index);
    if (index.isValid() && index.column() == m_tickColumn)
        result |= Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return result;
}

QVariant LookupGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == m_tickColumn && role == Qt::DisplayRole)
        return QString();
    return QIdentityProxyModel::headerData(section, orientation, role);
}

} // namespace zarno::lookup
