#pragma once
// Session queries shared by the module's windows. Each query function runs one statement on a
// temporary query over the database "Data_Base" and releases it before returning, also when the
// statement fails. Database errors reach the caller unchanged, except in LogotipoEmpresa, which
// never fails. Nothing is kept between calls.
//
//   EmpresaAtual        current company of the session (0 when the server returns null)
//   NomeEmpresa         legal name in capitals (a to z only); "<Todas>" for a code <= 0, without
//                       a statement; empty text when the company does not exist
//   LogotipoEmpresa     the current company's logo, or nothing (no row, null, unreadable, any error)
//   UsuarioAtual        the database user of the session
//   DataHoraServidor    the server clock as a day count, the time of day as the fraction
//   BuscaCampo          first column of the first row of a key lookup, or a null QVariant; the SQL
//                       fragments come from the calling code, the key value is always bound
//   SubstituiTexto      replaces every occurrence of a pattern, left to right, without rescanning
//                       the replacement; an empty pattern changes nothing
//   SubstituiMarcadorSQL  SubstituiTexto on every line of a query's statement

#include <QImage>
#include <QString>
#include <QVariant>
#include <optional>

namespace zarno::db {
class Query;
}

namespace zarno {

QVariant EmpresaAtual();
QString NomeEmpresa(double codigo);
std::optional<QImage> LogotipoEmpresa();
QString UsuarioAtual();
double DataHoraServidor();
QVariant BuscaCampo(const QString& tabela, const QString& campo, const QString& chave,
                    const QString& condicao, const QVariant& valor);
void SubstituiMarcadorSQL(db::Query& query, const QString& marcador, const QString& texto);
QString SubstituiTexto(const QString& s, const QString& de, const QString& para);

} // namespace zarno
