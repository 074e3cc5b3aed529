#ifndef IOS_COM_TESSARINE_CORE_UTIL_VIEWCOMPOSITION_H
#define IOS_COM_TESSARINE_CORE_UTIL_VIEWCOMPOSITION_H

#include <vector>

#include "platform/GLSurface.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 The root view's pixels: height rows of width RGBA pixels (top row first),
 transparent where no picture lies, each picture at its x, y with later ones
 over earlier ones. A picture's pixels replace what lies under them, as the
 window shows them over the game. What lies outside the view is left out,
 and so is a picture whose pixels do not fill its size.
*/
std::vector<uint8> composeView(uint32 width, uint32 height, const std::vector<platform::GLSurface::Overlay>& pictures);

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
