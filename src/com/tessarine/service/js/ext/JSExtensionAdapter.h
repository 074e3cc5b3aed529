#ifndef COM_TESSARINE_SERVICE_JS_EXT_JSEXTENSIONADAPTER_H
#define COM_TESSARINE_SERVICE_JS_EXT_JSEXTENSIONADAPTER_H

#include <JavaScriptCore/JavaScript.h>

#include <memory>
#include <string>

#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace ext {

/*!
 @class JSExtensionAdapter
 The native node behind one object under the global "ext" object: a node of
 the tag "JSExtension" that accepts listeners of any event, and answers the
 object's two script functions. In both, arguments[0] is the function name
 itself; the call's own arguments start at arguments[1].

 Main thread only.
*/
class JSExtensionAdapter : public WebKitNode {
public:
    JSExtensionAdapter();
    ~JSExtensionAdapter() override;

    /*! True for every event name: scripts may listen for any event of an extension. */
    bool isEventSupported(const std::string& type) override;

    /*!
     The synchronous call functionName. Answers the script value of the result;
     on failure stores a script exception in exception. Throws nothing.
    */
    virtual JSValueRef makeCall(const std::string& functionName, JSContextRef ctx, size_t argumentCount,
                                const JSValueRef arguments[], JSValueRef* exception) = 0;

    /*! The asynchronous call functionName: answers null at once, or stores a script exception. Throws nothing. */
    virtual JSValueRef makeCallAsync(const std::string& functionName, JSContextRef ctx, size_t argumentCount,
                                     const JSValueRef arguments[], JSValueRef* exception) = 0;
};

typedef std::shared_ptr<JSExtensionAdapter> SPJSExtensionAdapter;

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
