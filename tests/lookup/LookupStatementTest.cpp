/*
 * Unit tests for the static helpers of LookupStatement that build the text of a lookup's SQL. They
 * cover single predicates, whole WHERE lines, the base statement that wraps a caller's query
 * between marker comments, the in-place edits of the WHERE and ORDER BY lines around those
 * markers, and the click-by-click rewrite of an ORDER BY. No database is touched: each check
 * compares the strings or string lists produced with literal expectations. Each data-driven slot
 * pairs with a _data table and fetches its columns by name.
 */
#include "lookup/LookupStatement.h"

#include <QTest>
#include <stdexcept>

using zarno::lookup::LetterCase;
using zarno::lookup::LookupStatement;

class LookupStatementTest : public QObject
{
    Q_OBJECT
private slots:
    void predicado_data();
    void predicado();
    void predicadoRefusesUnknownOperators();
    void searchLine_data();
    void searchLine();
    void operatorListsDifferInOrder();
    void baseLines();
    void searchAndSortEditAroundTheMarkers();
    void typedMarkerTextStaysInsideTheLiteral();
    void toggledOrder_data();
    void toggledOrder();
};

void LookupStatementTest::predicado_data()
{
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("expected");
    // Each row gives an operator, a raw value and the exact fragment. Contendo puts % on both
    // sides, Iniciado only after and Finalizado only before. The comparison operators keep the
    // value quoted as a string, so "<" with 10 gives "< '10'" and never a bare number.
    QTest::newRow("Contendo") << "Contendo"
                              << "PIC"
                              << "LIKE '%PIC%'";
    QTest::newRow("Iniciado") << "Iniciado"
                              << "PIC"
                              << "LIKE 'PIC%'";
    QTest::newRow("Finalizado") << "Finalizado"
                                << "PIC"
                                << "LIKE '%PIC'";
    QTest::newRow("Contendo, empty word") << "Contendo"
                                          << ""
                                          << "LIKE '%%'";
    // Blanks around the value are trimmed before quoting, so "  PIC  " matches as 'PIC%' and not
    // with the blanks inside the pattern.
    QTest::newRow("value trimmed") << "Iniciado"
                                   << "  PIC  "
                                   << "LIKE 'PIC%'";
    // Each single quote in the value is doubled, so D'ÁVILA becomes D''ÁVILA inside one literal.
    QTest::newRow("single quote doubled") << "Contendo"
                                          << "D'ÁVILA"
                                          << "LIKE '%D''ÁVILA%'";
    // Doubling each of the value's four quotes keeps the whole text inside a single literal, so OR
    // '1'='1' is compared as characters and never read as a condition.
    QTest::newRow("quote that would end the literal") << "="
                                                      << "x' OR '1'='1"
                                                      << "= 'x'' OR ''1''=''1'";
    QTest::newRow("=") << "="
                       << "10"
                       << "= '10'";
    QTest::newRow("<") << "<"
                       << "10"
                       << "< '10'";
    QTest::newRow("<=") << "<="
                        << "10"
                        << "<= '10'";
    QTest::newRow(">") << ">"
                       << "10"
                       << "> '10'";
    QTest::newRow(">=") << ">="
                        << "10"
                        << ">= '10'";
    QTest::newRow("<>") << "<>"
                        << "10"
                        << "<> '10'";
}

void LookupStatementTest::predicado()
{
    QFETCH(QString, operador);
    QFETCH(QString, valor);
    QFETCH(QString, expected);
    QCOMPARE(LookupStatement::predicado(operador, valor), expected);
}

void LookupStatementTest::predicadoRefusesUnknownOperators()
{
    // The operator is written into the statement as it stands: nothing outside the list may pass.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, LookupStatement::predicado("= 1 OR 1 =", "x"));
    // The empty string is outside the list too and throws the same exception.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, LookupStatement::predicado("", "x"));
}

