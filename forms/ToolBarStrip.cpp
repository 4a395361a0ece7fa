/*
 * Builds three child widgets inside the strip and places them by fixed geometry, not a layout,
 * then keeps that geometry in step with the parent window by filtering its resize events. Only
 * ToolBar1 has a layout: a row with no margins or spacing, aligned left and top, to which the add
 * methods append buttons and dividers in call order.
 */
#include "ToolBarStrip.h"

#include "platform/ui/Look.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

namespace zarno::forms {

namespace {

// The three heights share Height (37): the top strip covers rows 0 to 4, the toolbar rows 5 to 34
// and the bevel rows 34 to 36, so the bevel overlaps the toolbar's last row.
constexpr int TopStripHeight = 5;
constexpr int ToolBarHeight = 30;
constexpr int BevelHeight = 3;

} // namespace

ToolBarStrip::ToolBarStrip(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    ui::Look::paintWhite(this);

    m_topStrip = new QWidget(this);
    m_topStrip->setObjectName(QStringLiteral("Panel_TopToolBar"));
    ui::Look::paintWhite(m_topStrip);

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    ui::Look::paintWhite(m_toolBar);
    m_layout = new QHBoxLayout(m_toolBar);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_bevel = new QFrame(this);
    m_bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);

    // The window must not be null: its resizes drive the strip's width, and followWindowWidth
    // reads that width at once.
    window->installEventFilter(this);
    followWindowWidth();
}

QToolButton* ToolBarStrip::addToolButton(const QString& name, const QString& caption, const QString& hint,
                                         int width, QStyle::StandardPixmap picture)
{
    return addToolButton(name, caption, hint, width, style()->standardIcon(picture));
}

QToolButton* ToolBarStrip::addToolButton(const QString& name, const QString& caption, const QString& hint,
                                         int width, const QIcon& picture)
{
    QToolButton* button =
        ui::Look::makeToolButton(m_toolBar, name, caption, hint, QSize(width, ToolButtonHeight), picture);
    m_layout->addWidget(button);
    return button;
}

QWidget* ToolBarStrip::addDivider(const QString& name, int width)
{
    auto* divider = new QWidget(m_toolBar);
    divider->setObjectName(name);
    divider->setFixedSize(width, ToolButtonHeight);
    m_layout->addWidget(divider);
    return divider;
}

bool ToolBarStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        followWindowWidth();
    }
    // Returning false lets the window handle its own resize as usual.
    return false;
}

void ToolBarStrip::followWindowWidth()
{
    const int width = parentWidget()->width();
    setGeometry(0, 0, width, Height);
    m_topStrip->setGeometry(0, 0, width, TopStripHeight);
    m_toolBar->setGeometry(0, TopStripHeight, width, ToolBarHeight);
    m_bevel->setGeometry(0, Height - BevelHeight, width, BevelHeight);
    // The bevel is raised so it is drawn over the toolbar row it overlaps.
    m_bevel->raise();
}

} // namespace zarno::forms
