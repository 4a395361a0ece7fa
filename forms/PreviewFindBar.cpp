/*
 * Builds the find bar's row of controls once, in the constructor, and exposes them as public
 * members. Changes to the text and to the exact option both emit searchChanged, and the close
 * button emits closeRequested. The bar starts hidden until open() shows it. It performs no search
 * itself: the count label changes only through setCount, called from outside.
 */
#include "PreviewFindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zarno::forms {

PreviewFindBar::PreviewFindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Localizar:"), this));
    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    FindText->setMinimumWidth(220);
    layout->addWidget(FindText);
    FindExact = new QCheckBox(QStringLiteral("Exato"), this);
    FindExact->setObjectName(QStringLiteral("FindExact"));
    FindExact->setToolTip(QStringLiteral("Considera maiúsculas, minúsculas e acentos"));
    layout->addWidget(FindExact);
    FindCount = new QLabel(this);
    FindCount->setObjectName(QStringLiteral("FindCount"));
    FindCount->setMinimumWidth(120);
    layout->addWidget(FindCount);
    layout->addStretch(1);
    FindClose = new QToolButton(this);
    FindClose->setObjectName(QStringLiteral("FindClose"));
    FindClose->setText(QStringLiteral("×"));
    FindClose->setToolTip(QStringLiteral("Fechar a busca (Esc)"));
    FindClose->setAutoRaise(true);
    // The close button takes no focus, so clicking it does not move the focus away from where it
    // was.
    FindClose->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FindClose);

    // Both controls emit the same signal, so a listener runs the search again with the current
    // text() and exact() whichever of them changed.
    connect(FindText, &QLineEdit::textChanged, this, &PreviewFindBar::searchChanged);
    connect(FindExact, &QCheckBox::toggled, this, &PreviewFindBar::searchChanged);
    connect(FindClose, &QToolButton::clicked, this, &PreviewFindBar::closeRequested);
    hide();
}

QString PreviewFindBar::text() const
{
    return FindText->text();
}

bool PreviewFindBar::exact() const
{
    return FindExact->isChecked();
}

void PreviewFindBar::setCount(const QString& count)
{
    FindCount->setText(count);
}

QString PreviewFindBar::count() const
{
    return FindCount->text();
}

void PreviewFindBar::open()
{
    show();
    // The whole old text is selected, so typing replaces it with a new search at once.
    FindText->setFocus(Qt::ShortcutFocusReason);
    FindText->selectAll();
}

} // namespace zarno::forms
