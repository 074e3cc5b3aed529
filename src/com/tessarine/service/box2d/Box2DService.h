#ifndef COM_TESSARINE_SERVICE_BOX2D_BOX2DSERVICE_H
#define COM_TESSARINE_SERVICE_BOX2D_BOX2DSERVICE_H

#include <memory>

#include "com/tessarine/core/framework/Service.h"

namespace com {
namespace tessarine {
namespace service {
namespace box2d {

/*!
 @class Box2DService
 The service type the Box2D extension may be handed. Nothing implements it:
 the extension does all its work itself.
*/
class Box2DService : public core::framework::Service {
public:
    ~Box2DService() override;

    static core::SPClass classObject;
};

typedef std::shared_ptr<Box2DService> SPBox2DService;

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com

#endif
