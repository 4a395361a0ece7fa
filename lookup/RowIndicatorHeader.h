#pragma once
// The row indicator of the lookup grids: a narrow strip at the left of the rows that marks the
// current row with a small black triangle, instead of numbering every row (numbers would not fit
// the strip once rows reach two digits).
//
// The strip follows the current index of the selection model the view hands it, so it repaints
// whenever the current row changes.

#include <QHeaderView>

namespace zarno::lookup {

class RowIndicatorHeader : public QHeaderView
{
    Q_OBJECT
public:
    static constexpr int Width = 12;

    explicit RowIndicatorHeader(QWidget* parent = nullptr);

    // The row the triangle is drawn on, -1 when there is none.
    int markedRow() const;

    void setSelectionModel(QItemSelectionModel* selectionModel) override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace zarno::lookup