// The letter-case option folds both sides of the comparison. Maiusculas wraps the column in
// Upper() and upper-cases the word, Minusculas uses Lower() and lower-cases it, and Identico
// leaves both as typed. Accented letters must fold like plain ones, so ç in the word becomes Ç.
void LookupStatementTest::searchLine_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("word");
    // Stored as int so the enum passes through QFETCH; searchLine() casts it back.
    QTest::addColumn<int>("letterCase");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Maiusculas: accented letters upper-cased too")
        << "Nome"
        << "coração" << int(LetterCase::Maiusculas) << "WHERE Upper(\"Nome\") LIKE '%CORAÇÃO%'";
    QTest::newRow("Maiusculas: every Portuguese accent")
        << "Nome"
        << "áàâãéêíóôõúüç" << int(LetterCase::Maiusculas) << "WHERE Upper(\"Nome\") LIKE '%ÁÀÂÃÉÊÍÓÔÕÚÜÇ%'";
    QTest::newRow("Minusculas: accented letters lower-cased too")
        << "Nome"
        << "CORAÇÃO" << int(LetterCase::Minusculas) << "WHERE Lower(\"Nome\") LIKE '%coração%'";
    QTest::newRow("Identico: as typed")
        << "Nome"
        << "Coração" << int(LetterCase::Identico) << "WHERE \"Nome\" LIKE '%Coração%'";
    // Column names go between double quotes, and any double quote inside is doubled, just as
    // values double their single quotes.
    QTest::newRow("double quote in a column name doubled")
        << "Nome \"x\""
        << "a" << int(LetterCase::Identico) << "WHERE \"Nome \"\"x\"\"\" LIKE '%a%'";
}

void LookupStatementTest::searchLine()
{
    QFETCH(QString, column);
    QFETCH(QString, word);
    QFETCH(int, letterCase);
    QFETCH(QString, expected);
    // Every row uses Contendo, so each expected predicate has the %word% form.
    QCOMPARE(LookupStatement::searchLine(column, "Contendo", word, static_cast<LetterCase>(letterCase)),
             expected);
}

