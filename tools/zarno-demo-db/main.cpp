// zarno-demo-db: builds the demo database of the host ERP (see DemoDbOptions.h for the options).

#include "DemoDbOptions.h"
#include "platform/db/DatabaseError.h"

#include <chrono>
#include <cstdio>
#include <iostream>

// Exit codes: 2 for a bad command line, 1 for a failed build, 0 for a build that succeeded or for
// --help.
int main(int argc, char** argv)
{
    using namespace zarno;
    tools::DemoDbOptions options;
    try {
        // argv[0] is dropped, so parse sees only the arguments.
        options = tools::DemoDbOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << "zarno-demo-db: " << error.what() << "\n" << tools::DemoDbOptions::usage();
        return 2;
    }
    // Help is answered only after a successful parse, so --help together with a bad option still
    // ends with code 2.
    if (options.help) {
        std::cout << tools::DemoDbOptions::usage();
        return 0;
    }
    // The clock starts after parsing, so the seconds printed cover only the build.
    const auto start = std::chrono::steady_clock::now();
    standin::DemoDataGenerator generator(options.demo);
    try {
        generator.generateFile(options.outFile);
    } catch (const db::DatabaseError& error) {
        std::cerr << "zarno-demo-db: " << error.message();
        if (!error.statement().empty())
            std::cerr << "\n  in: " << error.statement();
        std::cerr << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "zarno-demo-db: " << error.what() << "\n";
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // One line per table with its row count, the name padded to 34 columns.
    for (const auto& [table, rows] : generator.rowCounts())
        std::printf("%-34s %10lld\n", table.c_str(), static_cast<long long>(rows));
    std::printf("%s built in %.1f s (scale %lld, seed %llu)\n", options.outFile.c_str(), seconds,
                static_cast<long long>(options.demo.scale),
                static_cast<unsigned long long>(options.demo.seed));
    return 0;
}
