#pragma once
// A generated demo database reached as "Data_Base" by one of its logins, with the session's
// current company set as the host sets it, and helpers that drive the Shipping Report window with
// real key presses. Modal dialogs are driven from inside their loop (lookuptest::ModalDriver);
// message boxes and the error handler are recorded (lookuptest::Recorder).

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "standin/DemoDataGenerator.h"
#include "tests/data/support/StandinDatabase.h"
#include "tests/lookup/LookupFixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

namespace shippingtest {

class DemoSession
{
public:
    explicit DemoSession(int scale = 300) : m_file(scale) {}

    // Reconnects "Data_Base" as `user` (demo password) with `company` as the current company.
    void login(const QString& user, int company)
    {
        m_database.reset();
        m_database =
            std::make_unique<zarno::db::Database>(QStringLiteral("Data_Base"), QStringLiteral("ORACLE"));
        zarno::db::ParamList params;
        params.setValue(QStringLiteral("SERVER NAME"), m_file.file());
        params.setValue(QStringLiteral("USER NAME"), user);
        params.setValue(QStringLiteral("PASSWORD"),
                        QString::fromLatin1(zarno::standin::DemoOptions::kDefaultUserPassword));
        m_database->setParams(params);
        setCompany(company);
    }

    void setCompany(int company)
    {
        zarno::db::Query query(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(:empresa); END;")});
        query.paramByName(QStringLiteral("empresa")).setAsFloat(company);
        query.execSQL();
    }

    // First column of the first row of an Oracle statement through the engine (null: invalid).
    static QVariant scalar(const QString& sql)
    {
        zarno::db::Query query(QStringLiteral("Data_Base"));
        query.setSql({sql});
        query.open();
        if (query.isEmpty())
            return QVariant();
        return query.field(0).asVariant();
    }

    static QStringList column(const QString& sql)
    {
        zarno::db::Query query(QStringLiteral("Data_Base"));
        query.setSql({sql});
        query.open();
        QStringList values;
        for (query.first(); !query.eof(); query.next())
            values << query.field(0).asString();
        return values;
    }

    // SQLite statements on the file, outside the engine (fixture changes).
    void rawSql(const QString& sql) const { m_file.rawSql(sql); }

private:
    zarno::test::StandinDatabase m_file;
    std::unique_ptr<zarno::db::Database> m_database;
};

// Shows a window and waits until it is active, so that focus moves deliver their events.
inline bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Types a number into a box as a user would: the box gets the focus (its text all selected), the
// digits replace the text, and Tab leaves the box.
inline void typeIntoAndLeave(QWidget* box, const QString& text)
{
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

// A click on the square of a check box or the circle of a radio button (a click beyond the
// caption does not count).
inline void clickCheckBox(QWidget* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(7, box->height() / 2));
}

// Runs of blanks collapsed, ends trimmed: how statements are compared.
inline QString collapsed(const QString& text)
{
    return text.simplified();
}

} // namespace shippingtest
