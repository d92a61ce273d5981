#pragma once

// What FFmpeg's own tools (Debian's ffmpeg package, a reader nobody here wrote)
// and GStreamer find in a video file: the video stream's facts, and decoded frames.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace avi_probe {

// ffprobe's view of the first video stream, counting every frame it decodes:
// codec_type, codec_name, codec_tag_string, profile, pix_fmt, width, height,
// r_frame_rate, nb_read_frames. Empty when ffprobe does not accept the file.
std::map<std::string, std::string> probe(const std::string& path);

// Every frame decoded to 24-bit RGB, top row first, width * height * 3 bytes
// each.
std::vector<std::vector<std::uint8_t>> decodeFrames(const std::string& path, int width, int height);

// One MD5 line per decoded frame, in order.
std::vector<std::string> frameHashes(const std::string& path);

// ffmpeg's messages from decoding every frame, stopping at the first error,
// followed by "decoded\n" when it decoded the whole file.
std::string decodeErrors(const std::string& path);

// Whether GStreamer's decodebin plays the file to its end.
bool gstreamerDecodes(const std::string& path);

// Runs a shell command and gives back its standard output.
std::string run(const std::string& command);

} // namespace avi_probe
