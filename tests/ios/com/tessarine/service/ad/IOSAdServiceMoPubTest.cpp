// The ad service of this platform and its banners and full-screen ads on
// the simulated ad client: units and sizes by device kind, refresh times,
// the point and pixel maths, showing, and custom networks' ads.

#include <gtest/gtest.h>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/service/ad/AdInfo.h"
#include "com/tessarine/service/ad/AdTestBed.h"
#include "com/tessarine/service/ad/AdTestDoubles.h"
#include "ios/com/tessarine/service/ad/IOSMoPubBanner.h"
#include "ios/com/tessarine/service/ad/IOSMoPubFullScreen.h"

namespace {

using namespace adtest;
using com::tessarine::core::Dictionary;
using com::tessarine::core::Rectangle;
using ios::com::tessarine::service::ad::IOSMoPubBanner;
using ios::com::tessarine::service::ad::IOSMoPubFullScreen;

typedef std::vector<std::string> Log;

// Both device kinds are configured side by side and with different names, so a unit chosen for the
// wrong kind shows in the result.
const frameworktest::Entries UNITS = {{"bannerAdUnit-iPhone", text("phone-banner")},
                                      {"bannerAdUnit-iPad", text("pad-banner")},
                                      {"fullscreenAdUnit-iPhone", text("phone-full")},
                                      {"fullscreenAdUnit-iPad", text("pad-full")}};

// Gives null when the service made a banner of another class, or none at all.
std::shared_ptr<IOSMoPubBanner> bannerOf(const SPAdBanner& banner) {
    return std::dynamic_pointer_cast<IOSMoPubBanner>(banner);
}

// The application height decides the device kind, and the kind decides both the key suffix under
// which the unit is looked up and the size asked of the banner view.
TEST(IOSAdServiceMoPubTest, UnitsAndBannerSizesFollowTheDeviceKind) {
    const struct {
        uint32 height;
        const char* bannerUnit;
        const char* fullScreenUnit;
        float32 width, bannerHeight;
    } kinds[] = {
        {768, "pad-banner", "pad-full", 728, 90},
        {480, "phone-banner", "phone-full", 320, 50},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.height);
        if (kind.height == 768 && !AdTestBed::isTablet(768)) {
            continue; // only an x86 machine counts a tall application as a tablet
        }
        // The arguments are the screen scale, the application height and the service's
        // configuration.
        AdTestBed bed(1, kind.height, UNITS);
        const auto banner = bannerOf(bed.service->createAdBanner(nullptr));
        ASSERT_NE(nullptr, banner);
        EXPECT_EQ(kind.bannerUnit, banner->getAdView()->getAdUnit());
        EXPECT_EQ(kind.width, banner->getAdView()->getRequestedSize().width);
        EXPECT_EQ(kind.bannerHeight, banner->getAdView()->getRequestedSize().height);
        EXPECT_FALSE(banner->getAdView()->isTestMode());
        EXPECT_EQ(15000u, banner->getRefreshTimeMs()) << "no \"refresh\" configured: 15 s";
        const auto fullScreen = std::dynamic_pointer_cast<IOSMoPubFullScreen>(bed.service->createAdFullScreen(nullptr));
        ASSERT_NE(nullptr, fullScreen);
        EXPECT_EQ(kind.fullScreenUnit, fullScreen->getInterstitialController()->getAdUnit());
        // The service keeps the ads it creates, here one banner and one full screen, until they
        // are released.
        EXPECT_EQ(2u, bed.service->getAds().size());
        EXPECT_EQ(AbstractAd::classObject, banner->getClass()) << "the network's ads are not registered";
        EXPECT_EQ(AbstractAd::classObject, fullScreen->getClass());
    }
}

