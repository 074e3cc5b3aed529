// The program entry. For now it starts, shows that logging and the class
// registry work, and exits: the game host is built on top of it step by step.

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Logger.h"

int main() {
    using com::tessarine::core::Class;

    QPLX_LOG_INFO("PevrixJS %s started.", PEVRIXJS_VERSION);
    QPLX_LOG_DEBUG("The class registry holds %u classes.", static_cast<unsigned>(Class::getClassMap()->size()));
    QPLX_LOG_WARNING("This build cannot run games yet: it has the object model, exceptions and logging only.");
    QPLX_LOG_ERROR("This is how an error line looks; no error occurred.");
    QPLX_LOG_INFO("PevrixJS finished.");
    return 0;
}
