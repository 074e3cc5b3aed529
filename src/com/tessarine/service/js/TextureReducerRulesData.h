#ifndef COM_TESSARINE_SERVICE_JS_TEXTUREREDUCERRULESDATA_H
#define COM_TESSARINE_SERVICE_JS_TEXTUREREDUCERRULESDATA_H

#include <string>
#include <vector>

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class TextureReducerRulesData
 The rule lists that copies of one TextureReducerRules share, each in the
 order its rules were added.
*/
struct TextureReducerRulesData {
    std::vector<std::string> allowRules;
    std::vector<std::string> denyRules;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
