#ifndef COM_TESSARINE_CORE_UTIL_FONTMETRICS_H
#define COM_TESSARINE_CORE_UTIL_FONTMETRICS_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class FontMetrics
 The vertical measures of a font at its size, in points, with the signs the
 platform font reports (the descender lies below the baseline).
*/
struct FontMetrics {
    float32 ascender = 0.0f;
    float32 descender = 0.0f;
    float32 capHeight = 0.0f;
    float32 lineHeight = 0.0f;
    float32 xHeight = 0.0f;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
