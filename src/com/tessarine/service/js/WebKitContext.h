#ifndef COM_TESSARINE_SERVICE_JS_WEBKITCONTEXT_H
#define COM_TESSARINE_SERVICE_JS_WEBKITCONTEXT_H

#include <JavaScriptCore/JavaScript.h>

#include <unordered_map>

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class WebKitContext
 The single global script context of the game: the engine context that
 native code uses when it makes values, calls script functions or releases
 protected values outside a script call.

 Every change of the global context starts a new generation. Native holders
 of engine values record the generation they were made in and leave the
 engine alone once it has passed: after a reset the old values belong to a
 context that no longer exists.

 A process-wide singleton, made on first use and never destroyed. Main thread only.
*/
class ContextDestroyListener;

class WebKitContext {
public:
    virtual ~WebKitContext();

    /*! The single script context object, made on first call. */
    static WebKitContext* getInstance();

    /*! The current global context; null while there is none. */
    JSGlobalContextRef getGlobalContext() const;

    /*! The global object of the current global context; null while there is none. */
    JSObjectRef getGlobalObject() const;

    /*!
     Makes context the current global context (null: none) and starts a new
     generation. The caller keeps its reference to the context and hands it
     over here before it releases it (with null).
    */
    void setGlobalContext(JSGlobalContextRef context);

    /*! The generation of the current global context; it changes with every setGlobalContext. */
    uint64 getGlobalContextGeneration() const;

    /*! The scene size in screen pixels, as the scene renderer reports it; (0, 0) until it does. */
    com::tessarine::core::Dimension2D getScreenSize() const;

    /*! Page units per screen pixel: 1.0 until a viewport meta element sets it. */
    float32 getViewportScale() const;

    /*! Adds listener to those told before the global context ends; adding it twice keeps one entry. */
    void addContextDestroyListener(ContextDestroyListener* listener);

    /*! Removes listener; one that is not there does nothing. */
    void removeContextDestroyListener(ContextDestroyListener* listener);

    /*!
     What ending the global context does first: tells every destroy listener
     contextDestroyed, over a copy of the set, skipping those that an earlier
     listener removed meanwhile; then empties the set.
    */
    void notifyContextDestroyListeners();

private:
    WebKitContext();
    WebKitContext(const WebKitContext&) = delete;
    WebKitContext& operator=(const WebKitContext&) = delete;

    JSGlobalContextRef globalContext;
    uint64 generation;
    com::tessarine::core::Dimension2D screenSize;
    float32 viewportScale;
    std::unordered_map<ContextDestroyListener*, ContextDestroyListener*> destroyListeners;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
