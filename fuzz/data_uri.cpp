// Data URIs: the "data:image/<format>;base64,<payload>" sources of images,
// cut into their parts and their Base64 payload decoded.

#include "FuzzSupport.h"

#include "com/tessarine/service/js/ImageSource.h"

using com::tessarine::service::js::ImageSource;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::answering([&] {
        int32 fileType = -1;
        const com::tessarine::core::SPData bytes = ImageSource::decodeDataURI(fuzz::text(data, size), fileType);
        fuzz::require(bytes != nullptr, "a data URI that is cut gives its bytes");
        ImageSource::imageFormatOf(fileType);
        // Base64 gives at most three bytes for four characters.
        fuzz::require(bytes->getLength() <= size / 4 * 3 + 2, "a payload decodes to no more than it can hold");
    });
    return 0;
}
