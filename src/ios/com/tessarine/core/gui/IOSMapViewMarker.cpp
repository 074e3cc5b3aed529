/*
 * Loads a marker's picture as soon as its path is set, so getImage needs no file access, and
 * carries the flag by which a map claims the marker.
 */
#include "ios/com/tessarine/core/gui/IOSMapViewMarker.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::gui::IOSMapViewMarker)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

using ::com::tessarine::core::Image;
using ::com::tessarine::core::SPImage;

IOSMapViewMarker::IOSMapViewMarker() : addedToMap(false) {
}

IOSMapViewMarker::~IOSMapViewMarker() = default;

void IOSMapViewMarker::setImagePath(const std::string& path) {
    AbstractMapViewMarker::setImagePath(path);
    // The old picture goes before any check, so an empty path or a failed load cannot leave the
    // former path's picture behind.
    image.reset();
    if (path.empty()) {
        return;
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const SPImage loaded = std::make_shared<Image>();
    // A file that did not open has the fail bit without the end-of-file bit and counts as
    // unreadable; one that opened but is empty falls to the next branch.
    if (!file.good() && !file.eof()) {
        QPLX_LOG_WARNING_MODULE("GUI", "The marker image '%s' cannot be read: the marker is drawn as a pin.", path);
    } else if (bytes.empty() ||
               !loaded->initWithBytes(bytes.data(), static_cast<int64>(bytes.size()), Image::FORMAT_OTHER, 0, 0, 8)) {
        QPLX_LOG_WARNING_MODULE("GUI", "The marker image '%s' is no image: the marker is drawn as a pin.", path);
    } else {
        image = loaded;
    }
}

SPImage IOSMapViewMarker::getImage() const {
    return image;
}

bool IOSMapViewMarker::isAddedToMap() const {
    return addedToMap;
}

void IOSMapViewMarker::setAddedToMap(bool added) {
    addedToMap = added;
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
