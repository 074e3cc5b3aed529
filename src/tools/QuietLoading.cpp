// Linked into each build tool. The system's classes log a line each as they
// load, which a game's run shows at the debug level; a tool is not a game's
// run, and those lines would bury what it says. Unless the user has chosen a
// level, a tool shows warnings and errors only.
//
// The classes load with the program's other statics, before main, so the
// level goes into the environment the logger reads first: a constructor of the
// highest priority runs before every static of the program's libraries.

#include <cstdlib>

namespace {

__attribute__((constructor(101))) void showOnlyWarningsUnlessTheUserChose() {
    setenv("PEVRIXJS_LOG_LEVEL", "warning", /*overwrite=*/0);
}

} // namespace
