#pragma once
// An ordered list of "name=value" lines, as a database component keeps its connection
// parameters. Names are matched without regard to letter case and the first line with the name
// wins; the name ends at the first "=", so a value may itself contain "=".

#include <QString>
#include <QStringList>

#include <optional>

namespace zarno::db {

class ParamList
{
public:
    ParamList() = default;
    explicit ParamList(QStringList lines) : m_lines(std::move(lines)) {}

    const QStringList& lines() const { return m_lines; }
    void setLines(const QStringList& lines) { m_lines = lines; }
    void setText(const QString& text); // splits on CR LF, LF or CR; drops a final empty line
    void clear() { m_lines.clear(); }
    bool isEmpty() const { return m_lines.isEmpty(); }

    std::optional<QString> find(const QString& name) const;
    QString value(const QString& name) const { return find(name).value_or(QString()); }
    void setValue(const QString& name, const QString& value); // replaces the first line or appends

private:
    QStringList m_lines;
};

} // namespace zarno::db
