// The system's media libraries (FFmpeg) behind AudioFileDecoder, built as a module of their own: only runs that
// decode such a file load it.

#include "platform/AudioFileDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Shared by all decoders of the module, since FFmpeg has one log callback per process. It is
// atomic because FFmpeg may log from threads of its own while another thread sets the sink.
std::atomic<AudioFileDecoder::LogSink> logSink(nullptr);

void forwardLog(void* object, int level, const char* format, va_list arguments) {
    // FFmpeg's levels fall as severity rises, so this drops everything more talkative than
    // AV_LOG_INFO before any formatting is done.
    if (level > AV_LOG_INFO) {
        return;
    }
    // Loaded once, so that the pointer tested is also the pointer called, even when the sink is
    // replaced in between.
    const AudioFileDecoder::LogSink sink = logSink.load();
    if (!sink) {
        return;
    }
    char line[1024];
    // Set anew for each call, so every message gets FFmpeg's prefix naming its origin. A message
    // longer than the buffer is cut, not overrun.
    int prefix = 1;
    av_log_format_line2(object, level, format, arguments, line, sizeof line, &prefix);
    const size_t length = std::strlen(line);
    // FFmpeg ends its messages with a newline; the sink gets the line without it.
    if (length > 0 && line[length - 1] == '\n') {
        line[length - 1] = '\0';
    }
    // Errors and worse are handed on as 3, warnings as 2 and information as 1, so here a larger
    // number is more serious.
    sink(level <= AV_LOG_ERROR ? 3 : level <= AV_LOG_WARNING ? 2 : 1, line);
}

