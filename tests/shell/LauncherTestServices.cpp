// Services for the launcher's runs of the program, each telling on standard
// output what it is asked ("shelltest: ..."), so that a test reads the run
// from the program's output:
// - shelltest::ScriptService, a script service that loads nothing: it tells
//   loadFromPath, show and set, with the tick they came at;
// - shelltest::DebugDouble, a debug service: it tells setMode, start and
//   setValue;
// - shelltest::Prompter, which counts the ticks and, on the environment's
//   word, makes the application notices and decisions a test asks for;
// - shelltest::TestDownloader, a downloader that moves nothing and reports as
//   the environment says.
//
// The environment:
// - SHELLTEST_DEBUG_LOG=1 lets DEBUG lines through, which no configuration
//   can (ScriptService's init);
// - SHELLTEST_DEACTIVATE_AT=<tick>, SHELLTEST_ACTIVATE_AT=<tick> send the
//   application's deactivation or activation notice at that tick;
// - SHELLTEST_DECIDE_AT=<tick> puts the orientation questions to the
//   application at that tick, changing the launcher's orientations between
//   them;
// - SHELLTEST_LIVEUPDATE=uptodate|all|fail2|repeat|strays: the downloader's
//   answers (see TestDownloader).
// For the script service's runs (the service named "JSService"):
// - SHELLTEST_EVENTS=<tick>:<type>,...: sends the application event of that
//   type at that tick;
// - SHELLTEST_RELOAD_AT=<tick>: the script service loads its game again;
// - SHELLTEST_EVALUATE_AT=<tick>: the script service evaluates "6 * 7" with
//   a callback, telling "evaluate returned" and "evaluated <result>";
// - SHELLTEST_TOUCH_AT=<tick>: one finger down at (50, 40), moved to
//   (52, 41) and lifted there, then a single tap there, through the
//   application's input as the platform feeds it;
// - SHELLTEST_EXIT_ANSWER=<button>: 100 ms after the questions of
//   SHELLTEST_DECIDE_AT, the script service hears that its exit box was
//   answered with that button, as the platform's box would tell it (a
//   headless run has no frames then, so no simulation line could answer).

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/framework/ApplicationContext.h"
#include "com/tessarine/core/framework/ApplicationEvent.h"
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerSetup.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/gui/MessageBoxEvent.h"
#include "com/tessarine/core/gui/MessageBoxListener.h"
#include "com/tessarine/core/input/Input.h"
#include "com/tessarine/core/input/Touch.h"
#include "com/tessarine/core/util/Resource.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/ResourceManagerDelegate.h"
#include "com/tessarine/core/util/ResourceManagerDownloader.h"
#include "com/tessarine/service/debug/DebugService.h"
#include "com/tessarine/service/js/AbstractJavaScriptService.h"

namespace shelltest {

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

namespace {

uint32 ticksSeen = 0;

void tell(const std::string& notice) {
    std::printf("shelltest: %s\n", notice.c_str());
    std::fflush(stdout);
}

// The number in the environment variable, or 0 without one.
unsigned environmentNumber(const char* name) {
    const char* const value = std::getenv(name);
    unsigned number = 0;
    return value != nullptr && std::sscanf(value, "%u", &number) == 1 ? number : 0;
}

std::string environmentText(const char* name) {
    const char* const value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The service versions of the doubles.
class DoubleService : public Service {
public:
    uint32 getVersionMajor() override { return 0; }
    uint32 getVersionMinor() override { return 0; }
    uint32 getVersionRevision() override { return 1; }
    std::string getVersion() override { return "shell-test"; }
    void init(const SPServiceContext&) override {}
    void end() override {}
    void dependenciesSolved(const SPServiceContext&) override {}
};

} // namespace

class ScriptService : public com::tessarine::service::js::AbstractJavaScriptService, public DoubleService {
    QPLX_CLASS_OBJECT
public:
    void init(const SPServiceContext&) override {
        if (environmentText("SHELLTEST_DEBUG_LOG") == "1") {
            Logger::setMinimumLevel(Logger::LEVEL_DEBUG);
        }
    }

    void set(const std::string& key, const SPObject& value) override {
        const std::shared_ptr<Service> service = std::dynamic_pointer_cast<Service>(value);
        tell("set " + key + "=" + (service ? "service " + service->getVersion() : value ? value->toString() : "null"));
    }

    void loadFromPath(com::tessarine::core::io::FileSystem::StorageType storage, const std::string& path) override {
        tell("loadFromPath " + std::to_string(storage) + " " + path + " at tick " + std::to_string(ticksSeen));
    }
    void show() override { tell("show"); }
    bool shouldAppFinish() override {
        tell("shouldAppFinish");
        return true;
    }

