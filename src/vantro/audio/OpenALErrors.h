#ifndef VANTRO_AUDIO_OPENALERRORS_H
#define VANTRO_AUDIO_OPENALERRORS_H

namespace vantro {
namespace audio {

/*!
 @class OpenALErrors
 Reads OpenAL's pending error after a group of calls and logs it at ERROR.
 Call on a thread where the engine's context is current.
*/
class OpenALErrors {
public:
    /*! Takes the pending error; when there is one, logs format with alGetString's text of it and answers true. */
    static bool logPending(const char* format);
    /*! As logPending, with the numeric code in place of the text. */
    static bool logPendingCode(const char* format);
};

} // namespace audio
} // namespace vantro

#endif
