#pragma once
// ToolBarStrip: the white toolbar strip along the top of the module's windows (Panel_ToolBar).
//
// 37 pixels high and as wide as its window, it holds Panel_TopToolBar (a white strip of 5 pixels
// at the top), ToolBar1 (30 pixels high from top 5, white) and Bevel_Panel (a line of 3 pixels
// along the bottom). Items added to ToolBar1 sit left to right without gaps; a hidden item takes
// no room. Tool buttons are flat, with the bold navy caption under the picture (the caption keeps
// its full height, the picture takes the rest), grey when disabled, the hint as tool tip, and never
// take the focus. The strip follows the width of its parent window.

#include <QIcon>
#include <QStyle>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QToolButton;

namespace zarno::forms {

class ToolBarStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 37;
    static constexpr int ToolButtonHeight = 26;

    explicit ToolBarStrip(QWidget* window);

    QWidget* topStrip() const { return m_topStrip; }
    QWidget* toolBar() const { return m_toolBar; }
    QFrame* bevel() const { return m_bevel; }

    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& hint, int width,
                               QStyle::StandardPixmap picture);
    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& hint, int width,
                               const QIcon& picture);
    QWidget* addDivider(const QString& name, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followWindowWidth();

    QWidget* m_topStrip = nullptr;
    QWidget* m_toolBar = nullptr;
    QFrame* m_bevel = nullptr;
    QHBoxLayout* m_layout = nullptr;
};

} // namespace zarno::forms
