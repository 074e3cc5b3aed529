#ifndef TESTS_SUPPORT_SCRIPTTESTHOST_H
#define TESTS_SUPPORT_SCRIPTTESTHOST_H

#include <JavaScriptCore/JavaScript.h>

#include <string>

#include "platform/GLibMainContextSource.h"

namespace testsupport {

/*!
 A bare script host inside the test process: a global context of its own
 with the typed-array globals and the console, published as the
 WebKitContext's global context; GLib's main context runs in the main loop;
 the logger writes every level. Script exceptions are reported as the host
 reports them (JSUtilities::PrintException, tag "ScriptTestHost"). Fixture
 scripts live in tests/fixtures/script.

 One host at a time, on the main thread; it ends its context when destroyed.
*/
class ScriptTestHost {
public:
    /*! globalClass: the class of the global object (null: the engine's plain one). */
    explicit ScriptTestHost(JSClassRef globalClass = nullptr);
    ~ScriptTestHost();

    ScriptTestHost(const ScriptTestHost&) = delete;
    ScriptTestHost& operator=(const ScriptTestHost&) = delete;

    JSGlobalContextRef context() const;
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

    /*! Runs the main loop until nothing is due. */
    void runMainLoop();

    /*! Captures standard output, where the log goes, until endLogCapture answers it. */
    void beginLogCapture();
    std::string endLogCapture();

private:
    JSContextGroupRef group;
    JSGlobalContextRef globalContext;
    platform::GLibMainContextSource glibSource;
};

} // namespace testsupport

#endif