// Owns every FFmpeg handle of one decoder, along with its place in the stream. Packets become
// frames, frames become interleaved 16-bit samples in pending, and read takes them from there. It
// must not be copied: both copies would free the same handles.
struct State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    uint32 channels = 0;
    uint32 sampleRate = 0;
    // Converted samples not handed out yet, from pendingStart on.
    std::vector<int16> pending;
    size_t pendingStart = 0;
    bool inputEnded = false;   // the file has no more packets; the decoder was flushed
    bool decoderEnded = false; // the decoder has given its last frame; the resampler was flushed
    uint64 position = 0;       // the frame the next read starts at
    uint64 skipUntil = 0;      // after a seek: the target frame
    bool skipping = false;     // after a seek: frames before skipUntil are still to be dropped

    // Each of these calls accepts a null handle, so a decoder that got only part of the way
    // through its set-up is released the same way.
    ~State() {
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }

    // Counts whole frames, one sample for each channel: 2048 samples left in stereo are 1024
    // frames. Channels are 0 until readFormat succeeds, which the test keeps out of the division.
    size_t pendingFrames() const { return channels == 0 ? 0 : (pending.size() - pendingStart) / channels; }

    // Converts the decoder's frame (or, with none, what the resampler still holds) and appends it.
    int convert(const AVFrame* decoded) {
        const int inputSamples = decoded ? decoded->nb_samples : 0;
        // An upper bound that includes what the resampler has buffered. The vector grows to it
        // first and is cut to the true count after the conversion.
        const int room = swr_get_out_samples(resampler, inputSamples);
        if (room < 0) {
            return room;
        }
        if (room == 0) {
            return 0;
        }
        const size_t at = pending.size();
        pending.resize(at + static_cast<size_t>(room) * channels);
        // Taken after the resize, which may move the samples. One pointer is enough because the
        // output format is interleaved.
        uint8* output = reinterpret_cast<uint8*>(pending.data() + at);
        const int converted = swr_convert(resampler, &output, room, decoded ? const_cast<const uint8**>(decoded->extended_data) : nullptr,
                                          inputSamples);
        if (converted < 0) {
            pending.resize(at);
            return converted;
        }
        pending.resize(at + static_cast<size_t>(converted) * channels);
        if (skipping) {
            dropBeforeTarget(decoded, at, static_cast<size_t>(converted));
        }
        return 0;
    }

    // After a seek, which lands on the key frame before the target, drops the converted frames before it.
    void dropBeforeTarget(const AVFrame* decoded, size_t at, size_t converted) {
        // Without a timestamp the frame cannot be placed against the target, so dropping ends and
        // playback goes on from wherever the seek landed.
        if (!decoded || decoded->best_effort_timestamp == AV_NOPTS_VALUE) {
            skipping = false;
            return;
        }
        const AVStream* const audio = format->streams[stream];
        const int64 start = audio->start_time != AV_NOPTS_VALUE ? audio->start_time : 0;
        // The stream's own start is subtracted so that this counts from 0, as skipUntil does; seek
        // adds the same start on its way in.
        const int64 first =
            av_rescale_q(decoded->best_effort_timestamp - start, audio->time_base, AVRational{1, static_cast<int>(sampleRate)});
        const int64 before = static_cast<int64>(skipUntil) - first;
        // With a target of 48000, a block of 1024 frames starting at 46592 lies 1408 before it and
        // is dropped whole. One starting at 47616 loses 384 and keeps 640. One starting at or past
        // the target loses nothing.
        const size_t drop = before <= 0 ? 0 : static_cast<size_t>(std::min<int64>(before, static_cast<int64>(converted)));
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(at),
                      pending.begin() + static_cast<std::ptrdiff_t>(at + drop * channels));
        // A block that was dropped whole leaves the flag set, so the next one is tested too.
        if (drop < converted) {
            skipping = false;
        }
    }

    // Decodes until at least one converted frame is pending or the stream has ended; answers 0 or an error code.
    int decodeMore() {
        // A decoded frame may add nothing to pending, because it was skipped or because the
        // resampler kept it, so the loop goes by what is pending and not by frames decoded.
        while (pendingFrames() == 0 && !decoderEnded) {
            // Frames are asked for before another packet is sent: one packet may yield several,
            // and the decoder takes new input once it has been emptied.
            int result = avcodec_receive_frame(codec, frame);
            if (result == 0) {
                result = convert(frame);
                av_frame_unref(frame);
                if (result < 0) {
                    return result;
                }
                continue;
            }
            // The decoder is drained, so the last samples are the ones inside the resampler. They
            // may be none, in which case read finds nothing pending and stops.
            if (result == AVERROR_EOF) {
                decoderEnded = true;
                result = convert(nullptr);
                return result < 0 ? result : 0;
            }
            if (result != AVERROR(EAGAIN)) {
                return result;
            }
            if (inputEnded) {
                // The decoder wants input after its flush: it has nothing more.
                decoderEnded = true;
                return 0;
            }
            result = av_read_frame(format, packet);
            if (result == AVERROR_EOF) {
                inputEnded = true;
                // A null packet starts the decoder's flush. The loop then goes on collecting the
                // frames it had held back, until it reports its end.
                result = avcodec_send_packet(codec, nullptr);
                if (result < 0 && result != AVERROR_EOF) {
                    return result;
                }
                continue;
            }
            if (result < 0) {
                return result;
            }
            // The file may interleave other streams, such as cover art or video; their packets are
            // released unread.
            if (packet->stream_index == stream) {
                result = avcodec_send_packet(codec, packet);
                // Damaged packets are skipped, as players do; a decoder that refuses everything ends the stream.
                if (result < 0 && result != AVERROR_INVALIDDATA && result != AVERROR(EAGAIN)) {
                    av_packet_unref(packet);
                    return result;
                }
            }
            av_packet_unref(packet);
        }
        return 0;
    }
};

// Works in steps: open, readFormat, prepareOutput, then read and seek in any order. A step taken
// too early, or a set-up step repeated after it succeeded, answers AVERROR(EINVAL). Failures are
// FFmpeg's negative codes.
class FFmpegAudioFileDecoder : public AudioFileDecoder {
public:
    int32 open(const std::string& path) override;
    int32 readFormat() override;
    uint32 getChannels() const override;
    uint32 getSampleRate() const override;
    int32 prepareOutput() override;
    int32 readFrameCount(uint64& frames) override;
    int64 read(int16* out, uint32 frames) override;
    int32 seek(uint64 frame) override;
    uint64 tell() const override;

private:
    State state;
};

