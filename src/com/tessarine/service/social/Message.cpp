/*
 * Carries the five texts of a message and converts them to and from a dictionary. toDictionary and
 * fromDictionary use the same five keys, so a dictionary written by one can fill another message
 * through the other; a key renamed in one must be renamed in both.
 */
#include "com/tessarine/service/social/Message.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/String.h"

QPLX_REGISTER_CLASS(com::tessarine::service::social::Message)

namespace com {
namespace tessarine {
namespace service {
namespace social {

Message::Message() : message(), mediaURL(), linkURL(), linkText(), linkCaption() {
}

Message::Message(const std::string& message, const std::string& mediaURL, const std::string& linkURL,
                 const std::string& linkText, const std::string& linkCaption)
    : message(message), mediaURL(mediaURL), linkURL(linkURL), linkText(linkText), linkCaption(linkCaption) {
}

Message::~Message() = default;

// The reference follows the field: a later fromDictionary changes the text seen through it, here
// and in the other getters.
const std::string& Message::getMessage() const {
    return message;
}

const std::string& Message::getMediaURL() const {
    return mediaURL;
}

const std::string& Message::getLinkURL() const {
    return linkURL;
}

const std::string& Message::getLinkText() const {
    return linkText;
}

const std::string& Message::getLinkCaption() const {
    return linkCaption;
}

core::SPDictionary Message::toDictionary() const {
    const core::SPDictionary dictionary = core::Dictionary::New();
    dictionary->put("message", core::String::New(message));
    dictionary->put("mediaURL", core::String::New(mediaURL));
    dictionary->put("linkURL", core::String::New(linkURL));
    dictionary->put("linkText", core::String::New(linkText));
    dictionary->put("linkCaption", core::String::New(linkCaption));
    return dictionary;
}

// Replaces all fields and merges nothing: a dictionary holding only "message" clears the other
// four, and a null dictionary clears all five.
void Message::fromDictionary(const core::SPDictionary& dictionary) {
    // Fields and keys are paired by position, so both arrays need the same order: index 3 fills
    // linkText from "linkText". A new field also needs the loop bound of 5 raised.
    std::string* const fields[] = {&message, &mediaURL, &linkURL, &linkText, &linkCaption};
    const char* const keys[] = {"message", "mediaURL", "linkURL", "linkText", "linkCaption"};
    for (std::size_t i = 0; i < 5; ++i) {
        const core::SPObject value = dictionary ? dictionary->get(keys[i]) : core::SPObject();
        *fields[i] = value ? value->toString() : std::string();
    }
}

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com
