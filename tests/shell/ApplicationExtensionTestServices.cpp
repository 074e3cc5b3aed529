// Services for the runs of the application extension, each telling on standard
// output what it is asked or sees ("shelltest: ..."):
// - shelltest::BridgeDouble, a script service to configure as the engine
//   service's "bridgeJavaScriptService": it tells setOption and every script
//   it runs, answers "bridge:<script>" (asynchronously on the next pass), and
//   for the script "pageload" or "pagefail" tells its listeners, on the next
//   pass, that its page loaded (URL "bridge://page") or failed ("the bridged
//   page failed");
// - shelltest::ExtensionPrompter, which counts the ticks and, on the
//   environment's word:
//   - SHELLTEST_SUSPEND_AT=<tick>: the application's suspension notice, then
//     its activation notice, as the platform sends them around a stay in the
//     background;
//   - SHELLTEST_REDUCER_AT=<tick>,...: at each of those ticks, tells the texture reducer's threshold and
//     its installed rules ("reducer 512 allow [a][b] deny [c]", "none" for no
//     rules).

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/js/AbstractJavaScriptService.h"
#include "com/tessarine/service/js/TextureReducerRules.h"
#include "com/tessarine/service/js/WebKitTexture.h"

namespace shelltest {

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

namespace {

void tell(const std::string& notice) {
    std::printf("shelltest: %s\n", notice.c_str());
    std::fflush(stdout);
}

// Whether tick is one of the comma-separated numbers of the environment variable.
bool isTickOf(const char* name, uint32 tick) {
    const char* const value = std::getenv(name);
    std::istringstream ticks(value != nullptr ? value : "");
    for (std::string each; std::getline(ticks, each, ',');) {
        unsigned number = 0;
        if (std::sscanf(each.c_str(), "%u", &number) == 1 && number == tick) {
            return true;
        }
    }
    return false;
}

void later(const std::function<void()>& task) {
    Application::getInstance()->getScheduler()->callFunctionAfterDelay(task, 0);
}

// The service versions of the doubles.
class ExtensionDoubleService : public Service {
public:
    uint32 getVersionMajor() override { return 0; }
    uint32 getVersionMinor() override { return 0; }
    uint32 getVersionRevision() override { return 1; }
    std::string getVersion() override { return "extension-test"; }
    void init(const SPServiceContext&) override {}
    void end() override {}
    void dependenciesSolved(const SPServiceContext&) override {}
};

std::string rulesText(const std::vector<std::string>& rules) {
    std::string text;
    for (const std::string& rule : rules) {
        text += "[" + rule + "]";
    }
    return text;
}

} // namespace

class BridgeDouble : public com::tessarine::service::js::AbstractJavaScriptService, public ExtensionDoubleService {
    QPLX_CLASS_OBJECT
public:
    // The engine service names itself back; the double keeps nothing of it.
    void set(const std::string& key, const SPObject&) override { tell("bridge set " + key); }

    std::string evaluateJavaScriptWithResult(const std::string& script) override {
        tell("bridge runs " + script);
        if (script == "pageload" || script == "pagefail") {
            const std::shared_ptr<BridgeDouble> self = getSPThis<BridgeDouble>();
            later([self, script]() {
                if (script == "pageload") {
                    self->notifyPageLoaded();
                } else {
                    self->notifyPageFailed(std::make_shared<Error>(0, "the bridged page failed", SPObject()));
                }
            });
        }
        return "bridge:" + script;
    }
    void evaluateJavaScriptAsync(const std::string& script, const EvaluationCallback& callback) override {
        tell("bridge runs later " + script);
        const std::string result = "bridge:" + script;
        later([callback, result]() { callback(result, SPError()); });
    }
    void evaluateJavaScript(const std::string& script) override { evaluateJavaScriptWithResult(script); }
    void setOption(int32 option) override { tell("bridge setOption " + std::to_string(option)); }
    std::string getURL() override { return "bridge://page"; }

    com::tessarine::service::js::SPJavaScriptExtension createApplicationJSExtension() override {
        return com::tessarine::service::js::SPJavaScriptExtension();
    }
    void loadFromPath(io::FileSystem::StorageType, const std::string& path) override { tell("bridge loads " + path); }
    bool shouldAppFinish() override { return true; }
    void loadFromTemporaryStorage(const std::string&) override {}
    void reset() override {}
    void show() override {}
    void show(const Rectangle&) override {}
    void hide() override {}
    void addJavaScriptExtension(const com::tessarine::service::js::SPJavaScriptExtension&) override {}
    void setBaseLocation(io::FileSystem::StorageType, const std::string&) override {}
    void setWebGLEnabled(bool) override {}
};

class ExtensionPrompter : public ApplicationAdapter, public ExtensionDoubleService {
    QPLX_CLASS_OBJECT
public:
    void applicationTick(const SPApplicationEvent&) override {
        ++ticks;
        const SPApplication application = Application::getInstance();
        if (isTickOf("SHELLTEST_SUSPEND_AT", ticks)) {
            tell("suspending and activating");
            application->notifyApplicationSuspended(SPObject());
            application->notifyApplicationActivated(SPObject());
        }
        if (isTickOf("SHELLTEST_REDUCER_AT", ticks)) {
            const com::tessarine::service::js::TextureReducerRules* const rules =
                com::tessarine::service::js::WebKitTexture::getTextureReducerRules();
            tell("reducer " + std::to_string(graphics::GraphicsContext::getDefaultTextureReducerThreshold()) +
                 (rules != nullptr
                      ? " allow " + rulesText(rules->getAllowRules()) + " deny " + rulesText(rules->getDenyRules())
                      : std::string(" none")));
        }
    }

private:
    uint32 ticks = 0;
};

} // namespace shelltest

QPLX_REGISTER_CLASS(shelltest::BridgeDouble)
QPLX_REGISTER_CLASS(shelltest::ExtensionPrompter)
