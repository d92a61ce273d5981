#include "platform/avi/AviWriter.h"

#include "platform/avi/AviFormat.h"
#include "platform/avi/Ffmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace avi {

namespace {

std::string reason(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpeg().av_strerror(error, text, sizeof text);
    return text;
}

// FFmpeg's own chatter would only repeat what the recorder reports.
void quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { ffmpeg().av_log_set_level(AV_LOG_ERROR); });
}

// Quantiser of the encoders that take one (1 best ... 31 worst) for a quality
// of 1 ... 10000; without a quality, 3: sharp edges stay sharp.
int quantiserFor(int quality) {
    if (quality <= 0)
        return 3;
    const double q = 31.0 - 29.0 * std::min(quality, 10000) / 10000.0;
    return static_cast<int>(std::lround(q));
}

// What the end of the file takes: the index (16 bytes a frame, and 8 more in
// the extended index), the headers written again, and a margin; and what a
// frame takes besides its data (chunk header, padding, a new RIFF list).
constexpr std::int64_t kEndBytes = 64 * 1024;
constexpr std::int64_t kIndexBytesPerFrame = 32;
constexpr std::int64_t kFrameOverhead = 4 * 1024;

bool takesQuantiser(const AVCodec* codec) {
    return codec->id == AV_CODEC_ID_MJPEG || codec->id == AV_CODEC_ID_MPEG4;
}

// The lossy coders write 4:2:0 chroma, the one every player decodes (Motion
// JPEG in its full-range form); the others keep as much colour as they can.
AVPixelFormat pixelFormatFor(const AVCodec* codec) {
    switch (codec->id) {
    case AV_CODEC_ID_H264:
    case AV_CODEC_ID_MPEG4:
    case AV_CODEC_ID_VP8:
    case AV_CODEC_ID_VP9:
        return AV_PIX_FMT_YUV420P;
    case AV_CODEC_ID_MJPEG:
        return AV_PIX_FMT_YUVJ420P;
    default:
        break;
    }
    return codec->pix_fmts ? ffmpeg().avcodec_find_best_pix_fmt_of_list(codec->pix_fmts,
                                                                        AV_PIX_FMT_BGR0, 0, nullptr)
                           : AV_PIX_FMT_YUV420P;
}

// Settings of the coders whose defaults do not suit a recording made while the
// window draws.
void tuneEncoder(AVCodecContext* e, const AVCodec* codec) {
    if (codec->id == AV_CODEC_ID_H264) {
        ffmpeg().av_opt_set(e->priv_data, "preset", "veryfast", 0); // keeps up with the window
        ffmpeg().av_opt_set(e->priv_data, "profile", "high", 0);
        // The parameter sets go into the stream header too, where GStreamer
        // looks for them in an AVI file, and stay in every key frame for
        // players that read only those.
        e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ffmpeg().av_opt_set(e->priv_data, "x264-params", "repeat-headers=1", 0);
    } else if (codec->id == AV_CODEC_ID_VP8 || codec->id == AV_CODEC_ID_VP9) {
        ffmpeg().av_opt_set(e->priv_data, "deadline", "realtime", 0);
        ffmpeg().av_opt_set(e->priv_data, "cpu-used", "8", 0);
        ffmpeg().av_opt_set(e->priv_data, "lag-in-frames", "0", 0);
        if (e->bit_rate == 0) {
            // Constant quality; VP8 needs a rate as its ceiling.
            ffmpeg().av_opt_set(e->priv_data, "crf", "20", 0);
            if (codec->id == AV_CODEC_ID_VP8)
                e->bit_rate = 4'000'000;
        }
    }
}

} // namespace

