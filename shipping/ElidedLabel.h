#pragma once
// ElidedLabel: a one-line label that keeps its whole text (text() is what was set) and, when the
// text is wider than the label, paints it cut with "…" and shows the whole text as its tool tip.
// The description labels of the Shipping Report window are fixed-width: a long customer or
// product name would otherwise run off the window's edge.

#include <QLabel>

namespace zarno::shipping {

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // What is painted: the text, or its start and "…" when it does not fit.
    QString displayedText() const;
    bool isElided() const { return displayedText() != text(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace zarno::shipping
