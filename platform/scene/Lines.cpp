/*
 * Stores the nodes and the drawing style and calls notifyChange() after an edit. The style setters
 * and clearNodes() return early when nothing would change, while addNode() and setNode() notify
 * even for an equal node.
 */
#include "platform/scene/Lines.h"

#include <stdexcept>

namespace scene {

void Lines::addNode(const glm::vec4& node) {
    m_nodes.push_back(node);
    notifyChange();
}

void Lines::setNode(std::size_t index, const glm::vec4& node) {
    // Checked before the write, so a bad index leaves the nodes untouched and notifies nobody.
    if (index >= m_nodes.size())
        throw std::out_of_range("Lines::setNode: index out of range");
    m_nodes[index] = node;
    notifyChange();
}

void Lines::clearNodes() {
    if (m_nodes.empty())
        return;
    m_nodes.clear();
    notifyChange();
}

void Lines::setLineWidth(float width) {
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    notifyChange();
}

void Lines::setLineColor(const glm::vec4& color) {
    if (color == m_lineColor)
        return;
    m_lineColor = color;
    notifyChange();
}

void Lines::setNodeColor(const glm::vec4& color) {
    if (color == m_nodeColor)
        return;
    m_nodeColor = color;
    notifyChange();
}

void Lines::setShowNodes(bool show) {
    if (show == m_showNodes)
        return;
    m_showNodes = show;
    notifyChange();
}

} // namespace scene
