#include "TF_RExpedicaoPlaceholder.h"

#include "data/U_ZARNO.h"
#include "platform/ui/ErrorGuard.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarno::placeholder {

// Qt::Window makes the dialog a top-level window even when a parent is given.
TF_RExpedicao::TF_RExpedicao(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_RExpedicao"));
    setWindowTitle(QStringLiteral("Relatório de Expedição"));
    resize(520, 200);
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Relatório de Expedição (janela provisória)"), this);
    QFont bold = note->font();
    bold.setBold(true);
    bold.setPointSize(12);
    note->setFont(bold);
    layout->addWidget(note);
    auto* form = new QFormLayout;
    m_company = new QLabel(this);
    m_company->setObjectName(QStringLiteral("lblEmpresa"));
    m_user = new QLabel(this);
    m_user->setObjectName(QStringLiteral("lblUsuario"));
    form->addRow(QStringLiteral("Empresa:"), m_company);
    form->addRow(QStringLiteral("Usuário:"), m_user);
    layout->addLayout(form);
    layout->addStretch(1);
    auto* refresh = new QPushButton(QStringLiteral("&Atualizar"), this);
    refresh->setObjectName(QStringLiteral("B_Atualiza"));
    refresh->setAutoDefault(false);
    layout->addWidget(refresh, 0, Qt::AlignRight);
    // The click handler runs FormCreate through the module's guard, so a failed refresh is
    // reported there instead of escaping the event loop.
    connect(refresh, &QPushButton::clicked, this, ui::guarded(this, [this] { FormCreate(); }));
    FormCreate();
}

void TF_RExpedicao::FormCreate()
{
    // A company text that is not a number gives 0; for "7", the label shows "7 - " followed by
    // NomeEmpresa(7).
    const int company = EmpresaAtual().toInt();
    m_company->setText(QString::number(company) + QStringLiteral(" - ") + NomeEmpresa(company));
    m_user->setText(UsuarioAtual());
}

QString TF_RExpedicao::companyText() const
{
    return m_company->text();
}

QString TF_RExpedicao::userText() const
{
    return m_user->text();
}

} // namespace zarno::placeholder
