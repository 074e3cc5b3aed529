#ifndef COM_TESSARINE_SERVICE_JS_JAVASCRIPTEXTENSION_H
#define COM_TESSARINE_SERVICE_JS_JAVASCRIPTEXTENSION_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/service/js/JavaScriptExtensionDelegate.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class JavaScriptExtension
 A native object that game scripts reach by name under the global "ext"
 object and call by function name. makeCall answers at once; makeCallAsync
 answers later, through the callback that scripts pass last. Events go back
 to the scripts through the extension's delegates. Main thread only.
*/
class JavaScriptExtension {
public:
    virtual ~JavaScriptExtension();

    /*! Called once each time the extension is exposed to scripts. */
    virtual void extensionInit() = 0;
    /*! Called when that exposure ends; extensionInit and extensionEnd come in pairs. */
    virtual void extensionEnd() = 0;
    virtual void addExtensionDelegate(const SPJavaScriptExtensionDelegate& delegate) = 0;
    virtual void removeExtensionDelegate(const SPJavaScriptExtensionDelegate& delegate) = 0;
    /*!
     The synchronous call. A failure either throws (scripts get the
     exception's text) or stores an Error in error (scripts get its message).
    */
    virtual com::tessarine::core::SPObject makeCall(const std::string& functionName, const std::vector<com::tessarine::core::SPObject>& arguments,
                                    com::tessarine::core::SPError& error) = 0;
    /*! The asynchronous call: returns at once; the callback, when scripts passed one, gets the answer later. */
    virtual void makeCallAsync(const std::string& functionName, const std::vector<com::tessarine::core::SPObject>& arguments,
                               com::tessarine::core::SPError& error) = 0;
    /*! The name scripts find the extension under ("QPLX_APP", ...). */
    virtual std::string getExtensionName() = 0;

    virtual com::tessarine::core::SPClass getClass() const = 0;

    static com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<JavaScriptExtension> SPJavaScriptExtension;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
