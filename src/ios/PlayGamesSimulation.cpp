/*
 * Adds a script source that sets or clears the account held by the clients of the running
 * application's Play Games services. A line is first checked word by word, then the services are
 * looked up and their clients changed. Mistakes are thrown as standard exceptions, which
 * FrameScript turns into a warning for that line.
 */
#include "ios/PlayGamesSimulation.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationContext.h"
#include "ios/vantro/googleplaygames/IOSGooglePlayGamesService.h"

namespace ios {

namespace {

const char* const SERVICE_CLASS = "vantro::googleplaygames::IOSGooglePlayGamesService";

uint64 parseExpiry(const std::string& word) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(word.c_str(), &end, 10);
    // strtoull would accept "-1" and wrap it to a huge number, hence the test for the minus sign.
    // "12x" stops at the x, so *end is not the terminator. errno is cleared beforehand because a
    // successful call does not reset it.
    if (word.empty() || word[0] == '-' || *end != '\0' || errno == ERANGE) {
        throw std::invalid_argument("EXPIRY must be a whole number of seconds: '" + word + "'");
    }
    return value;
}

std::vector<vantro::googleplaygames::IOSGooglePlayGamesService*>
services(const SensorSimulation::ApplicationGetter& application) {
    const auto running = application();
    // No application and an application without a context end in the same exception.
    const auto context = running ? running->getApplicationContext() : nullptr;
    if (!context) {
        throw std::runtime_error("there is no Play Games service");
    }
    std::vector<vantro::googleplaygames::IOSGooglePlayGamesService*> found;
    // Throws when the configuration has none.
    for (const auto& service : context->getServicesThatAreInstanceOf(SERVICE_CLASS)) {
        // The pointers found carry no ownership; callers use them at once and do not keep them.
        if (auto* playGames = dynamic_cast<vantro::googleplaygames::IOSGooglePlayGamesService*>(service.get())) {
            found.push_back(playGames);
        }
    }
    return found;
}

} // namespace

void PlayGamesSimulation::addSource(FrameScript& script, const SensorSimulation::ApplicationGetter& application) {
    // The getter is copied into the lambda and asked when a line runs, so the line meets the
    // application of that moment.
    script.addSource("playgames", [application](const FrameScript::Arguments& words) {
        const std::string usage = "expected: account TOKEN PLAYERID [EXPIRY] | account none";
        if (words.empty() || words[0] != "account") {
            throw std::invalid_argument(usage);
        }
        // The word count matters: "account none" clears the account, while "account none p1" has
        // three words and sets an account whose token is "none".
        if (words.size() == 2 && words[1] == "none") {
            for (auto* service : services(application)) {
                service->getClient().clearAccount();
            }
            return;
        }
        if (words.size() != 3 && words.size() != 4) {
            throw std::invalid_argument(usage);
        }
        // EXPIRY is parsed before any service is touched, so a bad number changes no client. 0
        // stands for an expiry left out.
        const uint64 expiry = words.size() == 4 ? parseExpiry(words[3]) : 0;
        for (auto* service : services(application)) {
            service->getClient().setAccount(words[1], words[2], expiry);
        }
    });
}

} // namespace ios
