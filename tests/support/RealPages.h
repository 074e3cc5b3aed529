#ifndef TESTS_SUPPORT_REALPAGES_H
#define TESTS_SUPPORT_REALPAGES_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/GtkWebPage.h"

/*!
 For a test's SetUp: skips the test where real pages cannot run (no display,
 or none that can be opened), and otherwise starts WebKit's toolkit, before
 any script engine context of the process, as the program does. A start that
 fails for a reason it gives fails the test.
*/
#define TESTSUPPORT_START_REAL_PAGES_OR_SKIP()                                                                         \
    do {                                                                                                               \
        if (std::getenv("DISPLAY") == nullptr) {                                                                       \
            GTEST_SKIP() << "no display: pages run as scripts only";                                                   \
        }                                                                                                              \
        std::string toolkitError;                                                                                      \
        if (!platform::GtkWebPage::startToolkit(toolkitError)) {                                                       \
            ASSERT_EQ("", toolkitError);                                                                               \
            GTEST_SKIP() << "no display can be opened";                                                                \
        }                                                                                                              \
    } while (false)

#endif
