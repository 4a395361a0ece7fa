#include "StatementTexts.h"

#include <QFile>
#include <stdexcept>

namespace zarno::shipping {

namespace {

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::invalid_argument("statement text not found: " + path.toStdString());
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the file's final line break ends the last line
    return lines;
}

} // namespace

const QStringList& StatementTexts::baseNames()
{
    static const QStringList names = {
        QStringLiteral("Q_ExpedicaoAnalitico"),     QStringLiteral("Q_ExpedicaoAnaliticoEquipe"),
        QStringLiteral("Q_ExpedicaoSintetico"),     QStringLiteral("Q_ExpedicaoSinteticoEquipe"),
        QStringLiteral("Q_ExpedicaoSinteticoRast"), QStringLiteral("Q_ExpedicaoSinteticoEquipeRast"),
        QStringLiteral("Q_ResumoAbateBase")};
    return names;
}

QStringList StatementTexts::base(const QString& name)
{
    return readLines(QStringLiteral(":/shipping/statements/base/%1.sql").arg(name));
}

QStringList StatementTexts::block(const QString& name)
{
    return readLines(QStringLiteral(":/shipping/request/statements/%1.sql").arg(name));
}

} // namespace zarno::shipping
