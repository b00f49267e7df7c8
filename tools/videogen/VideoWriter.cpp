/*
 * Encodes a clip's pictures, and its samples if it has any, into an MP4 file with the FFmpeg
 * libraries. write() sets up the streams and encoders, writes the header, pushes all pictures and
 * then all sound through Writer, and ends with the trailer. Both encoders share Writer's one
 * packet and error text. The order matters: the streams take their parameters from opened
 * encoders, and the header needs those parameters and an open file.
 */
#include "tools/videogen/VideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace tx::videogen {
namespace {

constexpr int kRate = 44100;

// Owns the FFmpeg objects, so an early return from write() releases whatever exists by then; the
// pointers start null because the free calls accept null.
struct Writer {
    AVFormatContext* out = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = av_packet_alloc();
    std::string error;

    ~Writer() {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The file handle hangs off the format context, so it has to be closed before that context
        // is freed.
        if (out && !(out->oformat->flags & AVFMT_NOFILE))
            avio_closep(&out->pb);
        avformat_free_context(out);
        av_packet_free(&packet);
    }

    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }

    // Moves every packet the encoder has ready into the file. EAGAIN means it wants another frame
    // first, EOF that a flush is complete; both are normal ends here. The muxer takes over the
    // packet's data, leaving the packet blank for the next round.
    bool drain(AVCodecContext* c, AVStream* s) {
        for (;;) {
            int rc = avcodec_receive_packet(c, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return true;
            if (rc < 0)
                return fail("encoding failed");
            if (packet->duration == 0 && c->codec_type == AVMEDIA_TYPE_VIDEO)
                packet->duration = 1;  // one picture long, or the file's last picture is cut off
            // The muxer may pick its own stream time base while writing the header. With 1/25 in
            // the encoder and 1/12800 in the stream, picture 3 gets time 1536.
            av_packet_rescale_ts(packet, c->time_base, s->time_base);
            packet->stream_index = s->index;
            if (av_interleaved_write_frame(out, packet) < 0)
                return fail("writing failed");
        }
    }

    // A null frame starts the flush: the encoder then hands out the packets it was still holding
    // back.
    bool send(AVCodecContext* c, AVStream* s, AVFrame* f) {
        if (avcodec_send_frame(c, f) < 0)
            return fail("encoding failed");
        return drain(c, s);
    }
};

}  // namespace

bool write(const std::string& path, const Clip& clip, std::string& error) {
    Writer w;
    if (avformat_alloc_output_context2(&w.out, nullptr, "mp4", path.c_str()) < 0 || !w.out)
        return error = "no mp4 writer", false;

    const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!vc)
        return error = "no MPEG-4 encoder", false;
    w.videoStream = avformat_new_stream(w.out, nullptr);
    w.video = avcodec_alloc_context3(vc);
    w.video->width = clip.width;
    w.video->height = clip.height;
    // One tick per picture, so the picture index serves directly as its timestamp.
    w.video->time_base = AVRational{1, clip.fps};
    w.videoStream->time_base = w.video->time_base;
    w.video->framerate = AVRational{clip.fps, 1};
    w.video->pix_fmt = AV_PIX_FMT_YUV420P;
    w.video->bit_rate = clip.bitRate;
    // Held to the rate: snow is all detail and would take whatever it is allowed.
    w.video->rc_max_rate = clip.bitRate;
    // The rate control buffer holds one second's worth of bits at the full rate.
    w.video->rc_buffer_size = clip.bitRate;
    w.video->qmax = 31;
    w.video->gop_size = clip.fps;
    w.video->thread_count = 1;  // the same bytes on every machine
    // Must be set before the encoder is opened: the format wants the codec's setup data in the
    // file header rather than in the stream.
    if (w.out->oformat->flags & AVFMT_GLOBALHEADER)
        w.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.video, vc, nullptr) < 0)
        return error = "cannot open the MPEG-4 encoder", false;
    avcodec_parameters_from_context(w.videoStream->codecpar, w.video);

    const bool sound = !clip.sound.empty();
    if (sound) {
        const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!ac)
            return error = "no AAC encoder", false;
        w.audioStream = avformat_new_stream(w.out, nullptr);
        w.audio = avcodec_alloc_context3(ac);
        w.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        w.audio->sample_rate = kRate;
        av_channel_layout_default(&w.audio->ch_layout, 1);
        w.audio->bit_rate = 64000;
        w.audio->time_base = AVRational{1, kRate};
        w.audioStream->time_base = w.audio->time_base;
        if (w.out->oformat->flags & AVFMT_GLOBALHEADER)
            w.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(w.audio, ac, nullptr) < 0)
            return error = "cannot open the AAC encoder", false;
        avcodec_parameters_from_context(w.audioStream->codecpar, w.audio);
    }

    // Opening truncates an existing file, so it waits until the encoders are known to work.
    if (avio_open(&w.out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return error = "cannot write " + path, false;
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "fflags", "bitexact", 0);  // no encoder version or date in the file
    w.out->flags |= AVFMT_FLAG_BITEXACT;
    if (avformat_write_header(w.out, &opts) < 0) {
        av_dict_free(&opts);
        return error = "cannot write the header", false;
    }
    av_dict_free(&opts);

    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = clip.width;
    frame->height = clip.height;
    av_frame_get_buffer(frame, 0);
    SwsContext* sws = sws_getContext(clip.width, clip.height, AV_PIX_FMT_RGB24, clip.width, clip.height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<uint8_t> rgb(static_cast<size_t>(clip.width) * clip.height * 3);
    bool ok = true;
    for (int i = 0; ok && i < clip.frames; ++i) {
        clip.picture(i, rgb);
        // The encoder may still hold a reference to the last picture's buffer; this swaps in a
        // fresh one if so.
        av_frame_make_writable(frame);
        const uint8_t* src[1] = {rgb.data()};
        int stride[1] = {clip.width * 3};
        sws_scale(sws, src, stride, 0, clip.height, frame->data, frame->linesize);
        frame->pts = i;
        ok = w.send(w.video, w.videoStream, frame);
    }
    ok = ok && w.send(w.video, w.videoStream, nullptr);
    sws_freeContext(sws);
    av_frame_free(&frame);

    if (ok && sound) {
        AVFrame* a = av_frame_alloc();
        a->format = AV_SAMPLE_FMT_FLTP;
        a->sample_rate = kRate;
        av_channel_layout_default(&a->ch_layout, 1);
        a->nb_samples = w.audio->frame_size;
        av_frame_get_buffer(a, 0);
        // Sound goes in blocks of the encoder's frame size, the last one filled up with silence.
        // With 176400 samples and blocks of 1024, block 173 starts at 176128 and carries 272
        // samples and 752 zeros.
        for (size_t at = 0; ok && at < clip.sound.size(); at += w.audio->frame_size) {
            av_frame_make_writable(a);
            auto* dst = reinterpret_cast<float*>(a->data[0]);
            for (int k = 0; k < w.audio->frame_size; ++k)
                dst[k] = at + k < clip.sound.size() ? clip.sound[at + k] : 0.0f;
            // The time base is one sample, so the block's offset is its timestamp.
            a->pts = static_cast<int64_t>(at);
            ok = w.send(w.audio, w.audioStream, a);
        }
        ok = ok && w.send(w.audio, w.audioStream, nullptr);
        av_frame_free(&a);
    }
    if (!ok)
        return error = w.error, false;
    // The trailer completes the MP4's index, so it comes after both encoders are flushed.
    if (av_write_trailer(w.out) < 0)
        return error = "cannot finish " + path, false;
    return true;
}

}  // namespace tx::videogen
