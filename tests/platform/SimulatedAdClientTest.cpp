// The simulated ad client: numbering, the lines it reports, and the simulation lines it refuses.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/SimulatedAdClient.h"

namespace {

using platform::AdBannerView;
using platform::AdInterstitial;
using platform::SimulatedAdClient;

// Serves as delegate for banners and interstitials alike and writes both into one list, so a test
// can check the order across them. Both kinds record "loaded", "failed" and "custom", so only the
// position in the list tells which of them called.
class Recorder : public AdBannerView::Delegate, public AdInterstitial::Delegate {
public:
    void adViewDidLoadAd() override { calls.push_back("loaded"); }
    void adViewDidFailToLoadAd() override { calls.push_back("failed"); }
    void willPresentModalView() override { calls.push_back("present"); }
    void didDismissModalView() override { calls.push_back("dismiss"); }
    void interstitialDidLoadAd() override { calls.push_back("loaded"); }
    void interstitialDidFailToLoadAd() override { calls.push_back("failed"); }
    void interstitialWillAppear() override { calls.push_back("will appear"); }
    void interstitialDidAppear() override { calls.push_back("did appear"); }
    void interstitialWillDisappear() override { calls.push_back("will disappear"); }
    void interstitialDidDisappear() override { calls.push_back("did disappear"); }
    void interstitialDidExpire() override { calls.push_back("expire"); }
    void customEvent(const std::string& network) override { calls.push_back("custom " + network); }

