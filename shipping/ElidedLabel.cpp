/*
 * A label that paints its text elided on the right to fit its contents width, and shows the full
 * text as a tool tip when it has been cut. isElided() compares the painted text with the full
 * text, so painting and the tool tip follow the same rule.
 */
#include "ElidedLabel.h"

#include "platform/ui/ErrorGuard.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace zarno::shipping {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

QString ElidedLabel::displayedText() const
{
    // The elision width is the contents rectangle, so margins and frame are left out.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    // Painting runs inside ErrorGuard::run, so an exception thrown while painting does not leave
    // paintEvent.
    ui::ErrorGuard::run(this, [this] {
        QPainter painter(this);
        style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                              displayedText(), foregroundRole());
    });
}

bool ElidedLabel::event(QEvent* event)
{
    // A tool tip set explicitly takes precedence, and QLabel handles it as usual.
    if (event->type() != QEvent::ToolTip || !toolTip().isEmpty())
        return QLabel::event(event);
    // No tool tip of its own: the whole text, when it is cut.
    if (isElided())
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    else
        QToolTip::hideText();
    // The tool-tip event is marked as handled in both cases, so it is not passed on to the parent.
    return true;
}

} // namespace zarno::shipping
