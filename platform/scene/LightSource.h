/*
 * Holds the parameters of one light and announces their changes; it computes no lighting itself.
 * The setters go through assign(), which stores a changed value and then calls notifyChange(), and
 * does neither when the value is equal. Values are kept as given, without range checks.
 */
#pragma once

#include "platform/scene/SceneObject.h"

#include <glm/vec4.hpp>

namespace scene {

// A point light at the object's absolute position: white diffuse, no ambient or
// specular part, no cone (cut-off 180) and no fall-off with distance.
class LightSource : public SceneObject {
public:
    explicit LightSource(std::string name = {}) : SceneObject(std::move(name)) {}

    ObjectKind kind() const override { return ObjectKind::LightSource; }

    bool shining() const { return m_shining; }
    void setShining(bool on) { assign(m_shining, on); }
    const glm::vec4& ambient() const { return m_ambient; }
    void setAmbient(const glm::vec4& c) { assign(m_ambient, c); }
    const glm::vec4& diffuse() const { return m_diffuse; }
    void setDiffuse(const glm::vec4& c) { assign(m_diffuse, c); }
    const glm::vec4& specular() const { return m_specular; }
    void setSpecular(const glm::vec4& c) { assign(m_specular, c); }
    float spotCutOff() const { return m_spotCutOff; }
    void setSpotCutOff(float degrees) { assign(m_spotCutOff, degrees); }
    float constAttenuation() const { return m_constAttenuation; }
    void setConstAttenuation(float v) { assign(m_constAttenuation, v); }
    float linearAttenuation() const { return m_linearAttenuation; }
    void setLinearAttenuation(float v) { assign(m_linearAttenuation, v); }
    float quadraticAttenuation() const { return m_quadraticAttenuation; }
    void setQuadraticAttenuation(float v) { assign(m_quadraticAttenuation, v); }

private:
    // Writes before notifying, so whatever reacts to the change can read the new value. Equality
    // is exact: setSpotCutOff(180.0f) on a new light notifies nobody, while a NaN never compares
    // equal and notifies each time.
    template <typename T> void assign(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        notifyChange();
    }

    bool m_shining = true;
    glm::vec4 m_ambient{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 m_diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 m_specular{0.0f, 0.0f, 0.0f, 1.0f};
    float m_spotCutOff = 180.0f;
    // With 1, 0 and 0 the usual divisor c + l*d + q*d*d stays 1 at every distance d.
    float m_constAttenuation = 1.0f;
    float m_linearAttenuation = 0.0f;
    float m_quadraticAttenuation = 0.0f;
};

} // namespace scene
