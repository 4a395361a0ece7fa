#pragma once
// A statement as a list of lines. Every change notifies the owner (a query closes itself and
// reads its parameters again).

#include <QString>
#include <QStringList>

#include <functional>

namespace zarno::db {

class SqlLines
{
public:
    explicit SqlLines(std::function<void()> changed = {}) : m_changed(std::move(changed)) {}

    const QStringList& lines() const { return m_lines; }
    int count() const { return static_cast<int>(m_lines.size()); }
    const QString& operator[](int index) const { return m_lines[index]; }
    QString text() const { return m_lines.join('\n'); } // the text sent to the database

    void setLines(const QStringList& lines);
    void setText(const QString& text); // split on line breaks
    void clear();
    void add(const QString& line);
    void insert(int index, const QString& line);
    void setLine(int index, const QString& line);
    void removeAt(int index);

private:
    void changed();
    QStringList m_lines;
    std::function<void()> m_changed;
};

} // namespace zarno::db
