#pragma once
// The fixed statement texts of the Shipping Report, held as resource files line by line exactly
// as the module sends them: the seven base statements (shipping/statements/base) and the closing,
// grouping and ordering blocks the run appends (shipping/request/statements).

#include <QString>
#include <QStringList>

namespace zarno::shipping {

class StatementTexts
{
public:
    // Names of the base statement holders.
    static const QStringList& baseNames();

    // Lines of base statement `name` (for example "Q_ExpedicaoAnalitico"); an unknown name is a
    // programming error and throws std::invalid_argument.
    static QStringList base(const QString& name);

    // Lines of an appended block ("SinteticoAgrupamento", "SinteticoOrdem", "AnaliticoFechamento")
    // or of the run's own statement "ObservacoesRomaneio".
    static QStringList block(const QString& name);
};

} // namespace zarno::shipping
