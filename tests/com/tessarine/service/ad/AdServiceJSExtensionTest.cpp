// The ad extension's commands and events, on the platform's ad service and
// its simulated client.

#include <gtest/gtest.h>

#include <sstream>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/ad/AdServiceJSExtension.h"
#include "com/tessarine/service/ad/AdTestBed.h"
#include "com/tessarine/service/ad/AdTestDoubles.h"
#include "com/tessarine/service/js/JavaScriptExtensionDelegate.h"

namespace {

using namespace adtest;
using com::tessarine::core::Dictionary;
using com::tessarine::core::Number;
using com::tessarine::core::SPObject;
using com::tessarine::service::js::JavaScriptExtensionDelegate;

// Places the extension between a recorded script side and a simulated ad client, and checks what
// passes through it both ways. Commands go in through the fixture's call, while lines given to the
// client's simulate play the ad network; the resulting events come back to EventLog as one string
// each. Two numberings meet here: script ids start at 0 and are shared by banners and full
// screens, whereas the client counts each kind from 1. The default banner and full screen have no
// script id, so their events carry none. The service must be set before a command that creates or
// preloads an ad.
typedef std::vector<std::string> Log;
typedef std::vector<SPObject> Arguments;

// The script side as the extension sees it: each event with its arguments ("onbannerready 0 640 100").
class EventLog : public JavaScriptExtensionDelegate {
public:
    // A null argument becomes an empty list, not a list holding null, so an event without an id is
    // recorded as its bare name.
    void notifyEventListeners(const std::string& eventName, const SPObject& argument) override {
        notifyEventListeners(eventName, argument ? Arguments{argument} : Arguments());
    }
    // Each argument has to be a Number, since the cast result is used at once. Whole values print
    // without a decimal point, which gives "onbannerready 0 300 40".
    void notifyEventListeners(const std::string& eventName, const Arguments& arguments) override {
        std::ostringstream line;
        line << eventName;
        for (const SPObject& argument : arguments) {
            line << " " << std::dynamic_pointer_cast<Number>(argument)->float64Value();
        }
        events.push_back(line.str());
        // Runs after the event is recorded, so events caused by the callback come later in the log
        // than the one that caused them.
        if (onEvent) {
            onEvent(eventName);
        }
    }
    SPObject makeImageFromTexture(const com::tessarine::core::SPTexture2D&,
                                  const com::tessarine::core::Dimension2D&) override {
        return nullptr;
    }
    com::tessarine::core::SPClass getClass() const override { return JavaScriptExtensionDelegate::classObject; }

    Log events;
    // Left empty by default; a test sets it to act as a script that calls back into the extension
    // during an event.
    std::function<void(const std::string&)> onEvent;
};

class AdServiceJSExtensionTest : public ::testing::Test {
protected:
    AdServiceJSExtensionTest() : AdServiceJSExtensionTest(1, 768) {}
    // Both a phone and a tablet unit are given, so the default banner has a unit whichever kind of
    // device the bed stands for.
    AdServiceJSExtensionTest(float32 scale, uint32 height)
        : bed(scale, height, {{"bannerAdUnit-iPhone", text("phone")}, {"bannerAdUnit-iPad", text("pad")}}),
          extension(std::make_shared<AdServiceJSExtension>()), script(std::make_shared<EventLog>()) {
        // The attribute name is the one that the configured AdService dependency uses to wire the
        // two together.
        extension->set("service", bed.service);
        extension->addExtensionDelegate(script);
    }

    // The error object is not looked at: the refusals tested here arrive as exceptions. A command
    // without an answer gives null.
    SPObject call(const std::string& name, const Arguments& arguments = {}) {
        com::tessarine::core::SPError error;
        return extension->makeCall(name, arguments, error);
    }

    // The text starts with the exception's class name, which lets a test check the type by a match
    // at position 0.
    std::string callFailure(const std::string& name, const Arguments& arguments) {
        return thrown([&] { call(name, arguments); });
    }

    static float64 valueOf(const SPObject& answer) { return std::dynamic_pointer_cast<Number>(answer)->float64Value(); }

    // The rectangle "getRectangle" answers, as "x y width height".
    std::string rectangle(const Arguments& arguments = {}) {
        // With no arguments this asks for the default banner. A Dictionary is expected even when
        // there is no such banner, with all four values 0.
        const auto answer = std::dynamic_pointer_cast<Dictionary>(call("getRectangle", arguments));
        std::ostringstream text;
        text << valueOf(answer->get("x")) << " " << valueOf(answer->get("y")) << " " << valueOf(answer->get("width"))
             << " " << valueOf(answer->get("height"));
        return text.str();
    }

