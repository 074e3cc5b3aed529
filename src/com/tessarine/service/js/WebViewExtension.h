#ifndef COM_TESSARINE_SERVICE_JS_WEBVIEWEXTENSION_H
#define COM_TESSARINE_SERVICE_JS_WEBVIEWEXTENSION_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/gui/WebView.h"
#include "com/tessarine/core/util/JSONUtils.h"
#include "com/tessarine/service/js/JavaScriptExtension.h"
#include "com/tessarine/service/js/JavaScriptExtensionDelegate.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class WebViewExtension
 One native extension as a page in a web view sees it: the page object
 ext.<name> with makeCall(functionName, arguments...),
 makeCallAsync(functionName, arguments..., callback), addEventListener and
 removeEventListener. The page's arguments arrive as JSON, each page
 function replaced by a marker that this object turns into a Function
 calling that page function back (synchronously, waiting for its JSON
 result, or asynchronously). Results go back to the page as JSON text, and
 the extension's events reach the page's listeners as evaluated script; every
 text pasted into a quoted script literal is escaped.

 A typed array the extension answers (the engine's array it owns) reaches
 the page as a JSON array of its numbers.

 Nothing thrown while the extension runs leaves makeCall or makeCallAsync:
 it is logged and reported as an Error of code 0, so the page's synchronous
 result stays undefined. Made by the web-view script service, one per
 extension and web view; bind makes the page object, unbind takes it away.
 Must be owned by a shared pointer. Main thread only.
*/
class WebViewExtension : public com::tessarine::core::Object,
                         public JavaScriptExtensionDelegate,
                         public com::tessarine::core::util::JSONUtils::JSONObjectValidator {
    QPLX_CLASS_OBJECT
public:
    typedef std::vector<com::tessarine::core::SPObject> Arguments;

    WebViewExtension(const SPJavaScriptExtension& extension, const com::tessarine::core::gui::SPWebView& webView);
    ~WebViewExtension() override;

    /*!
     Becomes a delegate of the extension and binds "ext.<name>" into the web
     view with the methods "makeCall" (synchronous) and "makeCallAsync"
     (asynchronous) and the script that defines the page-side functions.
    */
    void bind();
    /*! Removes the binding from the web view and this object from the extension's delegates. */
    void unbind();

    /*!
     The page's makeCall: argumentsJSON is the JSON array [functionName,
     arguments...]. Answers the JSON text of the extension's result, or
     "null" when it answered null or set error, or when the text is no array
     whose first element is a string (nothing is called then).
    */
    com::tessarine::core::SPString makeCall(const std::string& argumentsJSON, const com::tessarine::core::SPData& data,
                                            com::tessarine::core::SPError& error);
    /*! The page's makeCallAsync: as makeCall with the extension's makeCallAsync; always answers "null". */
    com::tessarine::core::SPString makeCallAsync(const std::string& argumentsJSON,
                                                 const com::tessarine::core::SPData& data,
                                                 com::tessarine::core::SPError& error);

    // ---- JavaScriptExtensionDelegate ----

    /*! The event with argument, or without any when argument is empty. */
    void notifyEventListeners(const std::string& eventName, const com::tessarine::core::SPObject& argument) override;
    /*! Calls the page's listeners of eventName with the arguments (as JSON). */
    void notifyEventListeners(const std::string& eventName, const Arguments& arguments) override;
    /*! Empty: a page cannot take native images. */
    com::tessarine::core::SPObject makeImageFromTexture(const com::tessarine::core::SPTexture2D& texture,
                                                        const com::tessarine::core::Dimension2D& size) override;

    // ---- JSONObjectValidator ----

    /*!
     Replaces a page function's marker (a dictionary whose
     "pevrixjsSPFunction" is a number) with a Function that calls it back;
     every other object, a marker of another kind included, stays as it is.
    */
    void validate(com::tessarine::core::SPObject& object) override;

    /*! An array of count entries; logs a warning, since the page cannot share an engine's array. */
    com::tessarine::core::SPArray createStaticArray(int32 count);

    const SPJavaScriptExtension& getExtension() const;
    const com::tessarine::core::gui::SPWebView& getWebView() const;
    /*! "ext." and the extension's name once bound; empty before. */
    const std::string& getObjectName() const;

    /*! The page-side script bound with the object: the four functions it defines on the object. */
    static const char* const PAGE_SCRIPT;

private:
    // The function name and the arguments of a page call; false when the text is no such call.
    bool readCall(const std::string& argumentsJSON, std::string& functionName, Arguments& arguments);
    // Logs a failed call and stores it in error.
    void reportFailure(const std::string& argumentsJSON, const std::string& description,
                       com::tessarine::core::SPError& error) const;
    // A Function that calls the page's callback of index.
    com::tessarine::core::SPFunction makePageCallback(int32 index);
    // The statement that runs the page's callback of index with arguments.
    std::string callbackStatement(const Arguments& arguments, int32 index, const std::string& waiting) const;
    com::tessarine::core::SPObject callPageCallback(int32 index, const Arguments& arguments);
    void callPageCallbackAsync(int32 index, const Arguments& arguments,
                               const com::tessarine::core::Function::AsyncFunctionCallback& completion);

    com::tessarine::core::gui::SPWebView webView;
    SPJavaScriptExtension extension;
    std::string objectName;
};

typedef std::shared_ptr<WebViewExtension> SPWebViewExtension;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
