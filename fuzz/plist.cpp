// Property lists: the configuration, the manifest, the preferences and the
// local storage are read by this reader. What it reads, the writer writes
// so that it reads back the same.

#include "FuzzSupport.h"

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/framework/PListUtils.h"

using com::tessarine::core::Exception;
using com::tessarine::core::IllegalArgumentException;
using com::tessarine::core::SPDictionary;
using com::tessarine::core::framework::PListUtils;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SPDictionary read;
    try {
        read = PListUtils::parsePList(fuzz::text(data, size));
    } catch (const Exception&) {
        return 0;
    }
    fuzz::require(read != nullptr, "a list that reads gives a dictionary");
    std::string written;
    try {
        written = PListUtils::fromDictionaryToPList(read);
    } catch (const IllegalArgumentException&) {
        return 0; // what the file cannot hold (a NUL, a real that is not finite) is refused
    }
    // Saved and read again, a list is the same: nothing the reader took in is lost on the way back. Any
    // exception here fails the run.
    const SPDictionary reread = PListUtils::parsePList(written);
    fuzz::require(PListUtils::fromDictionaryToPList(reread) == written, "a written list reads back the same");
    return 0;
}
