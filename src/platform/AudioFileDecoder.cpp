#include "platform/AudioFileDecoder.h"

#include <atomic>

#include "platform/LoadableModule.h"

namespace platform {

namespace {

std::atomic<AudioFileDecoder::LogSink> logSink(nullptr);
// Set once the module is loaded, for the log sinks set after that.
std::atomic<AudioFileDecoder::Library*> loadedLibrary(nullptr);

struct LoadedModule {
    AudioFileDecoder::Library* library = nullptr;
    std::string error;
};

LoadedModule loadModule() {
    LoadedModule loaded;
    LoadableModule module(LoadableModule::pathBesideProgram(AUDIO_FILE_DECODER_MODULE_FILE));
    void* entry = nullptr;
    if (module.findEntryPoint(AUDIO_FILE_DECODER_MODULE_ENTRY, entry, loaded.error)) {
        loaded.library = reinterpret_cast<AudioFileDecoder::LibraryEntry>(entry)();
    }
    return loaded;
}

} // namespace

void AudioFileDecoder::setLogSink(LogSink sink) {
    logSink = sink;
    Library* library = loadedLibrary.load();
    if (library != nullptr) {
        library->setLogSink(sink);
    }
}

std::unique_ptr<AudioFileDecoder> AudioFileDecoder::make(std::string& error) {
    // Decoders are made on the audio system's threads as well: the module is loaded once, by whichever comes first.
    static const LoadedModule loaded = loadModule();
    if (loaded.library == nullptr) {
        error = loaded.error;
        return nullptr;
    }
    if (loadedLibrary.exchange(loaded.library) == nullptr) {
        loaded.library->setLogSink(logSink.load());
    }
    return loaded.library->makeDecoder();
}

} // namespace platform
