#ifndef COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONDECISIONMAKER_H
#define COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONDECISIONMAKER_H

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class ApplicationDecisionMaker
 A service that answers the platform's questions (orientations, open URL).
 The application asks its main decision maker first and, when it declines,
 the other decision-maker services. Called on the main thread.
*/
class ApplicationDecisionMaker {
public:
    virtual ~ApplicationDecisionMaker();

    /*! A response of type 1 answers; type 0 or null declines. */
    virtual SPApplicationDecisionMakerResponse makeADecision(const SPApplicationDecisionMakerData& data) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<ApplicationDecisionMaker> SPApplicationDecisionMaker;

/*!
 The standard answer to the orientation questions from a supported and a
 preferred orientation mask: type 0 a Boolean (is the asked orientation bit
 supported), type 1 a UInt32 of the supported mask, type 2 a Boolean true,
 type 3 a UInt32 of the preferred mask, each in a new type-1 response. Any
 other type gets null, and so does a type-0 question without a Number to
 test, since there is no orientation to answer for.
*/
SPApplicationDecisionMakerResponse answerDecisionRequest(const SPApplicationDecisionMakerData& data,
                                                         uint32 supportedOrientations, uint32 preferredOrientations);

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
