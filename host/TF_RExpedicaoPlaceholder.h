#pragma once
// PLACEHOLDER of the Shipping Report window, standing in until the real window of shipping/
// replaces it (then Ex_F_RExpedicao creates that one instead and this pair of files goes away).
//
// It has what the library's entry points need of the window: it is created by Ex_F_RExpedicao,
// its creation runs queries on "Data_Base" (current company and its name, database user), it can
// be shown modally or modelessly, and closing it only hides it. Its "Atualizar" button reads the
// same data again, through the module's error guard like every handler.

#include <QDialog>

class QLabel;

namespace zarno::placeholder {

class TF_RExpedicao : public QDialog
{
    Q_OBJECT
public:
    explicit TF_RExpedicao(QWidget* parent = nullptr);

    QString companyText() const;
    QString userText() const;

private:
    void FormCreate();

    QLabel* m_company = nullptr;
    QLabel* m_user = nullptr;
};

} // namespace zarno::placeholder
