/*
 * Copies rectangles of successive frames to memory and hands each to a sink one call late where
 * that saves waiting. start() picks one of two paths by the driver's name: a hardware driver fills
 * two pixel buffers in turn, while a software driver reads straight into memory, for a kept frame
 * as late as beforeNextFrame(). At most one copy is pending between calls; the next start() or
 * finish() passes it to deliver(), which reads or maps the pixels and calls the sink.
 */
#include "platform/render/PixelReadback.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <cstring>
#include <stdexcept>

namespace render {

void PixelReadback::start(int x, int y, int width, int height, const Sink& previous, bool kept,
                          std::uint8_t* into) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || width <= 0 || height <= 0)
        return;
    QOpenGLExtraFunctions* f = context->extraFunctions();
    if (context != m_context) {
        // A new context (the viewer went from its own off-screen one to the
        // widget's): what the old one held stays with it.
        m_context = context;
        m_buffers[0] = m_buffers[1] = 0;
        // An unread copy refers to a buffer or frame of the old context and cannot be fetched from
        // here; pixels already read lie in plain memory and survive the change.
        if (!holdsPixels())
            m_pending.reset();
        const auto* renderer = reinterpret_cast<const char*>(f->glGetString(GL_RENDERER));
        const QByteArray name(renderer ? renderer : "");
        m_softwareDriver =
            name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swrast");
    }
    // Taken out of m_pending first, so a throw while it is delivered does not leave it pending.
    const std::optional<Copy> before = m_pending;
    m_pending.reset();
    if (m_softwareDriver) {
        const Copy now{-1, x, y, width, height, false, into};
        if (kept)
            m_pending = now;
        // Copies without their own target share m_pixels, so the older one is handed over before
        // the new frame is read into it.
        if (before)
            deliver(*before, previous);
        if (!kept)
            deliver(now, previous);
        return;
    }
    if (!m_buffers[0])
        f->glGenBuffers(2, m_buffers);

    // The buffers alternate: one call fills buffer 0, the next fills 1 and then maps 0.
    const int index = m_next;
    m_next = 1 - m_next;
    const auto bytes = static_cast<GLsizeiptr>(width) * height * 4;
    f->glBindBuffer(GL_PIXEL_PACK_BUFFER, m_buffers[index]);
    f->glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // With a pack buffer bound, the null pointer means offset 0 in that buffer.
    f->glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    f->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);

    m_pending = Copy{index, x, y, width, height, false, into};
    if (before)
        deliver(*before, previous);
}

void PixelReadback::beforeNextFrame() {
    if (m_softwareDriver && m_pending && !m_pending->read &&
        QOpenGLContext::currentContext() == m_context)
        read(*m_pending);
}

std::uint8_t* PixelReadback::target(const Copy& copy) {
    if (copy.into)
        return copy.into;
    // Asked again for the same size, this keeps the contents, so deliver() finds what read()
    // stored.
    m_pixels.resize(static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(copy.height) *
                    4);
    return m_pixels.data();
}

void PixelReadback::read(Copy& copy) {
    QOpenGLExtraFunctions* f = m_context->extraFunctions();
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glReadPixels(copy.x, copy.y, copy.width, copy.height, GL_BGRA, GL_UNSIGNED_BYTE,
                    target(copy));
    copy.read = true;
}

void PixelReadback::finish(const Sink& sink) {
    if (!m_pending || (!holdsPixels() && QOpenGLContext::currentContext() != m_context))
        return;
    const Copy copy = *m_pending;
    m_pending.reset();
    deliver(copy, sink);
}

void PixelReadback::deliver(Copy copy, const Sink& sink) {
    if (m_softwareDriver) {
        if (!copy.read)
            read(copy); // its frame is still there
        sink(target(copy), copy.width, copy.height);
        return;
    }
    QOpenGLExtraFunctions* f = m_context->extraFunctions();
    const auto bytes = static_cast<GLsizeiptr>(copy.width) * copy.height * 4;
    f->glBindBuffer(GL_PIXEL_PACK_BUFFER, m_buffers[copy.buffer]);
    const void* mapped = f->glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT);
    // The destructor also runs when the map fails or the sink throws, so the buffer is not left
    // mapped or bound.
    struct Unbind {
        QOpenGLExtraFunctions* f;
        bool mapped;
        ~Unbind() {
            if (mapped)
                f->glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
            f->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        }
    } unbind{f, mapped != nullptr};
    if (!mapped)
        throw std::runtime_error("the frame's pixels cannot be read back");
    const auto* pixels = static_cast<const std::uint8_t*>(mapped);
    if (copy.into) {
        std::memcpy(copy.into, pixels, static_cast<std::size_t>(bytes));
        pixels = copy.into;
    }
    // Without `into` this points into mapped memory, valid just until the sink returns.
    sink(pixels, copy.width, copy.height);
}

void PixelReadback::release() {
    // Buffer names belong to their context; in another one the same numbers could be someone
    // else's buffers.
    if (m_context && QOpenGLContext::currentContext() == m_context && m_buffers[0])
        m_context->extraFunctions()->glDeleteBuffers(2, m_buffers);
    m_buffers[0] = m_buffers[1] = 0;
    if (!holdsPixels())
        m_pending.reset();
    // Makes the next start() treat its context as new and check the driver again.
    m_context = nullptr;
}

} // namespace render
