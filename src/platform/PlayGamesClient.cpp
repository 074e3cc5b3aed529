/*
 * Answers sign-in, disconnect and other requests from stored settings alone, handing each answer
 * to post instead of calling the completion directly. The posted tasks hold copies of what they
 * need and nothing of the client, so later changes to it do not alter them.
 */
#include "platform/PlayGamesClient.h"

namespace platform {

PlayGamesClient::PlayGamesClient(const Poster& post) : post(post), hasAccount(false), account{"", "", 0, ""} {
}

void PlayGamesClient::setAccount(const std::string& accessToken, const std::string& userId,
                                 std::uint64_t expirationDate) {
    hasAccount = true;
    account.accessToken = accessToken;
    account.userId = userId;
    account.expirationDate = expirationDate;
}

void PlayGamesClient::clearAccount() {
    // The old account's fields stay; signIn goes by hasAccount alone.
    hasAccount = false;
}

void PlayGamesClient::configure(const std::string& id, const std::vector<std::string>& scopeTexts) {
    clientId = id;
    scopes = scopeTexts;
}

void PlayGamesClient::signIn(const SignInCompletion& completion) {
    if (!hasAccount) {
        post([completion]() { completion(SPAuthorization(), Outcome{1, "No account signed in"}); });
        return;
    }
    const auto authorization = std::make_shared<Authorization>(account);
    for (const std::string& scope : scopes) {
        // The stored account's scope is never filled, so each join starts empty: "a" and "b" give
        // "a b".
        authorization->scope += (authorization->scope.empty() ? "" : " ") + scope;
    }
    post([completion, authorization]() { completion(authorization, Outcome{0, ""}); });
}

void PlayGamesClient::disconnect(const Completion& completion) {
    post([completion]() { completion(Outcome{0, ""}); });
}

void PlayGamesClient::refuse(const std::string& operation, const Completion& completion) {
    // Code 0 still counts as a failure, because failed() looks only at the message.
    const Outcome outcome{0, operation + " is not available on this platform"};
    post([completion, outcome]() { completion(outcome); });
}

bool PlayGamesClient::handleURL(const std::string&) const {
    return false;
}

} // namespace platform
