#ifndef COM_TESSARINE_SERVICE_JS_JAVASCRIPTEXTENSIONDELEGATE_H
#define COM_TESSARINE_SERVICE_JS_JAVASCRIPTEXTENSIONDELEGATE_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
class Texture2D;
typedef std::shared_ptr<Texture2D> SPTexture2D;
} // namespace core

namespace service {
namespace js {

/*!
 @class JavaScriptExtensionDelegate
 The script side of a native extension, as the extension sees it: carries the
 extension's events to the script objects that listen, and makes script images
 of textures. Main thread only.
*/
class JavaScriptExtensionDelegate {
public:
    virtual ~JavaScriptExtensionDelegate();

    /*! One event with at most one argument; an empty argument means none. */
    virtual void notifyEventListeners(const std::string& eventName, const com::tessarine::core::SPObject& argument) = 0;
    /*! One event with its arguments. */
    virtual void notifyEventListeners(const std::string& eventName, const std::vector<com::tessarine::core::SPObject>& arguments) = 0;
    /*! A script image object showing texture at size; empty when this delegate cannot make one. */
    virtual com::tessarine::core::SPObject makeImageFromTexture(const com::tessarine::core::SPTexture2D& texture, const com::tessarine::core::Dimension2D& size) = 0;

    virtual com::tessarine::core::SPClass getClass() const = 0;

    static com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<JavaScriptExtensionDelegate> SPJavaScriptExtensionDelegate;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
