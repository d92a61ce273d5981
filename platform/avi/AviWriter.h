#pragma once

// One video file written through FFmpeg, AVI, MP4 or WebM as the options say:
// one video stream at a fixed rate, scale 1, every frame one sample numbered
// from 0. Full frames (AVI only) go in uncompressed as the 24-bit bottom-up
// rows the frame header describes; otherwise the chosen encoder compresses
// them. Every write, the index and the close are checked.

#include "platform/avi/Compressors.h"
#include "platform/avi/DiskRoom.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace avi {

// The step of starting a file that failed, in the order the steps run.
enum class OpenFailure {
    CreateFile,     // the file could not be created
    CreateStream,   // the video stream could not be made
    NoCompressor,   // this FFmpeg has no such encoder
    MakeCompressor, // the encoder refused the frame size or settings
    SetFormat,      // the headers could not be written
};

class OpenError : public std::runtime_error {
public:
    OpenError(OpenFailure failure, const std::string& reason)
        : std::runtime_error(reason), m_failure(failure) {}
    OpenFailure failure() const { return m_failure; }

private:
    OpenFailure m_failure;
};

// A frame, the index or the file's end could not be written; what() is the reason.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AviWriter {
public:
    // Creates (or truncates) the file and writes its headers. Throws OpenError;
    // a partly made file stays on disk for the caller to delete.
    AviWriter(const std::string& path, int width, int height, int fps,
              const CompressorOptions& options);
    // Closes the file as it stands when finish() did not run.
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Bytes of one incoming frame: 4 a pixel (blue, green, red, unused), rows
    // bottom-up as OpenGL reads them and AVI stores them, no padding.
    std::size_t frameBytes() const;

    // The two halves of writing a frame, apart so that their costs can be told:
    // convert() turns the incoming frame into what the encoder takes (for full
    // frames, the bottom-up 24-bit rows), write() compresses that and writes it
    // as the next sample. Throw WriteError; a failed sample is not counted.
    void convert(const std::uint8_t* bgrx);
    void write();
    // Once a write has failed every later frame fails with that first
    // reason, unwritten. A frame the disk has no room for (or that would pass
    // the file size limit) is refused before any of it is written: the frames
    // before it still make a whole file. Any other failure damages the file.
    void writeFrame(const std::uint8_t* bgrx);
    // The first failed write's reason; empty while every write went well.
    const std::string& failure() const { return m_failure; }

    // Frames written so far, which is also the number of the next sample.
    std::int64_t framesWritten() const { return m_written; }

    // Flushes the encoder, writes the index and closes the file. After a
    // frame was refused for want of room the file ends with the frames before
    // it. Throws WriteError when the file could not be completed (a damaging
    // write, or the index or the close failed); the file is closed either way.
    void finish();

private:
    void openEncoder(const CompressorOptions& options);
    void writePacket(AVPacket* packet);
    // Keeps room for `bytes` more and the index of one more frame; throws
    // WriteError when the disk has none, before anything is written.
    void makeRoom(std::int64_t bytes);
    void drainEncoder();
    void closeFile();

    int m_width;
    int m_height;
    int m_fps;
    AVFormatContext* m_format = nullptr;
    AVStream* m_stream = nullptr;
    AVCodecContext* m_encoder = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    std::vector<std::uint8_t> m_bitmap; // full frames: the frame header's rows
    std::int64_t m_written = 0;
    std::int64_t m_sent = 0; // frames handed to the encoder
    int m_quality = 0;       // fixed quantiser for the quality-driven encoders
    bool m_finished = false;
    std::string m_failure;  // the first failed write's reason
    bool m_damaged = false; // a write failed partway: the file cannot be completed
    std::unique_ptr<DiskRoom> m_room;
};

} // namespace avi
