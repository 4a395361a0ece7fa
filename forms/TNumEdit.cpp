/*
 * Provides a right-aligned numeric line edit whose value is always read back from the text by
 * parse(). Typed keys are reduced to a single character and filtered one at a time, while pastes,
 * drops and middle-click pastes go through a pattern check in insertNumber. While focused the box
 * shows the plain fixed-decimal text; when unfocused it paints formattedText(), which may include
 * group separators. Entering rewrites the text and selects it, and leaving checks the min/max
 * range, then either emits exited or takes the focus back; m_entered and m_focusLent tell a real
 * exit from a window or popup switch.
 */
#include "TNumEdit.h"

#include "platform/ui/ErrorGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <memory>

namespace zarno::forms {

namespace {

// QLineEdit keeps this many pixels between its contents rectangle and the text.
constexpr int HorizontalMargin = 2;

// Codes as characterOf produces them: Ctrl+letter gives the letter's position, so Ctrl+C is 3,
// Ctrl+V 22 and Ctrl+X 24.
constexpr char16_t Backspace = 8;
constexpr char16_t CtrlC = 3;
constexpr char16_t CtrlV = 22;
constexpr char16_t CtrlX = 24;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isControlCharacter(QChar c)
{
    // Below 0x20 covers Backspace and every Ctrl+letter code that characterOf returns.
    return c.unicode() < 0x20;
}

// The character a key press types, as the key's character message would carry it: Backspace and
// Ctrl+letter give control characters; keys that type nothing give a null character.
QChar characterOf(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace) {
        return QChar(Backspace);
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && event->key() >= Qt::Key_A &&
        event->key() <= Qt::Key_Z) {
        // Key_A to Key_Z are consecutive, so Ctrl+A gives 1 and Ctrl+Z gives 26.
        return QChar(static_cast<char16_t>(event->key() - Qt::Key_A + 1));
    }
    const QString text = event->text();
    // DEL (0x7F) and texts of more than one character count as typing nothing, so they reach the
    // plain line-edit handling.
    if (text.size() == 1 && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F) {
        return text.at(0);
    }
    return QChar();
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    // Calls QLineEdit's setter directly, skipping this class's override with its change check and
    // its select-all step.
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QChar TNumEdit::decimalSeparator()
{
    // Read from the default locale on every call; only the first character is used, with '.' when
    // the locale gives none.
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QChar TNumEdit::groupSeparator()
{
    const QString group = QLocale().groupSeparator();
    return group.isEmpty() ? QLatin1Char(',') : group.at(0);
}

// Accepts an optional sign, then either plain digits or digits grouped in threes, then (only when
// decimals > 0) a separator with at most decimals digits. With ',' as decimal, '.' as group and 2
// decimals: " -1.234,5 " gives "-1234,5", "5," gives "5,", "12.34" fails (a group needs three
// digits) and "1,234" fails (three decimals).
std::optional<QString> TNumEdit::pastedNumber(const QString& pasted, int decimals, QChar decimalSeparator,
                                              QChar groupSeparator)
{
    const QString group = QRegularExpression::escape(QString(groupSeparator));
    const QString point = QRegularExpression::escape(QString(decimalSeparator));
    // With no decimals the fraction part is empty, so any separator makes the match fail.
    const QString fraction =
        decimals > 0 ? QStringLiteral("(?:%1[0-9]{0,%2})?").arg(point).arg(decimals) : QString();
    const QRegularExpression number(
        QStringLiteral("^([+-]?)([0-9]+|[0-9]{1,3}(?:%1[0-9]{3})+)(%2)$").arg(group, fraction));
    const QRegularExpressionMatch match = number.match(pasted.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QString digits = match.captured(2);
    digits.remove(groupSeparator);
    // A leading '+' is dropped and '-' is kept.
    const QString sign = match.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
    return sign + digits + match.captured(3);
}

// Keeps ASCII digits and the first separator (as '.') and skips everything else. With ',' as
// separator: "-1.234,5" gives "01234.5", read as -1234.5; "12,3,4" gives "012.34", read as 12.34.
// The leading "0" makes an empty text read 0 and ",5" read 0.5.
double TNumEdit::parse(const QString& text, QChar separator)
{
    QString collected = QStringLiteral("0");
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            collected += c;
        } else if (c == separator && !separatorSeen) {
            separatorSeen = true;
            collected += QLatin1Char('.');
        }
    }
    // A trailing separator such as "5," gives "05.", completed to "05.0".
    if (collected.endsWith(QLatin1Char('.'))) {
        collected += QLatin1Char('0');
    }
    double value = collected.toDouble();
    // collected is still "0" only when the text has no digits, so a lone "-" reads as 0.
    if (collected != QLatin1String("0") && text.startsWith(QLatin1Char('-'))) {
        value = -value;
    }
    // Turns -0.0 (from "-0") into 0.0, so it never formats as "-0".
    return value == 0 ? 0.0 : value;
}

QString TNumEdit::format(double value, int decimals, bool separators)
{
    QLocale locale;
    locale.setNumberOptions(separators ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString text = locale.toString(value == 0 ? 0.0 : value, 'f', decimals);
    // The locale's minus sign is replaced by ASCII '-', the only sign that parse and the filter
    // recognise.
    text.replace(locale.negativeSign(), QLatin1String("-"));
    return text;
}

double TNumEdit::value() const
{
    return parse(text(), decimalSeparator());
}

QString TNumEdit::formattedText() const
{
    return format(value(), m_decimals, m_showSeparator);
}

QString TNumEdit::fixedText() const
{
    return format(value(), m_decimals, false);
}

void TNumEdit::setValue(double value)
{
    // The stored text is always the plain form without group separators; separators appear only in
    // paintUnfocused.
    setText(format(value, m_decimals, false));
    if (hasFocus()) {
        selectAll();
    }
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    // The value is read before the count changes and then written back, so 3.14159 with the count
    // set to 2 becomes "3.14"; the count is clamped to 0..255.
    const double current = value();
    m_decimals = std::clamp(decimals, 0, 255);
    setValue(current);
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show != m_showSeparator) {
        m_showSeparator = show;
        update();
    }
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    // Only the horizontal part is compared; the vertical part is always forced to AlignVCenter.
    if (horizontal == (QLineEdit::alignment() & Qt::AlignHorizontal_Mask)) {
        return;
    }
    QLineEdit::setAlignment(horizontal | Qt::AlignVCenter);
    if (hasFocus()) {
        selectAll();
    }
}

int TNumEdit::selectionStartOrCaret() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumEdit::wholeTextSelected() const
{
    // Also true for an empty box with no selection (0 equals 0), so '-' typed into an empty box is
    // inserted.
    return selectionLength() == text().size();
}

void TNumEdit::beep()
{
    QApplication::beep();
    emit beeped();
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        // Paste is taken before the line edit sees it, so a paste always goes through the number
        // check.
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            pasteNumber();
            return;
        }
        const QChar typed = characterOf(event);
        if (typed.isNull()) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        event->accept();
        typeCharacter(typed, event);
    });
}

