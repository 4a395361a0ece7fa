#pragma once
// PreviewFindBar: the find bar of the preview window, hidden until asked for.
//
// A box for the text (FindText), a "Exato" option (FindExact: case and accents count), the count of
// hits ("n de m", FindCount) and a button that closes the bar. searchChanged() follows every change
// of the text or of the option; closeRequested() the close button.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zarno::forms {

class PreviewFindBar : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewFindBar(QWidget* parent = nullptr);

    QString text() const;
    bool exact() const;
    void setCount(const QString& count);
    QString count() const;
    // Shows the bar with the focus in its box, the text selected.
    void open();

    QLineEdit* FindText = nullptr;
    QCheckBox* FindExact = nullptr;
    QLabel* FindCount = nullptr;
    QToolButton* FindClose = nullptr;

signals:
    void searchChanged();
    void closeRequested();
};

} // namespace zarno::forms