AviWriter::AviWriter(const std::string& path, int width, int height, int fps,
                     const CompressorOptions& options)
    : m_width(width), m_height(height), m_fps(fps) {
    quietLibraries();
    try {
        int r = ffmpeg().avformat_alloc_output_context2(
            &m_format, nullptr, formatName(options.container), path.c_str());
        if (r < 0)
            throw OpenError(OpenFailure::CreateFile, reason(r));
        r = ffmpeg().avio_open(&m_format->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (r < 0)
            throw OpenError(OpenFailure::CreateFile, reason(r));
        m_room = std::make_unique<DiskRoom>(path);
        try {
            makeRoom(0);
        } catch (const WriteError& e) {
            throw OpenError(OpenFailure::CreateFile, e.what());
        }

        m_stream = ffmpeg().avformat_new_stream(m_format, nullptr);
        if (!m_stream || width <= 0 || height <= 0 || fps <= 0)
            throw OpenError(OpenFailure::CreateStream, "bad frame size or rate");
        m_stream->time_base = AVRational{1, fps};

        if (options.fullFrames()) {
            if (options.container != Container::Avi)
                throw OpenError(OpenFailure::NoCompressor, "full frames fit AVI files only");
            AVCodecParameters* p = m_stream->codecpar;
            p->codec_type = AVMEDIA_TYPE_VIDEO;
            p->codec_id = AV_CODEC_ID_RAWVIDEO;
            p->codec_tag = 0; // BI_RGB
            p->format = AV_PIX_FMT_BGR24;
            p->bits_per_coded_sample = 24;
            p->width = width;
            p->height = height;
            m_bitmap.assign(imageSize(width, height), 0);
        } else {
            openEncoder(options);
        }

        m_packet = ffmpeg().av_packet_alloc();
        AVDictionary* muxerOptions = nullptr;
        // Uncompressed rows are stored bottom-up, with a positive height in the
        // frame header, as device-independent bitmaps are.
        if (options.container == Container::Avi)
            ffmpeg().av_dict_set(&muxerOptions, "flipped_raw_rgb", "1", 0);
        // The index goes before the frames, so that a browser plays the file
        // while it still loads it.
        if (options.container == Container::Mp4)
            ffmpeg().av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
        r = m_packet ? ffmpeg().avformat_write_header(m_format, &muxerOptions) : AVERROR(ENOMEM);
        ffmpeg().av_dict_free(&muxerOptions);
        if (r < 0)
            throw OpenError(OpenFailure::SetFormat, reason(r));
    } catch (...) {
        closeFile();
        throw;
    }
}

void AviWriter::openEncoder(const CompressorOptions& options) {
    const AVCodec* codec = ffmpeg().avcodec_find_encoder_by_name(options.encoder.c_str());
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO)
        throw OpenError(OpenFailure::NoCompressor, "no encoder " + options.encoder);
    m_encoder = ffmpeg().avcodec_alloc_context3(codec);
    m_frame = ffmpeg().av_frame_alloc();
    if (!m_encoder || !m_frame)
        throw OpenError(OpenFailure::MakeCompressor, reason(AVERROR(ENOMEM)));

    AVCodecContext* e = m_encoder;
    e->width = m_width;
    e->height = m_height;
    e->time_base = AVRational{1, m_fps};
    e->framerate = AVRational{m_fps, 1};
    e->pix_fmt = pixelFormatFor(codec);
    // AVI has no time stamps of its own: frames must come out in the order they went in.
    e->max_b_frames = 0;
    if (options.keyFrameInterval > 0) {
        e->gop_size = options.keyFrameInterval;
        e->keyint_min = options.keyFrameInterval; // Microsoft Video 1 counts with this one
    }
    if (options.dataRateKBps > 0) {
        e->bit_rate = static_cast<std::int64_t>(options.dataRateKBps) * 8000;
    } else if (takesQuantiser(codec)) {
        m_quality = FF_QP2LAMBDA * quantiserFor(options.quality);
        e->flags |= AV_CODEC_FLAG_QSCALE;
        e->global_quality = m_quality;
    }
    tuneEncoder(e, codec);
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    int r = ffmpeg().avcodec_open2(e, codec, nullptr);
    if (r < 0)
        throw OpenError(OpenFailure::MakeCompressor, reason(r));
    r = ffmpeg().avcodec_parameters_from_context(m_stream->codecpar, e);
    if (r < 0)
        throw OpenError(OpenFailure::MakeCompressor, reason(r));
    // MP4 and WebM name their codecs themselves.
    if (options.fourcc && options.container == Container::Avi)
        m_stream->codecpar->codec_tag = options.fourcc;

    m_frame->format = e->pix_fmt;
    m_frame->width = m_width;
    m_frame->height = m_height;
    r = ffmpeg().av_frame_get_buffer(m_frame, 0);
    if (r < 0)
        throw OpenError(OpenFailure::MakeCompressor, reason(r));
    m_scaler = ffmpeg().sws_getContext(m_width, m_height, AV_PIX_FMT_BGR0, m_width, m_height,
                                       e->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler)
        throw OpenError(OpenFailure::MakeCompressor, "no conversion to the encoder's pixels");
}

AviWriter::~AviWriter() {
    closeFile();
}

std::size_t AviWriter::frameBytes() const {
    return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4;
}

void AviWriter::convert(const std::uint8_t* bgrx) {
    const int stride = m_width * 4;
    if (!m_encoder) {
        // Three bytes a pixel, rows padded to 32 bits, in the same order.
        const int row = rowLength(m_width);
        for (int y = 0; y < m_height; ++y) {
            const std::uint8_t* src = bgrx + static_cast<std::size_t>(y) * stride;
            std::uint8_t* dst = m_bitmap.data() + static_cast<std::size_t>(y) * row;
            for (int x = 0; x < m_width; ++x, src += 4, dst += 3) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        }
        return;
    }
    // The encoder may still hold the previous picture as a reference.
    const int r = ffmpeg().av_frame_make_writable(m_frame);
    if (r < 0)
        throw WriteError(reason(r));
    // Encoders take the top row first: the last row, stepping backwards.
    const std::uint8_t* planes[4] = {bgrx + static_cast<std::size_t>(m_height - 1) * stride,
                                     nullptr, nullptr, nullptr};
    const int strides[4] = {-stride, 0, 0, 0};
    ffmpeg().sws_scale(m_scaler, planes, strides, 0, m_height, m_frame->data, m_frame->linesize);
}

