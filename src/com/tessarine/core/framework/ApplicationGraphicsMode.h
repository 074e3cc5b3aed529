#ifndef COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONGRAPHICSMODE_H
#define COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONGRAPHICSMODE_H

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*! How the application renders: 1, through a GL context. */
int getApplicationGraphicsMode();

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
