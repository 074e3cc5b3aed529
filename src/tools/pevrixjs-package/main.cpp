// pevrixjs-package: makes an application package, which pevrixjs runs, from a
// game folder, a single page or a single script.

#include <iostream>
#include <string>
#include <vector>

#include "tools/pevrixjs-package/GamePackager.h"
#include "tools/pevrixjs-package/PackageConfiguration.h"
#include "tools/ToolMessages.h"

namespace {

// Printed by --help and handed on with usage errors. It repeats the default orientations and the
// accepted names, so it has to change together with PackageConfiguration.
const char USAGE[] = "usage: pevrixjs-package [--name NAME] [--orientation ORIENTATIONS] [--password KEY] GAME OUT\n"
                     "\n"
                     "Makes the application package OUT, which pevrixjs runs, from GAME: a game\n"
                     "folder with its start page (index.html) or its scripts (.js), a single page\n"
                     "(an .html file) or a single script (a .js file, given a page of its own).\n"
                     "The game's files go to OUT/game, beside the configuration: the launcher and\n"
                     "the script service, enciphered with the system's default password.\n"
                     "\n"
                     "  --name NAME          the package's name, which the start-up report carries\n"
                     "                       (default: GAME's name without its extension)\n"
                     "  --orientation ORIENTATIONS\n"
                     "                       the screen orientations the game supports: landscape\n"
                     "                       (the default: landscapeLeft,landscapeRight) or a list\n"
                     "                       of landscapeLeft, landscapeRight, portrait and\n"
                     "                       portraitUpsideDown separated by commas\n"
                     "  --password KEY       the key of the game's own enciphered files (NAME.cdf)\n"
                     "  --help               shows this text\n"
                     "\n"
                     "An OUT that exists must be an application package: the new package takes its\n"
                     "place only once whole, and a failure leaves it as it was. Any other file or\n"
                     "folder named OUT is refused and left alone. OUT keeps its identity, by which\n"
                     "the game keeps its saves; a new package gets a new one.\n"
                     "\n"
                     "Nothing from outside GAME goes into the package: a link in GAME to a place\n"
                     "inside it stays a link, and one to a place outside is left out, with a\n"
                     "warning.\n"
                     "\n"
                     "The screen size is chosen when the game runs:\n"
                     "  pevrixjs --size 1024x768 OUT\n"
                     "  pevrixjs --headless --frames 60 --screenshot last.png OUT\n";

// Adds the program's name and the usage text to a problem; main returns the result as its exit
// status.
int usageError(const std::string& problem) {
    return tools::usageError("pevrixjs-package", problem, USAGE);
}

} // namespace

// Reads the arguments in one pass, with options and paths in any order, then fills in the default
// name, makes the package and reports. Nothing is written before the whole command line has been
// accepted. An option given twice keeps its last value.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Help is recognised only as the sole argument; beside others, --help ends up as an unknown
    // option.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << USAGE;
        return 0;
    }
    tools::PackageConfiguration configuration;
    // Kept apart from the name itself, so that --name with an empty value stays an empty name and
    // is not replaced by the default.
    bool named = false;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--name" || argument == "--orientation" || argument == "--password") {
            // Has to come before the ++i below, which would otherwise step past the last argument.
            if (i + 1 == arguments.size()) {
                return usageError(argument + " needs a value");
            }
            // The value is taken whatever it looks like: "--name --password" names the package
            // "--password". The ++i also keeps the loop from reading the value again as an option
            // or a path.
            const std::string& value = arguments[++i];
            std::string problem;
            if (argument == "--name") {
                configuration.name = value;
                named = true;
            } else if (argument == "--password") {
                // An empty value has the same effect as leaving the option out, since propertyList
                // tests for an empty password.
                configuration.password = value;
            } else if (!tools::PackageConfiguration::parseOrientations(value, configuration.orientations, problem)) {
                // parseOrientations has put the reason in problem; the other two options take any
                // text and leave it empty.
                return usageError(problem);
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A path that begins with a dash also ends here, so it has to be written with a folder
            // in front, as in "./-game".
            return usageError("unknown option '" + argument + "'");
        } else {
            // A lone "-" and an empty argument count as paths too. The order matters: the first is
            // GAME, the second OUT.
            paths.push_back(argument);
        }
    }
    if (paths.size() != 2) {
        return usageError("expected GAME and OUT, got " + std::to_string(paths.size()) + " name(s)");
    }
    // Waits until the loop is over, because --name may follow the paths and paths[0] is certain to
    // exist only after the count check.
    if (!named) {
        configuration.name = tools::GamePackager::defaultName(paths[0]);
    }
    std::string error;
    std::vector<std::string> warnings;
    // The outcome is held back so that the warnings are printed first, whether or not the package
    // was made.
    const bool made = tools::GamePackager(paths[0], paths[1], configuration).make(error, warnings);
    for (const std::string& warning : warnings) {
        tools::warning("pevrixjs-package", warning);
    }
    if (!made) {
        return tools::failure("pevrixjs-package", error);
    }
    // The level leaves out the debugging lines of the program's loading, which would bury the game's.
    std::cout << "Made the package '" << paths[1] << "': run it with pevrixjs --log-level info '" << paths[1]
              << "'\n";
    return 0;
}