int32 FFmpegAudioFileDecoder::open(const std::string& path) {
    // A failed avformat_open_input leaves the pointer null, so another open may follow a failure
    // but not a success.
    if (state.format) {
        return AVERROR(EINVAL);
    }
    return avformat_open_input(&state.format, path.c_str(), nullptr, nullptr);
}

int32 FFmpegAudioFileDecoder::readFormat() {
    if (!state.format || state.codec) {
        return AVERROR(EINVAL);
    }
    // Some containers say too little in their header; this reads ahead into the packets to learn
    // the streams' parameters.
    int result = avformat_find_stream_info(state.format, nullptr);
    if (result < 0) {
        return result;
    }
    const AVCodec* decoder = nullptr;
    result = av_find_best_stream(state.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (result < 0) {
        return result;
    }
    if (!decoder) {
        return AVERROR_DECODER_NOT_FOUND;
    }
    state.stream = result;
    // State owns these from here on, so the early returns below need no clean-up of their own.
    state.codec = avcodec_alloc_context3(decoder);
    state.packet = av_packet_alloc();
    state.frame = av_frame_alloc();
    if (!state.codec || !state.packet || !state.frame) {
        return AVERROR(ENOMEM);
    }
    result = avcodec_parameters_to_context(state.codec, state.format->streams[state.stream]->codecpar);
    if (result < 0) {
        return result;
    }
    result = avcodec_open2(state.codec, decoder, nullptr);
    if (result < 0) {
        return result;
    }
    // Later code divides by the channel count and builds 1/sampleRate time bases, so neither may
    // be zero.
    if (state.codec->ch_layout.nb_channels < 1 || state.codec->sample_rate < 1) {
        return AVERROR_INVALIDDATA;
    }
    state.channels = static_cast<uint32>(state.codec->ch_layout.nb_channels);
    state.sampleRate = static_cast<uint32>(state.codec->sample_rate);
    return 0;
}

uint32 FFmpegAudioFileDecoder::getChannels() const {
    return state.channels;
}

uint32 FFmpegAudioFileDecoder::getSampleRate() const {
    return state.sampleRate;
}

int32 FFmpegAudioFileDecoder::prepareOutput() {
    if (!state.codec || state.resampler) {
        return AVERROR(EINVAL);
    }
    AVChannelLayout input;
    AVChannelLayout output;
    int result = 0;
    // Some files give only a number of channels and no arrangement. The usual layout for that
    // number is assumed then, stereo for 2.
    if (state.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&input, static_cast<int>(state.channels));
    } else {
        result = av_channel_layout_copy(&input, &state.codec->ch_layout);
        if (result < 0) {
            return result;
        }
    }
    av_channel_layout_default(&output, static_cast<int>(state.channels));
    // The rate is the same on both sides, so only the sample format and the channel arrangement
    // can change. Frame counts, positions and timestamps therefore share one unit throughout.
    result = swr_alloc_set_opts2(&state.resampler, &output, AV_SAMPLE_FMT_S16, state.codec->sample_rate, &input,
                                 state.codec->sample_fmt, state.codec->sample_rate, 0, nullptr);
    // The resampler has its own copies by now; releasing these before the result is tested covers
    // both outcomes.
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&output);
    if (result < 0) {
        return result;
    }
    return swr_init(state.resampler);
}

// Takes the length from the stream or, failing that, from the container, without decoding. A
// container duration is in microseconds: 2500000 at 44100 Hz gives 110250 frames. With neither
// known it answers ENODATA.
int32 FFmpegAudioFileDecoder::readFrameCount(uint64& frames) {
    if (!state.format || state.stream < 0) {
        return AVERROR(EINVAL);
    }
    const AVStream* stream = state.format->streams[state.stream];
    const AVRational perFrame{1, static_cast<int>(state.sampleRate)};
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        frames = static_cast<uint64>(av_rescale_q(stream->duration, stream->time_base, perFrame));
        return 0;
    }
    if (state.format->duration != AV_NOPTS_VALUE && state.format->duration > 0) {
        frames = static_cast<uint64>(av_rescale_q(state.format->duration, AV_TIME_BASE_Q, perFrame));
        return 0;
    }
    return AVERROR(ENODATA);
}

