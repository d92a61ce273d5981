#include "platform/avi/FramePipeline.h"

#include <utility>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace avi {

namespace {

// The writer yields to the drawing: on a machine whose cores the drawing keeps
// busy (a software renderer), encoding at the same priority takes its time
// from the frames; a little below, it runs mostly while the drawing waits.
// Not at the lowest, so that other busy programs do not starve it.
constexpr int kWriterNiceness = 10;

void lowerThisThreadsPriority() {
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, thread, kWriterNiceness); // a refusal only costs speed
}

} // namespace

FramePipeline::FramePipeline(std::unique_ptr<AviWriter> writer, int buffers)
    : m_writer(std::move(writer)), m_frameBytes(m_writer->frameBytes()),
      m_capacity(buffers > 0 ? buffers : 1) {
    m_thread = std::thread([this] { run(); });
}

FramePipeline::~FramePipeline() {
    abandon();
}

FramePipeline::Buffer FramePipeline::takeBuffer() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_free.empty() || m_buffersMade < m_capacity; });
    if (!m_free.empty()) {
        Buffer buffer = std::move(m_free.back());
        m_free.pop_back();
        return buffer;
    }
    ++m_buffersMade;
    lock.unlock();
    return Buffer(m_frameBytes, 0);
}

void FramePipeline::push(Buffer frame) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(frame));
    }
    m_changed.notify_all();
}

void FramePipeline::giveBack(Buffer buffer) {
    {
        std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(buffer));
    }
    m_changed.notify_all();
}

std::optional<std::string> FramePipeline::takeFailure() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_failure, std::nullopt);
}

void FramePipeline::run() {
    lowerThisThreadsPriority();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_stopping || m_dropping; });
        if (m_dropping || m_queue.empty())
            return; // dropping, or stopping with everything written
        Buffer frame = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        std::optional<std::string> failure;
        try {
            m_writer->writeFrame(frame.data());
        } catch (const std::exception& e) {
            failure = e.what();
        }
        m_written = m_writer->framesWritten();
        lock.lock();
        if (failure && !m_failure)
            m_failure = std::move(failure);
        m_free.push_back(std::move(frame));
        m_changed.notify_all();
    }
}

void FramePipeline::stopThread() {
    if (m_thread.joinable())
        m_thread.join();
}

void FramePipeline::finish() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    stopThread();
    if (!m_writer)
        return;
    std::unique_ptr<AviWriter> writer = std::move(m_writer);
    try {
        writer->finish();
    } catch (const WriteError&) {
        m_written = 0; // nothing whole is left
        throw;
    }
    m_written = writer->framesWritten();
    // A frame refused at the end (the encoder's last ones) is told as well.
    std::lock_guard lock(m_mutex);
    if (!m_failure && !writer->failure().empty())
        m_failure = writer->failure();
}

void FramePipeline::abandon() {
    {
        std::lock_guard lock(m_mutex);
        m_dropping = true;
        m_queue.clear();
    }
    m_changed.notify_all();
    stopThread();
    m_writer.reset();
}

} // namespace avi