void LookupStatementTest::operatorListsDifferInOrder()
{
    // Both lists hold the same nine operators, but operatorsGlobal2 starts with Contendo while
    // operatorsGlobal5 starts with Iniciado. The same operator index therefore picks a different
    // operator in each variant.
    QCOMPARE(LookupStatement::operatorsGlobal2(),
             QStringList({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    QCOMPARE(LookupStatement::operatorsGlobal5(),
             QStringList({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
}

void LookupStatementTest::baseLines()
{
    // The caller's query becomes a subselect followed by the two marker comments that later edits
    // look for. An order column, when given, is trimmed and double-quoted on an ORDER BY line
    // after the markers.
    QCOMPARE(LookupStatement::baseLines("SELECT 1 \"A\" FROM DUAL"),
             QStringList({"SELECT * FROM (", "SELECT 1 \"A\" FROM DUAL", ")", "/* Clausula WHERE */",
                          "/* Clausula ORDER BY */"}));
    QCOMPARE(LookupStatement::baseLines("S", "  Nome "),
             QStringList({"SELECT * FROM (", "S", ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                          "ORDER BY \"Nome\""}));
    // The report form aliases the subselect as T and selects T.*, and the spacing produced is
    // compared exactly.
    QCOMPARE(
        LookupStatement::reportBaseLines("S"),
        QStringList({"SELECT T.*  FROM (", "S", ") T ", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
}

void LookupStatementTest::searchAndSortEditAroundTheMarkers()
{
    QStringList lines = LookupStatement::baseLines("S", "Nome");
    // Between the WHERE and ORDER BY markers at most one line is kept, so the second call replaces
    // the first rather than adding to it.
    LookupStatement::replaceSearchLine(lines, "WHERE first");
    LookupStatement::replaceSearchLine(lines, "WHERE second");
    QCOMPARE(lines, QStringList({"SELECT * FROM (", "S", ")", "/* Clausula WHERE */", "WHERE second",
                                 "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
    // replaceOrder likewise keeps a single ORDER BY line after the second marker, so repeating it
    // with the same column leaves the list unchanged.
    LookupStatement::replaceOrder(lines, "Codigo");
    LookupStatement::replaceOrder(lines, "Codigo");
    QCOMPARE(lines, QStringList({"SELECT * FROM (", "S", ")", "/* Clausula WHERE */", "WHERE second",
                                 "/* Clausula ORDER BY */", "ORDER BY \"Codigo\""}));
    // A search made after an order change rewrites only the span between the markers and leaves
    // the order line in place.
    LookupStatement::replaceSearchLine(lines, "WHERE third");
    QCOMPARE(lines.mid(3), QStringList({"/* Clausula WHERE */", "WHERE third", "/* Clausula ORDER BY */",
                                        "ORDER BY \"Codigo\""}));
}

void LookupStatementTest::typedMarkerTextStaysInsideTheLiteral()
{
    // A word that carries a marker's text must not let a later search delete other lines.
    QStringList lines = LookupStatement::baseLines("S");
    const QString word = "x/* Clausula WHERE */ /* Clausula ORDER BY */";
    // searchLine puts the word, markers included, inside the quoted literal of a single WHERE
    // line.
    LookupStatement::replaceSearchLine(lines,
                                       LookupStatement::searchLine("N", "=", word, LetterCase::Identico));
    LookupStatement::replaceSearchLine(lines, "WHERE next");
    // The next replacement must leave the three head lines intact and the real ORDER BY marker
    // last, proving it matched the marker lines and not the typed text.
    QCOMPARE(lines.mid(0, 3), QStringList({"SELECT * FROM (", "S", ")"}));
    QCOMPARE(lines.last(), QString("/* Clausula ORDER BY */"));
    QVERIFY(lines.contains("WHERE next"));
}

void LookupStatementTest::toggledOrder_data()
{
    // Each click on a header rewrites the ORDER BY. A new column starts ascending. The same column
    // flips between ASC and DESC, as read from the trailing marker comment. An existing WHERE is
    // kept trimmed behind a lower-case keyword, and an old ORDER BY naming exactly the column is
    // dropped with nothing put back.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    // The head keeps the blank that preceded the old clause, so each rewrite adds one.
    const QString head = "SELECT CODIGO, NOME FROM PRODUTO\r\n";
    QTest::newRow("no clauses: ascending")
        << head << "NOME" << head + " order by \"NOME\" ASC /* ORDER ASC */";
    QTest::newRow("filter kept, trimmed")
        << head + "WHERE NOME LIKE :WordSearch \r\n"
        << "NOME" << head + " where NOME LIKE :WordSearch order by \"NOME\" ASC /* ORDER ASC */";
    QTest::newRow("second click: descending") << head + " order by \"NOME\" ASC /* ORDER ASC */\r\n"
                                              << "NOME" << head + "  order by \"NOME\" DESC /* ORDER DESC */";
    QTest::newRow("third click: ascending again")
        << head + " order by \"NOME\" DESC /* ORDER DESC */\r\n"
        << "NOME" << head + "  order by \"NOME\" ASC /* ORDER ASC */";
    QTest::newRow("other column: ascending, filter kept")
        << head + " where X = 1 order by \"NOME\" ASC /* ORDER ASC */\r\n"
        << "CODIGO" << head + "  where X = 1 order by \"CODIGO\" ASC /* ORDER ASC */";
    // ORDER BY "NOME" equals the clicked column exactly, so the clause is removed and only the
    // head remains.
    QTest::newRow("old order exactly the column: no order left") << head + "ORDER BY \"NOME\"\r\n"
                                                                 << "NOME" << head;
}

void LookupStatementTest::toggledOrder()
{
    QFETCH(QString, text);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    QCOMPARE(LookupStatement::toggledOrder(text, column), expected);
}

QTEST_APPLESS_MAIN(LookupStatementTest)
#include "LookupStatementTest.moc"
