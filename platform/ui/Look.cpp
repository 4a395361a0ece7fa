/*
 * Builds the shared fonts, colours, toolbar buttons and printer picture. Nothing here keeps state,
 * so each call returns a fresh font, icon or button. The overload taking a standard pixmap gets
 * the icon from the parent's style and hands over to the overload taking an icon, which does all
 * the button setup.
 */
#include "Look.h"

#include "ToolBarButton.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

namespace zarno::ui {

QFont Look::formFont()
{
    QFont font;
    // The families are tried in order, so the second is used only where the first is missing; the
    // style hint steers Qt's fallback when neither is installed.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

QFont Look::boldFormFont()
{
    QFont font = formFont();
    font.setBold(true);
    return font;
}

QToolButton* Look::makeToolButton(QWidget* parent, const QString& name, const QString& caption,
                                  const QString& hint, QSize size, QStyle::StandardPixmap picture)
{
    // The parent must not be null, because its style supplies the standard icon.
    return makeToolButton(parent, name, caption, hint, size, parent->style()->standardIcon(picture));
}

QToolButton* Look::makeToolButton(QWidget* parent, const QString& name, const QString& caption,
                                  const QString& hint, QSize size, const QIcon& picture)
{
    // The button is created as a child of the parent, so the parent's object tree owns and deletes
    // it; the caller only gets a pointer.
    auto* button = new ToolBarButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setFixedSize(size);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(picture);
    // The picture takes what the caption leaves; 32 pixels where the button is tall enough.
    button->setIconSize(QSize(32, 32));
    button->setFont(boldFormFont());
    // With no focus policy, a click on the button leaves the keyboard focus on the control being
    // edited.
    button->setFocusPolicy(Qt::NoFocus);
    QPalette palette = button->palette();
    // These calls without a colour group set the colour for every group; the Disabled calls below
    // must come after them, or they would be overwritten.
    palette.setColor(QPalette::ButtonText, navy());
    palette.setColor(QPalette::WindowText, navy());
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText());
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText());
    button->setPalette(palette);
    return button;
}

QIcon Look::printerIcon()
{
    // Drawn on a 32-pixel grid: the paper fed in at the top, the body, the tray with the printed
    // sheet coming out, and the green lamp.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor outline(0x30, 0x30, 0x30);
    painter.setPen(QPen(outline, 1.5));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(9, 2.5, 14, 10));
    painter.setBrush(QColor(0x9a, 0xa4, 0xb0));
    painter.drawRoundedRect(QRectF(2.5, 11.5, 27, 12), 2, 2);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(8, 19.5, 16, 10));
    painter.setPen(QPen(outline, 1));
    painter.drawLine(QPointF(11, 23), QPointF(21, 23));
    painter.drawLine(QPointF(11, 26), QPointF(19, 26));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0xa0, 0x44));
    painter.drawEllipse(QRectF(24, 14.5, 3, 3));
    painter.end();
    return QIcon(pixmap);
}

void Look::paintWhite(QWidget* widget)
{
    setBackground(widget, Qt::white);
}

void Look::setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without automatic background filling, a child widget does not paint its palette's Window
    // colour.
    widget->setAutoFillBackground(true);
}

} // namespace zarno::ui
