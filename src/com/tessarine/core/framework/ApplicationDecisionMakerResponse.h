#ifndef COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONDECISIONMAKERRESPONSE_H
#define COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONDECISIONMAKERRESPONSE_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class ApplicationDecisionMakerResponse
 A decision maker's answer: type 1 means answered, with the answer in the
 data; type 0 (like a null response) means the decision maker declines.
 Immutable.
*/
class ApplicationDecisionMakerResponse : public Object {
    QPLX_CLASS_OBJECT
public:
    ApplicationDecisionMakerResponse(uint32 type, const SPObject& data);
    ~ApplicationDecisionMakerResponse() override;

    uint32 getType() const;
    SPObject getData() const;

private:
    uint32 type;
    SPObject data;
};

typedef std::shared_ptr<ApplicationDecisionMakerResponse> SPApplicationDecisionMakerResponse;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
