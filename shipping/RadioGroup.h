#pragma once
// RadioGroup: a group of radio buttons laid out in columns, with or without a captioned frame.
//
// itemIndex() is the checked button (-1 when none). changed(index) is emitted whenever the checked
// button changes, by the user or by setItemIndex(); clicked(index) only when the user picks a
// button (mouse, keyboard or QAbstractButton::click()), after changed() when the pick changed it.
// Setting the index the group already has emits nothing.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace zarno::shipping {

class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    enum class Frame
    {
        Captioned,
        None
    };

    RadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
               Frame frame, QWidget* parent);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const;
    QRadioButton* button(int index) const;

signals:
    void changed(int index);
    void clicked(int index);

private:
    QButtonGroup* m_group;
};

} // namespace zarno::shipping
