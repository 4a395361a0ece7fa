/*
 * Builds a group box of radio buttons in a grid and hands checking to a QButtonGroup. Each
 * button's id is its index in the list, so the group's checked id is the item index. Its toggled
 * and clicked signals are turned into changed() and clicked().
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace zarno::shipping {

RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
                       Frame frame, QWidget* parent)
    : QGroupBox(frame == Frame::Captioned ? caption : QString(), parent), m_group(new QButtonGroup(this))
{
    setObjectName(name);
    if (frame == Frame::None) {
        setFlat(true);
        // The #name selector matches this box alone, so group boxes nested inside it keep their
        // own borders.
        setStyleSheet(QStringLiteral("QGroupBox#%1 { border: 0px; margin: 0px; padding: 0px; }").arg(name));
    }
    auto* layout = new QGridLayout(this);
    // With no frame there is no title area, so the top margin drops to zero.
    layout->setContentsMargins(8, frame == Frame::None ? 0 : 2, 8, 2);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(2);
    for (int index = 0; index < items.size(); ++index) {
        auto* radio = new QRadioButton(items.at(index), this);
        // Each button's object name is the group's name followed by "_" and its index.
        radio->setObjectName(name + QStringLiteral("_") + QString::number(index));
        // A style sheet on the group would give its buttons the application's font.
        radio->setFont(font());
        m_group->addButton(radio, index);
        // Buttons fill row by row: with 3 columns, index 4 goes to row 1, column 1.
        layout->addWidget(radio, index / columns, index % columns);
    }
    // idToggled fires for the button being unchecked as well as the one being checked. Keeping
    // only the checked one emits changed() once per change.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit changed(id);
    });
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index without a button is ignored and leaves the checked button as it was.
    if (QAbstractButton* radio = m_group->button(index))
        radio->setChecked(true);
}

int RadioGroup::count() const
{
    return static_cast<int>(m_group->buttons().size());
}

QRadioButton* RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

} // namespace zarno::shipping
