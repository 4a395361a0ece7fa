#pragma once
// The look the module's windows share: the form font (MS Sans Serif 8 pt, with the metric-compatible
// Liberation Sans where it is missing), the navy of the toolbar captions, the white toolbar strip
// and its flat buttons with the picture above the caption.
//
// Tool buttons made here carry their name as objectName, their caption as text (an "&" marks the
// mnemonic) and their hint as tool tip.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QStyle>

class QToolButton;
class QWidget;

namespace zarno::ui {

class Look
{
public:
    static QFont formFont();
    static QFont boldFormFont();
    static QColor navy() { return QColor(0x00, 0x00, 0x80); }
    static QColor buttonFace() { return QColor(0xD4, 0xD0, 0xC8); }
    // Captions of disabled buttons.
    static QColor disabledText() { return QColor(0x80, 0x80, 0x80); }

    static QToolButton* makeToolButton(QWidget* parent, const QString& name, const QString& caption,
                                       const QString& hint, QSize size, QStyle::StandardPixmap picture);
    static QToolButton* makeToolButton(QWidget* parent, const QString& name, const QString& caption,
                                       const QString& hint, QSize size, const QIcon& picture);
    // The picture of the print buttons: a printer (the style offers none).
    static QIcon printerIcon();
    static void paintWhite(QWidget* widget);
    static void setBackground(QWidget* widget, const QColor& colour);
};

} // namespace zarno::ui
