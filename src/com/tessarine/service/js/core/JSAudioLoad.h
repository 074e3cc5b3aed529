#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSAUDIOLOAD_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSAUDIOLOAD_H

#include <memory>
#include <string>

#include "com/tessarine/core/Types.h"
#include "vantro/audio/AudioLoadObserver.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class JSAudioData;

/*!
 @class JSAudioLoad
 The observer of one load of an audio node: holds the node while the load
 is in flight and passes the load's reports on to it only while the load is
 still the node's newest (JSAudioData::isCurrentLoad); reports of a load
 that a newer src has replaced are dropped. Main thread only.
*/
class JSAudioLoad : public vantro::audio::AudioLoadObserver {
public:
    JSAudioLoad(const std::shared_ptr<JSAudioData>& node, uint64 number);
    ~JSAudioLoad() override;

    void audioLoadedMetadata(const vantro::audio::FileInfo& info) override;
    void audioLoaded(const std::shared_ptr<vantro::audio::Audio>& audio) override;
    void audioLoadError(const std::string& name, const std::shared_ptr<com::tessarine::core::Error>& error) override;

private:
    bool isCurrent() const;

    const std::shared_ptr<JSAudioData> node;
    const uint64 number;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