    // Makes the argument of setRectangle, which insists on all four keys and on a Number under
    // each.
    static SPObject box(float64 x, float64 y, float64 width, float64 height) {
        return frameworktest::dictionary(
            {{"x", number(x)}, {"y", number(y)}, {"width", number(width)}, {"height", number(height)}});
    }

    AdTestBed bed;
    const std::shared_ptr<AdServiceJSExtension> extension;
    const std::shared_ptr<EventLog> script;
};

// Holds banner and full screen units for both kinds of device, so the same dictionary serves
// createBanner and createFullscreen.
const SPObject PARAMS = frameworktest::dictionary({{"bannerAdUnit-iPhone", text("p")},
                                                   {"bannerAdUnit-iPad", text("q")},
                                                   {"fullscreenAdUnit-iPhone", text("r")},
                                                   {"fullscreenAdUnit-iPad", text("s")}});

TEST_F(AdServiceJSExtensionTest, IdsFollowCreationAndAreNeverReused) {
    EXPECT_EQ("QPLX_SRV_AD", extension->getExtensionName());
    EXPECT_EQ(0, valueOf(call("createBanner", {PARAMS})));
    EXPECT_EQ(1, valueOf(call("createBanner", {PARAMS})));
    EXPECT_EQ(nullptr, call("createBanner", {text("no params")})) << "nothing without a Dictionary";
    EXPECT_EQ(nullptr, call("createFullscreen"));
    // The client's banner 1 is the script's ad 0, as the recorded event shows.
    bed.client->simulate({"banner", "1", "loaded", "300", "40"});
    call("releaseBanner", {number(-1)});           // no id: a clamped conversion would name ad 0
    call("releaseBanner", {number(4294967296.0)}); // past the ids: nothing
    // Still there, so neither call above reached ad 0: not -1 clamped to 0, nor 4294967296, which
    // is 2 to the power 32 and would wrap to 0 in 32 bits.
    EXPECT_NE(nullptr, bed.client->getBannerView(1));
    call("releaseBanner", {number(0)});
    // The two refused creations used up no id, and the id of the released ad 0 is not given out
    // again.
    EXPECT_EQ(2, valueOf(call("createFullscreen", {PARAMS})));
    call("showBanner", {number(0)});        // released: nothing
    call("showBanner", {number(2)});        // a full screen: not a banner
    call("releaseBanner", {text("1")});     // no Number: nothing
    call("releaseFullscreen", {number(1)}); // either release takes any ad
    EXPECT_EQ(1u, bed.service->getAds().size()) << "only the full screen is left";
    EXPECT_EQ(nullptr, bed.client->getBannerView(1));
    EXPECT_EQ(nullptr, bed.client->getBannerView(2));
    // Only the ready event is there: the show commands for a released id and for a full screen
    // left no trace.
    EXPECT_EQ((Log{"onbannerready 0 300 40"}), script->events);

    // Command names are matched with their case, so a small b is enough to make the name unknown.
    EXPECT_EQ(0u, callFailure("createbanner", {PARAMS}).find("IllegalArgumentException: Unkown function"));
}

TEST_F(AdServiceJSExtensionTest, TheDefaultBannerIsMadeOnceAndPlacedByLayout) {
    call("showBanner"); // no default banner yet: nothing
    ::testing::internal::CaptureStdout();
    // The client reports its calls on standard output. The first preload creates the banner and
    // the second only refreshes it, hence one line of each.
    call("preloadBanner");
    call("preloadBanner");
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(1u, countOf(output, ": create for ")) << output;
    EXPECT_EQ(1u, countOf(output, "banner 1: refresh")) << output;

    // A ready default banner at layout 0 keeps its centre.
    call("setRectangle", {box(0, 0, 640, 100)});
    // The new size equals the rectangle just set, so keeping the centre at 320, 50 leaves the
    // origin at 0, 0.
    bed.client->simulate({"banner", "1", "loaded", "640", "100"});
    EXPECT_EQ("0 0 640 100", rectangle());
    EXPECT_EQ("0 0 0 0", rectangle({number(7)})) << "no banner there";

    call("setBannerLayout", {text("MIDDLE")});
    // x is (1024 - 640) / 2 = 192 and y is 768 - 100 = 668.
    EXPECT_EQ("192 668 640 100", rectangle()) << "anything but TOP_CENTER is the bottom centre of 1024 x 768";
    bed.client->simulate({"banner", "1", "loaded", "320", "50"});
    // The layout is applied again for the new size: (1024 - 320) / 2 = 352 and 768 - 50 = 718.
    EXPECT_EQ("352 718 320 50", rectangle()) << "a new ad at the bottom stays at the bottom centre";
    // A null id here means the default banner, whereas setRectangle refuses a null id.
    call("setBannerLayout", {SPObject(), text("TOP_CENTER")});
    EXPECT_EQ("352 0 320 50", rectangle());

    call("setRectangle", {text("not a rectangle")});
    EXPECT_EQ(0, bed.client->getBannerView(1)->getFrame().width) << "a zero rectangle";

    call("showBanner");
    call("hideBanner");
    // One show event only, so the showBanner before the banner existed was not kept for later.
    EXPECT_EQ((Log{"onbannerready 640 100", "onbannerready 320 50", "onbannershow", "onbannerhide"}), script->events);
}

TEST_F(AdServiceJSExtensionTest, EventsOfScriptAdsCarryTheirIdAndPixelSizes) {
    // A banner made by script moves nothing when ready.
    call("createBanner", {PARAMS});
    call("setRectangle", {number(0), box(10, 10, 100, 100)});
    bed.client->simulate({"banner", "1", "loaded", "300", "40"});
    // The origin stays and only the size changes. Keeping the centre at 60, 60, as the default
    // banner does, would have given -90 40 instead.
    EXPECT_EQ("10 10 300 40", rectangle({number(0)}));
    call("showBanner", {number(0)});
    call("refreshBanner", {number(0)});

    // This takes script id 1, after the banner's 0, but is the client's full screen 1; the
    // preloaded default one becomes the client's 2.
    call("createFullscreen", {PARAMS});
    call("preloadFullScreen");
    bed.client->simulate({"fullscreen", "1", "loaded"});
    bed.client->simulate({"fullscreen", "2", "loaded"});
    call("showFullScreen", {number(1)});
    call("showFullScreen");
    // Both full screens were asked to show, yet one onfullscreenshow is expected: the event
    // follows the client's "appear" line, not the command. A banner's show event needs no such
    // line.
    bed.client->simulate({"fullscreen", "1", "appear"});
    bed.client->simulate({"fullscreen", "2", "disappear"});
    // A script's full screen reports a size of 0 0 after its id, while the default one reports
    // neither id nor size.
    EXPECT_EQ((Log{"onbannerready 0 300 40", "onbannershow 0", "onfullscreenready 1 0 0", "onfullscreenready",
                   "onfullscreenshow 1", "onfullscreenhide"}),
              script->events);
}

class AdServiceJSExtensionAtScale2Test : public AdServiceJSExtensionTest {
protected:
    AdServiceJSExtensionAtScale2Test() : AdServiceJSExtensionTest(2, 480) {}
};

TEST_F(AdServiceJSExtensionAtScale2Test, ReadySizesAreInPixels) {
    call("createBanner", {PARAMS});
    bed.client->simulate({"banner", "1", "loaded"});
    // 640 x 100 is 320 x 50 points times the scale of 2; the rectangle below is in pixels as well.
    EXPECT_EQ((Log{"onbannerready 0 640 100"}), script->events);
    EXPECT_EQ("0 0 640 100", rectangle({number(0)}));
}

// Inputs the commands cannot use are refused with an IllegalArgumentException naming the argument, and change
// nothing.
TEST_F(AdServiceJSExtensionTest, UnusableInputsAreRefusedNamingTheArgument) {
    // With a default banner in place, a rectangle wrongly accepted below would have something to
    // change.
    call("preloadBanner");
    // The number of arguments decides their meaning: setRectangle takes a single one as the
    // rectangle, but the first of two as the id. That is why argument 0 is called 'rectangle' in
    // one message and 'id' in another.
    const struct {
        const char* command;
        Arguments arguments;
        const char* text;
    } refusals[] = {
        {"showBanner", {text("0")}, "The argument 0 ('id') type is not valid. Expected a 'Number' type argument"},
        {"hideBanner", {PARAMS}, "The argument 0 ('id') type is not valid."},
        {"refreshFullScreen", {text("x")}, "The argument 0 ('id') type is not valid."},
        {"getRectangle", {text("x")}, "The argument 0 ('id') type is not valid."},
        {"setRectangle", {}, "Missing argument 0 ('rectangle')"},
        {"setRectangle", {SPObject(), box(0, 0, 1, 1)}, "Null argument 0 ('id')"},
        {"setRectangle", {text("0"), box(0, 0, 1, 1)}, "The argument 0 ('id') type is not valid."},
        {"setRectangle",
         {frameworktest::dictionary({{"x", number(1)}, {"y", number(1)}, {"width", number(1)}})},
         "Key height does not exist in dictionary"},
        {"setRectangle",
         {frameworktest::dictionary({{"x", text("1")}, {"y", number(1)}, {"width", number(1)}, {"height", number(1)}})},
         "Dictionary key 'x' is not of type"},
        {"setBannerLayout", {}, "Missing argument 0 ('layout')"},
        {"setBannerLayout", {text("0"), text("TOP_CENTER")}, "The argument 0 ('id') type is not valid."},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.command);
        std::string message;
        // A command that is not refused leaves the message empty, so the search below fails; an
        // exception of another type leaves the test altogether.
        try {
            call(refusal.command, refusal.arguments);
        } catch (const com::tessarine::core::IllegalArgumentException& e) {
            message = e.getMessage();
        }
        EXPECT_NE(std::string::npos, message.find(refusal.text)) << message;
    }
    // Neither the 1 x 1 boxes nor the incomplete dictionaries reached the default banner.
    EXPECT_EQ("0 0 0 0", rectangle());
}

