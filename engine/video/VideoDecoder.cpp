/*
 * Decodes a video file with FFmpeg into bottom-up RGBA pictures and one block of float sound.
 * Pictures come from a demuxer and decoder that stay open between calls: each request pulls from
 * the decoder and feeds it packets until a picture comes out, then converts it and dates it from
 * the stream's start. Rewinding seeks and also resets the decoder, so the same loop can run again
 * after the end. The sound is read through a second, temporary opening of the same file, which
 * leaves the picture stream's position alone.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace tx {
namespace {

std::string averror(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// Pictures larger than this are refused: a hostile header cannot make us allocate gigabytes.
constexpr int kMaxSide = 4096;
// Sound longer than this is cut: it is decoded whole into memory.
constexpr double kMaxAudioSeconds = 600;

// One opened file with the decoder for one of its streams. It has no destructor: the owner must
// call close, also after a failed open, which can leave the format or codec allocated. FFmpeg's
// free functions accept null and null the pointer, so close works from any stage.
struct Stream {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int index = -1;

    bool open(const std::string& path, AVMediaType type, std::string& error) {
        int rc = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
        if (rc < 0) {
            error = averror(rc);
            return false;
        }
        if ((rc = avformat_find_stream_info(format, nullptr)) < 0) {
            error = averror(rc);
            return false;
        }
        const AVCodec* decoder = nullptr;
        index = av_find_best_stream(format, type, -1, -1, &decoder, 0);
        if (index < 0 || !decoder) {
            error = type == AVMEDIA_TYPE_VIDEO ? "no video stream" : "no sound stream";
            return false;
        }
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, format->streams[index]->codecpar) < 0) {
            error = "cannot set up the decoder";
            return false;
        }
        codec->thread_count = 1;  // the worker is our thread; keep decoding on it
        if ((rc = avcodec_open2(codec, decoder, nullptr)) < 0) {
            error = averror(rc);
            return false;
        }
        return true;
    }
    void close() {
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        index = -1;
    }
    // Timestamps count in units of the stream's time base: 45000 at 1/90000 is 0.5 s. A missing
    // one gives 0.
    double seconds(int64_t pts) const {
        return pts == AV_NOPTS_VALUE ? 0 : pts * av_q2d(format->streams[index]->time_base);
    }
};

}  // namespace

struct VideoDecoder::Impl {
    Stream video;
    SwsContext* scale = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    bool draining = false;
    std::string path;

    ~Impl() {
        sws_freeContext(scale);
        av_frame_free(&picture);
        av_packet_free(&packet);
        video.close();
    }

    /// The next decoded picture into `picture`; false at the end.
    bool decodeOne() {
        for (;;) {
            int rc = avcodec_receive_frame(video.codec, picture);
            if (rc == 0)
                return true;
            if (rc != AVERROR(EAGAIN))
                return false;  // end of stream, or a fault that ends it
            // Once draining, no more input will come, so a decoder asking for some has nothing
            // left to give.
            if (draining)
                return false;
            rc = av_read_frame(video.format, packet);
            if (rc < 0) {
                // The null packet tells the decoder that input is over. It then hands out the
                // pictures it still holds back for reordering, which would otherwise be lost, so
                // the loop goes on instead of returning.
                draining = true;
                avcodec_send_packet(video.codec, nullptr);
                continue;
            }
            // The decoder has just asked for input, so it can take this packet. Those of other
            // streams, such as sound, are dropped.
            if (packet->stream_index == video.index)
                avcodec_send_packet(video.codec, packet);
            av_packet_unref(packet);
        }
    }
};

// Both are defined here because unique_ptr needs the complete Impl to destroy it, and the header
// only declares it.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::open(const std::string& fullPath, std::string& error) {
    av_log_set_level(AV_LOG_QUIET);  // faults come back to the caller as one line of ours
    m = std::make_unique<Impl>();
    m->path = fullPath;
    if (!m->video.open(fullPath, AVMEDIA_TYPE_VIDEO, error)) {
        m.reset();
        return false;
    }
    int w = m->video.codec->width, h = m->video.codec->height;
    // At the limit one RGBA picture takes 4096 x 4096 x 4 bytes, which is 64 MiB.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "picture size " + std::to_string(w) + " x " + std::to_string(h) + " is outside 1.." +
                std::to_string(kMaxSide);
        m.reset();
        return false;
    }
    return true;
}

int VideoDecoder::width() const { return m ? m->video.codec->width : 0; }
int VideoDecoder::height() const { return m ? m->video.codec->height : 0; }

double VideoDecoder::duration() const {
    if (!m)
        return 0;
    const AVStream* s = m->video.format->streams[m->video.index];
    // The stream's own length comes first, in its time base; failing that the whole file's, which
    // FFmpeg counts in microseconds.
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
        return s->duration * av_q2d(s->time_base);
    return m->video.format->duration > 0 ? static_cast<double>(m->video.format->duration) / AV_TIME_BASE : 0;
}

double VideoDecoder::frameInterval() const {
    AVRational rate = m ? m->video.format->streams[m->video.index]->avg_frame_rate : AVRational{0, 1};
    // The interval is the inverse of the average rate: 30000/1001 pictures a second gives
    // 1001/30000, about 0.0334 s.
    return rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25;
}

bool VideoDecoder::next(VideoFrame& frame) {
    if (!m || !m->decodeOne())
        return false;
    AVFrame* p = m->picture;
    int w = m->video.codec->width, h = m->video.codec->height;
    if (p->width != w || p->height != h) {  // a stream that changes size mid-way is cut there
        av_frame_unref(p);
        return false;
    }
    // The converter is kept between pictures and rebuilt only when its parameters change. The size
    // stays the same; only the pixel layout becomes RGBA.
    m->scale = sws_getCachedContext(m->scale, w, h, static_cast<AVPixelFormat>(p->format), w, h, AV_PIX_FMT_RGBA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m->scale) {
        av_frame_unref(p);
        return false;
    }
    frame.width = w;
    frame.height = h;
    frame.pixels.resize(static_cast<size_t>(w) * h);
    // Written from the last row up, so the image lands bottom to top as textures keep it.
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(frame.pixels.data() + static_cast<size_t>(w) * (h - 1)), nullptr,
                       nullptr, nullptr};
    // The negative stride in bytes walks upwards. For a 2 x 3 picture the first row goes to pixels
    // 4 and 5, then each step of -8 bytes moves down two pixels, so the last row lands at 0 and 1.
    int dstStride[4] = {-4 * w, 0, 0, 0};
    sws_scale(m->scale, p->data, p->linesize, 0, h, dst, dstStride);
    int64_t pts = p->best_effort_timestamp != AV_NOPTS_VALUE ? p->best_effort_timestamp : p->pts;
    // Some files start counting above zero: a picture at 1.5 s in a stream starting at 1.4 s gets
    // time 0.1. The clamp covers pictures stamped before the start or not at all.
    frame.time = std::max(0.0, m->video.seconds(pts) - m->video.seconds(m->video.format->streams[m->video.index]->start_time));
    av_frame_unref(p);
    return true;
}

bool VideoDecoder::rewind() {
    if (!m)
        return false;
    if (av_seek_frame(m->video.format, m->video.index, 0, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Drops pictures decoded before the seek and lifts the end-of-input state; after a drain the
    // decoder would otherwise refuse new packets.
    avcodec_flush_buffers(m->video.codec);
    m->draining = false;
    return true;
}

bool VideoDecoder::readAudio(std::vector<float>& samples, int& channels, int& frequency, std::string& error) {
    samples.clear();
    if (!m)
        return false;
    Stream audio;
    std::string why;
    if (!audio.open(m->path, AVMEDIA_TYPE_AUDIO, why)) {
        audio.close();
        // The channel count and rate keep the caller's values here, so empty samples are the sign
        // that there is no sound.
        return true;  // a silent video is fine
    }
    // More than two channels are mixed down by the resampler, so six become two. The rate is
    // unchanged.
    channels = std::clamp(audio.codec->ch_layout.nb_channels, 1, 2);
    frequency = audio.codec->sample_rate;
    if (frequency <= 0 || frequency > 384000) {
        audio.close();
        error = "sound rate " + std::to_string(frequency) + " is not playable";
        return false;
    }
    SwrContext* swr = nullptr;
    AVChannelLayout out;
    av_channel_layout_default(&out, channels);
    if (swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, frequency, &audio.codec->ch_layout,
                            audio.codec->sample_fmt, frequency, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        audio.close();
        error = "cannot convert the sound track";
        return false;
    }
    // Counted in floats, not sample frames: 600 s at 48000 Hz in stereo is 57,600,000.
    const size_t limit = static_cast<size_t>(kMaxAudioSeconds * frequency) * channels;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto drain = [&] {
        while (avcodec_receive_frame(audio.codec, frame) == 0) {
            size_t at = samples.size();
            // An upper bound per channel, so the buffer is first grown to fit it and then cut back
            // to what the conversion wrote. Past the limit frames are still taken from the decoder
            // but not stored.
            int room = swr_get_out_samples(swr, frame->nb_samples);
            if (room > 0 && at < limit) {
                samples.resize(at + static_cast<size_t>(room) * channels);
                uint8_t* dst = reinterpret_cast<uint8_t*>(samples.data() + at);
                int got = swr_convert(swr, &dst, room, const_cast<const uint8_t**>(frame->extended_data),
                                      frame->nb_samples);
                samples.resize(at + static_cast<size_t>(std::max(got, 0)) * channels);
            }
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(audio.format, packet) >= 0) {
        if (packet->stream_index == audio.index && avcodec_send_packet(audio.codec, packet) == 0)
            drain();
        av_packet_unref(packet);
    }
    // The decoder may still hold its last frames; the null packet releases them.
    avcodec_send_packet(audio.codec, nullptr);
    drain();
    // The last frame stored can run past the limit, because the check looks only at where it
    // begins.
    if (samples.size() > limit)
        samples.resize(limit);
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    av_channel_layout_uninit(&out);
    audio.close();
    return true;
}

}  // namespace tx
