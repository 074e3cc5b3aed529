#include "com/tessarine/core/util/StringUtils.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::util::StringUtils)
