#ifndef VANTRO_AUDIO_OGGDECODER_H
#define VANTRO_AUDIO_OGGDECODER_H

#include <cstdio>
#include <memory>
#include <string>

#include "vantro/audio/AudioDecoder.h"

namespace vantro {
namespace audio {

/*!
 @class OggDecoder
 Ogg Vorbis through Tremor's file interface. From a successful readFileInfo
 the file belongs to Tremor, which closes it when its state is cleared (after
 a whole decode, a read error, or in the destructor); before that the decoder
 closes it itself.
*/
class OggDecoder : public AudioDecoder {
public:
    OggDecoder();
    ~OggDecoder() override;

    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    bool openFile(const std::string& path) override;
    bool readFileInfo(FileInfo* info) override;
    /*!
     Decodes up to the frame count of the header, growing the output as the
     file yields samples, so a header that claims more than the file holds
     costs nothing; the output holds what was decoded.
    */
    bool decodeFile(std::vector<uint8>* pcm) override;
    bool decodeChunk(const int frames, bool loop, std::vector<uint8>* pcm, bool* endOfFile) override;
    /*! ov_time_tell, in seconds; 0 after a seek that failed, until the next read. */
    float32 getCurrentTime() override;
    /*! ov_time_seek to seconds × 1000 milliseconds. */
    void seekTime(float32 seconds) override;

private:
    // Tremor's state, kept out of this header so that its types never meet another Vorbis library's.
    struct Tremor;

    void clearTremor();

    FILE* file;
    std::unique_ptr<Tremor> tremor;
    std::string path;
    int channels;
    uint32 frameCount;
};

} // namespace audio
} // namespace vantro

#endif
