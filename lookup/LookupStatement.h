#pragma once
// The statement texts of the lookup dialogs, as lists of lines edited around two marker lines.
// Pure functions: no database, no widgets.
//
// Layout written by the column-search dialogs (lines in order):
//   "SELECT * FROM (", the caller's statement as one line, ")", WHERE marker, ORDER BY marker,
//   and, when an initial order is given, ORDER BY "<field>".
// The multi-selection dialog writes "SELECT T.*  FROM (", the statement, ") T ", then the markers.
//
// Whatever the user types enters a statement only inside a string literal whose single quotes are
// all doubled (quoteLiteral); column names enter only as double-quoted identifiers whose double
// quotes are doubled (quoteIdentifier). When several lines contain a marker, the last one counts.

#include "LetterCase.h"

#include <QString>
#include <QStringList>

namespace zarno::lookup {

class LookupStatement
{
public:
    static QString whereMarker();   // "/* Clausula WHERE */"
    static QString orderByMarker(); // "/* Clausula ORDER BY */"

    // The operator lists of the column-search dialogs: the second dialog and the later ones
    // list them in different orders, and callers choose by 1-based position.
    static QStringList operatorsGlobal2(); // "Contendo", "Iniciado", "Finalizado", "=", ...
    static QStringList operatorsGlobal5(); // "Iniciado", "Finalizado", "Contendo", "=", ...

    static QString quoteLiteral(const QString& value);   // 'it''s'
    static QString quoteIdentifier(const QString& name); // "Nome ""x"""

    // The lines written by Open of the column-search dialogs.
    static QStringList baseLines(const QString& sql, const QString& orderField = QString());
    // The lines written by the multi-selection dialog.
    static QStringList reportBaseLines(const QString& sql);

    // Predicate for an operator of the list and a value: LIKE patterns for the three words,
    // the operator text and the literal otherwise. The value is trimmed first.
    static QString predicado(const QString& operador, const QString& valor);

    // The compared column expression and the word as the case option turns them.
    static QString columnExpression(const QString& column, LetterCase letterCase);
    static QString caseWord(const QString& word, LetterCase letterCase);

    // "WHERE <expression> <predicate>"
    static QString searchLine(const QString& column, const QString& operador, const QString& word,
                              LetterCase letterCase);

    // Index of the last line containing `marker`, -1 when none.
    static int lastLineWith(const QStringList& lines, const QString& marker);

    // Replaces the previous search line (the lines from the WHERE marker up to the ORDER BY marker)
    // with the WHERE marker and `line`. Throws std::logic_error when a marker is missing.
    static void replaceSearchLine(QStringList& lines, const QString& line);
    // Drops the ORDER BY marker and every line after it, then appends the marker and
    // ORDER BY "<field>". Without a marker the lines are left as they are, with the two appended.
    static void replaceOrder(QStringList& lines, const QString& field);

    // The first dialog's title-click rewrite of a whole statement text `text` (lines each ended
    // by CR LF): keeps its head and filter and toggles the order on `field` between ascending
    // and descending. Returns the new single-line statement.
    static QString toggledOrder(const QString& text, const QString& field);
};

} // namespace zarno::lookup