TEST(IOSAdServiceMoPubTest, ParamsNameTheUnitOfTheDeviceKindAndMayReplaceTheRefresh) {
    // "refresh" is given in seconds and read back in milliseconds: 20 here becomes 20000, and the
    // 30 in the params below becomes 30000. The ad's own value wins over the service's.
    AdTestBed bed(1, 480, {{"refresh", number(20)}});
    const auto ownRefresh = bannerOf(bed.service->createAdBanner(
        frameworktest::dictionary({{"bannerAdUnit-iPhone", text("mine")}, {"refresh", number(30)}})));
    EXPECT_EQ("mine", ownRefresh->getAdUnitId());
    EXPECT_EQ(30000u, ownRefresh->getRefreshTimeMs());
    const auto serviceRefresh =
        bannerOf(bed.service->createAdBanner(frameworktest::dictionary({{"bannerAdUnit-iPhone", text("mine")}})));
    EXPECT_EQ(20000u, serviceRefresh->getRefreshTimeMs()) << "params without \"refresh\" take the service's";

    // Params without the unit key of this device kind make nothing.
    const std::string message = thrown([&] {
        bed.service->createAdBanner(frameworktest::dictionary({{"bannerAdUnit-iPad", text("pad")}}));
    });
    // Position 0 means that the message starts with this text. Anything may follow it, while a
    // missing text gives npos and fails.
    EXPECT_EQ(0u, message.find("IllegalArgumentException: Key bannerAdUnit-iPhone does not exist in dictionary"))
        << message;
    // The refused call leaves nothing behind: the service still holds the two ads made above, and
    // the client has no third banner view.
    EXPECT_EQ(2u, bed.service->getAds().size());
    EXPECT_EQ(nullptr, bed.client->getBannerView(3));
}

TEST(IOSAdServiceMoPubTest, TheServiceRefusesWhatComesOutOfTurn) {
    AdTestBed bed(1, 480);
    // Never initialised, unlike the bed's service, which is already running and therefore refuses
    // a second init. The two together cover both wrong orders.
    const auto fresh = std::make_shared<ios::com::tessarine::service::ad::IOSAdServiceMoPub>();
    const struct {
        const char* what;
        std::function<void()> call;
        const char* message;
    } refusals[] = {
        {"init twice", [&] { bed.service->init(nullptr); },
         "IllegalStateException: Trying to initialize an already initialized service"},
        {"a banner before init", [&] { fresh->createAdBanner(nullptr); },
         "IllegalStateException: Service not initialized"},
        {"a full screen before init", [&] { fresh->createAdFullScreen(nullptr); },
         "IllegalStateException: Service not initialized"},
        {"a release before init", [&] { fresh->releaseAd(nullptr); }, "IllegalStateException: Service not initialized"},
        {"a null release", [&] { bed.service->releaseAd(nullptr); },
         "NullPointerException: The ad to be released cannot be null."},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        const std::string message = thrown(refusal.call);
        // Each message has to start with the expected text, so the exception's kind is checked
        // along with its wording.
        EXPECT_EQ(0u, message.find(refusal.message)) << message;
    }
    fresh->end(); // not initialised: nothing to end

    Log log;
    const auto stranger = std::make_shared<LoggingAd>(log, "stranger");
    // The service did not create this ad, so the call neither throws, as it does for null, nor
    // leads to anything the ad would log.
    bed.service->releaseAd(stranger);
    EXPECT_TRUE(log.empty()) << "an ad of another service is left alone";
}

