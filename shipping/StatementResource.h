#pragma once
// The statements of the Shipping Report as data: one file per statement, line by line as the
// module sends it, compiled into the library as Qt resources.
//
//   ":/shipping/statements/window/<name>.sql"  the window's own statements (company list, region
//                                              permission, order-entry filter, shipped-items
//                                              check, line list, the search-button statements)
//   ":/shipping/statements/base/<name>.sql"    the base statements of the report run, named after
//                                              their holders ("Q_ExpedicaoSinteticoEquipeRast")
//
// lines() returns the lines without their line ends (a last empty line is the file's end, not a
// line); a statement that is not there reads as no lines. singleLine() joins the lines of a
// statement sent as one line: each line break becomes the blanks that start the next line, and
// one blank where neither side has one. fill() writes numbers into the {X} places of a statement.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace zarno::shipping {

class StatementResource
{
public:
    static QStringList windowStatement(const QString& name);
    static QStringList baseStatement(const QString& name);
    static bool hasBaseStatement(const QString& name);

    static QStringList lines(const QString& resourcePath);
    static QString singleLine(const QStringList& lines);
    static QString fill(QString text, const std::vector<std::pair<QString, QString>>& values);
};

} // namespace zarno::shipping
