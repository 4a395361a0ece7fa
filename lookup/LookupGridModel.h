#pragma once
// The model between a lookup grid and the engine's query model. It passes rows through unchanged
// and adds what the multi-selection dialog needs on top:
// - a tick column: the column shows a check box instead of its value; a tick starts from the
//   row's value ("1" ticked) and is kept here, never written to the database; a model reset
//   (the query ran again) forgets every tick;
// - a flag column: while set, rows whose flag text is not "1" have red text, others black.

#include <QIdentityProxyModel>
#include <unordered_map>

namespace zarno::lookup {

class LookupGridModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit LookupGridModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;

    void setTickColumn(int column); // -1: none
    int tickColumn() const { return m_tickColumn; }
    void setFlagColumn(int column); // -1: none
    int flagColumn() const { return m_flagColumn; }

    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString sourceText(int row, int column) const;

    int m_tickColumn = -1;
    int m_flagColumn = -1;
    std::unordered_map<int, bool> m_ticks; // rows the user changed
};

} // namespace zarno::lookup