    com::tessarine::service::js::SPJavaScriptExtension createApplicationJSExtension() override {
        return com::tessarine::service::js::SPJavaScriptExtension();
    }
    void evaluateJavaScript(const std::string&) override {}
    std::string evaluateJavaScriptWithResult(const std::string&) override { return ""; }
    void evaluateJavaScriptAsync(const std::string&, const EvaluationCallback&) override {}
    void loadFromTemporaryStorage(const std::string&) override {}
    void reset() override {}
    void show(const Rectangle&) override {}
    void hide() override {}
    void addJavaScriptExtension(const com::tessarine::service::js::SPJavaScriptExtension&) override {}
    void setBaseLocation(com::tessarine::core::io::FileSystem::StorageType, const std::string&) override {}
    std::string getURL() override { return ""; }
    void setOption(int32) override {}
    void setWebGLEnabled(bool) override {}
};

class DebugDouble : public Object, public DoubleService, public com::tessarine::service::debug::DebugService {
    QPLX_CLASS_OBJECT
public:
    void start() override { tell("debug start"); }
    void setValue(const std::string& name, const SPObject& value) override {
        tell("debug setValue " + name + "=" + (value ? value->toString() : "null"));
    }
    void setMode(int32 mode) override { tell("debug setMode " + std::to_string(mode)); }
};

class Prompter : public ApplicationAdapter, public DoubleService {
    QPLX_CLASS_OBJECT
public:
    void applicationTick(const SPApplicationEvent&) override {
        ++ticksSeen;
        const SPApplication application = Application::getInstance();
        if (ticksSeen == environmentNumber("SHELLTEST_DEACTIVATE_AT")) {
            tell("deactivating");
            application->notifyApplicationDeactivating(SPObject());
        }
        if (ticksSeen == environmentNumber("SHELLTEST_ACTIVATE_AT")) {
            tell("activating");
            application->notifyApplicationActivated(SPObject());
        }
        if (ticksSeen == environmentNumber("SHELLTEST_DECIDE_AT")) {
            decide(application);
            answerExitBox(application);
        }
        promptScriptService(application);
    }

    void init(const SPServiceContext&) override {
        if (environmentText("SHELLTEST_DEBUG_LOG") == "1") {
            Logger::setMinimumLevel(Logger::LEVEL_DEBUG);
        }
    }

private:
    // ---- The script service's native triggers ----
    static void promptScriptService(const SPApplication& application) {
        std::istringstream events(environmentText("SHELLTEST_EVENTS"));
        for (std::string event; std::getline(events, event, ',');) {
            unsigned tick = 0;
            unsigned type = 0;
            if (std::sscanf(event.c_str(), "%u:%u", &tick, &type) == 2 && tick == ticksSeen) {
                tell("event " + std::to_string(type));
                application->notifyApplicationEvent(static_cast<ApplicationEvent::EventType>(type), SPObject());
            }
        }
        const auto scriptService = std::dynamic_pointer_cast<com::tessarine::service::js::JavaScriptService>(
            application->getApplicationContext()->getServiceByName("JSService"));
        if (!scriptService) {
            return;
        }
        if (ticksSeen == environmentNumber("SHELLTEST_RELOAD_AT")) {
            tell("reload");
            scriptService->reload();
        }
        if (ticksSeen == environmentNumber("SHELLTEST_TOUCH_AT")) {
            touch(application);
        }
        if (ticksSeen == environmentNumber("SHELLTEST_EVALUATE_AT")) {
            scriptService->evaluateJavaScriptAsync(
                "6 * 7", [](const std::string& result, const SPError&) { tell("evaluated " + result); });
            tell("evaluate returned");
        }
    }

    static void touch(const SPApplication& application) {
        const std::shared_ptr<com::tessarine::core::input::Input> input = application->getInput();
        static int finger = 0;
        const com::tessarine::core::input::SPTouch touch = input->getTouchForOriginalTouch(&finger);
        touch->update(50, 40, 1);
        input->notifyTouchListenersTouchStart({touch});
        touch->update(52, 41, 1);
        input->notifyTouchListenersTouchMove({touch});
        input->releaseTouchForOriginalTouch(&finger);
        input->notifyTouchListenersTouchEnd({touch});
        input->notifyGestureListenersSingleTap(Point2D(52, 41));
    }

    static void answerExitBox(const SPApplication& application) {
        if (environmentText("SHELLTEST_EXIT_ANSWER").empty()) {
            return;
        }
        const int32 button = static_cast<int32>(environmentNumber("SHELLTEST_EXIT_ANSWER"));
        application->getScheduler()->callFunctionAfterDelay(
            [application, button]() {
                const SPService service = application->getApplicationContext()->getServiceByName("JSService");
                const auto listener = std::dynamic_pointer_cast<com::tessarine::core::gui::MessageBoxListener>(service);
                if (listener) {
                    tell("exit box answered " + std::to_string(button));
                    listener->messageBoxButtonPressed(std::make_shared<com::tessarine::core::gui::MessageBoxEvent>(
                        std::dynamic_pointer_cast<Object>(service), button));
                }
            },
            100);
    }
    // ---- End of the script service's native triggers ----

