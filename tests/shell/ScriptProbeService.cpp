// shelltest::ScriptProbe, an extension service of the test host that lets a
// game's script reach what only native code can see or set. Configured as a
// service and handed to the script service as an "extension", it is
// "ext.QPLX_TEST_PROBE" in the page, with the calls:
// - makeImage(width, height): a native texture of that size, opaque green,
//   handed to the script as an Image through the extension's delegates;
// - reduceTextures(threshold, denyRule...): the texture reducer's threshold,
//   and its deny rules when any are given (none installed otherwise);
// - logMemoryInfo(): the texture memory report in the log;
// - protectedCount(): how many script values the engine holds protected;
// - storeWrites(): how many times local storage's file "ls.cdf" has been
//   written (renamed into place) since the first call, which starts counting,
//   once every change made so far is saved (the saves run on a thread of
//   their own);
// - endRun(): ends the run after the current pass of the main loop, as the end
//   of its frames would: a game that waits on the system's time (requests,
//   streams) runs with --frames 0 and says when it is done.
// - reloadOnce(): the script service loads its game again right after the
//   call, telling "shelltest: reload" as SHELLTEST_RELOAD_AT does; only the
//   first call of a run does, so that a game can ask when it is ready.

#include <JavaScriptCore/JavaScript.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationContext.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtension.h"
#include "com/tessarine/service/js/JavaScriptService.h"
#include "com/tessarine/service/js/TextureReducerRules.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "com/tessarine/service/js/core/LocalStorageManager.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "platform/MainLoop.h"

// The engine's own statistics of its heap, protected values among them.
extern "C" JSObjectRef JSGetMemoryUsageStatistics(JSContextRef ctx);

namespace shelltest {

using namespace com::tessarine::core;
using com::tessarine::service::js::AbstractJavaScriptExtension;
using com::tessarine::service::js::TextureReducerRules;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::WebKitTexture;

class ScriptProbe : public AbstractJavaScriptExtension, public framework::Service {
    QPLX_CLASS_OBJECT
public:
    SPObject makeCall(const std::string& functionName, const Arguments& arguments, SPError&) override {
        if (functionName == "makeImage") {
            return makeImage(number(arguments, 0), number(arguments, 1));
        }
        if (functionName == "reduceTextures") {
            graphics::GraphicsContext::setDefaultTextureReducerThreshold(number(arguments, 0));
            WebKitTexture::clearTextureReducerRules();
            if (arguments.size() > 1) {
                TextureReducerRules rules;
                for (size_t i = 1; i < arguments.size(); ++i) {
                    rules.addDenyRule(getCheckedValueString(arguments, "denyRule", static_cast<unsigned>(i)));
                }
                WebKitTexture::setTextureReducerRules(rules);
            }
            return SPObject();
        }
        if (functionName == "logMemoryInfo") {
            WebKitTexture::logMemoryInfo();
            return SPObject();
        }
        if (functionName == "protectedCount") {
            const JSContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
            return Int32::New(com::tessarine::service::js::utils::JSUtilities::getPropertyAsInt32(
                ctx, JSGetMemoryUsageStatistics(ctx), "protectedObjectCount", -1));
        }
        if (functionName == "storeWrites") {
            return Int32::New(countStoreWrites());
        }
        if (functionName == "endRun") {
            platform::MainLoop::getMain().stop();
            return SPObject();
        }
        if (functionName == "reloadOnce") {
            // After the script's call has returned, and once a run: the game loaded again calls again.
            if (!reloadAsked) {
                reloadAsked = true;
                platform::MainLoop::getMain().post([]() {
                    const auto application = framework::Application::getInstance();
                    const auto scripts = std::dynamic_pointer_cast<com::tessarine::service::js::JavaScriptService>(
                        application->getApplicationContext()->getServiceByName("JSService"));
                    if (scripts) {
                        std::printf("shelltest: reload\n");
                        std::fflush(stdout);
                        scripts->reload();
                    }
                });
            }
            return SPObject();
        }
        throw Exception("Unknown functionName");
    }

    std::string getExtensionName() override { return "QPLX_TEST_PROBE"; }

    uint32 getVersionMajor() override { return 0; }
    uint32 getVersionMinor() override { return 0; }
    uint32 getVersionRevision() override { return 1; }
    std::string getVersion() override { return "shell-test"; }
    void init(const framework::SPServiceContext&) override {}
    void end() override {
        if (storeWatch >= 0) {
            close(storeWatch);
            storeWatch = -1;
        }
    }
    void dependenciesSolved(const framework::SPServiceContext&) override {}

private:
    bool reloadAsked = false;
    // Watches the internal storage folder from the first call on, and counts the files renamed to "ls.cdf" there.
    int32 countStoreWrites() {
        if (storeWatch < 0) {
            const std::string folder =
                boost::filesystem::path(framework::Application::getInstance()->getFileSystem()->getFullPath(
                                            io::FileSystem::INTERNAL_STORAGE, "ls.cdf"))
                    .parent_path()
                    .string();
            boost::filesystem::create_directories(folder);
            storeWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (storeWatch < 0 || inotify_add_watch(storeWatch, folder.c_str(), IN_MOVED_TO) < 0) {
                throw Exception("storeWrites cannot watch " + folder);
            }
            return storeWrites;
        }
        com::tessarine::service::js::core::LocalStorageManager::getInstace().finishSaves();
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(storeWatch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string(event->name) == "ls.cdf") {
                    ++storeWrites;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return storeWrites;
    }

    static int32 number(const Arguments& arguments, unsigned index) {
        return getCheckedValue<Number>(arguments, "number", index)->int32Value();
    }

    int storeWatch = -1;
    int32 storeWrites = 0;

    SPObject makeImage(int32 width, int32 height) {
        if (width <= 0 || height <= 0) {
            throw Exception("makeImage needs a width and a height above 0");
        }
        std::vector<uint8> green;
        for (int32 i = 0; i < width * height; ++i) {
            green.insert(green.end(), {0, 255, 0, 255});
        }
        const SPImage image = std::make_shared<Image>();
        image->initWithBytes(green.data(), static_cast<int64>(green.size()), Image::FORMAT_RAW, width, height, 8);
        const SPTexture2D texture = std::make_shared<Texture2D>();
        if (!texture->initWithImage(image)) {
            throw Exception("makeImage could not build its texture");
        }
        return makeImageFromTexture(texture, Dimension2D(static_cast<float32>(width), static_cast<float32>(height)));
    }
};

} // namespace shelltest

QPLX_REGISTER_CLASS(shelltest::ScriptProbe)
