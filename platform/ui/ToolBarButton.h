#pragma once
// ToolBarButton: the flat toolbar button of the module's windows, picture above the caption.
//
// The caption always gets the font's full height (descenders included) at the bottom of the
// button; the picture takes the room left above it, never more than iconSize(), centred. The
// button draws a thin frame only while the mouse is over it (darker while pressed). A disabled
// button draws its picture greyed and its caption in the palette's disabled ButtonText.

#include <QToolButton>

namespace zarno::ui {

class ToolBarButton : public QToolButton
{
    Q_OBJECT
public:
    struct Layout
    {
        QRect picture;
        QRect caption;
    };

    explicit ToolBarButton(QWidget* parent = nullptr);

    // Where picture and caption go inside a button of `size`, for a caption in `metrics` and a
    // picture of at most `iconSize`. An empty caption leaves the whole inside to the picture.
    static Layout layoutFor(QSize size, const QFontMetrics& metrics, QSize iconSize, bool hasCaption);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zarno::ui
