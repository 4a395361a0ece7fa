/*
 * Paints a flat toolbar button itself instead of through the style: layoutFor() splits the
 * button's inside into a caption strip at the bottom and a square picture area above it, and
 * paintEvent() draws the hover frame, the icon and the caption into those rectangles. layoutFor()
 * is static and depends only on its arguments, so the split can be worked out without a widget.
 */
#include "ToolBarButton.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <algorithm>

namespace zarno::ui {

namespace {

// Width of the margin left free on each edge, which the hover frame is drawn in.
constexpr int Border = 1;

QColor frameColour(const QStyleOptionToolButton& option)
{
    return (option.state & QStyle::State_Sunken) ? QColor(0x70, 0x70, 0x70) : QColor(0xa0, 0xa0, 0xa0);
}

} // namespace

ToolBarButton::ToolBarButton(QWidget* parent) : QToolButton(parent) {}

ToolBarButton::Layout ToolBarButton::layoutFor(QSize size, const QFontMetrics& metrics, QSize iconSize,
                                               bool hasCaption)
{
    // For a 60×50 button the inside is x 1..58, y 1..48.
    const QRect inside = QRect(QPoint(0, 0), size).adjusted(Border, Border, -Border, -Border);
    Layout layout;
    int pictureBottom = inside.bottom();
    if (hasCaption) {
        // The strip is clipped to the inside height, so a font taller than the button cannot push
        // the caption above the top edge.
        const int captionHeight = std::min(metrics.height(), inside.height());
        layout.caption =
            QRect(inside.left(), inside.bottom() - captionHeight + 1, inside.width(), captionHeight);
        pictureBottom = layout.caption.top() - 1;
    }
    // With a 16-pixel font the caption takes y 33..48, so pictureBottom is 32 and room is 32.
    const int room = pictureBottom - inside.top() + 1;
    // The picture stays square: with a 32×32 icon, side = min(32, 32, 32, 58) = 32. Clamping to 0
    // keeps the rectangle from going negative in a button too small for any picture.
    const int side = std::max(0, std::min({iconSize.width(), iconSize.height(), room, inside.width()}));
    // Centring in that example gives x = 1 + (58 − 32) / 2 = 14 and y = 1 + 0 = 1.
    layout.picture =
        QRect(inside.left() + (inside.width() - side) / 2, inside.top() + (room - side) / 2, side, side);
    return layout;
}

void ToolBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);

    // A disabled button never gets the frame, even while the mouse is over it.
    const bool hot = isEnabled() && (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken));
    if (hot) {
        painter.setPen(frameColour(option));
        // QPainter draws a one-pixel outline one pixel past the rectangle's right and bottom
        // edges, so the rectangle is shrunk by one to keep the frame inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    // An icon-only button lays out without a caption strip, so the picture can use the full
    // height.
    const bool hasCaption = !text().isEmpty() && toolButtonStyle() != Qt::ToolButtonIconOnly;
    const Layout layout = layoutFor(size(), fontMetrics(), iconSize(), hasCaption);
    if (!icon().isNull() && !layout.picture.isEmpty()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        icon().paint(&painter, layout.picture, Qt::AlignCenter, mode);
    }
    if (hasCaption) {
        // The style decides whether a "&" shortcut is drawn underlined or hidden.
        const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)
                                 ? Qt::TextShowMnemonic
                                 : Qt::TextHideMnemonic;
        painter.setFont(font());
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(layout.caption, Qt::AlignHCenter | Qt::AlignBottom | mnemonic, text());
    }
}

} // namespace zarno::ui