void TNumEdit::typeCharacter(QChar typed, QKeyEvent* event)
{
    const QChar separator = decimalSeparator();
    // Both ',' and '.' become the locale's decimal separator, so the group separator can never be
    // typed.
    if (typed == QLatin1Char(',') || typed == QLatin1Char('.')) {
        typed = separator;
    }
    if (refusedByFilter(typed)) {
        beep();
        return;
    }
    if (typed == QLatin1Char('-')) {
        // With everything selected (or the box empty), '-' replaces the text; otherwise it flips
        // the sign of the current value wherever the caret is.
        if (wholeTextSelected()) {
            insertCharacter(typed);
        } else {
            toggleSign();
        }
        return;
    }
    if (typed == separator) {
        if (placeSeparator()) {
            insertCharacter(typed);
        }
        return;
    }
    if (isControlCharacter(typed)) {
        // Backspace and the clipboard keys do what the line edit does with them.
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!makeRoomForDecimal(typed)) {
        beep();
        return;
    }
    insertCharacter(typed);
}

bool TNumEdit::refusedByFilter(QChar typed) const
{
    const QChar separator = decimalSeparator();
    const char16_t code = typed.unicode();
    const bool allowed = isAsciiDigit(typed) || typed == separator || typed == QLatin1Char('-') ||
                         code == Backspace || code == CtrlC || code == CtrlV || code == CtrlX;
    if (!allowed) {
        return true;
    }
    // With a negative value and the caret before the '-', anything but '-' is refused, so nothing
    // lands ahead of the sign.
    if (value() < 0 && cursorPosition() == 0 && !hasSelectedText() && typed != QLatin1Char('-')) {
        return true;
    }
    // The separator is refused in integer mode.
    return typed == separator && m_decimals == 0;
}

