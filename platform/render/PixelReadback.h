#pragma once

// Reading back a part of the frames a viewer draws, for recording, without
// waiting for each copy: every call starts copying the current frame into a
// pixel-buffer object and hands over the copy the call before started, so the
// driver finishes one copy while the next frame is drawn. A driver that draws
// in software gains nothing by that (its copy into the buffer object is a
// second pass over the frame, slower than a plain read): there each call reads
// the frame at once and hands it over straight away.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QOpenGLContext;

namespace render {

class PixelReadback {
public:
    // Pixels of 4 bytes (blue, green, red, alpha), rows bottom-up, width * 4
    // bytes a row.
    using Sink = std::function<void(const std::uint8_t* bgra, int width, int height)>;

    // With the context current and the frame's framebuffer bound: starts
    // copying the width x height rectangle whose lower-left corner is (x, y),
    // then hands the copy started before, if any, to `previous`. Throws
    // std::runtime_error when the driver cannot hand the pixels over.
    void start(int x, int y, int width, int height, const Sink& previous);
    // Hands over the copy still pending (its context current).
    void finish(const Sink& sink);
    // Forgets a pending copy.
    void drop() { m_pending.reset(); }
    // Frees the buffers; call with their context current.
    void release();
    // The context the buffers belong to; none before the first start().
    QOpenGLContext* context() const { return m_context; }

private:
    struct Copy {
        int buffer;
        int width;
        int height;
    };
    void deliver(const Copy& copy, const Sink& sink);

    void readNow(int x, int y, int width, int height, const Sink& sink);

    QOpenGLContext* m_context = nullptr;
    bool m_softwareDriver = false;
    std::vector<std::uint8_t> m_pixels; // the software driver's frame
    unsigned m_buffers[2] = {0, 0};
    int m_next = 0;
    std::optional<Copy> m_pending;
};

} // namespace render
