/*
 * Finds the item under a point by drawing the list in numbered colours and reading four pixels
 * back. pick() builds the private framebuffer on first use, shifts the viewport so that the pixels
 * around the point land in it, lets the caller's callback draw, then turns the colours back into
 * places in the list and keeps the nearest. idColour() and the decoding in pick() must mirror each
 * other, and the callback must number the same list that pick() is given.
 */
#include "platform/render/PickPass.h"

#include "platform/scene/DrawList.h"

#include <array>

namespace render {

// The item's place counted from 1 as an RGB colour; 0 is "nothing".
glm::vec4 PickPass::idColour(std::size_t index) {
    // Red takes the low byte: index 299 becomes id 300 = 0x12C, so red is 44/255 and green 1/255,
    // read back as 44 + 256. Three bytes hold ids up to 16777215.
    const std::size_t id = index + 1;
    return glm::vec4(static_cast<float>(id & 0xFF) / 255.0f,
                     static_cast<float>((id >> 8) & 0xFF) / 255.0f,
                     static_cast<float>((id >> 16) & 0xFF) / 255.0f, 1.0f);
}

void PickPass::makeFramebuffer() {
    m_gl.glGenFramebuffers(1, &m_fbo);
    m_gl.glGenRenderbuffers(1, &m_colour);
    m_gl.glGenRenderbuffers(1, &m_depth);
    m_gl.glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    m_gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 2, 2);
    m_gl.glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    m_gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 2, 2);
    m_gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    m_gl.glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    m_gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    m_gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                   m_depth);
}

void PickPass::release() {
    if (!m_fbo)
        return;
    m_gl.glDeleteFramebuffers(1, &m_fbo);
    const GLuint renderbuffers[] = {m_colour, m_depth};
    m_gl.glDeleteRenderbuffers(2, renderbuffers);
    // A zero m_fbo makes the next pick() build the framebuffer anew.
    m_fbo = m_colour = m_depth = 0;
}

std::optional<PickHit> PickPass::pick(const std::vector<scene::DrawItem>& items, int width,
                                      int height, int x, int y,
                                      const std::function<void()>& drawIds) {
    GLint previousFbo = 0;
    m_gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFbo);
    GLint previousViewport[4] = {};
    m_gl.glGetIntegerv(GL_VIEWPORT, previousViewport);

    if (!m_fbo)
        makeFramebuffer();
    m_gl.glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // The whole view shifted so that the 2 x 2 square around (x, y) covers the
    // little framebuffer: pixels x-1, x and y-1, y.
    m_gl.glViewport(1 - x, 1 - y, width, height);
    // glClear obeys the scissor box and the write masks, so state left by earlier drawing could
    // keep stale ids or depths in the four pixels.
    m_gl.glDisable(GL_SCISSOR_TEST);
    m_gl.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_gl.glClearDepth(1.0);
    m_gl.glDepthMask(GL_TRUE);
    m_gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    drawIds();

    std::array<unsigned char, 16> ids{};
    std::array<float, 4> depths{};
    m_gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl.glReadPixels(0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, ids.data());
    m_gl.glReadPixels(0, 0, 2, 2, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());

    m_gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    m_gl.glViewport(previousViewport[0], previousViewport[1], previousViewport[2],
                    previousViewport[3]);

    std::optional<PickHit> best;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t id =
            ids[4 * i] | (std::size_t(ids[4 * i + 1]) << 8) | (std::size_t(ids[4 * i + 2]) << 16);
        // Background pixels decode to 0, and an id past the end names no item.
        if (id == 0 || id > items.size())
            continue;
        // On equal depth the pixel read first stays.
        if (best && depths[i] >= best->depth)
            continue;
        const scene::DrawItem& item = items[id - 1];
        best = PickHit{item.object, item.proxy, item.matrix, depths[i]};
    }
    return best;
}

} // namespace render
