#pragma once

#include "platform/scene/SceneTypes.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace scene {

class Scene;

enum class ObjectKind {
    Plain,
    Scene,
    DummyCube,
    FreeForm,
    Sphere,
    Lines,
    ProxyObject,
    Camera,
    LightSource,
};

// The stored value an angle setter keeps: v brought into -180..180 as
// r = v - 360 * trunc(v * (1/360)), the product in single precision, then
// r - 360 above 180 or r + 360 below -180.
float normalizeAngle(float v);

// A node of the scene tree, placed in its parent's frame.
//
// Matrix convention. The placement is the row-vector matrix
//   row 0 = (Up x Direction) * Scale.X, row 1 = Up * Scale.Y,
//   row 2 = Direction * Scale.Z,         row 3 = Position,
// with a local point p mapping to p x M in the parent's frame. It is held in a
// glm::mat4 whose COLUMNS are those rows, so with glm's column vectors
//   parentPoint = localMatrix() * localPoint,
//   worldPoint  = absoluteMatrix() * localPoint,
//   absoluteMatrix() = parent->absoluteMatrix() * localMatrix(),
// and absoluteMatrix()[3] is the origin in world coordinates. The sixteen floats
// lie in memory exactly as the row-vector matrix's rows, which is also the
// layout glLoadMatrixf / glMultMatrixf expect.
//
// Orientation lives in Direction and Up. The three angles are bookkeeping:
// setting one turns the object by the difference from its stored value about
// its current axis, and nothing recomputes them from the orientation.
//
// Children belong to their parent. Every change that shows on screen tells the
// Scene at the root (Scene::setChangeHandler), so the viewer can repaint.
class SceneObject {
public:
    using ChildList = std::vector<std::unique_ptr<SceneObject>>;

    explicit SceneObject(std::string name = {});
    virtual ~SceneObject();
    // Moving is for objects not (yet) in a tree, such as a free form read on its
    // own; the new object has no parent and takes the children along.
    SceneObject(SceneObject&& other) noexcept;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    SceneObject& operator=(SceneObject&&) = delete;

