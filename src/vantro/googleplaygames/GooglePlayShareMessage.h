#ifndef VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYSHAREMESSAGE_H
#define VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYSHAREMESSAGE_H

#include <string>

namespace vantro {
namespace googleplaygames {

/*!
 @class GooglePlayShareMessage
 What shareMessage shares; an empty text is a field not given.
*/
class GooglePlayShareMessage {
public:
    std::string prefilledText;
    std::string url;
    std::string mediaUrl;
    std::string mediaTitle;
    std::string mediaDescription;
};

} // namespace googleplaygames
} // namespace vantro

#endif
