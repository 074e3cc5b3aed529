#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSSTYLEDELEGATE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSSTYLEDELEGATE_H

#include <map>
#include <string>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSStyleDelegate
 Told by a style declaration object after every change of its declarations,
 with the whole new map. An element's node is its style object's delegate.
 Main thread only.
*/
class JSStyleDelegate {
public:
    typedef std::map<std::string, std::string> StyleMap;

    virtual ~JSStyleDelegate();

    /*! The declarations are now style (name to value text, in name order). */
    virtual void styleChanged(const StyleMap& style) = 0;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