TEST(IOSAdServiceMoPubTest, RectanglesArePixelsAndTheViewWorksInPoints) {
    // Setting a rectangle divides pixels by the scale, and reading one multiplies points by it. At
    // scale 2, (0, 100, 640, 100) becomes the frame (0, 50, 320, 50), and the loaded ad of 320 by
    // 50 points is reported as 640 by 100 pixels.
    const struct {
        float32 scale;
        platform::AdBannerView::Frame frame;
        Rectangle reported;
        uint32 readyWidth, readyHeight;
    } scales[] = {
        {1, {0, 100, 640, 100}, Rectangle(0, 100, 320, 50), 320, 50},
        {2, {0, 50, 320, 50}, Rectangle(0, 100, 640, 100), 640, 100},
        {0, {0, 100, 640, 100}, Rectangle(0, 100, 320, 50), 320, 50}, // no screen has it: taken as 1
    };
    for (const auto& each : scales) {
        SCOPED_TRACE(each.scale);
        AdTestBed bed(each.scale, 480);
        Log log;
        const auto banner = bannerOf(bed.service->createAdBanner(nullptr));
        const auto listener = std::make_shared<LoggingListener>(log, "banner");
        banner->addAdListener(listener);
        EXPECT_EQ(0, banner->getRectangle().size.width) << "no content before an ad";

        banner->setRectangle(Rectangle(0, 100, 640, 100));
        const auto frame = banner->getAdView()->getFrame();
        EXPECT_EQ(each.frame.x, frame.x);
        EXPECT_EQ(each.frame.y, frame.y);
        EXPECT_EQ(each.frame.width, frame.width);
        EXPECT_EQ(each.frame.height, frame.height);

        // No size is given, so the ad arrives with 320 by 50 points of content. From here on
        // getRectangle reports the size of that content and not of the frame: at scale 1 the frame
        // is 640 by 100, yet 320 by 50 is reported.
        bed.client->simulate({"banner", "1", "loaded"});
        const Rectangle reported = banner->getRectangle();
        EXPECT_EQ(each.reported.origin.x, reported.origin.x);
        EXPECT_EQ(each.reported.origin.y, reported.origin.y);
        EXPECT_EQ(each.reported.size.width, reported.size.width);
        EXPECT_EQ(each.reported.size.height, reported.size.height);
        ASSERT_NE(nullptr, banner->getAdInfo());
        EXPECT_EQ("mopub", banner->getAdInfo()->getNetworkName());
        // The ad info gives its size in pixels too, so at scale 2 it holds 640 by 100.
        EXPECT_EQ(each.readyWidth, banner->getAdInfo()->getWidth());
        EXPECT_EQ(each.readyHeight, banner->getAdInfo()->getHeight());
    }
}

TEST(IOSAdServiceMoPubTest, ABannerShowsOnlyOnceLoadedAndEachShowIsTold) {
    AdTestBed bed(1, 480);
    Log log;
    const auto banner = bannerOf(bed.service->createAdBanner(nullptr));
    banner->addAdListener(std::make_shared<LoggingListener>(log, "banner"));
    // This load fails before any ad has arrived, so the show that follows has no content to put in
    // view.
    bed.client->simulate({"banner", "1", "failed"});
    banner->show();
    EXPECT_TRUE(log.empty()) << "a failed load changes nothing and show does nothing before an ad";
    EXPECT_FALSE(banner->getAdView()->isInView());

    // The last two values are the width and height of the ad's content.
    bed.client->simulate({"banner", "1", "loaded", "300", "40"});
    banner->setRectangle(Rectangle(10, 20, 300, 40));
    banner->show();
    banner->getAdView()->setFrame({0, 0, 1, 1}); // moved behind the banner's back
    // A repeated show is not skipped because the view is already visible: it applies the stored
    // rectangle again, which brings x back from 0 to 10, and it tells the listeners once more.
    banner->show();
    EXPECT_TRUE(banner->getAdView()->isInView());
    EXPECT_EQ(10, banner->getAdView()->getFrame().x) << "the second show places the view again";
    bed.client->simulate({"banner", "1", "present"});
    bed.client->simulate({"banner", "1", "dismiss"});
    banner->hide();
    EXPECT_FALSE(banner->getAdView()->isInView());
    // The three "shown" entries come from the two shows and from "present", the two "hidden" ones
    // from "dismiss" and from hide(). The failed load and the early show add nothing.
    EXPECT_EQ(
        (Log{"banner ready mopub", "banner shown", "banner shown", "banner shown", "banner hidden", "banner hidden"}),
        log);
}

