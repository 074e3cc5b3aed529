/*
 * Tests how a web view binds native methods to JavaScript objects, without a real page. A
 * recording subclass keeps each script it is asked to evaluate, and the tests play the page by
 * passing messages to processMessage. A message carries a number, object number times 100 plus
 * method index, and the arguments; the bound method's result goes back as another evaluated
 * script. Numbers follow the order of adding until a load finishes, then the order of names, so a
 * test has to use the numbers valid at that moment. The fixture's methods log their calls in one
 * shared list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/gui/AbstractWebView.h"
#include "support/ExceptionAssertions.h"
#include "support/LogAssertions.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::gui;

namespace {

// A web view without a page: it keeps what it was asked to evaluate.
class RecordingWebView : public AbstractWebView {
public:
    // Scripts in the order they were evaluated. Adding a binding already fills it, so tests clear
    // it before looking at what a later step evaluates.
    std::vector<std::string> evaluated;

    // Stands in for the real method body with a short text such as "sync 100;". The closing
    // semicolon is where installedMethods stops reading.
    std::string getJSObjectBindingMethodScript(int32 methodNumber, bool asynchronous) override {
        return std::string(asynchronous ? "async " : "sync ") + std::to_string(methodNumber) + ";";
    }
    // Run after each evaluation, as a page may run its own code meanwhile.
    std::function<void(const std::string&)> pageRuns;

    void evaluateJavaScript(const std::string& script) override {
        // Recorded before the hook runs, so scripts evaluated from inside the hook come after this
        // one.
        evaluated.push_back(script);
        if (pageRuns) {
            pageRuns(script);
        }
    }
    std::string evaluateJavaScriptWithResult(const std::string& script) override {
        evaluated.push_back(script);
        return std::string();
    }
    // The callback is dropped and never called.
    void evaluateJavaScriptAsync(const std::string& script, const EvaluationCallback&) override {
        evaluated.push_back(script);
    }
    void init() override {}
    void loadURL(const std::string&) override {}
    void loadFile(const std::string&, io::FileSystem::StorageType) override {}
    std::string getURL() override { return std::string(); }
    void show() override {}
    void hide() override {}
    bool isVisible() override { return false; }
    void fitToParent() override {}
    void setFrame(const Rectangle&) override {}
    Rectangle getFrame() override { return Rectangle(); }
    void showLoadingAnimation() override {}
    void hideLoadingAnimation() override {}
    void setOption(int32) override {}
    bool canGoBack() override { return false; }
    void goBack() override {}
    SPClass getClass() const override { return AbstractWebView::classObject; }

    // The evaluated statements that install a method, in order.
    std::vector<std::string> installedMethods() const {
        // Cuts each entry out of the script text. From "('b.x')['m'] = sync 100;" it takes b.x
        // between the last "('" before the match and the match itself, m up to "'] = ", and the
        // rest up to the semicolon, giving "b.x.m sync 100". Scripts without "')['" are passed
        // over, and only the first match in a script is read.
        std::vector<std::string> methods;
        for (const std::string& script : evaluated) {
            const auto at = script.find("')['");
            if (at != std::string::npos) {
                const auto nameStart = script.rfind("('", at) + 2;
                methods.push_back(script.substr(nameStart, at - nameStart) + "." +
                                  script.substr(at + 4, script.find("'] = ") - at - 4) + " " +
                                  script.substr(script.find("'] = ") + 5,
                                                script.find(';', script.find("'] = ")) - script.find("'] = ") - 5));
            }
        }
        return methods;
    }
};

// One call that arrived at a bound method. The bytes are empty both for a call without data and
// for data of length zero.
struct Call {
    std::string method;
    std::string arguments;
    std::string bytes;
};

class AbstractWebViewTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingWebView> view = std::make_shared<RecordingWebView>();
    std::vector<Call> calls;

    // Builds a method that logs its call and then returns the given answer. Without one it returns
    // a null string, which makes the view evaluate nothing. The handler keeps a pointer to the
    // fixture, so it must not be called after the test ends.
    SPJSObjectBindingMethod method(const std::string& name, bool asynchronous = true,
                                   const std::function<SPString()>& answer = nullptr) {
        return std::make_shared<WebView::JSObjectBindingMethod>(
            name,
            [this, name, answer](const std::string& arguments, const SPData& data, SPError&) {
                // Copied by length, not up to a terminator, so zero bytes inside the data survive.
                calls.push_back({name, arguments,
                                 data ? std::string(reinterpret_cast<const char*>(data->getBytes()), data->getLength())
                                      : std::string()});
                return answer ? answer() : SPString();
            },
            asynchronous);
    }

    // Methods named prefix0, prefix1 and so on. The position in this list is the last two digits
    // of the number that calls the method.
    std::vector<SPJSObjectBindingMethod> methods(const std::string& prefix, int count) {
        std::vector<SPJSObjectBindingMethod> list;
        for (int index = 0; index < count; ++index) {
            list.push_back(method(prefix + std::to_string(index)));
        }
        return list;
    }
};

TEST_F(AbstractWebViewTest, MessagesCallTheMethodTheirNumberNames) {
    view->addJSObjectBinding("ext.first", methods("f", 6), "");
    // The only object has number 1 and six methods, so 100 to 105 are valid and 105 is f5. A
    // leading space and plus sign are accepted. Nothing is called without a bracket or digits, for
    // index 6 of six methods, for the absent object 2, or for a negative number. The twenty-digit
    // number does not fit 64 bits, and 4294967397 is 2 to the power of 32 plus 101, which would
    // reach f1 if it were cut to 32 bits.
    const struct {
        std::string message;
        std::string calledMethod; // empty: nothing is called
        std::string arguments;
    } cases[] = {
        {"pevrixjs://105[1,2]", "f5", "[1,2]"},
        {"pevrixjs:// +100[]", "f0", "[]"},
        {"pevrixjs://7", "", ""},
        {"pevrixjs://abc[]", "", ""},
        {"pevrixjs://106[1]", "", ""},
        {"pevrixjs://205[1]", "", ""},
        {"pevrixjs://-105[1]", "", ""},
        {"pevrixjs://99999999999999999999[1]", "", ""},
        {"pevrixjs://4294967397[1]", "", ""},
    };
    for (const auto& test : cases) {
        calls.clear();
        view->processMessage(test.message);
        if (test.calledMethod.empty()) {
            EXPECT_TRUE(calls.empty()) << test.message;
        } else {
            ASSERT_EQ(1u, calls.size()) << test.message;
            EXPECT_EQ(test.calledMethod, calls[0].method) << test.message;
            EXPECT_EQ(test.arguments, calls[0].arguments) << test.message;
        }
    }

    calls.clear();
    // The explicit length of 6 keeps the zero bytes; without it the string would end after the
    // first letter. The closing bracket among the bytes checks that data is not searched for the
    // end of the arguments.
    const std::string bytes("a\0b\0]\0", 6);
    view->processMessageBinary("pevrixjb://100[", Data::New(bytes));
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("[", calls[0].arguments);
    EXPECT_EQ(bytes, calls[0].bytes);
}

TEST_F(AbstractWebViewTest, ObjectsAreNumberedInAddOrderAndAfterALoadInNameOrder) {
    view->addJSObjectBinding("b.x", {method("m", false)}, "");
    view->addJSObjectBinding("a.y", {method("n")}, "");
    // Added first, b.x has 100, although a.y sorts before it.
    EXPECT_EQ((std::vector<std::string>{"b.x.m sync 100", "a.y.n async 200"}), view->installedMethods());

    view->evaluated.clear();
    // A finished load installs everything again for the new page and numbers the objects by name,
    // so a.y and b.x swap numbers.
    view->notifyWebViewListenersLoadFinished();
    EXPECT_EQ((std::vector<std::string>{"a.y.n async 100", "b.x.m sync 200"}), view->installedMethods());
    // The helper function comes first, ahead of the scripts that install methods.
    EXPECT_NE(std::string::npos, view->evaluated.at(0).find("window.pevrixjsCheckArgs = function(args)"));

    view->processMessage("pevrixjs://100[]");
    view->processMessage("pevrixjs://200[]");
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("n", calls[0].method);
    EXPECT_EQ("m", calls[1].method);

    calls.clear();
    // Removal leaves a gap: 100 now calls nothing and b.x keeps 200. Moving it down would break
    // the page, which still holds the old number.
    view->removeJSObjectBinding("a.y");
    view->processMessage("pevrixjs://100[]");
    view->processMessage("pevrixjs://200[]");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("m", calls[0].method);
}

// A page's start scripts install every binding under the number that calls it now, before and after the numbers
// change with a load, and leave out a removed one.
TEST_F(AbstractWebViewTest, StartScriptsInstallEachBindingUnderTheNumberThatCallsItNow) {
    view->addJSObjectBinding("b.x", {method("m", false)}, "");
    view->addJSObjectBinding("a.y", {method("n")}, "this.ready = true;");
    const auto installedByStartScripts = [this]() {
        const std::vector<std::string> scripts = view->getJSObjectBindingScripts();
        EXPECT_NE(std::string::npos, scripts.at(0).find("window.pevrixjsCheckArgs = function(args)"));
        // A second view used only as a parser: its list is replaced by the start scripts so that
        // installedMethods can read them.
        RecordingWebView page;
        page.evaluated = scripts;
        return page.installedMethods();
    };
    // The scripts are listed by name, but the numbers still come from the order of adding, because
    // no load has finished yet.
    EXPECT_EQ((std::vector<std::string>{"a.y.n async 200", "b.x.m sync 100"}), installedByStartScripts());
    // Index 0 is the helper script, so index 1 belongs to a.y, the first name. Its own script runs
    // with the object as "this".
    EXPECT_NE(std::string::npos, view->getJSObjectBindingScripts().at(1).find("}).call(a.y);"));

    view->notifyWebViewListenersLoadFinished();
    EXPECT_EQ((std::vector<std::string>{"a.y.n async 100", "b.x.m sync 200"}), installedByStartScripts());
    view->removeJSObjectBinding("a.y");
    EXPECT_EQ((std::vector<std::string>{"b.x.m sync 200"}), installedByStartScripts());
    view->processMessage("pevrixjs://200[]");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("m", calls[0].method);
}

// A page in a process of its own goes on running while its objects are installed, one method at a time.
TEST_F(AbstractWebViewTest, AMethodIsCallableAsSoonAsThePageHasIt) {
    // Sends a message from inside the evaluation that installs f0, before f1 is installed. The
    // view must therefore know the method under its number before it evaluates the script.
    view->pageRuns = [this](const std::string& script) {
        if (script.find("('ext.first')['f0'] = ") != std::string::npos) {
            view->processMessage("pevrixjs://100[1]");
        }
    };
    view->addJSObjectBinding("ext.first", methods("f", 2), "");
    view->notifyWebViewListenersLoadFinished();
    // One call while the binding is added and one while the finished load installs it again.
    ASSERT_EQ(2u, calls.size());
    for (const Call& call : calls) {
        EXPECT_EQ("f0", call.method);
        EXPECT_EQ("[1]", call.arguments);
    }
}

TEST_F(AbstractWebViewTest, AnObjectHoldsAtMostAHundredMethods) {
    view->addJSObjectBinding("full", methods("m", 100), "");
    // The hundredth method has index 99 and so number 199, the last before the range of the next
    // object begins at 200.
    view->processMessage("pevrixjs://199[]");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("m99", calls[0].method);

    try {
        // A method with index 100 would get a number that belongs to the next object, so the whole
        // object is refused.
        view->addJSObjectBinding("over", methods("m", 101), "");
        ADD_FAILURE() << "101 methods were taken";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "registerJSObjectBinding found too many methods in a single object",
                                             "registerJSObjectBinding"));
    }
    calls.clear();
    // 200 would be the first method of the refused object; no call shows that no part of it was
    // registered.
    view->processMessage("pevrixjs://200[]");
    EXPECT_TRUE(calls.empty());

    // Nothing was stored: the next page has only the full object.
    view->evaluated.clear();
    view->notifyWebViewListenersLoadFinished();
    EXPECT_EQ(100u, view->installedMethods().size());
}

TEST_F(AbstractWebViewTest, AnObjectsScriptRunsOnceAfterEachOfItsMethods) {
    // The object's script is evaluated after each method, so three methods give three runs. An
    // object without methods never has its script run, which the second binding checks.
    view->addJSObjectBinding("three", methods("m", 3), "this.ready = true;");
    view->addJSObjectBinding("none", {}, "this.ready = true;");
    int runs = 0;
    for (const std::string& script : view->evaluated) {
        if (script.find("(function(){this.ready = true;}).call(three);") != std::string::npos) {
            ++runs;
        }
        EXPECT_EQ(std::string::npos, script.find("call(none)"));
    }
    EXPECT_EQ(3, runs);
}

TEST_F(AbstractWebViewTest, ResultsReachThePageIntactInsideTheirQuotes) {
    std::string answer;
    // The method is synchronous, and its result is handed over by assigning
    // window.__PevrixJSResult. It reads the answer through a reference, so each case below can
    // change it without binding again.
    view->addJSObjectBinding(
        "o", {method("m", false, [&answer]() { return answer.empty() ? SPString() : String::New(answer); })}, "");
    // The result is JSON placed inside a single-quoted JavaScript string, so whatever would end or
    // alter that string is escaped: a single quote gets a backslash, each backslash is doubled,
    // and CR, LF, U+2028 and U+2029 become escapes. U+2027 shares its first two UTF-8 bytes with
    // those last two and must pass unchanged. The empty case returns a null string, and nothing is
    // evaluated.
    const struct {
        std::string result;
        std::string statement; // empty: nothing is evaluated
    } cases[] = {
        {"[1,{\"a\":\"b\"}]", "window.__PevrixJSResult = JSON.parse('[1,{\"a\":\"b\"}]');"},
        {"[\"it's\"]", "window.__PevrixJSResult = JSON.parse('[\"it\\'s\"]');"},
        {"[\"a\\\\b\\n\"]", "window.__PevrixJSResult = JSON.parse('[\"a\\\\\\\\b\\\\n\"]');"},
        {"\"\r\n\xE2\x80\xA8\xE2\x80\xA9\"", "window.__PevrixJSResult = JSON.parse('\"\\r\\n\\u2028\\u2029\"');"},
        {"\"\xE2\x80\xA7\"", "window.__PevrixJSResult = JSON.parse('\"\xE2\x80\xA7\"');"},
        {"", ""},
    };
    for (const auto& test : cases) {
        answer = test.result;
        view->evaluated.clear();
        view->processMessage("pevrixjs://100[]");
        if (test.statement.empty()) {
            EXPECT_TRUE(view->evaluated.empty());
        } else {
            EXPECT_EQ(std::vector<std::string>{test.statement}, view->evaluated) << test.result;
        }
    }
}

TEST_F(AbstractWebViewTest, AFailingMethodIsLoggedAndAnswersNothing) {
    const std::vector<SPJSObjectBindingMethod> failing = {
        std::make_shared<WebView::JSObjectBindingMethod>(
            "error",
            [](const std::string&, const SPData&, SPError& error) {
                // This method sets an error and also returns a result. The error wins: it is
                // logged and the "[1]" never reaches the page.
                error = std::make_shared<Error>(3, "no such item", SPObject());
                return String::New("[1]");
            },
            false),
        std::make_shared<WebView::JSObjectBindingMethod>(
            "standard",
            [](const std::string&, const SPData&, SPError&) -> SPString { throw std::runtime_error("bad"); }, false),
        std::make_shared<WebView::JSObjectBindingMethod>(
            "other", [](const std::string&, const SPData&, SPError&) -> SPString { throw 42; }, false),
    };
    view->addJSObjectBinding("o", failing, "");
    // Removes the scripts that installed the three methods, so that the list being empty below
    // means no result was sent.
    view->evaluated.clear();
    ::testing::internal::CaptureStdout();
    // An exception leaving processMessage would fail the test here, so all three failures have to
    // end inside the view. A value that is not a std::exception, like the thrown 42, is logged as
    // Unknown.
    view->processMessage("pevrixjs://100[]");
    view->processMessage("pevrixjs://101[]");
    view->processMessage("pevrixjs://102[]");
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(view->evaluated.empty());
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "callMethod Error: no such item"));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "callMethod Error: bad"));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "callMethod Error: Unknown"));
}

TEST_F(AbstractWebViewTest, ListenersHearLoadsInOrderAndNullIsRefused) {
    // Writes one word for each notice, or the error's message for a failed load. "no view" would
    // show that the notice came without its web view.
    class Recorder : public WebViewListener {
    public:
        explicit Recorder(std::vector<std::string>& log) : log(log) {}
        void loadStarted(const SPWebView& view) override { log.push_back(view ? "started" : "no view"); }
        void loadFinished(const SPWebView&) override { log.push_back("finished"); }
        void loadFailed(const SPWebView&, const SPError& error) override { log.push_back(error->getMessage()); }
        SPClass getClass() const override { return WebViewListener::classObject; }
        std::vector<std::string>& log;
    };
    std::vector<std::string> log;
    const auto listener = std::make_shared<Recorder>(log);
    view->addWebViewListener(listener);
    // The second add of the same listener changes nothing: each notice appears once in the log.
    view->addWebViewListener(listener);
    EXPECT_THROW(view->addWebViewListener(SPWebViewListener()), NullPointerException);
    view->notifyWebViewListenersLoadStarted();
    view->notifyWebViewListenersLoadFinished();
    view->notifyWebViewListenersLoadFailed(std::make_shared<Error>(-1, "gone", SPObject()));
    view->removeWebViewListener(listener);
    // Sent after the removal, so the log must still end with "gone".
    view->notifyWebViewListenersLoadStarted();
    EXPECT_EQ((std::vector<std::string>{"started", "finished", "gone"}), log);
}

} // namespace
