#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSSTYLE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSSTYLE_H

#include <memory>
#include <string>

#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"
#include "com/tessarine/service/js/core/JSStyleDelegate.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSStyle
 The binding class "CSSStyleDeclaration": an element's "style" object. It
 keeps its own declarations (name to value text, in name order) and hands
 the whole map to its delegate after every change: the value properties
 (width, height, max-width, max-height, top, left, bottom, right, position,
 display, visibility, qplxscale, transform, -webkit-transform,
 transform-origin, -webkit-transform-origin), setProperty, and cssText.
 Other properties set by scripts (backgroundColor, say) are plain script
 properties and never reach the declarations. No global constructor.

 The delegate is held weakly: a script may keep a style object longer than
 its element's node lives, and writing to it afterwards changes only the
 declarations.

 Main thread only.
*/
class JSStyle : public JSBindingClass<JSStyle> {
public:
    void init() override;

    /*! A new style object with no declarations, telling delegate (may be empty) of its changes. */
    JSObjectRef makeStyleObject(JSContextRef ctx, const std::weak_ptr<JSStyleDelegate>& delegate);

    /*! "name:value;" for each declaration in name order, without blanks; "" for null or no style object. */
    std::string getCssText(JSContextRef ctx, JSObjectRef style);

    /*!
     Replaces the declarations of style by those of text (parseStyle) as a
     whole and tells the delegate. Null or no style object: nothing.
    */
    void setCssText(JSContextRef ctx, JSObjectRef style, const std::string& text);

private:
    static JSValueRef getDeclaration(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef* exception);
    static bool setDeclaration(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value,
                               JSValueRef* exception);
    static JSValueRef getCssTextValue(const BindingCall& call);
    static void setCssTextValue(const BindingCall& call);
    static JSValueRef setProperty(const BindingCall& call);
    static JSValueRef getPropertyValue(const BindingCall& call);
    static void finalize(JSObjectRef object);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