    virtual ObjectKind kind() const { return ObjectKind::Plain; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    // Display name (UTF-8), shown when the user picks the object.
    const std::string& hint() const { return m_hint; }
    void setHint(std::string hint) { m_hint = std::move(hint); }

    // --- tree ---
    SceneObject* parent() const { return m_parent; }
    const ChildList& children() const { return m_children; }
    std::size_t childCount() const { return m_children.size(); }
    SceneObject& child(std::size_t index) const { return *m_children.at(index); }
    SceneObject& addChild(std::unique_ptr<SceneObject> child);
    template <typename T, typename... Args> T& addChild(std::string name, Args&&... args) {
        auto object = std::make_unique<T>(std::move(name), std::forward<Args>(args)...);
        T& ref = *object;
        addChild(std::move(object));
        return ref;
    }
    // Depth-first search of the descendants (not this object) by name.
    SceneObject* findChild(std::string_view name) const;
    template <typename T> T* findChild(std::string_view name) const {
        return dynamic_cast<T*>(findChild(name));
    }
    // The Scene at the root of the tree, or null while the object is detached.
    Scene* scene() const;
    const SceneObject& root() const;

    // --- placement ---
    const glm::vec4& position() const { return m_position; }
    const glm::vec4& direction() const { return m_direction; }
    const glm::vec4& up() const { return m_up; }
    const glm::vec4& scale() const { return m_scale; }

    // Stores X, Y and Z; W becomes 1.
    void setPosition(const glm::vec3& p);
    // index 0, 1, 2 for X, Y, Z; the other coordinates stay.
    void setPositionCoordinate(int index, float value);
    void movePosition(const glm::vec3& delta);
    // Direction and Up are stored as given (W = 0): layouts pass unit vectors
    // whose exact bits matter, so nothing renormalises them here.
    void setDirection(const glm::vec3& d);
    void setUp(const glm::vec3& u);
    void setScale(const glm::vec3& s);
    void setScaleCoordinate(int index, float value);
    // Takes all four scale values of the source.
    void copyScaleFrom(const SceneObject& source);

    float pitchAngle() const { return m_pitchAngle; }
    float turnAngle() const { return m_turnAngle; }
    float rollAngle() const { return m_rollAngle; }
    // Pitch turns about Direction x Up (local -X), turn about Up, roll about
    // Direction, right-handed, by (value - stored) degrees; no turn when equal.
    void setPitchAngle(float value);
    void setTurnAngle(float value);
    void setRollAngle(float value);

    // Turns Direction and Up by the given degrees (right-hand rule) about an
    // axis given in the PARENT's frame, leaving position, scale and the stored
    // angles alone.
    void rotateInParentFrame(const glm::vec3& axis, float degrees);

    // --- visibility and appearance ---
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    // Visible and every ancestor visible: a hidden object hides its children.
    bool isShown() const;

    const Material& material() const { return m_material; }
    void setMaterial(const Material& material);
    void setColor(MaterialColor which, const glm::vec4& color);
    // index 0..3 = red, green, blue, alpha. Stores and notifies only a different value.
    void setColorComponent(MaterialColor which, int index, float value);
    void setBlending(BlendingMode mode);

    // --- matrices ---
    const glm::mat4& localMatrix() const;
    const glm::mat4& absoluteMatrix() const;
    glm::mat4 inverseAbsoluteMatrix() const;
    // Row 3 of the absolute matrix: the origin in world coordinates (W = 1).
    glm::vec4 absolutePosition() const;
    // Direction and Up carried into world coordinates and normalised.
    glm::vec3 absoluteDirection() const;
    glm::vec3 absoluteUp() const;
    // The inverse absolute matrix applied; W is kept (1 for points, 0 for vectors).
    glm::vec4 absoluteToLocal(const glm::vec4& p) const;
    glm::vec4 localToAbsolute(const glm::vec4& p) const;

    // --- ray test ---
    // Nearest hit of a world ray with what this object draws (not its children).
    std::optional<RayHit> rayCastIntersect(const Ray& worldRay) const;
    // Same, with the object placed by `absolute` instead of its own matrix
    // (a copy drawn by a proxy).
    std::optional<RayHit> rayCastIntersect(const Ray& worldRay, const glm::mat4& absolute) const;

protected:
    // The ray in the object's own frame, its direction left unnormalised so t is
    // the same parameter as on the world ray. Return the hit in that frame.
    virtual std::optional<RayHit> rayCastLocal(const Ray& localRay) const;

    // Any change that shows: asks the root to repaint.
    void notifyChange() const;
    // Called on the root object for every change in its tree.
    virtual void onTreeChanged() const {}

private:
    void placementChanged();
    void invalidateAbsolute() const;
    void applyAngle(float& stored, float value, const glm::vec3& axis);

    std::string m_name;
    std::string m_hint;
    SceneObject* m_parent = nullptr;
    ChildList m_children;

    glm::vec4 m_position{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 m_direction{0.0f, 0.0f, 1.0f, 0.0f};
    glm::vec4 m_up{0.0f, 1.0f, 0.0f, 0.0f};
    glm::vec4 m_scale{1.0f, 1.0f, 1.0f, 0.0f};
    float m_pitchAngle = 0.0f;
    float m_turnAngle = 0.0f;
    float m_rollAngle = 0.0f;
    bool m_visible = true;
    Material m_material;

    // Caches. An object whose absolute matrix is stale has stale descendants too,
    // which lets invalidation stop at the first stale node.
    mutable glm::mat4 m_local{1.0f};
    mutable glm::mat4 m_absolute{1.0f};
    mutable bool m_localValid = false;
    mutable bool m_absoluteValid = false;
};

// Rotation by `degrees` about a unit axis (right-hand rule), formed as the
// scene's angle setters form it: radians and sine/cosine in single precision.
glm::mat3 rotationMatrix(const glm::vec3& unitAxis, float degrees);

} // namespace scene
