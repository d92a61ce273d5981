#pragma once

// Frames handed from the GUI thread to a writer thread, written in the order
// they came, through a fixed set of frame buffers: when every buffer waits to
// be written, the next hand-over waits for one to come free. No frame is ever
// dropped, and memory stays bounded however slow the encoder is.

#include "platform/avi/AviWriter.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace avi {

class FramePipeline {
public:
    using Buffer = std::vector<std::uint8_t>;

    explicit FramePipeline(std::unique_ptr<AviWriter> writer, int buffers = 6);
    // Abandons whatever is still queued.
    ~FramePipeline();
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;

    // Bytes of one frame as the writer takes it (see AviWriter::frameBytes).
    std::size_t frameBytes() const { return m_frameBytes; }

    // A buffer of frameBytes() for the next frame, holding some earlier frame's
    // pixels; waits while every buffer is queued.
    Buffer takeBuffer();
    // Queues a filled buffer behind the frames before it.
    void push(Buffer frame);
    // Returns a buffer taken but not to be written.
    void giveBack(Buffer buffer);

    // The reason the first write that failed since the last call failed, or
    // nothing when every write went well.
    std::optional<std::string> takeFailure();

    // Writes what is queued, then ends the file (index, close). Throws
    // WriteError with the reason when the file could not be completed. A file
    // cut short by a frame the disk had no room for is complete with the
    // frames before that one; takeFailure() tells why.
    void finish();
    // Frames in the file so far; after finish(), the frames it holds.
    std::int64_t framesWritten() const { return m_written; }
    // Drops what is queued and closes the file as it stands.
    void abandon();

private:
    void run();
    void stopThread();

    std::unique_ptr<AviWriter> m_writer;
    const std::size_t m_frameBytes;
    const int m_capacity;
    int m_buffersMade = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Buffer> m_queue;
    std::vector<Buffer> m_free;
    bool m_stopping = false; // finish the queue, then end
    bool m_dropping = false; // end at once
    std::optional<std::string> m_failure;
    std::atomic<std::int64_t> m_written = 0;
    std::thread m_thread;
};

} // namespace avi
