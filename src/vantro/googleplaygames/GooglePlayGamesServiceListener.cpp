/*
 * Defines the listener interface's virtual destructor out of line, in one place.
 */
#include "vantro/googleplaygames/GooglePlayGamesServiceListener.h"

namespace vantro {
namespace googleplaygames {

GooglePlayGamesServiceListener::~GooglePlayGamesServiceListener() = default;

} // namespace googleplaygames
} // namespace vantro
