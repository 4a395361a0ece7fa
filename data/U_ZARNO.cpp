/*
 * Each session function builds a db::Query on "Data_Base", adds its statement text line by line,
 * opens it and reads the result by field name or position. The query is a local, so its destructor
 * releases it on every exit, including when open() throws. upperAsciiLetters and variantAsText
 * only shape text on its way out of or into a query. SubstituiTexto and SubstituiMarcadorSQL work
 * on text alone and run no statement.
 */
#include "U_ZARNO.h"

#include "platform/db/Query.h"

namespace zarno {

namespace {

const QString kDatabaseName = QStringLiteral("Data_Base");

// Only the 26 unaccented letters change, so "José" becomes "JOSé" and digits or punctuation stay
// as they are.
QString upperAsciiLetters(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return text;
}

// A null or invalid QVariant becomes empty text; anything else becomes QVariant::toString(), so a
// key of 42 is bound as "42".
QString variantAsText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    return value.toString();
}

} // namespace

QVariant EmpresaAtual()
{
    db::Query query(kDatabaseName);
    query.sql().add(QStringLiteral("select ZARNO.PKG_ZARNO.Get_Empresa EMPRESA from dual"));
    query.open();
    return QVariant(static_cast<qint32>(query.fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

QString NomeEmpresa(double codigo)
{
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    db::Query query(kDatabaseName);
    query.sql().add(
        QStringLiteral("select RAZAO_SOCIAL NOME from ZARNO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    // The code is bound as a float parameter, so the same statement text serves every company.
    query.paramByName(QStringLiteral("empresa")).setAsFloat(codigo);
    query.open();
    if (query.isEmpty())
        return QString();
    return upperAsciiLetters(query.fieldByName(QStringLiteral("NOME")).asString());
}

std::optional<QImage> LogotipoEmpresa()
{
    try {
        db::Query query(kDatabaseName);
        query.sql().add(QStringLiteral("SELECT LOGOTIPO FROM ZARNO_FIS.EMPRESA"));
        query.sql().add(QStringLiteral(" WHERE CODIGO_EMPRESA = ZARNO.PKG_ZARNO.GET_EMPRESA"));
        query.open();
        if (query.isEmpty())
            return std::nullopt;
        const db::Field& logo = query.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull())
            return std::nullopt;
        QImage image;
        // QImage detects the picture format from the bytes themselves; bytes it cannot decode give
        // no logo rather than an empty image.
        if (!image.loadFromData(logo.asBytes()))
            return std::nullopt;
        return image;
    } catch (...) {
        // A report header prints without a logo rather than failing.
        return std::nullopt;
    }
}

QString UsuarioAtual()
{
    db::Query query(kDatabaseName);
    query.sql().add(QStringLiteral("select user \"USER\" from dual"));
    query.open();
    return query.fieldByName(QStringLiteral("USER")).asString();
}

double DataHoraServidor()
{
    db::Query query(kDatabaseName);
    query.sql().add(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDayCount();
}

QVariant BuscaCampo(const QString& tabela, const QString& campo, const QString& chave,
                    const QString& condicao, const QVariant& valor)
{
    db::Query query(kDatabaseName);
    // The table, column, key and condition are pasted into the statement text; only the key value
    // goes through the ":1" parameter.
    query.sql().add(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela +
                    QStringLiteral(" WHERE ") + chave + QStringLiteral(" = :1"));
    if (!condicao.isEmpty())
        query.sql().add(QStringLiteral("AND (") + condicao + QStringLiteral(")"));
    query.paramByName(QStringLiteral("1")).setAsString(variantAsText(valor));
    query.open();
    if (query.isEmpty())
        return QVariant();
    // Column 0 is the requested field, so only the first row's value is returned even when several
    // rows match.
    return query.field(0).asVariant();
}

QString SubstituiTexto(const QString& s, const QString& de, const QString& para)
{
    // Without this guard, indexOf with an empty pattern would match at `from` on every pass,
    // `from` would never advance, and the loop would not end.
    if (de.isEmpty())
        return s;
    QString result;
    result.reserve(s.size());
    qsizetype from = 0;
    // Searching goes on in `s`, not in `result`, so with s="aXbX", de="X" and para="XX" the output
    // is "aXXbXX" and the inserted text is never matched again.
    for (qsizetype at = s.indexOf(de, from); at >= 0; at = s.indexOf(de, from)) {
        result += QStringView(s).mid(from, at - from);
        result += para;
        from = at + de.size();
    }
    result += QStringView(s).mid(from);
    return result;
}

void SubstituiMarcadorSQL(db::Query& query, const QString& marcador, const QString& texto)
{
    // Lines are replaced one at a time, so a marker split across two lines of the statement is not
    // found.
    QStringList lines = query.sql().lines();
    for (QString& line : lines)
        line = SubstituiTexto(line, marcador, texto);
    query.sql().setLines(lines);
}

} // namespace zarno
