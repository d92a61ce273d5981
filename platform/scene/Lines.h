#pragma once

#include "platform/scene/SceneObject.h"

#include <vector>

#include <glm/vec4.hpp>

namespace scene {

// A polyline through its nodes, drawn as straight segments.
class Lines : public SceneObject {
public:
    explicit Lines(std::string name = {}) : SceneObject(std::move(name)) {}

    ObjectKind kind() const override { return ObjectKind::Lines; }

    const std::vector<glm::vec4>& nodes() const { return m_nodes; }
    void addNode(const glm::vec4& node);
    // Stores the node's X, Y, Z and W; throws std::out_of_range for a bad index.
    void setNode(std::size_t index, const glm::vec4& node);
    void clearNodes();

    float lineWidth() const { return m_lineWidth; } // pixels
    void setLineWidth(float width);
    const glm::vec4& lineColor() const { return m_lineColor; }
    void setLineColor(const glm::vec4& color);
    // Colour of the node markers, drawn only when showNodes() is on.
    const glm::vec4& nodeColor() const { return m_nodeColor; }
    void setNodeColor(const glm::vec4& color);
    bool showNodes() const { return m_showNodes; }
    void setShowNodes(bool show);

private:
    std::vector<glm::vec4> m_nodes;
    float m_lineWidth = 2.0f;
    glm::vec4 m_lineColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 m_nodeColor{0.0f, 0.0f, 1.0f, 1.0f};
    bool m_showNodes = false;
};

} // namespace scene
