#ifndef COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONADAPTER_H
#define COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONADAPTER_H

#include "com/tessarine/core/framework/ApplicationListener.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class ApplicationAdapter
 A listener that does nothing: services derive from it and override only the
 notices they care about.
*/
class ApplicationAdapter : public Object, public ApplicationListener {
    QPLX_CLASS_OBJECT
public:
    void applicationLaunched(const SPApplicationEvent& event) override;
    void applicationFinished(const SPApplicationEvent& event) override;
    void applicationDeactivating(const SPApplicationEvent& event) override;
    void applicationSuspended(const SPApplicationEvent& event) override;
    void applicationActivatingFromSuspension(const SPApplicationEvent& event) override;
    void applicationActivated(const SPApplicationEvent& event) override;
    void applicationTick(const SPApplicationEvent& event) override;
    void applicationEvent(const SPApplicationEvent& event) override;
};

typedef std::shared_ptr<ApplicationAdapter> SPApplicationAdapter;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
