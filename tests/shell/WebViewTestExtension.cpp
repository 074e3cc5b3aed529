// shelltest::WebViewTestExtension, an extension service of the test host for
// pages in the web-view script service. Configured as a service and handed to
// that service (named "WebViewService") as an "extension", it is ext.TEST_EXT
// in the page. Every call tells its name and the JSON of its arguments
// ("shelltest: TEST_EXT makeCall echo [1,"a"]", a page function written as
// function(){}), then:
// - "echo": answers the array of its arguments;
// - "callBack": calls its last argument, a page function, with [42], without
//   waiting; "callBackTwice" does so twice;
// - "ask": calls its last argument with [20, 22] and waits for the result,
//   which it tells ("asked <JSON>") and answers;
// - "event": sends the event named by its first argument, with its second
//   argument when there is one;
// - "throw" throws a standard exception, "throwOdd" an int, "refuse" sets the
//   error "TEST_EXT refused";
// - "typed": answers the engine's typed array [0.5, 1.5, 2.5];
// - "reset": resets the web-view service, then loads its first argument (when
//   there is one) resolved against the page's base location, and answers
//   "after reset";
// - "frame": tells the web view's frame and whether it is shown ("frame 0 0
//   320 240 shown");
// - "endTwice": ends the web-view service twice.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationContext.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/util/JSONUtils.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtension.h"
#include "com/tessarine/service/js/JSTypedArrayWrapper.h"
#include "com/tessarine/service/js/JavaScriptServiceWebView.h"

namespace shelltest {

using namespace com::tessarine::core;
using com::tessarine::service::js::AbstractJavaScriptExtension;

class WebViewTestExtension : public AbstractJavaScriptExtension, public framework::Service {
    QPLX_CLASS_OBJECT
public:
    SPObject makeCall(const std::string& functionName, const Arguments& arguments, SPError& error) override {
        tell("makeCall " + functionName + " " + json(arguments));
        if (functionName == "echo") {
            return std::make_shared<Array>(arguments);
        }
        if (functionName == "callBack" || functionName == "callBackTwice") {
            const SPFunction callback = lastFunction(arguments);
            for (int times = functionName == "callBack" ? 1 : 2; times > 0; --times) {
                callback->invokeAsync({Int32::New(42)}, Function::AsyncFunctionCallback());
            }
            return SPObject();
        }
        if (functionName == "ask") {
            const SPObject answer = lastFunction(arguments)->invokeSync({Int32::New(20), Int32::New(22)});
            tell("asked " + util::JSONUtils::SPObjectToJSON(answer));
            return answer;
        }
        if (functionName == "event") {
            notifyEventListeners(getCheckedValueString(arguments, "name", 0),
                                 arguments.size() > 1 ? arguments[1] : SPObject());
            return SPObject();
        }
        if (functionName == "throw") {
            throw std::runtime_error("TEST_EXT broke");
        }
        if (functionName == "throwOdd") {
            throw 7;
        }
        if (functionName == "refuse") {
            error = std::make_shared<Error>(0, "TEST_EXT refused", SPObject());
            return String::New("dropped");
        }
        if (functionName == "typed") {
            const auto typed = com::tessarine::service::js::JSTypedArrayWrapper<float>::New(3);
            for (uint32 index = 0; typed->getData() != nullptr && index < typed->getLength(); ++index) {
                typed->getData()[index] = 0.5f + static_cast<float>(index);
            }
            return typed;
        }
        if (functionName == "reset") {
            return reset(arguments);
        }
        if (functionName == "frame") {
            const gui::SPWebView view = webViewService()->getWebView();
            const Rectangle frame = view->getFrame();
            tell("frame " + number(frame.origin.x) + " " + number(frame.origin.y) + " " + number(frame.size.width) +
                 " " + number(frame.size.height) + (view->isVisible() ? " shown" : " hidden"));
            return SPObject();
        }
        if (functionName == "endTwice") {
            webViewService()->end();
            webViewService()->end();
            tell("ended twice");
            return SPObject();
        }
        return SPObject();
    }

    void makeCallAsync(const std::string& functionName, const Arguments& arguments, SPError& error) override {
        tell("makeCallAsync " + functionName + " " + json(arguments));
        AbstractJavaScriptExtension::makeCallAsync(functionName, arguments, error);
    }

    void extensionInit() override { tell("extensionInit"); }

    std::string getExtensionName() override { return "TEST_EXT"; }

    uint32 getVersionMajor() override { return 0; }
    uint32 getVersionMinor() override { return 0; }
    uint32 getVersionRevision() override { return 1; }
    std::string getVersion() override { return "shell-test"; }
    void init(const framework::SPServiceContext&) override {}
    void end() override {}
    void dependenciesSolved(const framework::SPServiceContext&) override {}

private:
    static void tell(const std::string& notice) {
        std::printf("shelltest: TEST_EXT %s\n", notice.c_str());
        std::fflush(stdout);
    }

    static std::string json(const Arguments& arguments) {
        return util::JSONUtils::SPObjectToJSON(std::make_shared<Array>(arguments));
    }

    static SPFunction lastFunction(const Arguments& arguments) {
        return getCheckedValue<Function>(arguments, "callback", static_cast<unsigned>(arguments.size() - 1));
    }

    static std::string number(float32 value) { return std::to_string(static_cast<int>(value)); }

    static std::shared_ptr<com::tessarine::service::js::JavaScriptServiceWebView> webViewService() {
        return std::dynamic_pointer_cast<com::tessarine::service::js::JavaScriptServiceWebView>(
            framework::Application::getInstance()->getApplicationContext()->getServiceByName("WebViewService"));
    }

    static SPObject reset(const Arguments& arguments) {
        const auto service = webViewService();
        service->reset();
        if (!arguments.empty() && arguments[0]) {
            io::FileSystem::StorageType storage = io::FileSystem::APP_STORAGE;
            std::string path = arguments[0]->toString();
            service->resolvePath(storage, path);
            service->loadFromPath(storage, path);
        }
        return String::New("after reset");
    }
};

} // namespace shelltest

QPLX_REGISTER_CLASS(shelltest::WebViewTestExtension)
