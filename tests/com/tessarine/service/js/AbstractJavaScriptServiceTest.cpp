/*
 * Checks the behaviour that the abstract JavaScript service supplies itself, with a stub subclass
 * and a listener that write down what reaches them as strings. Reloads come back through the
 * overridden loadFromPath, so the order and content of the recorded loads show what the base class
 * asked for. Page notifications go from the service to the listeners, which append to one log
 * shared by the test, so a single comparison covers who was told, how often and in which order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/service/js/AbstractJavaScriptService.h"
#include "support/ExceptionAssertions.h"

using namespace com::tessarine::core;
using namespace com::tessarine::service::js;
using com::tessarine::core::io::FileSystem;

namespace {

// A service whose loads are written down; the rest does nothing.
class TestService : public AbstractJavaScriptService {
public:
    void evaluateJavaScript(const std::string&) override {}
    std::string evaluateJavaScriptWithResult(const std::string&) override { return ""; }
    void evaluateJavaScriptAsync(const std::string&, const EvaluationCallback&) override {}
    void loadFromTemporaryStorage(const std::string& path) override { loadFromPath(FileSystem::TEMPORARY_STORAGE, path); }
    void loadFromPath(FileSystem::StorageType storage, const std::string& path) override {
        loads.push_back(std::to_string(storage) + ":" + path);
        // reload() has no arguments, so the location has to be kept here; the test expects the
        // next reload to repeat this storage and path.
        lastStorage = storage;
        lastPath = path;
    }
    void reset() override {}
    void show() override {}
    void show(const Rectangle&) override {}
    void hide() override {}
    void addJavaScriptExtension(const SPJavaScriptExtension& extension) override { extensions.push_back(extension); }
    void setBaseLocation(FileSystem::StorageType, const std::string&) override {}
    bool shouldAppFinish() override { return true; }
    std::string getURL() override { return ""; }
    void setOption(int32) override {}
    void setWebGLEnabled(bool) override {}
    // An empty pointer is enough, since the test counts the extensions added and never uses one.
    SPJavaScriptExtension createApplicationJSExtension() override { return SPJavaScriptExtension(); }

    using AbstractJavaScriptService::notifyPageFailed;
    using AbstractJavaScriptService::notifyPageLoaded;

    std::vector<std::string> loads;
    std::vector<SPJavaScriptExtension> extensions;
};

class RecordingListener : public JavaScriptServiceListener {
public:
    RecordingListener(std::vector<std::string>& log, const std::string& name) : log(log), name(name) {}
    void pageLoaded(const SPJavaScriptService& service) override {
        log.push_back(name + (service ? " loaded" : " loaded without service"));
        // An empty std::function would throw when called, so the hook is optional. It runs after
        // the log entry, which therefore stays even when the hook removes this listener.
        if (whenTold) {
            whenTold();
        }
    }
    void pageFailed(const SPJavaScriptService&, const SPError& error) override {
        log.push_back(name + " failed: " + error->getMessage());
    }
    SPClass getClass() const override { return JavaScriptServiceListener::classObject; }

    std::function<void()> whenTold;

private:
    // Held by reference, so the log must outlive the listener; the test declares it first for that
    // reason.
    std::vector<std::string>& log;
    std::string name;
};

TEST(AbstractJavaScriptServiceTest, ReloadLoadsTheLastLocationThroughTheService) {
    const auto service = std::make_shared<TestService>();
    service->reload();
    service->loadFromPath(FileSystem::INTERNAL_STORAGE, "game/index.html");
    service->reload();
    // The first entry is the reload made before any load: storage 0 and an empty path give "0:".
    // The other two are the explicit load and its repeat.
    const std::vector<std::string> expected = {"0:", std::to_string(FileSystem::INTERNAL_STORAGE) + ":game/index.html",
                                               std::to_string(FileSystem::INTERNAL_STORAGE) + ":game/index.html"};
    EXPECT_EQ(expected, service->loads);
    service->exposeApplicationExtension();
    EXPECT_EQ(1u, service->extensions.size());
}

TEST(AbstractJavaScriptServiceTest, ListenersAreKeptOnceAndToldOverACopy) {
    std::vector<std::string> log;
    const auto service = std::make_shared<TestService>();
    const auto first = std::make_shared<RecordingListener>(log, "first");
    const auto second = std::make_shared<RecordingListener>(log, "second");
    service->addServiceListener(first);
    service->addServiceListener(first);
    service->addServiceListener(second);
    // Removes a listener while the service is still telling its listeners; second must be told in
    // that round all the same. Capturing by reference also keeps first from owning itself through
    // its own hook.
    first->whenTold = [&] { service->removeServiceListener(first); };
    service->notifyPageLoaded();
    service->notifyPageLoaded();
    service->notifyPageFailed(std::make_shared<Error>(0, "gone", SPObject()));
    // Round one tells both, with first only once despite being added twice; the later load and the
    // failure reach second alone.
    const std::vector<std::string> expected = {"first loaded", "second loaded", "second loaded",
                                               "second failed: gone"};
    EXPECT_EQ(expected, log);

    service->removeServiceListener(second);
    // Removing a listener that is no longer registered must do no harm.
    service->removeServiceListener(second);
    log.clear();
    service->notifyPageLoaded();
    EXPECT_TRUE(log.empty());

    try {
        service->addServiceListener(nullptr);
        // Without this, a call that throws nothing would pass unnoticed.
        ADD_FAILURE() << "took a null listener";
    } catch (const IllegalArgumentException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException",
                                             "The given service listener cannot be null", "addServiceListener"));
    }
}

} // namespace
