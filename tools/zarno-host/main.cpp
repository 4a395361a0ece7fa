#include "HostOptions.h"
#include "HostStandIn.h"

#include <cstdio>

int main(int argc, char** argv)
{
    QString error;
    const auto options = zarno::host::HostOptions::parse(argc, argv, error);
    if (!options) {
        // No options and an empty error mean usage was asked for: it goes to stdout with exit code
        // 0.
        if (!error.isEmpty())
            std::fprintf(stderr, "zarno-host: %s\n", qPrintable(error));
        std::fputs(qPrintable(zarno::host::HostOptions::usage()), error.isEmpty() ? stdout : stderr);
        return error.isEmpty() ? 0 : zarno::host::HostStandIn::Usage;
    }
    return zarno::host::HostStandIn(*options).run();
}
