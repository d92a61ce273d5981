/*
 * Opens the FFmpeg libraries at run time and fills one table with the addresses of the functions
 * the program calls. load() opens all the libraries first, then looks up each name, and throws at
 * the first library or function it cannot get, so a caller never sees a partly filled table.
 * ffmpeg() keeps the finished table and hands out the same one on later calls.
 */
#include "platform/avi/Ffmpeg.h"

#include <dlfcn.h>

#include <array>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace avi {

namespace {

// The libraries this program was built against, by their run-time names.
constexpr std::array<const char*, 4> kLibraries = {TM_SONAME_AVUTIL, TM_SONAME_SWSCALE,
                                                   TM_SONAME_AVCODEC, TM_SONAME_AVFORMAT};

Ffmpeg load() {
    std::array<void*, kLibraries.size()> handles{};
    for (std::size_t i = 0; i < kLibraries.size(); ++i) {
        // RTLD_NOW makes unresolved functions fail here rather than in the middle of a recording.
        // RTLD_LOCAL keeps the names out of the global scope, so lookups go through these handles.
        // They stay open because the table points into the libraries.
        handles[i] = ::dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            const char* why = ::dlerror();
            throw std::runtime_error(std::string("FFmpeg cannot be loaded: ") +
                                     (why ? why : kLibraries[i]));
        }
    }
    Ffmpeg f{};
    auto take = [&handles](auto& function, const char* name) {
        // Each library is tried in turn, so no name has to say where it lives: avio_open turns up
        // in the last, libavformat, after the other three gave null.
        for (void* handle : handles)
            if (void* found = ::dlsym(handle, name)) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found);
                return;
            }
        throw std::runtime_error(std::string("FFmpeg has no function ") + name);
    };
    // A field without its line here would keep the null from the initialisation above and crash
    // when called, so the struct and this list must grow together.
    take(f.av_dict_free, "av_dict_free");
    take(f.av_dict_set, "av_dict_set");
    take(f.av_frame_alloc, "av_frame_alloc");
    take(f.av_frame_free, "av_frame_free");
    take(f.av_frame_get_buffer, "av_frame_get_buffer");
    take(f.av_frame_make_writable, "av_frame_make_writable");
    take(f.av_log_set_level, "av_log_set_level");
    take(f.av_opt_set, "av_opt_set");
    take(f.av_packet_alloc, "av_packet_alloc");
    take(f.av_packet_free, "av_packet_free");
    take(f.av_packet_rescale_ts, "av_packet_rescale_ts");
    take(f.av_packet_unref, "av_packet_unref");
    take(f.av_strerror, "av_strerror");
    take(f.av_write_frame, "av_write_frame");
    take(f.av_write_trailer, "av_write_trailer");
    take(f.avcodec_alloc_context3, "avcodec_alloc_context3");
    take(f.avcodec_find_best_pix_fmt_of_list, "avcodec_find_best_pix_fmt_of_list");
    take(f.avcodec_find_encoder_by_name, "avcodec_find_encoder_by_name");
    take(f.avcodec_free_context, "avcodec_free_context");
    take(f.avcodec_open2, "avcodec_open2");
    take(f.avcodec_parameters_from_context, "avcodec_parameters_from_context");
    take(f.avcodec_receive_packet, "avcodec_receive_packet");
    take(f.avcodec_send_frame, "avcodec_send_frame");
    take(f.avformat_alloc_output_context2, "avformat_alloc_output_context2");
    take(f.avformat_free_context, "avformat_free_context");
    take(f.avformat_new_stream, "avformat_new_stream");
    take(f.avformat_write_header, "avformat_write_header");
    take(f.avio_closep, "avio_closep");
    take(f.avio_open, "avio_open");
    take(f.sws_scale, "sws_scale");
    take(f.sws_getContext, "sws_getContext");
    take(f.sws_freeContext, "sws_freeContext");
    return f;
}

} // namespace

const Ffmpeg& ffmpeg() {
    // Loaded once for the program's life, whichever thread asks first; a load
    // that throws is tried again on the next call.
    static const Ffmpeg loaded = load();
    return loaded;
}

} // namespace avi
