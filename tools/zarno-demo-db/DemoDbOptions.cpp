/*
 * Reads the arguments of zarno-demo-db into DemoDbOptions. The passwords start from the
 * generator's defaults, are replaced by the environment when it is set and non-empty, and then by
 * the options; the whole result is validated after the loop. Every error is a
 * std::invalid_argument whose text is meant for the user, and the caller prints it together with
 * usage().
 */
#include "DemoDbOptions.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace zarno::tools {

namespace {

// std::stoll stops at the first character it cannot use, so used must cover the whole text: "12x"
// converts 2 of 3 characters and is refused.
long long wholeNumber(const std::string& option, const std::string& text, long long minimum)
{
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        // A text with no number or one out of range throws; resetting used makes it fail the check
        // below with the same message as trailing junk.
        used = 0;
    }
    // An empty text is tested on its own: stoll throws on it, used becomes 0, and 0 equals its
    // size, so without this test "" would pass as 0.
    if (used != text.size() || text.empty() || value < minimum)
        throw std::invalid_argument(option + " needs a whole number of at least " + std::to_string(minimum) +
                                    ", not \"" + text + "\"");
    return value;
}

// Accepts 1 to 30 characters, a letter first, then letters, digits, _, $ or #: "Abc_1" passes,
// while "1abc" and "a-b" fail; the cast to unsigned char keeps the ctype calls defined for bytes
// above 127.
bool isPlainIdentifier(const std::string& text)
{
    if (text.empty() || text.size() > 30 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (unsigned char c : text) {
        if (!std::isalnum(c) && c != '_' && c != '$' && c != '#')
            return false;
    }
    return true;
}

std::string fromEnvironment(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    // An unset variable and one set to the empty string both give the fallback.
    return value && *value ? std::string(value) : fallback;
}

} // namespace

std::string DemoDbOptions::usage()
{
    return "usage: zarno-demo-db --out FILE [--scale N] [--seed S] [--last-day DD/MM/YYYY]\n"
           "                     [--role-password P] [--user-password P]\n"
           "Builds the demo database of the host ERP in FILE (replaced when the build succeeds).\n"
           "  --scale N          about N shipped lot items (default 10000)\n"
           "  --seed S           random seed; the same options give the same data (default 1)\n"
           "  --last-day D       date of the last load lists (default 15/12/2026)\n"
           "  --role-password P  password of the role ZARNO_USER (or $ZARNO_ROLE_PASSWORD;\n"
           "                     demo default \"" +
           std::string(standin::DemoOptions::kDefaultRolePassword) +
           "\")\n"
           "  --user-password P  password of every demo login (or $ZARNO_USER_PASSWORD;\n"
           "                     demo default \"" +
           std::string(standin::DemoOptions::kDefaultUserPassword) +
           "\")\n"
           "Logins: ZARNO, MARIA, JOAO, ANA, CARLOS, BEATRIZ (and PEDRO, locked).\n";
}

DemoDbOptions DemoDbOptions::parse(const std::vector<std::string>& args)
{
    DemoDbOptions options;
    // The environment is read before the loop, so a --role-password or --user-password given later
    // overwrites it.
    options.demo.rolePassword = fromEnvironment("ZARNO_ROLE_PASSWORD", options.demo.rolePassword);
    options.demo.userPassword = fromEnvironment("ZARNO_USER_PASSWORD", options.demo.userPassword);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // --help takes no value and does not end the scan, so the arguments after it are still
        // parsed and checked.
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        // Every other argument is read as an option followed by its value; a lone last word is
        // reported as needing a value when it starts with "--", else as unexpected, while "foo
        // bar" is taken as a pair and fails below as unknown option "foo".
        if (i + 1 >= args.size())
            throw std::invalid_argument(option.rfind("--", 0) == 0
                                            ? option + " needs a value"
                                            : "unexpected argument \"" + option + "\"");
        const std::string& value = args[++i];
        if (option == "--out") {
            options.outFile = value;
        } else if (option == "--scale") {
            options.demo.scale = wholeNumber(option, value, 1);
        } else if (option == "--seed") {
            options.demo.seed = static_cast<std::uint64_t>(wholeNumber(option, value, 0));
        } else if (option == "--last-day") {
            // A date that does not exist, such as 31/02/2026, gives an invalid QDate and is
            // refused.
            options.demo.lastDay = QDate::fromString(QString::fromStdString(value), "dd/MM/yyyy");
            if (!options.demo.lastDay.isValid())
                throw std::invalid_argument("--last-day needs a date DD/MM/YYYY, not \"" + value + "\"");
        } else if (option == "--role-password") {
            options.demo.rolePassword = value;
        } else if (option == "--user-password") {
            options.demo.userPassword = value;
        } else {
            throw std::invalid_argument("unknown option \"" + option + "\"");
        }
    }
    // --out is required only without --help, so "--help" alone parses.
    if (!options.help && options.outFile.empty())
        throw std::invalid_argument("--out FILE is required");
    // The environment never yields an empty password, so only an explicit empty value on the
    // command line gets here.
    if (options.demo.rolePassword.empty() || options.demo.userPassword.empty())
        throw std::invalid_argument("passwords may not be empty");
    // Only the role password is restricted; the user password may contain any characters.
    if (!isPlainIdentifier(options.demo.rolePassword))
        throw std::invalid_argument(
            "--role-password: the module sends SET ROLE ... IDENTIFIED BY with the password"
            " unquoted, so it must be a letter followed by letters, digits, _, $ or #"
            " (at most 30)");
    return options;
}

} // namespace zarno::tools
