/*
 * Hands each report of a load to the audio node, but only after asking the node whether this
 * load's number is still its newest.
 */
#include "com/tessarine/service/js/core/JSAudioLoad.h"

#include "com/tessarine/service/js/core/JSAudioData.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

JSAudioLoad::JSAudioLoad(const std::shared_ptr<JSAudioData>& node, uint64 number) : node(node), number(number) {}

JSAudioLoad::~JSAudioLoad() = default;

bool JSAudioLoad::isCurrent() const {
    // Asked afresh at every report, as the newest number may change between two reports of one
    // load; a null node counts as not current.
    return node && node->isCurrentLoad(number);
}

void JSAudioLoad::audioLoadedMetadata(const vantro::audio::FileInfo& info) {
    if (isCurrent()) {
        node->audioLoadedMetadata(info);
    }
}

void JSAudioLoad::audioLoaded(const std::shared_ptr<vantro::audio::Audio>& audio) {
    if (isCurrent()) {
        node->audioLoaded(audio);
    }
}

void JSAudioLoad::audioLoadError(const std::string& name, const std::shared_ptr<com::tessarine::core::Error>& error) {
    if (isCurrent()) {
        node->audioLoadError(name, error);
    }
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
