#ifndef PLATFORM_PLAYGAMESCLIENT_H
#define PLATFORM_PLAYGAMESCLIENT_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/*!
 @class PlayGamesClient
 This machine's stand-in for the sign-in, games and share clients: no such
 client exists here. It holds the account that a simulation names (or none)
 and answers every operation on a later pass of the main loop, through the
 poster it is given:
 - a sign-in, silent or interactive, with an authorisation of the account
   (its token, the configured scopes joined by blanks, its expiry and its
   user id), or without an account with the failure 1 "No account signed in";
 - a disconnect with success;
 - the views and share (refuse) with the failure 0 "<operation> is not
   available on this platform".
 No URL is ever handled. Main thread only.
*/
class PlayGamesClient {
public:
    /*! Runs a task on a later pass of the main loop. */
    typedef std::function<void(const std::function<void()>&)> Poster;

    /*! What a sign-in yields. */
    struct Authorization {
        std::string accessToken;
        std::string scope;
        /*! Seconds since 1970; 0 when the token does not expire. */
        std::uint64_t expirationDate;
        std::string userId;
    };
    typedef std::shared_ptr<const Authorization> SPAuthorization;

    /*! A failure: code and text; an empty text is success. */
    struct Outcome {
        int code;
        std::string message;
        bool failed() const { return !message.empty(); }
    };

    typedef std::function<void(const SPAuthorization&, const Outcome&)> SignInCompletion;
    typedef std::function<void(const Outcome&)> Completion;

    explicit PlayGamesClient(const Poster& post);

    /*! The account that later sign-ins find; expirationDate 0 for none. */
    void setAccount(const std::string& accessToken, const std::string& userId, std::uint64_t expirationDate);
    /*! No account: later sign-ins fail. */
    void clearAccount();

    /*! The client id and scopes of later sign-ins. */
    void configure(const std::string& clientId, const std::vector<std::string>& scopes);
    const std::string& getClientId() const { return clientId; }

    /*! Answers on a later pass, as the class says. */
    void signIn(const SignInCompletion& completion);
    void disconnect(const Completion& completion);
    /*! Answers the failure "<operation> is not available on this platform" on a later pass. */
    void refuse(const std::string& operation, const Completion& completion);

    /*! Whether the sign-in's return URL was handled: never here. */
    bool handleURL(const std::string& url) const;

private:
    Poster post;
    bool hasAccount;
    Authorization account;
    std::string clientId;
    std::vector<std::string> scopes;
};

} // namespace platform

#endif
