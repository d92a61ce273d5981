#pragma once

#include <QOpenGLFunctions_3_3_Core>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace scene {
class ProxyObject;
class SceneObject;
struct DrawItem;
} // namespace scene

namespace render {

// What lies under a viewer pixel: the nearest drawn object there.
struct PickHit {
    const scene::SceneObject* object = nullptr;
    const scene::ProxyObject* proxy = nullptr; // set when a proxy's copy was hit
    glm::mat4 matrix{1.0f};                    // where the hit copy was drawn
    float depth = 1.0f;                        // window depth 0 (near) .. 1 (far)
};

// Finds the object under a pixel: the draw list is drawn again with every item
// flat in a colour that encodes its place in the list, into a framebuffer of
// its own 2 x 2 pixels, so the bound one keeps the last frame.
class PickPass {
public:
    // `gl` must outlive the pass.
    explicit PickPass(QOpenGLFunctions_3_3_Core& gl) : m_gl(gl) {}
    PickPass(const PickPass&) = delete;
    PickPass& operator=(const PickPass&) = delete;

    // The colour the draw list's item `index` is drawn in while picking.
    static glm::vec4 idColour(std::size_t index);

    // The nearest of `items` within the 2 x 2 pixel square centred on the
    // point (x, y), y counted from the bottom, of a width x height view.
    // `drawIds` draws the items in their id colours into the bound
    // framebuffer. The framebuffer and viewport bound before are put back.
    std::optional<PickHit> pick(const std::vector<scene::DrawItem>& items, int width, int height,
                                int x, int y, const std::function<void()>& drawIds);
    // Frees the framebuffer; call with the context it was made in current.
    void release();

private:
    void makeFramebuffer();

    QOpenGLFunctions_3_3_Core& m_gl;
    GLuint m_fbo = 0;
    GLuint m_colour = 0;
    GLuint m_depth = 0;
};

} // namespace render
