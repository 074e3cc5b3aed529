#ifndef COM_TESSARINE_SERVICE_JS_EXT_JSEXTENSIONINJECTED_H
#define COM_TESSARINE_SERVICE_JS_EXT_JSEXTENSIONINJECTED_H

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/service/js/JavaScriptExtension.h"
#include "com/tessarine/service/js/JavaScriptExtensionDelegate.h"
#include "com/tessarine/service/js/ext/JSExtensionAdapter.h"
#include "com/tessarine/service/js/ext/JSExtensionEvent.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace ext {

/*!
 @class JSExtensionInjected
 The extension object of one native extension in the current global
 context, and that extension's delegate while it is exposed.

 Calls: the script arguments after the function name are converted to core
 values (null and undefined become empty entries, functions Functions) and
 handed to the extension. A failure becomes a script exception whose value is
 a string: the message of the Error the extension stored, or "Exception
 calling '<extension>' extension with '<function>' funtionName: " followed by
 the text of anything thrown while converting or calling ("Unknown" for what
 is no standard exception). Nothing is thrown to the engine.

 Events: until releaseQueuedEvents the object is not ready, and every event
 is queued (logged at DEBUG "Queueing event: %s"); releaseQueuedEvents
 delivers the queue in arrival order and from then on events go straight to
 the listeners (logged "Notifying event: %s"): an event without arguments as
 a default event object of its type, otherwise with its converted arguments.
 Events reaching an ended object are dropped.

 Ending the node (when its global context ends) removes it from the
 extension's delegates. Main thread only.
*/
class JSExtensionInjected : public JSExtensionAdapter, public JavaScriptExtensionDelegate {
public:
    /*! Not ready, no queued events; extension is the native extension it stands for (not empty). */
    explicit JSExtensionInjected(const SPJavaScriptExtension& extension);
    ~JSExtensionInjected() override;

    JSValueRef makeCall(const std::string& functionName, JSContextRef ctx, size_t argumentCount,
                        const JSValueRef arguments[], JSValueRef* exception) override;
    JSValueRef makeCallAsync(const std::string& functionName, JSContextRef ctx, size_t argumentCount,
                             const JSValueRef arguments[], JSValueRef* exception) override;

    /*! Becomes ready, then delivers the queued events in arrival order and forgets them. */
    virtual void releaseQueuedEvents();

    using WebKitNode::notifyEventListeners;
    /*! The event with argument as its only argument, or with none when argument is empty. */
    void notifyEventListeners(const std::string& eventName, const com::tessarine::core::SPObject& argument) override;
    void notifyEventListeners(const std::string& eventName,
                              const std::vector<com::tessarine::core::SPObject>& arguments) override;

    /*!
     A script Image showing texture within the rectangle (0, 0) to size: its width and height are those of size
     (writable, as a loaded image's). The result is a JSValueWrapper, valid within the native call that asked for
     it; empty without a global context.
    */
    com::tessarine::core::SPObject makeImageFromTexture(const com::tessarine::core::SPTexture2D& texture,
                                                        const com::tessarine::core::Dimension2D& size) override;

    /*! Leaves the extension's delegates, then ends the node. */
    void end() override;

    com::tessarine::core::SPClass getClass() const override;

    const SPJavaScriptExtension& getExtension() const;
    bool isReady() const;

private:
    // The call of functionName through the extension, makeCall or makeCallAsync; a failure goes into exception.
    JSValueRef call(bool async, const std::string& functionName, JSContextRef ctx, size_t argumentCount,
                    const JSValueRef arguments[], JSValueRef* exception);
    // The text of a call that threw what.
    std::string callFailure(const std::string& functionName, const std::string& what);

    SPJavaScriptExtension extension;
    std::deque<JSExtensionEvent> pendingEvents;
    bool ready;
};

typedef std::shared_ptr<JSExtensionInjected> SPJSExtensionInjected;

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