TEST(IOSAdServiceMoPubTest, AFullScreenPresentsItsReadyAdAndLoadsAgainWhenNoneIsLeft) {
    AdTestBed bed(1, 480);
    Log log;
    const auto fullScreen = bed.service->createAdFullScreen(nullptr);
    // The full-screen interface is cast to Ad to reach the listeners here and the ad info below.
    std::dynamic_pointer_cast<Ad>(fullScreen)->addAdListener(std::make_shared<LoggingListener>(log, "full"));
    ::testing::internal::CaptureStdout();
    fullScreen->show(); // nothing ready: loads
    bed.client->simulate({"fullscreen", "1", "loaded"});
    // An ad is ready now, so this show presents it and does not load. The listeners hear "shown"
    // only when the client reports "appear".
    fullScreen->show();
    bed.client->simulate({"fullscreen", "1", "appear"});
    // Dismissing uses up the only ad, so the controller is asked for another. Together with the
    // first show, that makes the two loads counted below.
    bed.client->simulate({"fullscreen", "1", "disappear"});
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(2u, countOf(output, "fullscreen 1: load")) << "shown without an ad, and dismissed with none left";
    EXPECT_EQ(1u, countOf(output, "fullscreen 1: present"));
    EXPECT_EQ((Log{"full ready mopub", "full shown", "full hidden"}), log);
    const auto info = std::dynamic_pointer_cast<Ad>(fullScreen)->getAdInfo();
    // A full-screen ad reports no size of its own, so both values stay 0.
    EXPECT_EQ(0u, info->getWidth());
    EXPECT_EQ(0u, info->getHeight());
}

// The custom networks: an ad of a network without a service fails at once; one with a service is adopted and
// reports its outcome to the client, a failure after the refresh time unless the ad is released first.
TEST(IOSAdServiceMoPubTest, CustomNetworksAdsAreAdoptedAndTheirFailuresReportedAfterTheRefresh) {
    AdTestBed bed(1, 480, {{"refresh", number(15)}});
    Log log;
    const auto network = std::make_shared<TestNetwork>(log);
    // The name is the key by which a custom event finds its network: "adcolony" is served from now
    // on, while "flurry" has nobody behind it.
    bed.service->addCustomEventListener(network, "adcolony");
    const auto banner = bannerOf(bed.service->createAdBanner(nullptr));
    banner->addAdListener(std::make_shared<LoggingListener>(log, "banner"));

    ::testing::internal::CaptureStdout();
    bed.client->simulate({"banner", "1", "custom", "flurry"});
    std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(1u, countOf(output, "banner 1: custom event failed")) << "no service for flurry: failed at once";

    bed.client->simulate({"banner", "1", "custom", "adcolony"});
    // The network keeps the ad it made for the latest request in last, through which the test
    // plays the network's part.
    ASSERT_NE(nullptr, network->last);
    // Only the address matters: it stands for the custom ad's view and is recognised again in
    // getContentView().
    int view = 0;
    ::testing::internal::CaptureStdout();
    network->last->load(640, 100, &view);
    network->last->begin();
    network->last->end();
    // A failure has two effects at different times. The custom ad goes back to its network at
    // once, which logs "custom release", while the client is told only after the refresh time.
    network->last->fail();
    // The refresh is 15 s, so at 14900 ms the report is still due. The 200 ms passed further down
    // bring the total to 15100 and let it out.
    AdTestBed::pass(14900);
    output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(&view, banner->getAdView()->getContentView());
    EXPECT_EQ(0u, countOf(output, "custom event failed")) << output;
    // The listener hears a custom ad's load, begin and end as ready, shown and hidden, just as for
    // the client's own ads. The failure itself is not among its entries.
    EXPECT_EQ((Log{"custom request", "banner ready custom", "banner shown", "banner hidden", "custom release"}), log);
    EXPECT_TRUE(network->getAds().empty()) << "the failed custom ad is dropped";

    ::testing::internal::CaptureStdout();
    AdTestBed::pass(200);
    output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(1u, countOf(output, "banner 1: custom event failed")) << output;
}

