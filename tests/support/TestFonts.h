#ifndef TESTS_SUPPORT_TESTFONTS_H
#define TESTS_SUPPORT_TESTFONTS_H

#include <cstdlib>
#include <string>

#include "support/BuildPaths.h"

namespace testsupport {

/*! The folder of the DejaVu fonts that the tests' font configuration holds. */
inline std::string dejaVuFolder() {
    return "/usr/share/fonts/truetype/dejavu";
}

/*!
 Makes fontconfig read the tests' configuration (DejaVu only; "sans-serif"
 is DejaVu Sans), so that text measures and looks the same on every machine.
 Call it before the first font lookup of the process: fontconfig reads its
 configuration when a font system is made.
*/
inline void useTestFonts() {
    setenv("FONTCONFIG_FILE", PEVRIXJS_TEST_FONTCONFIG, 1);
}

} // namespace testsupport

#endif
