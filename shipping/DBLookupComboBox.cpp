/*
 * A non-editable combo box whose rows each carry a key in their item data, so the key rather than
 * the row number identifies the choice. Finding a key compares numbers by value and anything else
 * by its text.
 */
#include "DBLookupComboBox.h"

#include <QMetaObject>

namespace zarno::shipping {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
}

void DBLookupComboBox::setRows(const std::vector<QVariant>& keys, const QStringList& texts)
{
    // Blocks change signals while the list is rebuilt, so listeners do not see the partial states
    // in between.
    const QSignalBlocker blocker(this);
    clear();
    // When texts is shorter than keys, the extra rows get an empty text.
    for (std::size_t row = 0; row < keys.size(); ++row)
        addItem(texts.value(static_cast<int>(row)), keys[row]);
    setCurrentIndex(-1);
}

QVariant DBLookupComboBox::keyValue() const
{
    // With no row chosen the result is a null QVariant, whatever the item data holds.
    return currentIndex() < 0 ? QVariant() : currentData();
}

void DBLookupComboBox::setKeyValue(const QVariant& key)
{
    setCurrentIndex(rowOfKey(key));
}

int DBLookupComboBox::rowOfKey(const QVariant& key) const
{
    // A null or invalid key never matches, so setKeyValue() clears the choice.
    if (key.isNull() || !key.isValid())
        return -1;
    for (int row = 0; row < count(); ++row) {
        const QVariant candidate = itemData(row);
        bool bothNumbers = false;
        bool ok = false;
        const double a = candidate.toDouble(&bothNumbers);
        const double b = key.toDouble(&ok);
        bothNumbers = bothNumbers && ok;
        // When both values convert to numbers they are compared as doubles, so an int 5 in the
        // item data matches a key of 5.0 or "5". Otherwise the texts are compared. The first
        // matching row wins.
        if (bothNumbers ? a == b : candidate.toString() == key.toString())
            return row;
    }
    return -1;
}

void DBLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The list hides before a picked row becomes current: tell of the closing once it has.
    QMetaObject::invokeMethod(this, &DBLookupComboBox::closeUp, Qt::QueuedConnection);
}

} // namespace zarno::shipping
