/*
 * A vertical header that draws every section as a blank header cell and adds a black triangle on
 * the section of the selection model's current row. setSelectionModel connects currentRowChanged
 * to a viewport repaint, so the triangle follows the current row.
 */
#include "RowIndicatorHeader.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace zarno::lookup {

RowIndicatorHeader::RowIndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("RowIndicator"));
    setFixedWidth(Width);
    setSectionsClickable(false);
    setHighlightSections(false);
}

int RowIndicatorHeader::markedRow() const
{
    // No triangle appears for an empty model or when no selection model is set, even if a current
    // index lingers.
    if (!model() || model()->rowCount() == 0 || !selectionModel())
        return -1;
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void RowIndicatorHeader::setSelectionModel(QItemSelectionModel* selectionModel)
{
    // The old model's connection is dropped first, so a replaced model can no longer repaint this
    // strip.
    if (QItemSelectionModel* previous = this->selectionModel())
        disconnect(previous, &QItemSelectionModel::currentRowChanged, this, nullptr);
    QHeaderView::setSelectionModel(selectionModel);
    if (selectionModel)
        connect(selectionModel, &QItemSelectionModel::currentRowChanged, this,
                [this] { viewport()->update(); });
}

void RowIndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.text.clear(); // the strip marks the current row; it does not number the rows
    painter->save();     // the style may leave a clip behind
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
    if (logicalIndex != markedRow())
        return;

    // Side is half the smaller cell dimension, at least 4. A 12-wide, 30-tall section gives side
    // 6: a right-pointing triangle 6 tall, from 1.5 left of the centre to 2.5 right of it.
    const int side = std::max(4, std::min(rect.width(), rect.height()) / 2);
    const QPointF centre = QRectF(rect).center();
    QPainterPath triangle;
    triangle.moveTo(centre.x() - side / 4.0, centre.y() - side / 2.0);
    triangle.lineTo(centre.x() + side / 4.0 + 1, centre.y());
    triangle.lineTo(centre.x() - side / 4.0, centre.y() + side / 2.0);
    triangle.closeSubpath();
    painter->save();
    // Clipped to the section, so a large side cannot spill into neighbouring rows.
    painter->setClipRect(rect);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillPath(triangle, Qt::black);
    painter->restore();
}

} // namespace zarno::lookup