TEST(IOSAdServiceMoPubTest, ADelayedFailureReportDiesWithItsAdAndRefreshZeroReportsOnTheNextPass) {
    // With refresh 0 a failure is still reported from a later pass and not from within fail()
    // itself.
    AdTestBed bed(1, 480, {{"refresh", number(0)}});
    Log log;
    const auto network = std::make_shared<TestNetwork>(log);
    bed.service->addCustomEventListener(network, "chartboost");
    const auto banner = bannerOf(bed.service->createAdBanner(nullptr));
    // Its own 15 s keep this ad's report waiting long enough for the release to come first, while
    // the banner takes the service's 0.
    const auto fullScreen = bed.service->createAdFullScreen(
        frameworktest::dictionary({{"fullscreenAdUnit-iPhone", text("x")}, {"refresh", number(15)}}));

    ::testing::internal::CaptureStdout();
    bed.client->simulate({"banner", "1", "custom", "chartboost"});
    network->last->fail();
    bed.client->simulate({"fullscreen", "1", "custom", "chartboost"});
    network->last->fail();
    // The release has to come after the failure and before time passes, so that a report is
    // already pending when its ad goes away.
    bed.service->releaseAd(std::dynamic_pointer_cast<Ad>(fullScreen));
    AdTestBed::pass(0);
    // This goes beyond the full screen's 15 s, so a report that outlived its ad would have been
    // printed by now. It also shows that the banner's failure is told once and not repeated.
    AdTestBed::pass(20000);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(1u, countOf(output, "banner 1: custom event failed")) << output;
    EXPECT_EQ(0u, countOf(output, "fullscreen 1: custom event failed")) << "released before its report";
}

// A custom ad may report while its ad releases it (a network that closes its ad on the way out), or later from a
// call of its own still on its way. Neither reaches the released ad, its listeners or the client, and the custom ad
// goes back to its network.
TEST(IOSAdServiceMoPubTest, NothingACustomAdReportsDuringOrAfterItsAdsReleaseReachesThatAd) {
    int view = 0;
    // Each report is made twice, first from inside the release and then after it, so both moments
    // are tried with the same call.
    const struct {
        const char* report;
        std::function<void(CustomTestAd&)> call;
    } reports[] = {
        {"loaded", [&view](CustomTestAd& ad) { ad.load(300, 50, &view); }},
        {"action began", [](CustomTestAd& ad) { ad.begin(); }},
        {"action ended", [](CustomTestAd& ad) { ad.end(); }},
        {"failed", [](CustomTestAd& ad) { ad.fail(); }},
    };
    for (const char* kind : {"banner", "fullscreen"}) {
        // Two kinds of ad and four reports make eight runs, each with its own log, service and
        // network, so nothing carries over between them.
        for (const auto& each : reports) {
            SCOPED_TRACE(std::string(kind) + " " + each.report);
            // Before the bed: ending the service at its end must not find the log gone.
            Log log;
            AdTestBed bed(1, 480, {{"refresh", number(0)}});
            const auto network = std::make_shared<TestNetwork>(log);
            bed.service->addCustomEventListener(network, "adcolony");
            const SPAd ad = std::string(kind) == "banner"
                                ? std::dynamic_pointer_cast<Ad>(bed.service->createAdBanner(nullptr))
                                : std::dynamic_pointer_cast<Ad>(bed.service->createAdFullScreen(nullptr));
            ad->addAdListener(std::make_shared<LoggingListener>(log, "ad"));
            bed.client->simulate({kind, "1", "custom", "adcolony"});
            // Holding the custom ad here keeps it alive once its network has let go of it, which
            // the late call after the release depends on.
            const std::shared_ptr<CustomTestAd> custom = network->last;
            ASSERT_NE(nullptr, custom);
            // The hook must be in place before releaseAd, since it runs while the custom ad is
            // being released.
            custom->onRelease = each.call;

            ::testing::internal::CaptureStdout();
            bed.service->releaseAd(ad);
            each.call(*custom);
            // With refresh 0 a failure report that was wrongly queued would come out on this pass,
            // and the long pass after it catches one queued with a delay.
            AdTestBed::pass(0);
            AdTestBed::pass(20000);
            const std::string output = ::testing::internal::GetCapturedStdout();
            // The shorter text "custom event" is searched for on purpose: it matches a report of
            // any outcome, not only a failed one.
            EXPECT_EQ(0u, countOf(output, "custom event")) << output;
            // Nothing from the ad's listener appears between the request and the release. The
            // release stands there once, although a failure also hands the custom ad back, so the
            // two must not add up.
            EXPECT_EQ((Log{"custom request", "custom release"}), log);
            EXPECT_TRUE(network->getAds().empty()) << "handed back to its network";
        }
    }
}

} // namespace