    static std::string ask(const SPApplication& application, uint32 type, const SPObject& data) {
        try {
            const SPApplicationDecisionMakerResponse response =
                application->makeADecision(std::make_shared<ApplicationDecisionMakerData>(type, data));
            if (!response) {
                return "none";
            }
            const SPNumber number = std::dynamic_pointer_cast<Number>(response->getData());
            return std::to_string(response->getType()) + " " + (number ? number->toString() : "?");
        } catch (const std::exception& e) {
            return std::string("error ") + e.what();
        }
    }

    // The launcher's answers to the platform's questions, under the configured orientations and others.
    static void decide(const SPApplication& application) {
        const auto setup = std::dynamic_pointer_cast<ApplicationDecisionMakerSetup>(application->getApplicationDecisionMaker());
        tell("decision 1: " + ask(application, 1, SPObject()));
        tell("decision 0 of 8: " + ask(application, 0, Int32::New(8)));
        tell("decision 4: " + ask(application, 4, SPObject()));
        tell("decision 5: " + ask(application, 5, SPObject()));
        if (!setup) {
            tell("no decision maker setup");
            return;
        }
        setup->setPreferredOrientation(12);
        tell("decision 0 of 8 under 12: " + ask(application, 0, Int32::New(8)));
        setup->setPreferredOrientation(0);
        tell("decision 1 under 0: " + ask(application, 1, SPObject()));
    }
};

/*!
 Reports, by SHELLTEST_LIVEUPDATE: "uptodate", that nothing is to be
 synchronised; otherwise that everything is, announcing the remote resources
 and the end at once, and then:
 - "all": every resource asked for is available;
 - "fail2": the second one asked for fails;
 - "repeat": every one is reported available twice;
 - "strays": resources nobody asked for are reported around the announcement
   and beside every one asked for.
*/
class TestDownloader : public Object, public com::tessarine::core::util::ResourceManagerDownloader {
    QPLX_CLASS_OBJECT
public:
    void init(const std::string&, const com::tessarine::core::util::SPResourceManager&) override {}
    void end() override {}

    void checkForUpdates(com::tessarine::core::util::ResourceManagerDelegate* delegate) override {
        tell("downloader check");
        delegate->updateCheckFinished(mode() == "uptodate");
    }

    void synchronize(const std::map<std::string, com::tessarine::core::util::Resource*>& resources,
                     com::tessarine::core::util::ResourceManagerDelegate* delegate) override {
        std::vector<std::string> ids;
        for (const auto& resource : resources) {
            ids.push_back(resource.first);
        }
        if (mode() == "strays") {
            delegate->resourceAvailable("nonesuch");
        }
        delegate->resourcesSynchronizationStarted(ids);
        delegate->resourcesSynchronizationFinished();
        if (mode() == "strays") {
            delegate->resourceAvailable("ghost");
            delegate->resourceError("ghost", 7);
            delegate->resourcesSynchronizationFinished();
        }
    }

    void download(com::tessarine::core::util::Resource* resource,
                  com::tessarine::core::util::ResourceManagerDelegate* delegate) override {
        ++asked;
        tell("downloader fetch " + resource->id + " remote " + (resource->remote ? "yes" : "no") + " in storage " +
             std::to_string(resource->storage));
        if (mode() == "fail2" && asked == 2) {
            delegate->resourceError(resource->id, 0);
            return;
        }
        if (mode() == "strays") {
            delegate->resourceAvailable("stray");
        }
        delegate->resourceProgress(resource->id, 50);
        delegate->resourceAvailable(resource->id);
        if (mode() == "repeat") {
            delegate->resourceAvailable(resource->id);
        }
    }

    void update(com::tessarine::core::util::Resource* resource,
                com::tessarine::core::util::ResourceManagerDelegate* delegate) override {
        download(resource, delegate);
    }

    bool isUpToDate(const std::string&) override { return false; }

private:
    static std::string mode() { return environmentText("SHELLTEST_LIVEUPDATE"); }

    uint32 asked = 0;
};

} // namespace shelltest

QPLX_REGISTER_CLASS(shelltest::ScriptService)
QPLX_REGISTER_CLASS(shelltest::DebugDouble)
QPLX_REGISTER_CLASS(shelltest::Prompter)
QPLX_REGISTER_CLASS(shelltest::TestDownloader)
