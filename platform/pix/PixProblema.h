#pragma once
// A problem answer of the PSP (RFC 7807, "application/problem+json"): type, title, HTTP status,
// detail and the violated properties. fromResponse reads it from any failed answer; a body that
// is not a problem document still gives the HTTP status.

#include <QByteArray>
#include <QString>
#include <vector>

namespace zarno::pix {

struct PixProblema
{
    struct Violacao
    {
        QString razao;
        QString propriedade;
    };

    QString type;
    QString title;
    int status = 0;
    QString detail;
    std::vector<Violacao> violacoes;

    void clear() { *this = PixProblema(); }
    bool isEmpty() const { return status == 0 && title.isEmpty() && detail.isEmpty(); }
    // One line for logs and messages: "HTTP 400 - title: detail (propriedade: razao)".
    QString resumo() const;
    static PixProblema fromResponse(int httpStatus, const QByteArray& body);
};

} // namespace zarno::pix
