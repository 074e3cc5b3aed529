// The bridge between a page in a web view and one extension, on a web view
// that writes down what it is asked to evaluate: what reaches the extension,
// what goes back to the page, and how failures end. The page side (the bound
// script on a real page) runs in the web-view service's packages.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/gui/WebView.h"
#include "com/tessarine/core/util/JSONUtils.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtension.h"
#include "com/tessarine/service/js/WebViewExtension.h"
#include "support/LogAssertions.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::gui;
using namespace com::tessarine::service::js;

namespace {

typedef AbstractJavaScriptExtension::Arguments Arguments;

// A web view without a page: it keeps its bindings, writes down every script and answers from a table.
class RecordingWebView : public WebView {
public:
    void init() override {}
    void end() override {}
    void addWebViewListener(const SPWebViewListener&) override {}
    void removeWebViewListener(const SPWebViewListener&) override {}
    void loadURL(const std::string&) override {}
    void loadFile(const std::string&, io::FileSystem::StorageType) override {}
    std::string getURL() override { return std::string(); }
    void show() override {}
    void hide() override {}
    bool isVisible() override { return false; }
    void fitToParent() override {}
    void setFrame(const Rectangle&) override {}
    Rectangle getFrame() override { return Rectangle(); }
    void evaluateJavaScript(const std::string& script) override { scripts.push_back(script); }
    // Returns whatever the test last put in answer, whatever the script says.
    std::string evaluateJavaScriptWithResult(const std::string& script) override {
        scripts.push_back(script);
        return answer;
    }
    // The "async " prefix lets a test see which way a script was evaluated. The callback runs
    // before this method returns, so tests can check its result without waiting.
    void evaluateJavaScriptAsync(const std::string& script, const EvaluationCallback& callback) override {
        scripts.push_back("async " + script);
        // An empty callback is accepted, and the script is still written down.
        if (callback) {
            std::string result = answer;
            callback(result, SPError());
        }
    }
    void addJSObjectBinding(const std::string& name, const std::vector<SPJSObjectBindingMethod>& methods,
                            const std::string& script) override {
        // Keeping the methods lets a test call them as a page would, through the functions the
        // bridge supplied.
        bindings[name] = methods;
        boundScript = script;
    }
    // Erasing a name that is not there does nothing, so a test may unbind the bridge itself and
    // leave the fixture to do it again.
    void removeJSObjectBinding(const std::string& name) override { bindings.erase(name); }
    void showLoadingAnimation() override {}
    void hideLoadingAnimation() override {}
    void setOption(int32) override {}
    void setVisualOptions(const SPVisualOptions&) override {}
    bool canGoBack() override { return false; }
    void goBack() override {}
    SPClass getClass() const override { return WebView::classObject; }

    std::map<std::string, std::vector<SPJSObjectBindingMethod>> bindings;
    std::string boundScript;
    std::vector<std::string> scripts;
    std::string answer;
};

// Answers by function name, writing down each call as its name and the JSON of its arguments.
class TestExtension : public AbstractJavaScriptExtension {
public:
    SPObject makeCall(const std::string& functionName, const Arguments& arguments, SPError& error) override {
        // Written down before any branch, so calls that go on to throw are recorded too.
        calls.push_back(functionName + " " + util::JSONUtils::SPObjectToJSON(std::make_shared<Array>(arguments)));
        lastArguments = arguments;
        if (functionName == "throw") {
            throw std::runtime_error("broken");
        }
        if (functionName == "throwOdd") {
            // Not a std::exception, so there is no message to take over; the bridge has to report
            // it in its own words.
            throw 7;
        }
        if (functionName == "error") {
            // Sets an error and returns a result as well, to show which of the two wins.
            error = std::make_shared<Error>(3, "refused", SPObject());
            return String::New("dropped");
        }
        if (functionName == "nothing") {
            return SPObject();
        }
        if (functionName == "bytes") {
            // The call itself succeeds. The failure comes afterwards, when the bridge turns the
            // result into JSON.
            return Data::New(std::string("no JSON form"));
        }
        // Every other name answers with its own arguments, so one call shows the conversion from
        // JSON to objects and back.
        return std::make_shared<Array>(arguments);
    }
    void makeCallAsync(const std::string& functionName, const Arguments& arguments, SPError& error) override {
        // The throwing names are passed on unchanged, since with the prefix below they would match
        // no branch of makeCall and nothing would be thrown.
        if (functionName == "throw" || functionName == "throwOdd") {
            makeCall(functionName, arguments, error);
        }
        // The prefix marks the asynchronous route in the record, and the result is dropped because
        // an asynchronous call answers nothing.
        makeCall("async " + functionName, arguments, error);
    }
    std::string getExtensionName() override { return "TEST"; }

    std::vector<std::string> calls;
    Arguments lastArguments;
};

class WebViewExtensionTest : public ::testing::Test {
protected:
    WebViewExtensionTest()
        : view(std::make_shared<RecordingWebView>()), extension(std::make_shared<TestExtension>()),
          bridge(std::make_shared<WebViewExtension>(extension, view)) {
        bridge->bind();
    }

