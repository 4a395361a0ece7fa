#pragma once
// TNumEdit: a single-line edit box for numbers.
//
// The value is kept as the edit text and parsed on every read: "0" followed by every digit and the
// first decimal separator of the text (all else skipped), negative when that is more than "0" and
// the text starts with "-". An empty text and a lone "-" read as 0; "1.234,5" reads as 1234.5 under
// Brazilian settings. The decimal separator is the default QLocale's (the process's regional
// settings).
//
// Typing. Keys that type no character (arrows, Home, End, Delete, Tab, Enter, Esc) are the line
// edit's own. For a typed character, after the key press handlers of others have run:
// 1. "," and "." become the decimal separator. Digits, the separator, "-", Backspace, Ctrl+C,
//    Ctrl+V and Ctrl+X are allowed; anything else is refused. On a negative value with the caret at
//    0 and nothing selected, everything but "-" is refused. The separator is refused when Decimals
//    is 0. A refused character beeps and is dropped.
// 2. "-" with the whole text selected replaces the text; otherwise it toggles the sign (a
//    positive value gets "-" in front, a negative loses its first character, zero stays) and the
//    caret keeps its place among the digits.
// 3. The separator, when the text has one already and not all of it is selected, moves the caret
//    just after the existing one. Otherwise, unless all is selected, the text is cut after caret +
//    Decimals characters, then the separator goes in.
// 4. A digit typed after the separator when the decimals are full and nothing is selected: before
//    the end it pushes the last decimal out; at the end it is refused with the beep.
// A character that would not fit in the box is dropped (the text does not scroll sideways).
//
// Focus. Entering rewrites the text from the value with Decimals decimals and no thousands
// separators, emits entered() and selects the whole text; a mouse click that gives the focus
// also ends with the whole text selected. Leaving checks the range (off while MinValue and
// MaxValue are both 0): in range it emits exited(); out of range it emits outOfRange() when
// something is connected to it, else beeps, selects the whole text and keeps the focus, and
// exited() is not emitted. Focus moving to another window or to a popup is neither entering nor
// leaving.
//
// Painting. With the focus the box paints as a line edit showing the text. Without it, it paints
// the value with Decimals decimals (thousands separators when ShowSeparator is on), in the
// control's font (the disabled text colour when disabled), on the control's colour, inside the
// line edit's frame, aligned by Alignment: left at the margin, right at the right edge less the
// margin and one pixel, centred in the middle. The text itself is not reformatted on leaving:
// 12,5 typed with 2 decimals stays the text while 12,50 is painted.
//
// Pasting (Ctrl+V, Shift+Insert, the context menu's paste, the middle button's selection paste,
// text dropped from elsewhere) takes numbers only. Blanks and line breaks around the text are
// trimmed; what is left must be an optional sign, digits, optionally in thousands groups
// ("1.234.567" under Brazilian settings) and optionally one decimal separator followed by at most
// Decimals digits, so the box's own painted text "1.234,50" pastes back. The number goes in
// without its group separators (and without a "+"), replacing the selection, and the text that
// results must still be a number of the same form that fits in the box. Anything else ("R$ 10",
// "1,234.56", "1e10", a third decimal) is refused with the beep and leaves the text unchanged.
//
// Setting Value (or Decimals) rewrites the text in fixed notation with Decimals decimals and no
// thousands separators and selects the whole text when the box has the focus. Values are doubles.
// beeped() is emitted with every beep.

#include <QClipboard>
#include <QLineEdit>
#include <optional>

namespace zarno::forms {

class TNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    double value() const;
    void setValue(double value);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals); // 0 to 255
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);
    // Left, right or centred; hides QLineEdit::setAlignment to add the selection rule.
    void setAlignment(Qt::Alignment alignment);

    // The width the box needs to show `text` whole, focused or not, in its font and frame.
    int widthFor(const QString& text) const;

    // The value as painted without the focus.
    QString formattedText() const;
    // The value in fixed notation, as written into the text.
    QString fixedText() const;

    static double parse(const QString& text, QChar decimalSeparator);
    // The text a paste of `pasted` puts in a box with `decimals` decimals (group separators and a
    // "+" dropped), or an empty optional when it is not such a number (see Pasting above).
    static std::optional<QString> pastedNumber(const QString& pasted, int decimals, QChar decimalSeparator,
                                               QChar groupSeparator);
    static QChar groupSeparator();

    // Pastes the clipboard's text (or the mouse selection) by the rule above.
    void pasteNumber(QClipboard::Mode mode = QClipboard::Clipboard);
    static QChar decimalSeparator();

signals:
    void entered();
    void exited();
    void outOfRange();
    void beeped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void typeCharacter(QChar typed, QKeyEvent* event);
    bool refusedByFilter(QChar typed) const;
    void toggleSign();
    bool placeSeparator();
    bool makeRoomForDecimal(QChar typed);
    bool fitsInBox(const QString& text) const;
    void insertCharacter(QChar typed);
    bool insertNumber(const QString& pasted);
    void beep();
    void leave();
    bool isInRange() const;
    int selectionStartOrCaret() const;
    bool wholeTextSelected() const;
    void paintUnfocused();
    static QString format(double value, int decimals, bool separators);

    int m_decimals = 2;
    double m_minValue = 0;
    double m_maxValue = 0;
    bool m_showSeparator = true;
    bool m_selectAllAfterClick = false;
    bool m_entered = false;   // focus came in as entering, so leaving checks the range
    bool m_focusLent = false; // focus went to another window or a popup and comes back
};

} // namespace zarno::forms
