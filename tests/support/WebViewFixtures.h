#ifndef TESTS_SUPPORT_WEBVIEWFIXTURES_H
#define TESTS_SUPPORT_WEBVIEWFIXTURES_H

#include <glib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/gui/WebView.h"
#include "com/tessarine/core/gui/WebViewListener.h"
#include "platform/StorageFolders.h"
#include "support/BuildPaths.h"
#include "support/FileBytes.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"

// What the web view's tests share, on pages of scripts and on real pages. The
// including program defines PEVRIXJS_SCRIPT_FIXTURES.
namespace testsupport {

/*! The file URL of a page among the script fixtures. */
inline std::string webViewFixtureURL(const std::string& name) {
    return std::string("file://") + PEVRIXJS_SCRIPT_FIXTURES + "/" + name;
}

/*!
 The storage roots of a web view's test (StorageRoots), the package folder
 being the script fixtures, so that their pages are the game's own. Beside
 the roots, in <folder>/outside, what a game's page must never read: the
 file secret.txt holding SECRET, and page.html, script.js and picture.svg,
 whose scripts log "the outside page ran" and "the outside script ran" and
 whose colour is magenta. usePackage turns to a package of the test's own,
 <folder>/package/game, that holds inside.html (green, its script logs "the
 inside page ran"), inside.js (logs "the inside script ran"), inside.svg,
 data.json ({"inside": true}), and links that lead out: link.txt to the
 secret, the folder linked to the outside folder, and hop, a link to the
 folder inner, which holds out, a link to the outside folder.
*/
class WebViewRoots {
    // WebKit writes its temporary files where GLib's first answer put them, for the life of the process: asked
    // before the roots turn TMPDIR to a folder that goes with them, it stays the process's own.
    struct TemporaryFolderKept {
        TemporaryFolderKept() { g_get_tmp_dir(); }
    } temporaryFolderKept;

public:
    static constexpr const char* SECRET = "TOP-SECRET-OUTSIDE-FILE";

    WebViewRoots() : outside(roots.folder.path + "/outside"), package(roots.packageFolder) {
        const std::string magenta = "<body style='margin:0;background:rgb(255,0,255)'>";
        boost::filesystem::create_directories(outside);
        // The temporary folder is the process's too while the roots live (TMPDIR).
        boost::filesystem::create_directories(roots.temporaryHome);
        writeFileBytes(outside + "/secret.txt", SECRET);
        writeFileBytes(outside + "/page.html",
                       "<html>" + magenta + "<script>console.log('the outside page ran');</script></body></html>");
        writeFileBytes(outside + "/script.js", "console.log('the outside script ran');");
        writeFileBytes(outside + "/picture.svg", picture("rgb(255,0,255)"));
        writeFileBytes(package + "/inside.html", "<html><body style='margin:0;background:rgb(0,200,0)'><script>"
                                                 "console.log('the inside page ran');</script></body></html>");
        writeFileBytes(package + "/inside.js", "console.log('the inside script ran');");
        writeFileBytes(package + "/inside.svg", picture("rgb(0,200,0)"));
        writeFileBytes(package + "/data.json", "{\"inside\": true}");
        boost::filesystem::create_symlink(outside + "/secret.txt", package + "/link.txt");
        boost::filesystem::create_directory_symlink(outside, package + "/linked");
        boost::filesystem::create_directories(package + "/inner");
        boost::filesystem::create_directory_symlink(outside, package + "/inner/out");
        boost::filesystem::create_directory_symlink(package + "/inner", package + "/hop");
        platform::StorageFolders::setApplicationPackageFolder(PEVRIXJS_SCRIPT_FIXTURES);
    }

    void usePackage() const { platform::StorageFolders::setApplicationPackageFolder(package); }

    /*! Writes text to the package's file name. */
    void write(const std::string& name, const std::string& text) const { writeFileBytes(package + "/" + name, text); }

    /*!
     The addresses of the outside page by every way out of the package that
     a game might try, as {what it is, the address}, and addresses of other
     schemes whose pages would run a script logging "the outside page ran".
    */
    std::vector<std::pair<std::string, std::string>> waysOut() const {
        const std::string file = "file://" + package;
        return {
            {"a file outside the roots", "file://" + outside + "/page.html"},
            {"a file of the machine", "file:///etc/hostname"},
            {"dot-dot", file + "/../../outside/page.html"},
            {"percent-encoded dot-dot", file + "/%2e%2e/%2E%2E/outside/page.html"},
            {"percent-encoded separators", file + "/..%2f..%2foutside%2fpage.html"},
            {"a linked folder", file + "/linked/page.html"},
            {"a chain of links", file + "/hop/out/page.html"},
            {"another host's file", "file://example.com" + outside + "/page.html"},
            {"another scheme", "ftp://127.0.0.1/page.html"},
            {"a data URL", "data:text/html,<script>console.log('the outside page ran')</script>"},
            {"a script URL", "javascript:console.log('the outside page ran')"},
        };
    }

