#ifndef TESTS_SUPPORT_SCRIPTTESTHOST_H
#define TESTS_SUPPORT_SCRIPTTESTHOST_H

#include <JavaScriptCore/JavaScript.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/GLibMainContextSource.h"
#include "support/CountingAudioSystem.h"
#include "support/TestApplication.h"

namespace testsupport {

/*!
 The game's script host inside the test process: the real global context
 (WebKitContext::initGlobalContext, with the window, the document and every
 binding class), made after an application's platform layer exists (a
 TestApplication is published for the host's life when none is); GLib's
 main context runs in the main loop; the logger writes every level. Script
 exceptions are reported as the host reports them
 (JSUtilities::PrintException, tag "ScriptTestHost"). Fixture scripts and
 pages live in tests/fixtures/script.

 One host at a time, on the main thread; it ends the global context when
 destroyed (when it is still initialised).
*/
class ScriptTestHost {
public:
    ScriptTestHost();
    ~ScriptTestHost();

    ScriptTestHost(const ScriptTestHost&) = delete;
    ScriptTestHost& operator=(const ScriptTestHost&) = delete;

    JSGlobalContextRef context() const;

    /*! The application the host runs in: its own, or the TestApplication published before it. */
    TestApplication& application() const;

    /*! How often the global context stopped and started the application's (silent) audio system. */
    int audioStops() const;
    int audioStarts() const;
    JSObjectRef globalObject() const;

    /*! Runs script as the file named file (lines count from 1); the result, or null after a reported exception. */
    JSValueRef evaluate(const std::string& script, const std::string& file = "inline.js");

    /*! evaluate with the text of the fixture file name, under its name. */
    JSValueRef evaluateFixture(const std::string& name);

    /*! The global property name; undefined when it is missing. */
    JSValueRef global(const char* name);

    /*! The global property name as an object; null when it is none. */
    JSObjectRef globalAsObject(const char* name);

    /*! The engine's text of a value. */
    std::string text(JSValueRef value);

    /*! Builds the page of the XHTML fixture name into the document (WebKitContext::evaluateXHTMLDocument). */
    void loadPageFixture(const std::string& name);

    /*! Runs the main loop until nothing is due, then waits until the local storage has saved what it was given. */
    void runMainLoop();

    /*! Captures standard output, where the log goes, until endLogCapture answers it. */
    void beginLogCapture();
    std::string endLogCapture();

    /*!
     The console transcript of captured log output: one line per log line,
     its tag, module and message ("QPLX_LOG_WARNING: [JS] text"), without the
     function and line that wrote it; other lines as they are.
    */
    static std::vector<std::string> consoleTranscript(const std::string& captured);

    /*! The text of a fixture file. */
    static std::string fixtureText(const std::string& name);

private:
    std::unique_ptr<PublishedApplication> ownApplication;
    platform::GLibMainContextSource glibSource;
    std::shared_ptr<CountingAudioSystem> audioSystem;
};

} // namespace testsupport

#endif