    std::vector<std::string> calls;
};

// Turns the outcome of a line into text that can be searched. Only std::invalid_argument counts as
// a refusal; another exception passes through and fails the test.
std::string refusal(SimulatedAdClient& client, const std::vector<std::string>& words) {
    try {
        client.simulate(words);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    // Holds none of the reasons looked for, so a line that is wrongly accepted fails the search
    // too.
    return "<accepted>";
}

TEST(SimulatedAdClientTest, LinesReachTheDelegateOfTheNumberedViewOrController) {
    SimulatedAdClient client;
    const auto recorder = std::make_shared<Recorder>();
    const auto first = client.createBannerView("a", {320, 50});
    const auto second = client.createBannerView("b", {728, 90});
    const auto controller = client.getInterstitial("c");
    // Banners and interstitials are counted separately, each from 1: the second banner is 2, while
    // the interstitial created after it is 1 again.
    EXPECT_EQ(2u, second->getNumber());
    EXPECT_EQ(1u, controller->getNumber());
    // The conversion picks one of the recorder's two bases. The test keeps its own pointer to the
    // recorder until the end, so the delegate is alive for every line simulated.
    first->setDelegate(std::shared_ptr<AdBannerView::Delegate>(recorder));
    second->setDelegate(std::shared_ptr<AdBannerView::Delegate>(recorder));
    controller->setDelegate(std::shared_ptr<AdInterstitial::Delegate>(recorder));

    // Eleven lines give thirteen calls, since "appear" and "disappear" each make a "will" and a
    // "did" call. The other lines make one call each.
    const std::vector<std::vector<std::string>> lines = {
        {"banner", "1", "loaded"},
        {"banner", "2", "loaded", "300", "250"},
        {"banner", "1", "failed"},
        {"banner", "1", "present"},
        {"banner", "1", "dismiss"},
        {"banner", "2", "custom", "yume"},
        {"fullscreen", "1", "loaded"},
        {"fullscreen", "1", "appear"},
        {"fullscreen", "1", "disappear"},
        {"fullscreen", "1", "expire"},
        {"fullscreen", "1", "custom", "brightroll"},
    };
    for (const auto& line : lines) {
        client.simulate(line);
    }
    EXPECT_EQ((std::vector<std::string>{"loaded", "loaded", "failed", "present", "dismiss", "custom yume", "loaded",
                                        "will appear", "did appear", "will disappear", "did disappear", "expire",
                                        "custom brightroll"}),
              recorder->calls);
    // Banner 1 was loaded without a size and keeps the 320 it was created with. Banner 2 was
    // created as 728 x 90, but its line named 300 x 250, and that size replaces the requested one.
    EXPECT_EQ(320, first->getContentSize().width) << "the requested size by default";
    EXPECT_EQ(250, second->getContentSize().height);
    // The "loaded" line came earlier, but "expire" ends readiness, and the custom event after it
    // does not bring it back.
    EXPECT_FALSE(controller->isReady()) << "expired";
}

TEST(SimulatedAdClientTest, CreationsAndCallsToTheNetworkAreReportedOneLineEach) {
    std::vector<std::string> reported;
    // The callback keeps a reference to the list, so the list is declared before the client and
    // outlives it.
    SimulatedAdClient client([&](const std::string& line) { reported.push_back(line); });
    // 50.5 has an exact binary value, so the reported line can be compared as text; the whole
    // number 320 is expected without decimals.
    const auto view = client.createBannerView("a", {320, 50.5f});
    const auto controller = client.getInterstitial("b");
    view->refresh();
    // The list's address merely serves as some pointer to a view: the expected line says that a
    // view was adopted, not which one.
    view->setContentView(&reported);
    view->customEventActionDidEnd();
    controller->loadAd();
    controller->present();
    controller->customEventDidFailToLoadAd();
    EXPECT_EQ((std::vector<std::string>{"banner 1: create for 'a', 320 x 50.5", "fullscreen 1: create for 'b'",
                                        "banner 1: refresh", "banner 1: adopt a custom view",
                                        "banner 1: custom event action ended", "fullscreen 1: load",
                                        "fullscreen 1: present", "fullscreen 1: custom event failed"}),
              reported);
}

TEST(SimulatedAdClientTest, LinesItCannotUseAreRefusedWithTheReason) {
    SimulatedAdClient client;
    const auto recorder = std::make_shared<Recorder>();
    const auto view = client.createBannerView("a", {320, 50});
    view->setDelegate(std::shared_ptr<AdBannerView::Delegate>(recorder));
    // Without a delegate even a well-formed "loaded" line is refused, as there is nobody to tell.
    const auto undelegated = client.getInterstitial("b");
    { const auto gone = client.createBannerView("c", {320, 50}); }
    // Banner 2 was created and released in the block above, so its number is refused just like 9,
    // which was never given out, and 0, which lies below the first number. A size needs both width
    // and height: "300" alone makes four words where five are expected, and "nan" is refused as a
    // width although C's number parsing accepts it.
    const struct {
        std::vector<std::string> words;
        const char* reason;
    } lines[] = {
        {{}, "expected banner N"},
        {{"popup", "1", "loaded"}, "expected banner N"},
        {{"banner", "1"}, "expected banner N"},
        {{"banner", "9", "loaded"}, "there is no banner 9"},
        {{"banner", "0", "loaded"}, "there is no banner 0"},
        {{"banner", "2", "loaded"}, "there is no banner 2"},
        {{"banner", "x", "loaded"}, "N"},
        {{"banner", "1", "loaded", "300"}, "expected 5 words"},
        {{"banner", "1", "loaded", "nan", "50"}, "W"},
        {{"banner", "1", "wobble"}, "expected banner N"},
        {{"banner", "1", "custom", "elsewhere"}, "no custom event for the network 'elsewhere'"},
        {{"banner", "1", "custom"}, "expected 4 words"},
        {{"fullscreen", "1", "loaded"}, "fullscreen 1 has no delegate"},
        {{"fullscreen", "2", "appear"}, "there is no fullscreen 2"},
        {{"fullscreen", "1", "present"}, "expected fullscreen N"},
    };
    for (const auto& line : lines) {
        const std::string reason = refusal(client, line.words);
        EXPECT_NE(std::string::npos, reason.find(line.reason)) << reason;
    }
    // Banner 1 has a delegate all along, so an empty list shows that a refused line is turned down
    // before any call is made.
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(10u, SimulatedAdClient::customNetworks().size());
}

} // namespace