    // The extension keeps its bridge as a delegate, as the service's end undoes it.
    ~WebViewExtensionTest() override {
        // The bridge is already gone when a test has reset it to check how its functions behave
        // without it.
        if (bridge) {
            bridge->unbind();
        }
    }

    // The page's synchronous call with the argument text, as the view calls its bound method.
    std::string call(const std::string& argumentsJSON, SPError& error, std::size_t method = 0) {
        // Index 0 is makeCall and 1 is makeCallAsync, in the order the bridge binds them. A
        // missing binding makes at throw, which fails the test.
        const SPString result = view->bindings.at("ext.TEST").at(method)->function(argumentsJSON, SPData(), error);
        // A missing result becomes "(none)" so that it cannot be mistaken for the JSON text
        // "null".
        return result ? result->getText() : "(none)";
    }

    // The Function that a page function's marker at index becomes, as the extension receives it.
    SPFunction pageFunction(int index) {
        SPError error;
        // The marker is an object with a single numbered key, standing for a function that stays
        // in the page. The name "take" is not part of the arguments, so the marker's replacement
        // is the last of them.
        call("[\"take\",{\"pevrixjsSPFunction\":" + std::to_string(index) + "}]", error);
        return std::dynamic_pointer_cast<Function>(extension->lastArguments.back());
    }

