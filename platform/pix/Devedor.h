#pragma once
// The payer of a charge ("devedor"): a CPF or a CNPJ, never both, and the name. toJson leaves out
// what is empty; setDocumento decides between CPF and CNPJ by the count of digits.

#include <QJsonObject>
#include <QString>

namespace zarno::pix {

struct Devedor
{
    QString cpf;
    QString cnpj;
    QString nome;

    void clear() { *this = Devedor(); }
    bool isEmpty() const { return cpf.isEmpty() && cnpj.isEmpty() && nome.isEmpty(); }

    // Keeps only the digits of the document; up to 11 digits is a CPF, more is a CNPJ. Returns the
    // digits, empty when there were none (and then sets nothing).
    QString setDocumento(const QString& documento);

    QJsonObject toJson() const;
    static Devedor fromJson(const QJsonObject& json);
};

} // namespace zarno::pix
