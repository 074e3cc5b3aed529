#ifndef PLATFORM_AUDIOFILEDECODER_H
#define PLATFORM_AUDIOFILEDECODER_H

#include <memory>
#include <string>

#include "platform/NumberTypes.h"

namespace platform {

/*! The file of the module that holds the system's media libraries, in the modules' folder (LoadableModule). */
const char* const AUDIO_FILE_DECODER_MODULE_FILE = "media-decoder.so";
/*! The module's entry point, an AudioFileDecoder::LibraryEntry. */
const char* const AUDIO_FILE_DECODER_MODULE_ENTRY = "pevrixjs_audio_file_decoder_library";

/*!
 @class AudioFileDecoder
 Decodes the audio of a media file (MP3, AAC in MP4, and whatever else the
 system's media libraries read) into interleaved signed 16-bit samples at
 the file's own rate and channel count. The best audio stream of the file is
 the one decoded. Failures answer an error code (negative; the media
 library's own), never throw. One thread at a time.

 The media libraries live in a module of their own, loaded by the first
 make: a program that never decodes such a file never maps them. The
 module implements this class and Library; both are defined in this header
 alone, so that the module does not reach back into the program.
*/
class AudioFileDecoder {
public:
    /*! Where the media library's own log lines go: 3 error, 2 warning, 1 information. */
    typedef void (*LogSink)(int32 level, const char* line);

    /*! @class Library What the media module offers: its decoders and its log. One for the process. Any thread. */
    class Library {
    public:
        virtual ~Library() = default;

        virtual void setLogSink(LogSink sink) = 0;
        virtual std::unique_ptr<AudioFileDecoder> makeDecoder() = 0;
    };

    /*! The module's entry point: answers its library, the same one on every call. */
    typedef Library* (*LibraryEntry)();

    /*!
     Sends the media library's log lines to sink instead of standard error
     (process-wide; a null sink drops them), from now on or from when the
     library is loaded. Does not load it. Any thread.
    */
    static void setLogSink(LogSink sink);

    /*!
     A decoder with no file yet, the media module loaded on the first call;
     null, with the reason in error (the module's file and what the loader
     said), when the module cannot be loaded, on this and every later call.
     Any thread.
    */
    static std::unique_ptr<AudioFileDecoder> make(std::string& error);

    virtual ~AudioFileDecoder() = default;

    AudioFileDecoder(const AudioFileDecoder&) = delete;
    AudioFileDecoder& operator=(const AudioFileDecoder&) = delete;

    /*! Opens the file; answers 0 or the error code. */
    virtual int32 open(const std::string& path) = 0;
    /*! Finds the best audio stream and opens its decoder; answers 0 or the error code. After open. */
    virtual int32 readFormat() = 0;
    /*! Channels and frames a second of the stream; 0 before readFormat. */
    virtual uint32 getChannels() const = 0;
    virtual uint32 getSampleRate() const = 0;
    /*! Sets up the conversion to 16-bit samples; answers 0 or the error code. After readFormat. */
    virtual int32 prepareOutput() = 0;
    /*! The stream's length in frames as the file states it; answers 0 or the error code when it states none. */
    virtual int32 readFrameCount(uint64& frames) = 0;
    /*!
     Decodes up to frames frames into out (frames × channels samples) and
     answers how many it gave: 0 at the end of the stream, a negative error
     code on failure. After prepareOutput.
    */
    virtual int64 read(int16* out, uint32 frames) = 0;
    /*! Moves to frame (exactly, decoding from the key frame before it); answers 0 or the error code. */
    virtual int32 seek(uint64 frame) = 0;
    /*! The frame the next read starts at. */
    virtual uint64 tell() const = 0;

protected:
    AudioFileDecoder() = default;
};

} // namespace platform

#endif
