// The numeric edit's text handling: the first byte picks the decimals (0 to 4), every further byte
// one key from a table of the keys a user types into it (digits, both separators, minus, letters,
// Backspace, Delete, arrows, Home, End and selections with Shift). The clipboard keys are left out:
// a paste puts in text of any shape, which the edit keeps as it is. After every key the text is
// still a number as the edit writes one: an optional leading "-", digits, at most one decimal
// separator (none with no decimals) and no more decimals than allowed but for what was already
// there; its value reads as a finite number; and setting that value back gives the same value.
#include "forms/TNumEdit.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <cmath>

using zarno::forms::TNumEdit;

namespace {

struct KeyStroke
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

constexpr KeyStroke kKeys[] = {
    {Qt::Key_0, Qt::NoModifier},         {Qt::Key_1, Qt::NoModifier},
    {Qt::Key_2, Qt::NoModifier},         {Qt::Key_5, Qt::NoModifier},
    {Qt::Key_9, Qt::NoModifier},         {Qt::Key_Comma, Qt::NoModifier},
    {Qt::Key_Period, Qt::NoModifier},    {Qt::Key_Minus, Qt::NoModifier},
    {Qt::Key_A, Qt::NoModifier},         {Qt::Key_Plus, Qt::NoModifier},
    {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
    {Qt::Key_Left, Qt::NoModifier},      {Qt::Key_Right, Qt::NoModifier},
    {Qt::Key_Home, Qt::NoModifier},      {Qt::Key_End, Qt::NoModifier},
    {Qt::Key_Left, Qt::ShiftModifier},   {Qt::Key_Right, Qt::ShiftModifier},
    {Qt::Key_Home, Qt::ShiftModifier},   {Qt::Key_End, Qt::ShiftModifier},
};
constexpr std::size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

// Made once and kept to the end: a QApplication destroyed by the exit handlers would outlive the
// Qt objects it tears down.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "fuzz_num_edit";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return *app;
}

int decimalsOf(const QString& text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? 0 : static_cast<int>(text.size() - at - 1);
}

void checkText(const TNumEdit& edit, QChar separator, int decimalsBefore)
{
    const QString text = edit.text();
    FUZZ_CHECK(text.count(separator) <= (edit.decimals() > 0 ? 1 : 0));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        FUZZ_CHECK(c.isDigit() || c == separator || (c == QLatin1Char('-') && i == 0));
    }
    FUZZ_CHECK(decimalsOf(text, separator) <= std::max(edit.decimals(), decimalsBefore));
    FUZZ_CHECK(std::isfinite(edit.value()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    application();
    if (size == 0)
        return 0;
    TNumEdit edit;
    edit.setDecimals(data[0] % 5);
    edit.resize(200, 24);
    edit.show();
    edit.setFocus();
    const QChar separator = TNumEdit::decimalSeparator();
    for (std::size_t i = 1; i < size; ++i) {
        const int decimalsBefore = decimalsOf(edit.text(), separator);
        const KeyStroke& stroke = kKeys[data[i] % kKeyCount];
        QTest::keyClick(&edit, stroke.key, stroke.modifiers);
        checkText(edit, separator, decimalsBefore);
    }
    const double typed = edit.value();
    edit.setValue(typed);
    const double rewritten = edit.value();
    const double unit = std::pow(10.0, -edit.decimals());
    FUZZ_CHECK(std::fabs(rewritten - typed) <= unit / 2 + std::fabs(typed) * 1e-15);
    return 0;
}
