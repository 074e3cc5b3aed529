#include "vantro/googleplaygames/GooglePlayGamesService.h"

namespace vantro {
namespace googleplaygames {

GooglePlayGamesService::~GooglePlayGamesService() = default;

} // namespace googleplaygames
} // namespace vantro