void TNumEdit::toggleSign()
{
    const double current = value();
    QString edited = text();
    int caret = cursorPosition();
    // A zero value cannot take a sign, so "0" and an empty box stay as they are; moving the caret
    // keeps it next to the same digit.
    if (current > 0) {
        edited.prepend(QLatin1Char('-'));
        ++caret;
    } else if (current < 0) {
        edited.remove(0, 1);
        caret = std::max(0, caret - 1);
    } else {
        return;
    }
    setText(edited);
    setCursorPosition(caret);
}

// With a separator already present (and not all selected), the caret jumps past it and nothing is
// inserted. Otherwise the text is cut so the new fraction fits: with 2 decimals and the caret at 1
// in "12345", the text becomes "123", and inserting ',' then gives "1,23".
bool TNumEdit::placeSeparator()
{
    const QString current = text();
    const qsizetype existing = current.indexOf(decimalSeparator());
    const bool all = wholeTextSelected();
    if (existing >= 0 && !all) {
        setCursorPosition(static_cast<int>(existing) + 1);
        return false;
    }
    if (!all) {
        const int start = selectionStartOrCaret();
        if (start + m_decimals < current.size()) {
            setText(current.left(start + m_decimals));
            setCursorPosition(start);
        }
    }
    return true;
}

// With a full fraction and the caret inside it, the last character is dropped to make room: with 2
// decimals, caret 2 in "1,23" and '9' typed, the text becomes "1,2" and then "1,92". At the end of
// a full fraction the digit is refused.
bool TNumEdit::makeRoomForDecimal(QChar)
{
    const QString current = text();
    const qsizetype separator = current.indexOf(decimalSeparator());
    const int caret = cursorPosition();
    const bool decimalsFull = separator >= 0 && current.size() - (separator + 1) >= m_decimals;
    if (!decimalsFull || hasSelectedText() || caret < separator + 1) {
        return true;
    }
    if (caret < current.size()) {
        setText(current.left(current.size() - 1));
        setCursorPosition(caret);
        return true;
    }
    return false;
}

int TNumEdit::widthFor(const QString& shown) const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    return width() - area.width() + 2 * HorizontalMargin + 1 + fontMetrics().horizontalAdvance(shown);
}

// A hidden box accepts any length; a shown one refuses text wider than its text area minus the
// margins.
bool TNumEdit::fitsInBox(const QString& candidate) const
{
    if (!isVisible()) {
        return true;
    }
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const int room = area.width() - 2 * HorizontalMargin - 1;
    return fontMetrics().horizontalAdvance(candidate) <= room;
}

void TNumEdit::insertCharacter(QChar typed)
{
    QString candidate = text();
    const int start = selectionStartOrCaret();
    // Builds the text as the insertion would leave it, replacing the selection or inserting at the
    // caret.
    candidate.replace(start, selectionLength(), typed);
    if (!fitsInBox(candidate)) {
        return;
    }
    insert(QString(typed));
}

void TNumEdit::pasteNumber(QClipboard::Mode mode)
{
    if (isReadOnly()) {
        return;
    }
    // Text that fails the number check only beeps; the box is left unchanged.
    if (!insertNumber(QGuiApplication::clipboard()->text(mode))) {
        beep();
    }
}

bool TNumEdit::insertNumber(const QString& pasted)
{
    const QChar separator = decimalSeparator();
    const std::optional<QString> number = pastedNumber(pasted, m_decimals, separator, groupSeparator());
    if (!number) {
        return false;
    }
    const int start = selectionStartOrCaret();
    QString candidate = text();
    candidate.replace(start, selectionLength(), *number);
    // What results must still read as the number it shows: a sign inside the digits or a second
    // separator would be skipped when the value is read, giving another number.
    const QString point = QRegularExpression::escape(QString(separator));
    const QRegularExpression plain(
        QStringLiteral("^-?[0-9]*(?:%1[0-9]{0,%2})?$").arg(point).arg(std::max(m_decimals, 0)));
    const bool readsAsShown =
        m_decimals > 0 ? plain.match(candidate).hasMatch()
                       : QRegularExpression(QStringLiteral("^-?[0-9]*$")).match(candidate).hasMatch();
    // Example: pasting "-5" between the digits of "12" gives "1-52", which fails the check and is
    // refused.
    if (!readsAsShown || !fitsInBox(candidate)) {
        return false;
    }
    insert(*number);
    return true;
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        std::unique_ptr<QMenu> menu(createStandardContextMenu());
        for (QAction* action : menu->actions()) {
            // The line edit's own paste item, known by its (translated) caption.
            if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
                // Drops every slot on the item, including the line edit's own paste, before
                // routing it to pasteNumber.
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, ui::guarded(this, [this] { pasteNumber(); }));
            }
        }
        // The menu is deleted by unique_ptr once exec returns.
        menu->exec(event->globalPos());
    });
}

