/*
 * Keeps one user's id and name, both set at construction with no setter to change them, and copies
 * them into a dictionary on request.
 */
#include "com/tessarine/service/social/UserInfo.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/String.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::social::UserInfo)

namespace com {
namespace tessarine {
namespace service {
namespace social {

UserInfo::UserInfo(const std::string& userID, const std::string& userName) : userID(userID), userName(userName) {
}

UserInfo::~UserInfo() = default;

// The reference points into this object, so it must not outlive it.
const std::string& UserInfo::getUserID() const {
    return userID;
}

const std::string& UserInfo::getUserName() const {
    return userName;
}

core::SPDictionary UserInfo::toDictionary() const {
    const core::SPDictionary dictionary = core::Dictionary::New();
    // The keys are what readers of the dictionary look up, so renaming one breaks them.
    dictionary->put("userID", core::String::New(userID));
    dictionary->put("userName", core::String::New(userName));
    return dictionary;
}

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com
