/*
 * Ties a shared graphics context to the script context's lifetime through one flag that is never
 * cleared. Whichever of contextDestroyed() and end() runs first leaves the other nothing to
 * release.
 */
#include "com/tessarine/service/js/core/CanvasContextRecord.h"

#include "com/tessarine/service/js/WebKitContext.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::graphics::SPGraphicsContext;

CanvasContextRecord::CanvasContextRecord(const SPGraphicsContext& graphicsContext)
    : graphicsContext(graphicsContext), destroyed(false) {
    WebKitContext::getInstance()->addContextDestroyListener(this);
}

CanvasContextRecord::~CanvasContextRecord() {
    if (!destroyed) {
        // Inside a destructor a derived override of end() can no longer run, so only this class's
        // cleanup happens here.
        CanvasContextRecord::end();
    }
}

const SPGraphicsContext& CanvasContextRecord::getGraphicsContext() const {
    return graphicsContext;
}

void CanvasContextRecord::setGraphicsContext(const SPGraphicsContext& newGraphicsContext) {
    // A context stored after the end would stay held until the record's deletion, because end()
    // then returns early.
    if (!destroyed) {
        graphicsContext = newGraphicsContext;
    }
}

bool CanvasContextRecord::isDestroyed() const {
    return destroyed;
}

void CanvasContextRecord::contextDestroyed(WebKitContext*) {
    // Setting the flag also keeps a later end() or the destructor from calling
    // removeContextDestroyListener().
    destroyed = true;
    graphicsContext.reset();
}

void CanvasContextRecord::end() {
    if (destroyed) {
        return;
    }
    destroyed = true;
    graphicsContext.reset();
    WebKitContext::getInstance()->removeContextDestroyListener(this);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
