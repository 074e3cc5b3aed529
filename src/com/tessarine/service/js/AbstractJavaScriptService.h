#ifndef COM_TESSARINE_SERVICE_JS_ABSTRACTJAVASCRIPTSERVICE_H
#define COM_TESSARINE_SERVICE_JS_ABSTRACTJAVASCRIPTSERVICE_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/ListenerList.h"
#include "com/tessarine/service/js/JavaScriptService.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class AbstractJavaScriptService
 The common base of the script services: keeps the service listeners (each
 once, in the order they came) and the last location loaded, and does what
 does not depend on how the game runs. Main thread only.
*/
class AbstractJavaScriptService : public core::Object, public JavaScriptService {
    QPLX_CLASS_OBJECT
public:
    ~AbstractJavaScriptService() override;

    /*! addJavaScriptExtension with the service's own application extension. */
    virtual void exposeApplicationExtension();
    /*! The service's own application extension, new. */
    virtual SPJavaScriptExtension createApplicationJSExtension() = 0;
    /*! loadFromPath of the last location, through the interface; before any load, storage 0 and an empty path. */
    void reload() override;
    /*!
     Appends listener unless it is there already. Throws
     IllegalArgumentException "The given service listener cannot be null" for
     an empty one.
    */
    void addServiceListener(const SPJavaScriptServiceListener& listener) override;
    /*! Removes listener if it is there. */
    void removeServiceListener(const SPJavaScriptServiceListener& listener) override;

protected:
    AbstractJavaScriptService();

    /*!
     Tells every listener, in order, over a copy of the list: a listener may
     add or remove listeners, itself too, while it is told. The service must
     be owned by a shared pointer.
    */
    void notifyPageLoaded();
    void notifyPageFailed(const core::SPError& error);

    core::util::ListenerList<JavaScriptServiceListener> listeners;
    std::string lastPath;
    core::io::FileSystem::StorageType lastStorage;
};

typedef std::shared_ptr<AbstractJavaScriptService> SPAbstractJavaScriptService;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
