#ifndef PLATFORM_AUDIOFILEDECODER_H
#define PLATFORM_AUDIOFILEDECODER_H

#include <memory>
#include <string>

#include "com/tessarine/core/Types.h"

namespace platform {

/*!
 @class AudioFileDecoder
 Decodes the audio of a media file (MP3, AAC in MP4, and whatever else the
 system's media libraries read) into interleaved signed 16-bit samples at
 the file's own rate and channel count. The best audio stream of the file is
 the one decoded. Failures answer an error code (negative; the media
 library's own), never throw. One thread at a time.
*/
class AudioFileDecoder {
public:
    /*! Where the media library's own log lines go: 3 error, 2 warning, 1 information. */
    typedef void (*LogSink)(int32 level, const char* line);

    /*!
     Sends the media library's log lines to sink instead of standard error
     (process-wide; a null sink drops them). Any thread.
    */
    static void setLogSink(LogSink sink);

    AudioFileDecoder();
    ~AudioFileDecoder();

    AudioFileDecoder(const AudioFileDecoder&) = delete;
    AudioFileDecoder& operator=(const AudioFileDecoder&) = delete;

    /*! Opens the file; answers 0 or the error code. */
    int32 open(const std::string& path);
    /*! Finds the best audio stream and opens its decoder; answers 0 or the error code. After open. */
    int32 readFormat();
    /*! Channels and frames a second of the stream; 0 before readFormat. */
    uint32 getChannels() const;
    uint32 getSampleRate() const;
    /*! Sets up the conversion to 16-bit samples; answers 0 or the error code. After readFormat. */
    int32 prepareOutput();
    /*! The stream's length in frames as the file states it; answers 0 or the error code when it states none. */
    int32 readFrameCount(uint64& frames);
    /*!
     Decodes up to frames frames into out (frames × channels samples) and
     answers how many it gave: 0 at the end of the stream, a negative error
     code on failure. After prepareOutput.
    */
    int64 read(int16* out, uint32 frames);
    /*! Moves to frame (exactly, decoding from the key frame before it); answers 0 or the error code. */
    int32 seek(uint64 frame);
    /*! The frame the next read starts at. */
    uint64 tell() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace platform

#endif
