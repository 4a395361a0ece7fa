/*
 * Reads :name parameters out of statement text and keeps one Param per distinct name, carrying
 * values across statement changes.
 */
#include "Params.h"

#include "DatabaseError.h"

namespace zarno::db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == '_' || c == '$' || c == '#';
}

void addUnique(QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return;
    names.append(name);
}

} // namespace

QStringList Params::parseNames(const QString& sql)
{
    QStringList names;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        // A doubled quote continues the quoted text, so in 'it''s :x' there is no parameter; an
        // unclosed quote runs to the end of the text.
        if (c == '\'' || c == '"') { // literal or quoted identifier; a doubled quote stays inside
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == '-' && next == '-') {
            // A "--" comment ends at the next line break, or at the end of the text when there is
            // none.
            int j = sql.indexOf('\n', i);
            i = j < 0 ? n : j + 1;
        } else if (c == '/' && next == '*') {
            int j = sql.indexOf("*/", i + 2);
            // An unclosed block comment swallows the rest of the text.
            i = j < 0 ? n : j + 2;
        } else if (c == ':' && (next == ':' || next == '=')) {
            // Both characters are skipped, so in "a::int" the ":int" is not read as a parameter.
            i += 2;
        } else if (c == ':' && isNameChar(next)) {
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // Names are compared without letter case and the first spelling is kept: ":id = :ID"
            // gives just "id".
            addUnique(names, sql.mid(i + 1, j - i - 1));
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

void Params::rebuild(const QStringList& names)
{
    std::vector<Param> rebuilt;
    rebuilt.reserve(names.size());
    for (const QString& name : names) {
        Param* old = find(name);
        // An old Param is copied with its value and bound flag; a new name starts unbound.
        rebuilt.push_back(old ? *old : Param(name));
    }
    m_params = std::move(rebuilt);
}

Param* Params::find(const QString& name)
{
    for (Param& p : m_params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param& Params::byName(const QString& name)
{
    if (Param* p = find(name))
        return *p;
    throw DatabaseError(DatabaseError::Category::Engine,
                        "Parameter '" + name.toStdString() + "' not found");
}

} // namespace zarno::db
