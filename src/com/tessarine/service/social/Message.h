#ifndef COM_TESSARINE_SERVICE_SOCIAL_MESSAGE_H
#define COM_TESSARINE_SERVICE_SOCIAL_MESSAGE_H

#include <memory>
#include <string>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace social {

/*!
 @class Message
 A message to publish. Creatable by name: the default message has every field empty.
*/
class Message : public core::Object {
    QPLX_CLASS_OBJECT
public:
    Message();
    Message(const std::string& message, const std::string& mediaURL, const std::string& linkURL,
            const std::string& linkText, const std::string& linkCaption);
    ~Message() override;

    const std::string& getMessage() const;
    const std::string& getMediaURL() const;
    const std::string& getLinkURL() const;
    const std::string& getLinkText() const;
    const std::string& getLinkCaption() const;

    /*! A new dictionary with one entry per field, under the field's name. */
    core::SPDictionary toDictionary() const;

    /*!
     Fills the five fields from dictionary: each key's value as its text
     (toString), an absent key as empty. Other keys are ignored; never fails.
    */
    void fromDictionary(const core::SPDictionary& dictionary);

private:
    std::string message;
    std::string mediaURL;
    std::string linkURL;
    std::string linkText;
    std::string linkCaption;
};

typedef std::shared_ptr<Message> SPMessage;

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com

#endif
