#pragma once

// Reading back a part of the frames a viewer draws, for recording, without
// waiting for each copy: every call starts copying the current frame and hands
// over the copy the call before started, so no copy waits for its frame to be
// finished. A hardware driver copies into a pixel-buffer object, which it fills
// while the next frame is drawn. A driver that draws in software gains nothing
// by that (its copy into the buffer object is a second pass over the frame),
// but reading at once would wait for its threads to finish drawing: there the
// frame is read just before the next one is drawn over it, by then long
// finished, when its framebuffer keeps it that long; else at once.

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
    // then hands the copy started before, if any, to `previous`. `kept`: the
    // framebuffer keeps this frame until beforeNextFrame() is called. `into`:
    // where the copy goes (width * height * 4 bytes, alive until handed over),
    // and what the sink is given; none: a buffer of the read-back's own. Throws
    // std::runtime_error when the driver cannot hand the pixels over.
    void start(int x, int y, int width, int height, const Sink& previous, bool kept = false,
               std::uint8_t* into = nullptr);
    // With the context current and the framebuffer of a kept frame bound,
    // before anything is drawn over that frame.
    void beforeNextFrame();
    // Hands over the copy still pending (its context current).
    void finish(const Sink& sink);
    // Forgets a pending copy.
    void drop() { m_pending.reset(); }
    // Frees the buffers; call with their context current. A copy already
    // read in software stays pending.
    void release();
    // The context the buffers belong to; none before the first start().
    QOpenGLContext* context() const { return m_context; }

private:
    struct Copy {
        int buffer; // the pixel-buffer object; none in software
        int x;
        int y;
        int width;
        int height;
        bool read; // in software: the pixels are in target()
        std::uint8_t* into;
    };
    std::uint8_t* target(const Copy& copy);
    void deliver(Copy copy, const Sink& sink);
    // The pending copy's pixels are read, whatever becomes of its context.
    bool holdsPixels() const { return m_pending && m_pending->read; }
    void read(Copy& copy);

    QOpenGLContext* m_context = nullptr;
    bool m_softwareDriver = false;
    std::vector<std::uint8_t> m_pixels; // the software driver's copy
    unsigned m_buffers[2] = {0, 0};
    int m_next = 0;
    std::optional<Copy> m_pending;
};

} // namespace render
