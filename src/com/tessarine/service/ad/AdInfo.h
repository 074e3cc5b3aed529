#ifndef COM_TESSARINE_SERVICE_AD_ADINFO_H
#define COM_TESSARINE_SERVICE_AD_ADINFO_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class AdInfo
 What a loaded ad reports: the network that served it ("mopub" for that
 network's own ads) and its size in device pixels. Read-only.
*/
class AdInfo : public core::Object {
    QPLX_CLASS_OBJECT
public:
    AdInfo(const std::string& networkName, uint32 width, uint32 height);
    ~AdInfo() override;

    const std::string& getNetworkName() const;
    uint32 getWidth() const;
    uint32 getHeight() const;

private:
    const std::string networkName;
    const uint32 width;
    const uint32 height;
};

typedef std::shared_ptr<AdInfo> SPAdInfo;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