// A script that releases its banner while it hears of it: the ad, the extension and the client stay sound.
TEST_F(AdServiceJSExtensionTest, AScriptMayReleaseABannerWhileItHearsOfIt) {
    call("createBanner", {PARAMS});
    call("createBanner", {PARAMS});
    // The second banner's ready event asks for ad 0 to be released again, which by then has to do
    // nothing.
    script->onEvent = [this](const std::string& name) {
        if (name == "onbannerready") {
            call("releaseBanner", {number(0)});
        } else if (name == "onbannerhide") {
            call("releaseBanner", {number(1)});
        }
    };
    bed.client->simulate({"banner", "1", "loaded", "300", "40"});
    // The release came from inside the simulate call above, while the client was still delivering
    // the ready event.
    EXPECT_EQ(nullptr, bed.client->getBannerView(1));
    bed.client->simulate({"banner", "2", "loaded", "300", "40"});
    call("showBanner", {number(1)});
    // Ad 1 is released in the middle of its own hide, and its hide event must still be recorded
    // exactly once.
    call("hideBanner", {number(1)});
    EXPECT_EQ(nullptr, bed.client->getBannerView(2));
    EXPECT_EQ((Log{"onbannerready 0 300 40", "onbannerready 1 300 40", "onbannershow 1", "onbannerhide 1"}),
              script->events);
    EXPECT_TRUE(bed.service->getAds().empty());
}

