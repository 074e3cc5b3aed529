// The ad model: services keep and release their ads, ads tell their
// listeners, and the registry of custom networks.

#include <gtest/gtest.h>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/service/ad/AdInfo.h"
#include "com/tessarine/service/ad/AdTestDoubles.h"

namespace {

using namespace adtest;
using com::tessarine::core::Class;

// Drives ads and services through doubles, the logging ones writing what happens to them into one
// vector, so a single comparison covers both which calls were made and their order across ads and
// listeners. A test hands its log to each logging double, acts on a service or an ad, and compares
// the whole log, so an extra call fails it just as a missing one does. Misuse is checked through
// thrown, which gives the exception's text for matching. The registry and class name tests keep no
// log and look at the answers directly.
typedef std::vector<std::string> Log;

TEST(AdModelTest, AServiceKeepsEachAdOnceAndReleasesOnlyItsOwnInCreationOrder) {
    Log log;
    const auto service = std::make_shared<BareAdService>();
    const auto a = std::make_shared<LoggingAd>(log, "a");
    const auto b = std::make_shared<LoggingAd>(log, "b");
    const auto c = std::make_shared<LoggingAd>(log, "c");
    service->add(a);
    service->add(a);
    EXPECT_EQ(1u, service->getAds().size()) << "the same ad twice is kept once";
    // The stranger writes to the same log, so a release of it would show up as a line there.
    service->remove(std::make_shared<LoggingAd>(log, "stranger"));
    EXPECT_TRUE(log.empty()) << "a stranger is not released";
    service->add(b);
    service->add(c);
    service->end();
    EXPECT_EQ((Log{"a release", "b release", "c release"}), log);
    EXPECT_TRUE(service->getAds().empty());
    // Emptied so that the check after the second end sees only what that end adds.
    log.clear();
    service->end();
    EXPECT_TRUE(log.empty()) << "a second end releases nothing more";

    EXPECT_NE(std::string::npos, thrown([&] { service->add(nullptr); }).find("The given ad cannot be null"));
    EXPECT_NE(std::string::npos, thrown([&] { service->remove(nullptr); }).find("The given ad cannot be null"));
}

// The first listener is added twice but expected once per event, in the place of its first adding.
TEST(AdModelTest, ListenersAreToldOnceEachInOrderAndOneMayReleaseTheAdMeanwhile) {
    Log log;
    const auto ad = std::make_shared<LoggingAd>(log, "ad");
    const auto first = std::make_shared<LoggingListener>(log, "first");
    const auto second = std::make_shared<LoggingListener>(log, "second");
    ad->addAdListener(first);
    ad->addAdListener(second);
    ad->addAdListener(first);
    EXPECT_EQ(nullptr, ad->getAdInfo()) << "no info before an ad is ready";
    ad->ready(std::make_shared<AdInfo>("mopub", 640, 100));
    ASSERT_NE(nullptr, ad->getAdInfo());
    EXPECT_EQ(640u, ad->getAdInfo()->getWidth());
    EXPECT_EQ(100u, ad->getAdInfo()->getHeight());

    // The first listener releases the ad while it is told: the walk goes on over what it started with.
    first->onShown = [&ad] { ad->release(); };
    ad->show();
    // The expected log ends with "second shown", so this call must add no line after the release.
    ad->hide();
    EXPECT_EQ((Log{"first ready mopub", "second ready mopub", "first shown", "ad release", "second shown"}), log);

    EXPECT_NE(std::string::npos,
              thrown([&] { ad->addAdListener(nullptr); }).find("The given adListener cannot be null"));
    ad->removeAdListener(first); // not there any more: nothing happens
}

TEST(AdModelTest, TheRegistryKeepsTheFirstServiceOfANetwork) {
    const auto registry = std::make_shared<BareAdService>();
    const auto first = std::make_shared<BareAdService>();
    const auto second = std::make_shared<BareAdService>();
    EXPECT_EQ(nullptr, registry->getAdServiceForNetwork("flurry"));
    registry->addCustomEventListener(first, "flurry");
    registry->addCustomEventListener(second, "flurry");
    EXPECT_EQ(first, registry->getAdServiceForNetwork("flurry"));
    // The name alone decides: first is the one registered, second is the one passed, and the entry
    // goes all the same.
    registry->removeCustomEventListener(second, "flurry");
    EXPECT_EQ(nullptr, registry->getAdServiceForNetwork("flurry")) << "removed by name, whichever service";
    registry->addCustomEventListener(second, "flurry");
    EXPECT_EQ(second, registry->getAdServiceForNetwork("flurry"));

    // The calls are stored here and run only in the loop below, each under its own trace. The null
    // cases use a valid name, so the listener is the one thing to refuse.
    const struct {
        const char* what;
        std::function<void()> call;
        const char* text;
    } failures[] = {
        {"add null", [&] { registry->addCustomEventListener(nullptr, "x"); }, "The given listener cannot be null"},
        {"remove null", [&] { registry->removeCustomEventListener(nullptr, "x"); },
         "The given listener cannot be null"},
        {"empty name", [&] { registry->getAdServiceForNetwork(""); }, "The given network name cannot be empty"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        const std::string message = thrown(failure.call);
        // Position 0 means that the message starts with the exception's class name, so the type is
        // checked together with the text.
        EXPECT_EQ(0u, message.find("NullPointerException: " + std::string(failure.text))) << message;
    }
}

TEST(AdModelTest, TheModelsClassesAreKnownByNameAndOnlyTheServicesAreCreatable) {
    static const char* const model[] = {
        "com::tessarine::service::ad::AbstractAd",
        "com::tessarine::service::ad::AdInfo",
        "com::tessarine::service::ad::Ad",
        "com::tessarine::service::ad::AdService",
        "com::tessarine::service::ad::AdListener",
        "com::tessarine::service::ad::AdEvent",
        "com::tessarine::service::ad::AdBanner",
        "com::tessarine::service::ad::AdFullScreen",
        "com::tessarine::service::ad::AbstractAdService",
        "com::tessarine::service::ad::CustomAdServiceManager",
        "com::tessarine::service::ad::AbstractCustomAdServiceManager",
        "com::tessarine::service::ad::CustomAd",
        "com::tessarine::service::ad::AbstractCustomAd",
        "com::tessarine::service::ad::CustomAdListener",
    };
    for (const char* name : model) {
        SCOPED_TRACE(name);
        const auto found = Class::forName(name);
        // Stops the test on an unknown name, because the next line goes through the pointer.
        ASSERT_NE(nullptr, found);
        // AdInfo is refused here too, although it can be constructed directly with a network and a
        // size, as the listener test does.
        EXPECT_THROW(found->newInstance(), com::tessarine::core::IllegalStateException);
    }
    // These are the two names that the service configuration uses as serviceClassName, so they
    // have to be creatable from the name alone.
    for (const char* name :
         {"com::tessarine::service::ad::AdServiceJSExtension", "ios::com::tessarine::service::ad::IOSAdServiceMoPub"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(nullptr, Class::forName(name)->newInstance());
    }
}

} // namespace
