/*
 * Stands in for an ad network: it hands out numbered banner views and interstitials, and turns
 * commands, already split into words, into calls on their delegates. The entries are held weakly,
 * so the callers decide how long they live, and a command for one that is gone throws. Bad
 * commands are answered with std::invalid_argument carrying a text for whoever typed them.
 */
#include "platform/SimulatedAdClient.h"

#include <algorithm>
#include <stdexcept>

#include "platform/SimulationNumber.h"

namespace platform {

namespace {

const char* const BANNER_USAGE = "banner N loaded [W H] | failed | present | dismiss | custom NETWORK";
const char* const FULLSCREEN_USAGE = "fullscreen N loaded | failed | appear | disappear | expire | custom NETWORK";

// The living entry numbered by words[1] (from 1), or a throw naming what is missing.
template <typename T>
std::shared_ptr<T> numbered(const std::vector<std::weak_ptr<T>>& entries, const std::vector<std::string>& words,
                            const char* kind) {
    // The callers have checked that there are at least three words, so words[1] exists.
    const int32 number = SimulationNumber::parseInteger(words[1], "N");
    // Testing for at least 1 first keeps a negative number from turning into a huge unsigned one.
    // Number 1 is entries[0]; an entry already destroyed locks to null and is treated as never
    // made.
    const std::shared_ptr<T> entry =
        number >= 1 && static_cast<std::size_t>(number) <= entries.size() ? entries[number - 1].lock() : nullptr;
    if (!entry) {
        throw std::invalid_argument(std::string("there is no ") + kind + " " + words[1]);
    }
    return entry;
}

// The entry's delegate, or a throw naming the entry. The shared pointer keeps the delegate alive
// while it is being called.
template <typename Delegate, typename T> std::shared_ptr<Delegate> delegateOf(const T& entry, const char* kind) {
    const std::shared_ptr<Delegate> delegate = entry->getDelegate();
    if (!delegate) {
        throw std::invalid_argument(std::string(kind) + " " + std::to_string(entry->getNumber()) + " has no delegate");
    }
    return delegate;
}

// The network of "custom NETWORK", which must be one the delegates know.
const std::string& customNetwork(const std::vector<std::string>& words, const std::string& usage) {
    // The four words are, for example, banner 1 custom flurry. The reference returned points into
    // words, so it lives no longer than they do.
    SimulationNumber::expectCount(words, 4, usage);
    const std::vector<std::string>& known = SimulatedAdClient::customNetworks();
    if (std::find(known.begin(), known.end(), words[3]) == known.end()) {
        throw std::invalid_argument("no custom event for the network '" + words[3] + "'");
    }
    return words[3];
}

} // namespace

// Leaves report empty, and the entries made later are given it that way.
SimulatedAdClient::SimulatedAdClient() = default;

SimulatedAdClient::SimulatedAdClient(const std::function<void(const std::string& line)>& report) : report(report) {
}

SimulatedAdClient::~SimulatedAdClient() = default;

std::shared_ptr<AdBannerView> SimulatedAdClient::createBannerView(const std::string& adUnit,
                                                                  const AdBannerView::Size& size) {
    // The number is the place in the list plus one. Places of destroyed views are kept, so numbers
    // are not used again: with two made and the first gone, the next is still 3.
    const auto view = std::make_shared<AdBannerView>(static_cast<uint32>(bannerViews.size() + 1), adUnit, size, report);
    bannerViews.push_back(view);
    return view;
}

// Makes a new controller at each call, even for an ad unit asked for before, with numbers counted
// apart from the banners'.
std::shared_ptr<AdInterstitial> SimulatedAdClient::getInterstitial(const std::string& adUnit) {
    const auto controller =
        std::make_shared<AdInterstitial>(static_cast<uint32>(interstitials.size() + 1), adUnit, report);
    interstitials.push_back(controller);
    return controller;
}

// Null for 0, for a number not given out yet and for a view that no longer exists.
std::shared_ptr<AdBannerView> SimulatedAdClient::getBannerView(uint32 number) const {
    return number >= 1 && number <= bannerViews.size() ? bannerViews[number - 1].lock() : nullptr;
}

std::shared_ptr<AdInterstitial> SimulatedAdClient::getInterstitialNumber(uint32 number) const {
    return number >= 1 && number <= interstitials.size() ? interstitials[number - 1].lock() : nullptr;
}

const std::vector<std::string>& SimulatedAdClient::customNetworks() {
    static const std::vector<std::string> networks = {"greystripe", "smaato",     "smartmad", "madvertise",
                                                      "flurry",     "appallstar", "adcolony", "chartboost",
                                                      "yume",       "brightroll"};
    return networks;
}

// The first word picks the kind of entry; an empty command or another word throws with both
// usages.
void SimulatedAdClient::simulate(const std::vector<std::string>& words) {
    if (!words.empty() && words[0] == "banner") {
        simulateBanner(words);
    } else if (!words.empty() && words[0] == "fullscreen") {
        simulateInterstitial(words);
    } else {
        throw std::invalid_argument(std::string("expected ") + BANNER_USAGE + ", or " + FULLSCREEN_USAGE);
    }
}

void SimulatedAdClient::simulateBanner(const std::vector<std::string>& words) {
    if (words.size() < 3) {
        throw std::invalid_argument(std::string("expected ") + BANNER_USAGE);
    }
    // Looked up before the action is read, so a wrong number is reported ahead of a wrong action.
    // The shared pointer keeps the view alive through the delegate's call.
    const std::shared_ptr<AdBannerView> view = numbered(bannerViews, words, "banner");
    const std::string& action = words[2];
    if (action == "loaded") {
        // Without W and H the ad arrives in the size that was asked for; banner 1 loaded 320 50
        // makes it 320 by 50 instead.
        AdBannerView::Size size = view->getRequestedSize();
        if (words.size() != 3) {
            SimulationNumber::expectCount(words, 5, "banner N loaded [W H]");
            size.width = static_cast<float32>(SimulationNumber::parseFinite(words[3], "W"));
            size.height = static_cast<float32>(SimulationNumber::parseFinite(words[4], "H"));
        }
        // Fetched before the view changes, so a missing delegate throws and leaves the view as it
        // was. The size is set before the delegate is told, so that it can read the new one.
        const auto delegate = delegateOf<AdBannerView::Delegate>(view, "banner");
        view->setLoaded(size);
        delegate->adViewDidLoadAd();
    } else if (action == "custom") {
        const std::string network = customNetwork(words, BANNER_USAGE);
        delegateOf<AdBannerView::Delegate>(view, "banner")->customEvent(network);
    } else {
        // The actions that come down to a single delegate call and leave the view's own state
        // alone.
        static const struct {
            const char* action;
            void (AdBannerView::Delegate::*call)();
        } calls[] = {
            {"failed", &AdBannerView::Delegate::adViewDidFailToLoadAd},
            {"present", &AdBannerView::Delegate::willPresentModalView},
            {"dismiss", &AdBannerView::Delegate::didDismissModalView},
        };
        for (const auto& each : calls) {
            if (action == each.action) {
                SimulationNumber::expectCount(words, 3, BANNER_USAGE);
                const auto delegate = delegateOf<AdBannerView::Delegate>(view, "banner");
                (delegate.get()->*each.call)();
                return;
            }
        }
        throw std::invalid_argument(std::string("expected ") + BANNER_USAGE);
    }
}

void SimulatedAdClient::simulateInterstitial(const std::vector<std::string>& words) {
    if (words.size() < 3) {
        throw std::invalid_argument(std::string("expected ") + FULLSCREEN_USAGE);
    }
    const std::shared_ptr<AdInterstitial> controller = numbered(interstitials, words, "fullscreen");
    const std::string& action = words[2];
    if (action == "custom") {
        const std::string network = customNetwork(words, FULLSCREEN_USAGE);
        delegateOf<AdInterstitial::Delegate>(controller, "fullscreen")->customEvent(network);
        return;
    }
    typedef AdInterstitial::Delegate Delegate;
    // Each action's effect: the readiness to set, then one or two delegate calls in order. For
    // fullscreen 2 appear, readiness stays, and interstitialWillAppear is followed by
    // interstitialDidAppear on the same delegate.
    static const struct {
        const char* action;
        int ready; // -1: unchanged
        void (Delegate::*first)();
        void (Delegate::*second)();
    } calls[] = {
        {"loaded", 1, &Delegate::interstitialDidLoadAd, nullptr},
        {"failed", 0, &Delegate::interstitialDidFailToLoadAd, nullptr},
        {"appear", -1, &Delegate::interstitialWillAppear, &Delegate::interstitialDidAppear},
        {"disappear", -1, &Delegate::interstitialWillDisappear, &Delegate::interstitialDidDisappear},
        {"expire", 0, &Delegate::interstitialDidExpire, nullptr},
    };
    for (const auto& each : calls) {
        if (action == each.action) {
            SimulationNumber::expectCount(words, 3, FULLSCREEN_USAGE);
            const auto delegate = delegateOf<Delegate>(controller, "fullscreen");
            // Set before the calls, so a delegate that asks during them sees the new state; -1
            // skips this.
            if (each.ready >= 0) {
                controller->setReady(each.ready == 1);
            }
            (delegate.get()->*each.first)();
            // Null for actions with one call.
            if (each.second) {
                (delegate.get()->*each.second)();
            }
            return;
        }
    }
    // Reached when no row matched the action.
    throw std::invalid_argument(std::string("expected ") + FULLSCREEN_USAGE);
}

} // namespace platform