void AviWriter::writeFrame(const std::uint8_t* bgrx) {
    if (!m_failure.empty())
        throw WriteError(m_failure);
    try {
        convert(bgrx);
        write();
    } catch (const WriteError& e) {
        m_failure = e.what();
        throw;
    }
}

void AviWriter::write() {
    if (!m_encoder) {
        ffmpeg().av_packet_unref(m_packet);
        m_packet->data = m_bitmap.data();
        m_packet->size = static_cast<int>(m_bitmap.size());
        m_packet->pts = m_packet->dts = m_written;
        m_packet->duration = 1;
        m_packet->flags = AV_PKT_FLAG_KEY;
        writePacket(m_packet);
        return;
    }
    m_frame->pts = m_sent;
    m_frame->quality = m_quality;
    const int r = ffmpeg().avcodec_send_frame(m_encoder, m_frame);
    if (r < 0) {
        m_damaged = true;
        throw WriteError(reason(r));
    }
    ++m_sent;
    drainEncoder();
}

void AviWriter::drainEncoder() {
    for (;;) {
        const int r = ffmpeg().avcodec_receive_packet(m_encoder, m_packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return;
        if (r < 0) {
            m_damaged = true;
            throw WriteError(reason(r));
        }
        // Every frame lasts one frame: MP4 would otherwise cut the last one
        // from its edit list for want of a duration.
        if (m_packet->duration <= 0)
            m_packet->duration = 1;
        writePacket(m_packet); // the encoder counts in frames, as the stream does
        ffmpeg().av_packet_unref(m_packet);
    }
}

void AviWriter::makeRoom(std::int64_t bytes) {
    const AVIOContext* out = m_format->pb; // written so far, buffered bytes included
    const std::int64_t end = out->pos + (out->buf_ptr - out->buffer) + bytes + kFrameOverhead +
                             kEndBytes + kIndexBytesPerFrame * (m_written + 1);
    if (const int error = m_room->reserve(end))
        throw WriteError(reason(AVERROR(error)));
}

void AviWriter::writePacket(AVPacket* packet) {
    makeRoom(packet->size);
    packet->stream_index = m_stream->index;
    ffmpeg().av_packet_rescale_ts(packet, AVRational{1, m_fps}, m_stream->time_base);
    int r = ffmpeg().av_write_frame(m_format, packet);
    if (r >= 0)
        ++m_written; // the muxer has taken it and numbered it
    // Buffered output reports a failed write of an earlier packet only here.
    if (r >= 0 && m_format->pb->error < 0)
        r = m_format->pb->error;
    if (r < 0) {
        m_damaged = true;
        throw WriteError(reason(r));
    }
}

void AviWriter::finish() {
    if (m_finished)
        return;
    m_finished = true;
    std::string failure;
    try {
        // After a refused frame the encoder's pictures still inside it stay
        // there: the frames written end the file.
        if (m_encoder && m_failure.empty()) {
            const int r = ffmpeg().avcodec_send_frame(m_encoder, nullptr);
            if (r < 0 && r != AVERROR_EOF)
                throw WriteError(reason(r));
            drainEncoder();
        }
    } catch (const WriteError& e) {
        if (m_failure.empty())
            m_failure = e.what();
    }
    if (m_damaged)
        failure = m_failure;
    int r = failure.empty() ? ffmpeg().av_write_trailer(m_format) : 0;
    if (r >= 0 && m_format->pb->error < 0)
        r = m_format->pb->error;
    if (r < 0 && failure.empty())
        failure = reason(r);
    r = ffmpeg().avio_closep(&m_format->pb);
    if (r < 0 && failure.empty())
        failure = reason(r);
    m_room->release();
    closeFile();
    if (!failure.empty())
        throw WriteError(failure);
}

void AviWriter::closeFile() {
    ffmpeg().sws_freeContext(m_scaler);
    m_scaler = nullptr;
    ffmpeg().av_frame_free(&m_frame);
    ffmpeg().av_packet_free(&m_packet);
    ffmpeg().avcodec_free_context(&m_encoder);
    if (m_format) {
        if (m_format->pb)
            ffmpeg().avio_closep(&m_format->pb);
        ffmpeg().avformat_free_context(m_format);
        m_format = nullptr;
    }
}

} // namespace avi
