#pragma once
// Command line of zarno-demo-db:
//   zarno-demo-db --out FILE [--scale N] [--seed S] [--last-day DD/MM/YYYY]
//                 [--role-password P] [--user-password P]
// The passwords may also come from the environment (ZARNO_ROLE_PASSWORD, ZARNO_USER_PASSWORD),
// which other users of the machine cannot read the way they can read a command line; an option
// wins over the environment, and without either the documented demo defaults apply.

#include "standin/DemoDataGenerator.h"

#include <string>
#include <vector>

namespace zarno::tools {

struct DemoDbOptions
{
    std::string outFile;
    standin::DemoOptions demo;
    bool help = false;

    // Throws std::invalid_argument with a message for the user on a bad command line.
    static DemoDbOptions parse(const std::vector<std::string>& args);
    static std::string usage();
};

} // namespace zarno::tools
