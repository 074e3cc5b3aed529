#ifndef COM_TESSARINE_SERVICE_JS_JAVASCRIPTSERVICELISTENER_H
#define COM_TESSARINE_SERVICE_JS_JAVASCRIPTSERVICELISTENER_H

#include <memory>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class JavaScriptService;
typedef std::shared_ptr<JavaScriptService> SPJavaScriptService;

/*!
 @class JavaScriptServiceListener
 Told by a script service when a page has loaded or failed to load, on the
 main thread. An exception it throws reaches the service operation that told
 it.
*/
class JavaScriptServiceListener {
public:
    virtual ~JavaScriptServiceListener();

    virtual void pageLoaded(const SPJavaScriptService& service) = 0;
    virtual void pageFailed(const SPJavaScriptService& service, const com::tessarine::core::SPError& error) = 0;

    virtual com::tessarine::core::SPClass getClass() const = 0;

    static com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<JavaScriptServiceListener> SPJavaScriptServiceListener;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
