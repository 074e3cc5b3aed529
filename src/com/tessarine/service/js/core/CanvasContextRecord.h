#ifndef COM_TESSARINE_SERVICE_JS_CORE_CANVASCONTEXTRECORD_H
#define COM_TESSARINE_SERVICE_JS_CORE_CANVASCONTEXTRECORD_H

#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/ContextDestroyListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class CanvasContextRecord
 What every drawing context of a canvas keeps, 2D and WebGL alike: the
 graphics context it draws into, let go of when the script context is
 destroyed or the record ends. A context object's private data is always a
 CanvasContextRecord pointer (the derived record converted to this base), so
 the canvas element reads and replaces the graphics context of either kind
 through this type. The record registers itself with the current
 WebKitContext at construction and removes itself when it ends or goes.
 Main thread only.
*/
class CanvasContextRecord : public ContextDestroyListener {
public:
    explicit CanvasContextRecord(const com::tessarine::core::graphics::SPGraphicsContext& graphicsContext);
    ~CanvasContextRecord() override;

    CanvasContextRecord(const CanvasContextRecord&) = delete;
    CanvasContextRecord& operator=(const CanvasContextRecord&) = delete;

    /*! The graphics context drawn into; empty once destroyed. */
    const com::tessarine::core::graphics::SPGraphicsContext& getGraphicsContext() const;
    /*! Replaces the graphics context (a resized canvas); the old one is released. Ignored once destroyed. */
    virtual void setGraphicsContext(const com::tessarine::core::graphics::SPGraphicsContext& graphicsContext);

    /*! Whether the record has let go of its graphics context. */
    bool isDestroyed() const;

    /*! The script context goes: lets go of the graphics context (the listener set is being torn down). */
    void contextDestroyed(WebKitContext* context) override;

    /*! Lets go of the graphics context and leaves the listener set. Safe to call more than once. */
    virtual void end();

private:
    com::tessarine::core::graphics::SPGraphicsContext graphicsContext;
    bool destroyed;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
