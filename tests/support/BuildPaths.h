#ifndef TESTS_SUPPORT_BUILDPATHS_H
#define TESTS_SUPPORT_BUILDPATHS_H

/*!
 The files and folders of the build that test and benchmark programs reach:
 fixtures, goldens and the programs they run (and the variables a run of the
 program in a window takes). Each program defines the ones it
 uses in a small source that the build writes for it (pevrixjs_test_paths in
 cmake/PevrixJSTestPaths.cmake). The paths are not compile definitions, so that
 the sources that use them compile to the same text in every checkout and the
 compiler cache serves them there too; only that small source is compiled
 anew. Using a path that the program does not define fails at link time.

 Each PEVRIXJS_<NAME> stands for a `const char*` (not a string literal:
 join it with std::string, not by writing literals next to it).
*/

namespace testsupport::buildpaths {

extern const char* const AUDIO_FIXTURES;
extern const char* const CIPHER_FIXTURE_ENCIPHERED;
extern const char* const CIPHER_FIXTURE_PLAIN;
extern const char* const CIPHER_TOOL;
extern const char* const DIALOG_CONFIGURATION;
extern const char* const DIALOG_FIXTURES;
extern const char* const FIRST_THREAD_RECORDER;
extern const char* const LAUNCHER_FIXTURES;
extern const char* const PACKAGE_FIXTURES;
extern const char* const PACKAGE_TOOL;
extern const char* const PROGRAM;
extern const char* const README;
extern const char* const RESOURCES_FIXTURES;
extern const char* const SAMPLE_PACKAGE;
extern const char* const SAMPLE_TOUCHES;
extern const char* const SCRIPT_FIXTURES;
extern const char* const SERVICE_FIXTURES;
extern const char* const SHELL_FIXTURES;
extern const char* const STARTUP_FIXTURES;
extern const char* const TEST_FONTCONFIG;
extern const char* const TEST_GOLDENS;
extern const char* const TEST_GOLDEN_FAILURES;
extern const char* const TEST_HOST;
extern const char* const TEST_HTTP_SERVER;
extern const char* const TEST_PYTHON;
extern const char* const WINDOW_RUN_ENVIRONMENT;

} // namespace testsupport::buildpaths

#define PEVRIXJS_AUDIO_FIXTURES (::testsupport::buildpaths::AUDIO_FIXTURES)
#define PEVRIXJS_CIPHER_FIXTURE_ENCIPHERED (::testsupport::buildpaths::CIPHER_FIXTURE_ENCIPHERED)
#define PEVRIXJS_CIPHER_FIXTURE_PLAIN (::testsupport::buildpaths::CIPHER_FIXTURE_PLAIN)
#define PEVRIXJS_CIPHER_TOOL (::testsupport::buildpaths::CIPHER_TOOL)
#define PEVRIXJS_DIALOG_CONFIGURATION (::testsupport::buildpaths::DIALOG_CONFIGURATION)
#define PEVRIXJS_DIALOG_FIXTURES (::testsupport::buildpaths::DIALOG_FIXTURES)
#define PEVRIXJS_FIRST_THREAD_RECORDER (::testsupport::buildpaths::FIRST_THREAD_RECORDER)
#define PEVRIXJS_LAUNCHER_FIXTURES (::testsupport::buildpaths::LAUNCHER_FIXTURES)
#define PEVRIXJS_PACKAGE_FIXTURES (::testsupport::buildpaths::PACKAGE_FIXTURES)
#define PEVRIXJS_PACKAGE_TOOL (::testsupport::buildpaths::PACKAGE_TOOL)
#define PEVRIXJS_PROGRAM (::testsupport::buildpaths::PROGRAM)
#define PEVRIXJS_README (::testsupport::buildpaths::README)
#define PEVRIXJS_RESOURCES_FIXTURES (::testsupport::buildpaths::RESOURCES_FIXTURES)
#define PEVRIXJS_SAMPLE_PACKAGE (::testsupport::buildpaths::SAMPLE_PACKAGE)
#define PEVRIXJS_SAMPLE_TOUCHES (::testsupport::buildpaths::SAMPLE_TOUCHES)
#define PEVRIXJS_SCRIPT_FIXTURES (::testsupport::buildpaths::SCRIPT_FIXTURES)
#define PEVRIXJS_SERVICE_FIXTURES (::testsupport::buildpaths::SERVICE_FIXTURES)
#define PEVRIXJS_SHELL_FIXTURES (::testsupport::buildpaths::SHELL_FIXTURES)
#define PEVRIXJS_STARTUP_FIXTURES (::testsupport::buildpaths::STARTUP_FIXTURES)
#define PEVRIXJS_TEST_FONTCONFIG (::testsupport::buildpaths::TEST_FONTCONFIG)
#define PEVRIXJS_TEST_GOLDENS (::testsupport::buildpaths::TEST_GOLDENS)
#define PEVRIXJS_TEST_GOLDEN_FAILURES (::testsupport::buildpaths::TEST_GOLDEN_FAILURES)
#define PEVRIXJS_TEST_HOST (::testsupport::buildpaths::TEST_HOST)
#define PEVRIXJS_TEST_HTTP_SERVER (::testsupport::buildpaths::TEST_HTTP_SERVER)
#define PEVRIXJS_TEST_PYTHON (::testsupport::buildpaths::TEST_PYTHON)
#define PEVRIXJS_WINDOW_RUN_ENVIRONMENT (::testsupport::buildpaths::WINDOW_RUN_ENVIRONMENT)

#endif