void TNumEdit::dropEvent(QDropEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        // Text moved inside the box is the box's own; text from elsewhere is a paste.
        if (event->source() == this || !event->mimeData()->hasText() || isReadOnly()) {
            QLineEdit::dropEvent(event);
            return;
        }
        // The caret is saved so a refused drop leaves it where it was; the number goes in at the
        // drop point.
        const int before = cursorPosition();
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        if (insertNumber(event->mimeData()->text())) {
            event->acceptProposedAction();
            setFocus(Qt::MouseFocusReason);
            return;
        }
        setCursorPosition(before);
        event->ignore();
        beep();
    });
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        const Qt::FocusReason reason = event->reason();
        // Coming back from a window switch or a popup keeps the text and selection; any other
        // focus gain is a fresh entry.
        const bool comingBack =
            m_focusLent && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason);
        m_focusLent = false;
        if (comingBack) {
            QLineEdit::focusInEvent(event);
            return;
        }
        // Rewrites the text in plain form: with 2 decimals and ',' as separator, "5," becomes
        // "5,00".
        setText(fixedText());
        QLineEdit::focusInEvent(event);
        m_entered = true;
        emit entered();
        selectAll();
        // The mouse release would place the caret and lose the selection, so mouseReleaseEvent
        // selects everything again.
        m_selectAllAfterClick = reason == Qt::MouseFocusReason;
    });
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        QLineEdit::focusOutEvent(event);
        const Qt::FocusReason reason = event->reason();
        // Window and popup switches are not exits: no range check runs, and focusInEvent is told
        // whether the box was entered.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
            m_focusLent = m_entered;
            update();
            return;
        }
        // Qt can take the focus away from a box that never received it when another control
        // takes it back during the same change; such a box has nothing to check.
        if (!m_entered) {
            update();
            return;
        }
        m_entered = false;
        leave();
    });
}

// In range, the box repaints with its formatted text and emits exited. Out of range, it emits
// outOfRange if any slot listens, beeps otherwise, and takes the focus back with everything
// selected.
void TNumEdit::leave()
{
    if (isInRange()) {
        update();
        emit exited();
        return;
    }
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange))) {
        emit outOfRange();
    } else {
        beep();
    }
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

bool TNumEdit::isInRange() const
{
    // A minimum and maximum of zero both mean no range is enforced.
    if (m_minValue == 0 && m_maxValue == 0) {
        return true;
    }
    const double current = value();
    return m_minValue <= current && current <= m_maxValue;
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        // The middle-button paste applies only where the clipboard keeps a selection, and inserts
        // at the click point.
        if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
            // The selection paste of the middle button takes the same road as every paste.
            event->accept();
            if (!isReadOnly()) {
                setCursorPosition(cursorPositionAt(event->position().toPoint()));
                pasteNumber(QClipboard::Selection);
            }
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
        if (m_selectAllAfterClick) {
            m_selectAllAfterClick = false;
            selectAll();
        }
    });
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        // Focused, the line edit paints its plain text; unfocused, the box paints the formatted
        // text itself.
        if (hasFocus()) {
            QLineEdit::paintEvent(event);
        } else {
            paintUnfocused();
        }
    });
}

void TNumEdit::paintUnfocused()
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const QString shown = formattedText();
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(shown);
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    // Example with area x 0, width 100 and text 40 wide: right alignment gives x = 100 - 40 - 2 -
    // 1 = 57, centre gives 30, left gives 2.
    int x = area.x() + HorizontalMargin;
    if (horizontal & Qt::AlignRight) {
        x = area.x() + area.width() - textWidth - HorizontalMargin - 1;
    } else if (horizontal & Qt::AlignHCenter) {
        x = area.x() + (area.width() - textWidth) / 2;
    }
    // Centres the line vertically; the text is drawn on its baseline, at y plus the ascent.
    const int y = area.y() + (area.height() - metrics.height() + 1) / 2;

    // Clipping keeps a text that is too long from painting over the frame.
    painter.setClipRect(area);
    painter.setFont(font());
    // Uses the Disabled colour group when the box is disabled.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(x, y + metrics.ascent(), shown);
}

} // namespace zarno::forms
