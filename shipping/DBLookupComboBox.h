#pragma once
// DBLookupComboBox: a drop-down list of rows shown by one text and identified by a key.
//
// setRows() fills it (keys and texts in list order). keyValue() is the key of the chosen row (a
// null QVariant when none); setKeyValue() chooses the row with that key, or none when no row has
// it. closeUp() is emitted each time the drop-down list closes, whether or not a row was picked,
// once the pick has been taken over (so keyValue() is the picked row's key).

#include <QComboBox>
#include <QVariant>
#include <vector>

namespace zarno::shipping {

class DBLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void setRows(const std::vector<QVariant>& keys, const QStringList& texts);
    QVariant keyValue() const;
    void setKeyValue(const QVariant& key);
    int rowOfKey(const QVariant& key) const;

    void hidePopup() override;

signals:
    void closeUp();
};

} // namespace zarno::shipping
