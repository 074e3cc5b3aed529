#ifndef COM_TESSARINE_SERVICE_BOX2D_BOX2DSERVICEJSEXTENSION_H
#define COM_TESSARINE_SERVICE_BOX2D_BOX2DSERVICEJSEXTENSION_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/service/box2d/Box2DHelper.h"
#include "com/tessarine/service/box2d/Box2DService.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtensionService.h"
#include "com/tessarine/service/js/JSTypedArrayWrapper.h"

namespace com {
namespace tessarine {
namespace service {
namespace box2d {

/*!
 @class Box2DServiceJSExtension
 The script extension "QPLX_SRV_BOX2D": physics worlds driven by 40 named
 commands. makeCall finds a command's handler by the 64-bit murmur hash of
 its name, checks the arguments (count, then kind: ids and reals any Number,
 flags Boolean, definitions Dictionary), calls Box2DHelper and answers a new
 box, an Array, the shared result array or null. A wrong name or wrong
 arguments log at ERROR level and answer null; typed-lookup exceptions from
 definitions and from "setContactFilter" leave makeCall.

 Bulk answers ("step", "getLastContacts") go into one script Float32Array
 that the extension keeps: it grows to (count * 3) / 2 elements when a
 command needs more than it holds, and never shrinks.

 Main thread only.
*/
class Box2DServiceJSExtension : public js::AbstractJavaScriptExtensionService<Box2DService>,
                                public core::framework::Service {
    QPLX_CLASS_OBJECT
public:
    Box2DServiceJSExtension();
    ~Box2DServiceJSExtension() override;

    /*! Drops the result array and every world, with their filters: the script context is ending. */
    void extensionEnd() override;
    core::SPObject makeCall(const std::string& functionName, const std::vector<core::SPObject>& arguments,
                            core::SPError& error) override;
    /*! "QPLX_SRV_BOX2D". */
    std::string getExtensionName() override;

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*!
     Registers the commands. Throws IllegalArgumentException "Looks like two
     Box2D handlers produce the same hash" when two names hash alike.
    */
    void init(const core::framework::SPServiceContext& context) override;
    void end() override;
    void dependenciesSolved(const core::framework::SPServiceContext& context) override;

    /*! Makes sure the result array holds at least count elements (growing to (count * 3) / 2). */
    void ensureResultBuffer(uint32 count);

    /*! The worlds; for tests and the commands. */
    Box2DHelper& getWorldHelper();

    /*! The number of registered commands. */
    uint32 getHandlerCount() const;

private:
    typedef core::SPObject (Box2DServiceJSExtension::*CommandHandler)(const std::string& functionName,
                                                                      const std::vector<core::SPObject>& arguments,
                                                                      core::SPError& error);

    void registerHandler(const std::string& name, CommandHandler handler);

#define BOX2D_HANDLER(name)                                                                                            \
    core::SPObject Handler_##name(const std::string& functionName, const std::vector<core::SPObject>& arguments,      \
                                  core::SPError& error)
    BOX2D_HANDLER(createWorld);
    BOX2D_HANDLER(createBody);
    BOX2D_HANDLER(createFixture);
    BOX2D_HANDLER(setBodyTransform);
    BOX2D_HANDLER(step);
    BOX2D_HANDLER(getLastContacts);
    BOX2D_HANDLER(deleteBody);
    BOX2D_HANDLER(deleteFixture);
    BOX2D_HANDLER(deleteWorld);
    BOX2D_HANDLER(setGravity);
    BOX2D_HANDLER(clearForces);
    BOX2D_HANDLER(setContinuous);
    BOX2D_HANDLER(setSensor);
    BOX2D_HANDLER(setDensity);
    BOX2D_HANDLER(setFriction);
    BOX2D_HANDLER(setRestitution);
    BOX2D_HANDLER(getObjectContacts);
    BOX2D_HANDLER(createDistanceJoint);
    BOX2D_HANDLER(createRevoluteJoint);
    BOX2D_HANDLER(destroyJoint);
    BOX2D_HANDLER(setLinearVelocity);
    BOX2D_HANDLER(getWorldCenter);
    BOX2D_HANDLER(getLocalCenter);
    BOX2D_HANDLER(getLinearVelocity);
    BOX2D_HANDLER(setAngularVelocity);
    BOX2D_HANDLER(getAngularVelocity);
    BOX2D_HANDLER(setActive);
    BOX2D_HANDLER(isAwake);
    BOX2D_HANDLER(setAwake);
    BOX2D_HANDLER(setLinearDamping);
    BOX2D_HANDLER(applyForceToCenter);
    BOX2D_HANDLER(applyForce);
    BOX2D_HANDLER(applyTorque);
    BOX2D_HANDLER(applyImpulse);
    BOX2D_HANDLER(setFixedRotation);
    BOX2D_HANDLER(setType);
    BOX2D_HANDLER(setContactFilter);
    BOX2D_HANDLER(getMass);
    BOX2D_HANDLER(setAngularDamping);
    BOX2D_HANDLER(setBullet);
#undef BOX2D_HANDLER

    Box2DHelper worldHelper;
    std::shared_ptr<js::JSTypedArrayWrapper<float>> resultBuffer;
    std::map<uint64, CommandHandler> handlers;
};

typedef std::shared_ptr<Box2DServiceJSExtension> SPBox2DServiceJSExtension;

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com

#endif