    // Members are set up in this order, and the bridge comes last because it is built from the
    // other two. It alone is not const, so that a test can release it.
    const std::shared_ptr<RecordingWebView> view;
    const std::shared_ptr<TestExtension> extension;
    SPWebViewExtension bridge;
};

TEST_F(WebViewExtensionTest, BindsTheObjectWithItsTwoMethodsAndUnbindsIt) {
    ASSERT_EQ(1u, view->bindings.count("ext.TEST"));
    const std::vector<SPJSObjectBindingMethod>& methods = view->bindings.at("ext.TEST");
    ASSERT_EQ(2u, methods.size());
    EXPECT_EQ("makeCall", methods[0]->name);
    EXPECT_FALSE(methods[0]->asynchronous);
    EXPECT_EQ("makeCallAsync", methods[1]->name);
    EXPECT_TRUE(methods[1]->asynchronous);
    EXPECT_EQ(WebViewExtension::PAGE_SCRIPT, view->boundScript);

    extension->notifyEventListeners("tick", SPObject());
    // An event reaches the page as a script on the bound object, with its data as the text of a
    // JSON array; without data that array is empty.
    EXPECT_EQ(std::vector<std::string>{"ext.TEST.__callListeners('tick','[]');"}, view->scripts);

    bridge->unbind();
    EXPECT_EQ(0u, view->bindings.count("ext.TEST"));
    extension->notifyEventListeners("tick", SPObject());
    EXPECT_EQ(1u, view->scripts.size()) << "an unbound object hears no more events";
}

TEST_F(WebViewExtensionTest, PageCallsReachTheExtensionOnlyWhenTheyNameAFunction) {
    // The first element of the array has to be a string, the function name, and the rest are its
    // arguments. A null in the last column means that the extension must not be called at all.
    const struct {
        const char* arguments;
        const char* result;
        const char* call;
    } cases[] = {
        {"[\"echo\",1,\"a\"]", "[1,\"a\"]", "echo [1,\"a\"]"},
        {"[\"echo\",1.5,null,true,{\"k\":[2]}]", "[1.5,null,true,{\"k\":[2]}]", "echo [1.5,null,true,{\"k\":[2]}]"},
        {"[\"nothing\"]", "null", "nothing []"},
        {"[]", "null", nullptr},
        {"[1]", "null", nullptr},
        {"[null,\"echo\"]", "null", nullptr},
        {"{\"0\":\"echo\"}", "null", nullptr},
        {"\"echo\"", "null", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Calls add up over the extension's life, so each case starts from an empty record.
        extension->calls.clear();
        SPError error;
        EXPECT_EQ(c.result, call(c.arguments, error));
        // Well-formed JSON of the wrong shape is answered with null and is not an error, unlike
        // the text that cannot be parsed in the next test.
        EXPECT_FALSE(error);
        EXPECT_EQ(c.call ? std::vector<std::string>{c.call} : std::vector<std::string>(), extension->calls);
    }
    SPError error;
    EXPECT_EQ("null", call("[\"echo\",2]", error, 1)) << "the asynchronous call answers nothing";
    EXPECT_EQ("async echo [2]", extension->calls.back());
}

TEST_F(WebViewExtensionTest, FailuresAreLoggedAndReportedAsErrorsOfCodeZero) {
    // A null description stands where the wording comes from the JSON code. Such messages are not
    // compared with a fixed text but must still match the one in the log.
    const struct {
        const char* arguments;
        std::size_t method;
        const char* description;
    } cases[] = {
        {"[\"throw\"]", 0, "broken"},
        {"[\"throwOdd\"]", 0, "Unknown"},
        {"[\"throw\",{\"f\":1}]", 1, "broken"},
        {"[\"throwOdd\"]", 1, "Unknown"},
        // A result without a JSON form fails the same way.
        {"[\"bytes\"]", 0, nullptr},
        {"not json", 0, nullptr},
        {"[\"echo\"", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        SPError error;
        // The log goes to standard output, so the capture encloses just the one call and holds the
        // line for this case alone.
        testing::internal::CaptureStdout();
        EXPECT_EQ("null", call(c.arguments, error, c.method));
        const std::string output = testing::internal::GetCapturedStdout();
        // The error is dereferenced below, so a case without one has to end the test here.
        ASSERT_TRUE(error);
        EXPECT_EQ(0, error->getCode());
        if (c.description) {
            EXPECT_EQ(c.description, error->getMessage());
        }
        // The log line quotes the argument text exactly as the page sent it, including text that
        // is not valid JSON.
        EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR",
                                        std::string("Exception calling 'TEST' extension from WebView with '") +
                                            c.arguments + "' arguments: " + error->getMessage()));
    }
    SPError error;
    // This error is set, not thrown. It arrives with its own message, and the extension's
    // "dropped" text is replaced by null.
    EXPECT_EQ("null", call("[\"error\"]", error)) << "an error the extension sets drops its result";
    ASSERT_TRUE(error);
    EXPECT_EQ("refused", error->getMessage());
}

TEST_F(WebViewExtensionTest, APageFunctionArrivesLastAsAFunctionThatCallsItBack) {
    const SPFunction callback = pageFunction(3);
    ASSERT_TRUE(callback);

    // Without a callback there is nobody to answer to: the script goes through plain evaluation,
    // and its last argument, false, asks the page for no result.
    callback->invokeAsync({Int32::New(42)}, Function::AsyncFunctionCallback());
    EXPECT_EQ("ext.TEST.notifyCallback([42],3, false);", view->scripts.back());

    view->answer = "done";
    SPObject asyncResult;
    callback->invokeAsync({String::New("x")}, [&asyncResult](const SPObject& result, const SPError&) {
        asyncResult = result;
    });
    EXPECT_EQ("async ext.TEST.notifyCallback([\"x\"],3, true);", view->scripts.back());
    // The recording view has already run the callback inside invokeAsync, so the result is there
    // without a main loop.
    ASSERT_TRUE(asyncResult);
    EXPECT_EQ("done", asyncResult->toString()) << "the asynchronous result is the text, unparsed";

    view->answer = "{\"a\":[1,2]}";
    // A synchronous call parses the page's answer as JSON, so the object text comes back as a
    // Dictionary, where the asynchronous one above handed on the bare text.
    const SPDictionary parsed = std::dynamic_pointer_cast<Dictionary>(callback->invokeSync({}));
    EXPECT_EQ("ext.TEST.notifyCallback([],3,true);", view->scripts.back());
    ASSERT_TRUE(parsed);
    EXPECT_EQ("[1,2]", util::JSONUtils::SPObjectToJSON(parsed->get("a")));

    // A callback the page no longer holds fails in the page, whose evaluation then answers nothing.
    view->answer = "";
    EXPECT_FALSE(callback->invokeSync({}));
}

TEST_F(WebViewExtensionTest, OnlyANumberedMarkerBecomesAFunction) {
    SPError error;
    // Three near misses and matches in one call: a marker whose value is text, an object with
    // another key, and a proper marker inside an array. Index 0 counts as a number like any other.
    call("[\"take\",{\"pevrixjsSPFunction\":\"x\"},{\"other\":1},[{\"pevrixjsSPFunction\":0}]]", error);
    ASSERT_EQ(3u, extension->lastArguments.size());
    const SPDictionary kept = std::dynamic_pointer_cast<Dictionary>(extension->lastArguments[0]);
    ASSERT_TRUE(kept) << "a marker that is no number stays a dictionary";
    EXPECT_EQ("x", kept->get("pevrixjsSPFunction")->toString());
    EXPECT_TRUE(std::dynamic_pointer_cast<Dictionary>(extension->lastArguments[1]));
    const SPArray nested = std::dynamic_pointer_cast<Array>(extension->lastArguments[2]);
    ASSERT_TRUE(nested);
    EXPECT_TRUE(std::dynamic_pointer_cast<Function>(nested->get(0))) << "markers are replaced at any depth";
}

TEST_F(WebViewExtensionTest, FunctionsOfAnEndedBridgeCallNothing) {
    const SPFunction callback = pageFunction(0);
    // Taken before the bridge ends, so that the last line can show that neither call evaluated a
    // further script.
    const std::size_t evaluated = view->scripts.size();
    // Unbinding comes first because the extension holds the bridge as a delegate; without it, the
    // reset below would not release the last owner.
    bridge->unbind();
    std::weak_ptr<WebViewExtension> gone = bridge;
    bridge.reset();
    // The page function is still held here, so it must refer to the bridge without owning it. If
    // it did own it, the calls below would still reach the view.
    ASSERT_TRUE(gone.expired()) << "nothing but its owner keeps a bridge";
    EXPECT_FALSE(callback->invokeSync({}));
    callback->invokeAsync({}, Function::AsyncFunctionCallback());
    EXPECT_EQ(evaluated, view->scripts.size());
}

} // namespace