// Made without the fixture, which would set a service. Only the preload commands have to create an
// ad and so need one; the others find no default banner and answer null.
TEST(AdServiceJSExtensionWithoutServiceTest, CommandsThatNeedTheServiceSaySoAndTheRestDoNothing) {
    const auto extension = std::make_shared<AdServiceJSExtension>();
    com::tessarine::core::SPError error;
    for (const char* command : {"preloadBanner", "preloadFullScreen"}) {
        const std::string message = thrown([&] { extension->makeCall(command, {}, error); });
        EXPECT_EQ(0u, message.find("IllegalStateException: The ad extension has no ad service")) << message;
    }
    EXPECT_EQ(nullptr, extension->makeCall("showBanner", {}, error));
    EXPECT_EQ(nullptr, extension->makeCall("setBannerLayout", {text("TOP_CENTER")}, error));
}

TEST_F(AdServiceJSExtensionTest, TheEndOfTheScriptHidesBannersAndTheEndOfTheServiceStopsTheEvents) {
    call("createBanner", {PARAMS});
    call("preloadBanner");
    call("createFullscreen", {PARAMS});
    extension->extensionEnd();
    // Neither banner was shown before, yet each gets a hide event, the script's own with its id
    // and the default one without. The full screen gets none.
    EXPECT_EQ((Log{"onbannerhide 0", "onbannerhide"}), script->events);
    extension->end();
    // This line would otherwise raise onbannerready for ad 0; the count stays at the two hide
    // events.
    bed.client->simulate({"banner", "1", "loaded"});
    EXPECT_EQ(2u, script->events.size()) << "no listener any more";
    // The script's banner, the default banner and the full screen: ending the extension stops its
    // listening but releases none of them.
    EXPECT_EQ(3u, bed.service->getAds().size()) << "the ads stay";
}

} // namespace