    StorageRoots roots;
    const std::string outside;
    const std::string package;

private:
    static std::string picture(const std::string& colour) {
        return "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' fill='" +
               colour + "'/></svg>";
    }
};

/*! An application whose GUI creator the test sets. */
class WebViewApplication : public TestApplication {
public:
    using com::tessarine::core::framework::Application::guiCreator;
};

/*! The loads a view reported, as "started", "finished" and "failed <code>". */
class LoadRecorder : public com::tessarine::core::gui::WebViewListener {
public:
    void loadStarted(const com::tessarine::core::gui::SPWebView&) override { events.push_back("started"); }
    void loadFinished(const com::tessarine::core::gui::SPWebView&) override { events.push_back("finished"); }
    void loadFailed(const com::tessarine::core::gui::SPWebView&, const com::tessarine::core::SPError& error) override {
        events.push_back("failed " + std::to_string(error->getCode()));
    }
    com::tessarine::core::SPClass getClass() const override {
        return com::tessarine::core::gui::WebViewListener::classObject;
    }

    bool ended() const {
        return !events.empty() && (events.back() == "finished" || events.back().compare(0, 6, "failed") == 0);
    }

    std::vector<std::string> events;
};

inline com::tessarine::core::gui::SPJSObjectBindingMethod
boundMethod(const std::string& name, bool asynchronous,
            const com::tessarine::core::gui::WebView::JSObjectBindingMethod::Function& function) {
    return std::make_shared<com::tessarine::core::gui::WebView::JSObjectBindingMethod>(name, function, asynchronous);
}

/*!
 The bindings that webview-page.js calls ("ext.test", "ext.other", "ext.gone",
 "ext.counted", "ext.empty"): asynchronous methods log what they got, and
 ext.test.sync answers "[1]" to "one" and a text full of quotes to "tricky".
*/
inline void addWebViewPageBindings(com::tessarine::core::gui::WebView& view) {
    using com::tessarine::core::SPData;
    using com::tessarine::core::SPError;
    using com::tessarine::core::SPString;
    const auto logArguments = [](const std::string& arguments, const SPData&, SPError&) {
        QPLX_LOG_INFO_MODULE("WebView", "native code got %s", arguments);
        return SPString();
    };
    const auto answer = [](const std::string& arguments, const SPData&, SPError&) -> SPString {
        if (arguments == "[\"one\"]") {
            return com::tessarine::core::String::New("[1]");
        }
        if (arguments == "[\"tricky\"]") {
            return com::tessarine::core::String::New(
                "[\"it's\",\"back\\\\slash\",\"line\\nbreak\",\n\"separator\xE2\x80\xA8\","
                "\"'); window.injected = true; ('\"]");
        }
        return SPString();
    };
    view.addJSObjectBinding("ext.test", {boundMethod("sync", false, answer), boundMethod("async", true, logArguments)},
                            "");
    view.addJSObjectBinding("ext.other", {boundMethod("async", true, logArguments)}, "");
    view.addJSObjectBinding("ext.gone", {boundMethod("sync", false, answer)}, "");
    view.addJSObjectBinding("ext.counted",
                            {boundMethod("a", true, logArguments), boundMethod("b", true, logArguments),
                             boundMethod("c", true, logArguments)},
                            "window.counted = (window.counted || 0) + 1;");
    view.addJSObjectBinding("ext.empty", {}, "window.emptyRan = true;");
}

/*! Six asynchronous methods m0 to m5 that record each call as "mN <arguments>", then the data's bytes in hex. */
inline std::vector<com::tessarine::core::gui::SPJSObjectBindingMethod> recordingMethods(std::vector<std::string>& calls) {
    using com::tessarine::core::SPData;
    using com::tessarine::core::SPError;
    std::vector<com::tessarine::core::gui::SPJSObjectBindingMethod> methods;
    for (int index = 0; index < 6; ++index) {
        methods.push_back(boundMethod("m" + std::to_string(index), true,
                                      [&calls, index](const std::string& arguments, const SPData& data, SPError&) {
                                          std::string call = "m" + std::to_string(index) + " " + arguments;
                                          for (uint32 at = 0; data && at < data->getLength(); ++at) {
                                              char hex[4];
                                              std::snprintf(hex, sizeof hex, " %02x", data->getBytes()[at]);
                                              call += hex;
                                          }
                                          calls.push_back(call);
                                          return com::tessarine::core::SPString();
                                      }));
    }
    return methods;
}

/*! A page's alert text, and what it does with recordingMethods bound as "ext.test". */
struct AlertCase {
    std::string alert;
    std::string call;    // empty: no native call
    std::string boxText; // empty: no message box
};

inline const std::vector<AlertCase>& alertCases() {
    static const std::vector<AlertCase> cases = {
        {"pevrixjs://105[1,2]", "m5 [1,2]", ""},
        {"pevrixjs://7", "", ""},
        {"pevrixjs://abc[]", "", ""},
        {"pevrixjs://99999999999999999999[1]", "", ""},
        {"pevrixjb://100[ab]", "m0 [ 61 00 62 00 5d 00", ""},
        {"pevrixjb://100", "", ""},
        {"pevrixjs://", "", "pevrixjs://"},
        {"PEVRIXJS://1[1]", "", "PEVRIXJS://1[1]"},
        {"Hello, it's me", "", "Hello, it's me"},
    };
    return cases;
}

} // namespace testsupport

#endif
