/*
 * Answers a decision request from two orientation masks given by the caller. The request's type
 * selects the answer, and an empty response means no answer, on which Application::makeADecision
 * turns to the other decision makers.
 */
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/UInt32.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::framework::ApplicationDecisionMaker);

namespace com {
namespace tessarine {
namespace core {
namespace framework {

ApplicationDecisionMaker::~ApplicationDecisionMaker() = default;

SPApplicationDecisionMakerResponse answerDecisionRequest(const SPApplicationDecisionMakerData& data,
                                                         uint32 supportedOrientations, uint32 preferredOrientations) {
    if (!data) {
        return SPApplicationDecisionMakerResponse();
    }
    // Must not be 0, the type that makeADecision takes for no answer.
    const uint32 answered = 1;
    switch (data->getType()) {
    case 0: {
        const SPNumber orientation = std::dynamic_pointer_cast<Number>(data->getData());
        if (!orientation) {
            return SPApplicationDecisionMakerResponse();
        }
        // The masks need to share one bit: with 6 supported, asking for 2 gives 6 & 2 = 2, true,
        // while asking for 1 gives 0, false.
        return std::make_shared<ApplicationDecisionMakerResponse>(
            answered, Boolean::New((supportedOrientations & orientation->uint32Value()) != 0));
    }
    case 1:
        return std::make_shared<ApplicationDecisionMakerResponse>(answered, UInt32::New(supportedOrientations));
    case 2:
        return std::make_shared<ApplicationDecisionMakerResponse>(answered, Boolean::New(true));
    case 3:
        return std::make_shared<ApplicationDecisionMakerResponse>(answered, UInt32::New(preferredOrientations));
    default:
        return SPApplicationDecisionMakerResponse();
    }
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
