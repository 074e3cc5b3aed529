#ifndef COM_TESSARINE_CORE_FRAMEWORK_MODULECONTEXT_H
#define COM_TESSARINE_CORE_FRAMEWORK_MODULECONTEXT_H

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

class ApplicationContext;
typedef std::shared_ptr<ApplicationContext> SPApplicationContext;

/*!
 @class ModuleContext
 What the services of one configured module share: the application context
 and the module's own "data" settings. The module manager initialises it
 before the module's services and ends it after their contexts.
*/
class ModuleContext : public Object {
    QPLX_CLASS_OBJECT
public:
    ModuleContext();
    ~ModuleContext() override;

    /*!
     Keeps the application context and the module's data (which may be null).
     Throws IllegalStateException when already initialised and
     NullPointerException for a null application context; a refused call
     changes nothing.
    */
    virtual void init(const SPApplicationContext& applicationContext, const SPDictionary& data);

    /*! Leaves the initialised state; throws IllegalStateException when not initialised. */
    virtual void end();

private:
    bool initialized;
    SPApplicationContext applicationContext;
    SPDictionary data;
};

typedef std::shared_ptr<ModuleContext> SPModuleContext;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
