// Writes a test sound with the media library's encoders: a 440 Hz sine of the given length, rate and channel
// count, as MP3 (libmp3lame) or AAC in MP4 (".m4a"), chosen by the file's extension.
//
//   pevrixjs-audio-fixture-encoder OUT.mp3|OUT.m4a RATE CHANNELS SECONDS

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Turns a library error code into text on stderr and returns 1, so that main can hand the result
// straight back as its exit status; wrong usage gives 2 instead.
int fail(const char* what, int code) {
    char text[256];
    av_strerror(code, text, sizeof text);
    std::fprintf(stderr, "pevrixjs-audio-fixture-encoder: %s: %s\n", what, text);
    return 1;
}

// Gives the encoder one frame and writes every packet it has ready, which may be none, since
// encoders hold samples back. A null frame starts the flush that brings out the rest.
int writePackets(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVFrame* frame, AVPacket* packet) {
    int result = avcodec_send_frame(codec, frame);
    if (result < 0) {
        return result;
    }
    while ((result = avcodec_receive_packet(codec, packet)) == 0) {
        // The encoder counts in samples, but the muxer may have chosen another unit when the
        // header was written. With a stream base of 1/90000 and a rate of 48000, time 1152 becomes
        // 2160.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, so the loop can
        // reuse it without an unref.
        result = av_interleaved_write_frame(format, packet);
        if (result < 0) {
            return result;
        }
    }
    // EAGAIN means the encoder wants another frame and EOF that the flush is complete; both are
    // the normal ends of the loop.
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF ? 0 : result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s OUT.mp3|OUT.m4a RATE CHANNELS SECONDS\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const int rate = std::atoi(argv[2]);
    const int channels = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    // The length test also keeps size() - 4 from wrapping round on a short path. The match is
    // case-sensitive, and any other ending selects AAC.
    const bool mp3 = path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0;

    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* encoder = mp3 ? avcodec_find_encoder_by_name("libmp3lame") : avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!encoder) {
        std::fprintf(stderr, "pevrixjs-audio-fixture-encoder: no encoder for %s\n", path.c_str());
        return 1;
    }
    AVFormatContext* format = nullptr;
    int result = avformat_alloc_output_context2(&format, nullptr, mp3 ? "mp3" : "ipod", path.c_str());
    if (result < 0) {
        return fail("output", result);
    }
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->sample_rate = rate;
    av_channel_layout_default(&codec->ch_layout, channels);
    // Both formats are planar, which the sample loop relies on when it writes each channel to its
    // own data[c].
    codec->sample_fmt = mp3 ? AV_SAMPLE_FMT_S16P : AV_SAMPLE_FMT_FLTP;
    codec->bit_rate = 64000 * channels;
    codec->time_base = AVRational{1, rate};
    // Must be set before the encoder is opened, which is when it produces the setup data for the
    // container's header.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) {
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if ((result = avcodec_open2(codec, encoder, nullptr)) < 0) {
        return fail("encoder", result);
    }
    avcodec_parameters_from_context(stream->codecpar, codec);
    stream->time_base = codec->time_base;
    if ((result = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        return fail("file", result);
    }
    if ((result = avformat_write_header(format, nullptr)) < 0) {
        return fail("header", result);
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const int frameSize = codec->frame_size > 0 ? codec->frame_size : 1024;
    // Half a second at 44100 gives 22050 samples: with frames of 1152, 19 full ones and a last one
    // of 162.
    const long total = static_cast<long>(seconds * rate);
    for (long done = 0; done < total; done += frameSize) {
        frame->nb_samples = static_cast<int>(std::min<long>(frameSize, total - done));
        frame->format = codec->sample_fmt;
        frame->sample_rate = rate;
        av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
        // The buffer's size follows from the sample count, format and layout set above. The unref
        // at the end of each pass clears them, so they are set anew every time.
        if ((result = av_frame_get_buffer(frame, 0)) < 0) {
            return fail("frame", result);
        }
        for (int c = 0; c < channels; ++c) {
            for (int i = 0; i < frame->nb_samples; ++i) {
                // The phase comes from the position in the whole sound, so the wave runs on
                // unbroken across frames. Half amplitude peaks at 16383 in 16-bit samples.
                const double value = 0.5 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(done + i) / rate);
                if (mp3) {
                    reinterpret_cast<int16_t*>(frame->data[c])[i] = static_cast<int16_t>(value * 32767.0);
                } else {
                    reinterpret_cast<float*>(frame->data[c])[i] = static_cast<float>(value);
                }
            }
        }
        frame->pts = done;
        if ((result = writePackets(codec, format, stream, frame, packet)) < 0) {
            return fail("encode", result);
        }
        av_frame_unref(frame);
    }
    // Without this flush the samples still held in the encoder would be missing from the end; it
    // must come before the trailer.
    if ((result = writePackets(codec, format, stream, nullptr, packet)) < 0) {
        return fail("flush", result);
    }
    av_write_trailer(format);
    avio_closep(&format->pb);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    return 0;
}
