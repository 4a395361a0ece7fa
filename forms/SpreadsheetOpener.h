#pragma once
// SpreadsheetOpener: opens a produced spreadsheet file for the user.
//
// The ways are tried in order until one starts: the desktop's default application for the file
// (the platform's URL opener), then the office suite's own command ("soffice", else "libreoffice")
// when it is installed. A way that fails or throws counts as not started. open() returns whether
// one started; it never throws.
//
// Other ways can be given instead, for hosts and tests that must not start programs.

#include <QString>
#include <functional>
#include <vector>

namespace zarno::forms {

class SpreadsheetOpener
{
public:
    using Way = std::function<bool(const QString& path)>;

    SpreadsheetOpener();
    explicit SpreadsheetOpener(std::vector<Way> ways) : m_ways(std::move(ways)) {}

    bool open(const QString& path) const noexcept;

    static bool openWithDesktop(const QString& path);
    static bool openWithOfficeSuite(const QString& path);

private:
    std::vector<Way> m_ways;
};

} // namespace zarno::forms