// Fills out from pending, decoding more whenever that runs dry. Fewer frames than asked for, down
// to 0, mean the end of the stream.
int64 FFmpegAudioFileDecoder::read(int16* out, uint32 frames) {
    if (!state.resampler) {
        return AVERROR(EINVAL);
    }
    uint32 given = 0;
    while (given < frames) {
        const int result = state.decodeMore();
        if (result < 0) {
            return result;
        }
        const size_t available = state.pendingFrames();
        if (available == 0) {
            break;
        }
        // With 1000 frames wanted, 600 given and 1024 pending, 400 are taken and 624 wait for the
        // next call.
        const size_t taken = std::min<size_t>(available, frames - given);
        const size_t samples = taken * state.channels;
        std::memcpy(out + static_cast<size_t>(given) * state.channels, state.pending.data() + state.pendingStart,
                    samples * sizeof(int16));
        state.pendingStart += samples;
        if (state.pendingStart == state.pending.size()) {
            state.pending.clear();
            state.pendingStart = 0;
        }
        given += static_cast<uint32>(taken);
        state.position += taken;
    }
    return given;
}

int32 FFmpegAudioFileDecoder::seek(uint64 frame) {
    if (!state.resampler) {
        return AVERROR(EINVAL);
    }
    const AVStream* stream = state.format->streams[state.stream];
    // In the stream's own units: frame 88200 at 44100 Hz is 2000 in a time base of 1/1000.
    const int64 target =
        av_rescale_q(static_cast<int64>(frame), AVRational{1, static_cast<int>(state.sampleRate)}, stream->time_base);
    const int64 start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // Backward, so that it lands at or before the target; the surplus is dropped after decoding. A
    // failure returns before the pending samples and the position are touched.
    const int result = av_seek_frame(state.format, state.stream, target + start, AVSEEK_FLAG_BACKWARD);
    if (result < 0) {
        return result;
    }
    // Clears frames of the old position and also ends a flush, so that a decoder which had reached
    // its end takes packets again.
    avcodec_flush_buffers(state.codec);
    // What the resampler still holds belongs to the old position.
    swr_close(state.resampler);
    const int reopened = swr_init(state.resampler);
    if (reopened < 0) {
        return reopened;
    }
    state.pending.clear();
    state.pendingStart = 0;
    state.inputEnded = false;
    state.decoderEnded = false;
    // Already the target, although decoding resumes earlier: dropped frames are never counted,
    // only those that read hands out.
    state.position = frame;
    state.skipUntil = frame;
    // Nothing lies before frame 0, so a rewind keeps all that is decoded.
    state.skipping = frame > 0;
    return 0;
}

uint64 FFmpegAudioFileDecoder::tell() const {
    return state.position;
}

class FFmpegLibrary : public AudioFileDecoder::Library {
public:
    void setLogSink(AudioFileDecoder::LogSink sink) override {
        // Stored before the callback is installed, so the first message forwarded finds it. With a
        // null sink, forwardLog discards everything.
        logSink = sink;
        av_log_set_callback(forwardLog);
    }

    std::unique_ptr<AudioFileDecoder> makeDecoder() override {
        return std::unique_ptr<AudioFileDecoder>(new FFmpegAudioFileDecoder());
    }
};

} // namespace

} // namespace platform

// The module's one exported symbol: everything else of it stays inside.
extern "C" __attribute__((visibility("default"))) platform::AudioFileDecoder::Library*
pevrixjs_audio_file_decoder_library() {
    // Made at the first call and kept by the module, so the caller must not delete it.
    static platform::FFmpegLibrary library;
    return &library;
}
