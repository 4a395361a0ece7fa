/*
 * Holds the statement's lines and calls the owner's callback, when one is set, after every change,
 * including changes that leave the lines as they were.
 */
#include "SqlLines.h"

#include <QRegularExpression>

namespace zarno::db {

void SqlLines::changed()
{
    if (m_changed)
        m_changed();
}

void SqlLines::setLines(const QStringList& lines)
{
    m_lines = lines;
    changed();
}

void SqlLines::setText(const QString& text)
{
    // The \r\n alternative comes first so a Windows line end splits once, not into an extra empty
    // line.
    static const QRegularExpression lineBreak("\r\n|\n|\r");
    m_lines = text.split(lineBreak);
    changed();
}

void SqlLines::clear()
{
    m_lines.clear();
    changed();
}

void SqlLines::add(const QString& line)
{
    m_lines.append(line);
    changed();
}

void SqlLines::insert(int index, const QString& line)
{
    m_lines.insert(index, line);
    changed();
}

void SqlLines::setLine(int index, const QString& line)
{
    m_lines[index] = line;
    changed();
}

void SqlLines::removeAt(int index)
{
    m_lines.removeAt(index);
    changed();
}

} // namespace zarno::db
