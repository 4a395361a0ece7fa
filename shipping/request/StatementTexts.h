#pragma once
// The fixed statement texts of the Shipping Report, held as resource files line by line exactly
// as the module sends them, and the one reader of those files:
//
//   ":/shipping/statements/base/<name>.sql"        the seven base statements, named after their
//                                                  holders ("Q_ExpedicaoSinteticoEquipeRast")
//   ":/shipping/request/statements/<name>.sql"     the closing, grouping and ordering blocks a run
//                                                  appends, and the run's own statements
//   ":/shipping/request/statements/criteria/<name>.sql"  the criteria's condition lines
//                                                  (CriteriaTable names them)
//   ":/shipping/statements/window/<name>.sql"      the window's own statements (company list,
//                                                  region permission, order-entry filter,
//                                                  shipped-items check, line list, searches)
//
// A file's lines are returned without their line ends (a carriage return before a line feed is
// part of the line end; a last empty line is the file's end, not a line). A statement that is not
// there is a programming error: std::invalid_argument naming it. singleLine() joins the lines of a
// statement sent as one line: each line break becomes the blanks that start the next line, and
// one blank where neither side has one. fill() writes values into the {X} places of a statement.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace zarno::shipping {

class StatementTexts
{
public:
    // Names of the base statement holders.
    static const QStringList& baseNames();

    static QStringList base(const QString& name);
    static QStringList block(const QString& name);
    static QStringList criterion(const QString& name);
    static QStringList window(const QString& name);

    static QStringList lines(const QString& resourcePath);
    static QString singleLine(const QStringList& lines);
    static QString fill(QString text, const std::vector<std::pair<QString, QString>>& values);
};

} // namespace zarno::shipping
