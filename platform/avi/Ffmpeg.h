#pragma once

// FFmpeg's functions, taken from its libraries when first needed rather than
// linked: its libraries bring over a hundred more with them, whose loading
// would slow every start of the program, recording or not.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace avi {

struct Ffmpeg {
    decltype(&::av_dict_free) av_dict_free;
    decltype(&::av_dict_set) av_dict_set;
    decltype(&::av_frame_alloc) av_frame_alloc;
    decltype(&::av_frame_free) av_frame_free;
    decltype(&::av_frame_get_buffer) av_frame_get_buffer;
    decltype(&::av_frame_make_writable) av_frame_make_writable;
    decltype(&::av_log_set_level) av_log_set_level;
    decltype(&::av_opt_set) av_opt_set;
    decltype(&::av_packet_alloc) av_packet_alloc;
    decltype(&::av_packet_free) av_packet_free;
    decltype(&::av_packet_rescale_ts) av_packet_rescale_ts;
    decltype(&::av_packet_unref) av_packet_unref;
    decltype(&::av_strerror) av_strerror;
    decltype(&::av_write_frame) av_write_frame;
    decltype(&::av_write_trailer) av_write_trailer;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
    decltype(&::avcodec_find_best_pix_fmt_of_list) avcodec_find_best_pix_fmt_of_list;
    decltype(&::avcodec_find_encoder_by_name) avcodec_find_encoder_by_name;
    decltype(&::avcodec_free_context) avcodec_free_context;
    decltype(&::avcodec_open2) avcodec_open2;
    decltype(&::avcodec_parameters_from_context) avcodec_parameters_from_context;
    decltype(&::avcodec_receive_packet) avcodec_receive_packet;
    decltype(&::avcodec_send_frame) avcodec_send_frame;
    decltype(&::avformat_alloc_output_context2) avformat_alloc_output_context2;
    decltype(&::avformat_free_context) avformat_free_context;
    decltype(&::avformat_new_stream) avformat_new_stream;
    decltype(&::avformat_write_header) avformat_write_header;
    decltype(&::avio_closep) avio_closep;
    decltype(&::avio_open) avio_open;
    decltype(&::sws_scale) sws_scale;
    decltype(&::sws_getContext) sws_getContext;
    decltype(&::sws_freeContext) sws_freeContext;
};

// The functions, loading the libraries on the first call. Throws
// std::runtime_error naming the library or function that cannot be had.
const Ffmpeg& ffmpeg();

} // namespace avi
