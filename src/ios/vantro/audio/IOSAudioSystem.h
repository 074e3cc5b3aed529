#ifndef IOS_VANTRO_AUDIO_IOSAUDIOSYSTEM_H
#define IOS_VANTRO_AUDIO_IOSAUDIOSYSTEM_H

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "com/tessarine/core/Object.h"
#include "vantro/audio/AudioSystemOpenAL.h"

namespace platform {
class FloatWavWriter;
} // namespace platform

namespace vantro {
namespace audio {

/*!
 @class IOSAudioSystem
 The platform's audio system: the OpenAL engine with the platform's format
 checks and its decoder for formats other than Ogg Vorbis and WAV. There is
 no audio session: pausing and resuming need nothing, and paths are the file
 system's.

 In a window it plays on the default device, which it opens, with its
 context, on a thread of its own from the start on: finding the device
 (the sound servers, the sound cards) takes a while, and the first sound
 would otherwise wait for it on the main thread, a frame long. The first
 sound takes what was opened, waiting only for what is not done yet.
 Headless it plays on a
 loopback device of 48,000 frames a second in stereo, rendered by
 renderFrame after every frame for exactly the time the frame clock moved,
 and written, when asked, to a float WAV file. A window without a sound
 device plays on that loopback device too, rendered but never heard. Its
 constructor opens nothing. Main thread only.
*/
class IOSAudioSystem : public ::com::tessarine::core::Object, public AudioSystemOpenAL {
    QPLX_CLASS_OBJECT
public:
    /*! Frames a second and channels of the headless output. */
    static const uint32 HEADLESS_SAMPLE_RATE = 48000;
    static const uint32 HEADLESS_CHANNELS = 2;

    IOSAudioSystem();
    ~IOSAudioSystem() override;

    /*!
     Where the sound goes from the next start: headless, the loopback device,
     whose render is written to outputFile when it is not empty; otherwise
     the default device, while the sound card library's error lines go to
     the log at DEBUG, not to standard error.
    */
    void configureOutput(bool headless, const std::string& outputFile);

    /*!
     On the loopback device (headless, or a window without a sound device):
     renders the sound of the time the clock has moved since the last render
     (one frame period after each frame) and lets the audio thread run its
     pass; writes it to the output file. Nothing on a real device.
    */
    void renderFrame();

    /*!
     Starts the engine and, on the loopback device, the clock its render
     follows; in a window, the opening of the default device.
    */
    void startAudioSystem() override;
    /*! Stops the engine; a device opened in a window for a sound that never came is closed. */
    void stopAudioSystem() override;

    /*! True when the MIME type contains, or is contained in, one of the types played (case-sensitive). */
    bool canPlayType(const std::string& mimeType) override;
    /*! Nothing: there is no audio session to suspend. */
    void systemPausing() override;
    void systemResuming() override;
    /*! A new SystemAudioDecoder, for any extension. */
    SPAudioDecoder createSystemDecoder(const std::string& extension) override;
    /*! false: the file system's full path serves. */
    bool resolveAudioPath(const std::string& path, ::com::tessarine::core::io::FileSystem::StorageType storage,
                          std::string* fullPath) override;

protected:
    /*!
     The default device in a window; when it cannot be opened, the WARNING
     "SOUND: no sound device could be opened; the sound plays on a silent
     output." and the loopback device from then on.
    */
    ALCdevice* openDevice() override;
    /*! The context opened with the default device in a window, else a new one. */
    ALCcontext* createContext(ALCdevice* device) override;
    /*! alcOpenDevice(NULL), on the thread that opens the device in a window. */
    virtual ALCdevice* openDefaultDevice();

private:
    // Starts the clock the loopback render follows (once) and opens the output file.
    void startRendering();
    // Logs that there is no sound device, and plays on the silent output from then on.
    void warnOfTheSilentOutput();
    // Starts opening the default device and its context on a thread of its own.
    void openDefaultOutputEarly();
    // Waits for that thread, if any (false without one): its device and context are this object's from then on.
    bool joinEarlyOpening();
    // Closes what was opened early and not taken.
    void closeEarlyOutput();

    // The thread that opens the default device, and what it opened: read only after it is joined.
    std::thread earlyOpener;
    ALCdevice* earlyDevice;
    ALCcontext* earlyContext;
    // Whether that device is the silent output, for want of a default device.
    bool earlyOnLoopback;

    bool headless;
    // The sound is rendered here, on the loopback device: headless, or in a window that has no sound device.
    bool rendersOutput;
    std::string outputFile;
    std::unique_ptr<platform::FloatWavWriter> writer;
    bool clockStarted;
    int64 clockStart;
    uint64 framesRendered;
    std::vector<float32> renderedSamples; // kept from frame to frame: rendering a frame's sound allocates nothing
};

} // namespace audio
} // namespace vantro

#endif
