#include "Look.h"

#include <QApplication>
#include <QPalette>
#include <QToolButton>
#include <QWidget>

namespace zarno::ui {

QFont Look::formFont()
{
    QFont font;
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
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setFixedSize(size);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(button->style()->standardIcon(picture));
    // The strip's buttons are only 26 pixels high: picture and caption fit without the style's padding.
    button->setIconSize(QSize(13, 13));
    button->setStyleSheet(
        QStringLiteral("QToolButton { padding: 0px; margin: 0px; border: 1px solid transparent; }"
                       "QToolButton:hover { border: 1px solid #a0a0a0; }"
                       "QToolButton:pressed { border: 1px solid #707070; }"));
    button->setFont(boldFormFont());
    button->setFocusPolicy(Qt::NoFocus);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, navy());
    palette.setColor(QPalette::WindowText, navy());
    button->setPalette(palette);
    return button;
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
    widget->setAutoFillBackground(true);
}

} // namespace zarno::ui
