/*
 * Keeps a tree of placed objects, computes their matrices on demand and reports changes to the
 * root. A placement setter stores its value, marks the cached matrices stale and then notifies;
 * the next matrix query rebuilds what is stale, parents first. Appearance setters only notify,
 * since no matrix depends on them. Ray tests carry a world ray into the object's frame, let the
 * derived class intersect it there, and bring the hit back.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace scene {

namespace {

constexpr float kInv360 = 1.0f / 360.0f;

// Valid indices are 0 to count - 1; `what` names the calling setter in the exception's message.
void checkIndex(int index, int count, const char* what) {
    if (index < 0 || index >= count)
        throw std::out_of_range(std::string(what) + ": index out of range");
}

glm::vec3 xyz(const glm::vec4& v) {
    return glm::vec3(v);
}

} // namespace

// Whole turns are cut off first, then one more turn at most brings the rest into range: 350 gives
// -10, -190 gives 170, and 540 loses one turn and stays at 180. Both 180 and -180 are kept as they
// are.
float normalizeAngle(float v) {
    // The product is single precision on purpose; the subtraction is exact in
    // double for any angle a program can reach.
    const float turns = std::trunc(v * kInv360);
    double r = static_cast<double>(v) - 360.0 * static_cast<double>(turns);
    if (r > 180.0)
        r -= 360.0;
    else if (r < -180.0)
        r += 360.0;
    return static_cast<float>(r);
}

// The axis must already have unit length, or the result also scales and skews. A turn of 90
// degrees about Y has s = 1 and c and t near 0 and 1, so Z goes to X and X to -Z.
glm::mat3 rotationMatrix(const glm::vec3& a, float degrees) {
    constexpr long double kDegToRad = std::numbers::pi_v<long double> / 180.0L;
    const float rad = static_cast<float>(static_cast<long double>(degrees) * kDegToRad);
    const float s = std::sin(rad);
    const float c = std::cos(rad);
    const float t = 1.0f - c;
    // glm is column-major: each line below is one column.
    return glm::mat3(t * a.x * a.x + c, t * a.x * a.y + s * a.z, t * a.x * a.z - s * a.y,
                     t * a.x * a.y - s * a.z, t * a.y * a.y + c, t * a.y * a.z + s * a.x,
                     t * a.x * a.z + s * a.y, t * a.y * a.z - s * a.x, t * a.z * a.z + c);
}

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {}

SceneObject::~SceneObject() = default;

// The matrix caches are not taken over: they start stale here, because the new object has no
// parent.
SceneObject::SceneObject(SceneObject&& other) noexcept
    : m_name(std::move(other.m_name)), m_hint(std::move(other.m_hint)),
      m_children(std::move(other.m_children)), m_position(other.m_position),
      m_direction(other.m_direction), m_up(other.m_up), m_scale(other.m_scale),
      m_pitchAngle(other.m_pitchAngle), m_turnAngle(other.m_turnAngle),
      m_rollAngle(other.m_rollAngle), m_visible(other.m_visible), m_material(other.m_material) {
    other.m_children.clear();
    // The children still point at the old object, and their absolute matrices may include its
    // former ancestors, so both are put right before anyone asks.
    for (auto& c : m_children) {
        c->m_parent = this;
        c->invalidateAbsolute();
    }
}

// Takes ownership; a null object, or one that already has a parent, is refused with
// std::invalid_argument.
SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> child) {
    if (!child)
        throw std::invalid_argument("addChild: null object");
    if (child->m_parent)
        throw std::invalid_argument("addChild: object already has a parent");
    child->m_parent = this;
    // While detached, the child was its own root, so an absolute matrix computed then lacks this
    // parent's placement.
    child->invalidateAbsolute();
    m_children.push_back(std::move(child));
    // Notifies only once the child is in the list, so a handler that walks the tree from the root
    // finds it.
    m_children.back()->notifyChange();
    return *m_children.back();
}

// A child is compared before its own descendants, and those before the next sibling. With
// duplicate names the first in that order wins; null means no match.
SceneObject* SceneObject::findChild(std::string_view name) const {
    for (const auto& c : m_children) {
        if (c->m_name == name)
            return c.get();
        if (SceneObject* found = c->findChild(name))
            return found;
    }
    return nullptr;
}

const SceneObject& SceneObject::root() const {
    const SceneObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return *o;
}

Scene* SceneObject::scene() const {
    const SceneObject& r = root();
    // The kind stands in for a dynamic_cast, so the static_cast below relies on ObjectKind::Scene
    // being reported by Scene objects alone.
    if (r.kind() != ObjectKind::Scene)
        return nullptr;
    return const_cast<Scene*>(static_cast<const Scene*>(&r));
}

// --- change propagation ---

void SceneObject::notifyChange() const {
    // The root is looked up for each change, so there is no stored link to update when a subtree
    // is attached. Under a root that is not a Scene, the default onTreeChanged does nothing.
    root().onTreeChanged();
}

void SceneObject::invalidateAbsolute() const {
    if (!m_absoluteValid)
        return; // its descendants are already stale
    m_absoluteValid = false;
    for (const auto& c : m_children)
        c->invalidateAbsolute();
}

// Both caches are marked stale before the notification, because the handler may read matrices at
// once.
void SceneObject::placementChanged() {
    m_localValid = false;
    invalidateAbsolute();
    notifyChange();
}

// --- placement ---

void SceneObject::setPosition(const glm::vec3& p) {
    m_position = glm::vec4(p, 1.0f);
    placementChanged();
}

void SceneObject::setPositionCoordinate(int index, float value) {
    // Index 3 is refused, so W stays 1 and the position remains a point.
    checkIndex(index, 3, "setPositionCoordinate");
    m_position[index] = value;
    placementChanged();
}

void SceneObject::movePosition(const glm::vec3& delta) {
    m_position.x += delta.x;
    m_position.y += delta.y;
    m_position.z += delta.z;
    placementChanged();
}

void SceneObject::setDirection(const glm::vec3& d) {
    m_direction = glm::vec4(d, 0.0f);
    placementChanged();
}

void SceneObject::setUp(const glm::vec3& u) {
    m_up = glm::vec4(u, 0.0f);
    placementChanged();
}

void SceneObject::setScale(const glm::vec3& s) {
    // The fourth scale value is kept; copyScaleFrom is the way to replace it.
    m_scale = glm::vec4(s, m_scale.w);
    placementChanged();
}

void SceneObject::setScaleCoordinate(int index, float value) {
    checkIndex(index, 3, "setScaleCoordinate");
    m_scale[index] = value;
    placementChanged();
}

void SceneObject::copyScaleFrom(const SceneObject& source) {
    m_scale = source.m_scale;
    placementChanged();
}

// --- angles ---

void SceneObject::applyAngle(float& stored, float value, const glm::vec3& axis) {
    // The comparison is with the normalised value. Setting 190 on a stored 170 turns by 20 and
    // stores -170; setting 190 again then turns by 360, which leaves the orientation as it was but
    // for rounding.
    if (value == stored)
        return;
    const float delta = value - stored;
    const glm::mat3 r = rotationMatrix(glm::normalize(axis), delta);
    // Normalising after each turn keeps rounding errors from building up over many small steps.
    // The axis is a copy made by the caller, so overwriting Direction and Up does not disturb it.
    m_direction = glm::vec4(glm::normalize(r * xyz(m_direction)), 0.0f);
    m_up = glm::vec4(glm::normalize(r * xyz(m_up)), 0.0f);
    stored = normalizeAngle(value);
    placementChanged();
}

// Direction and Up must not be parallel: their cross product would be zero and could not be
// normalised.
void SceneObject::setPitchAngle(float value) {
    applyAngle(m_pitchAngle, value, glm::cross(xyz(m_direction), xyz(m_up)));
}

void SceneObject::setTurnAngle(float value) {
    applyAngle(m_turnAngle, value, xyz(m_up));
}

void SceneObject::setRollAngle(float value) {
    applyAngle(m_rollAngle, value, xyz(m_direction));
}

// The axis may have any nonzero length. As the stored angles stay, a later angle setter still
// measures from its old value: after 30 degrees about Up here, setTurnAngle(0) on a stored 0 does
// nothing.
void SceneObject::rotateInParentFrame(const glm::vec3& axis, float degrees) {
    if (degrees == 0.0f)
        return;
    const glm::mat3 r = rotationMatrix(glm::normalize(axis), degrees);
    m_direction = glm::vec4(glm::normalize(r * xyz(m_direction)), 0.0f);
    m_up = glm::vec4(glm::normalize(r * xyz(m_up)), 0.0f);
    placementChanged();
}

// --- visibility and appearance ---

void SceneObject::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    notifyChange();
}

bool SceneObject::isShown() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (!o->m_visible)
            return false;
    return true;
}

void SceneObject::setMaterial(const Material& material) {
    // Unlike the single colour setters, this notifies even when the material is equal to the old
    // one.
    m_material = material;
    notifyChange();
}

void SceneObject::setColor(MaterialColor which, const glm::vec4& color) {
    // A reference into the material, so the assignment below changes the object itself.
    glm::vec4& c = m_material.color(which);
    if (c == color)
        return;
    c = color;
    notifyChange();
}

void SceneObject::setColorComponent(MaterialColor which, int index, float value) {
    checkIndex(index, 4, "setColorComponent");
    float& c = m_material.color(which)[index];
    if (c == value)
        return;
    c = value;
    notifyChange();
}

void SceneObject::setBlending(BlendingMode mode) {
    if (m_material.blending == mode)
        return;
    m_material.blending = mode;
    notifyChange();
}

// --- matrices ---

const glm::mat4& SceneObject::localMatrix() const {
    if (!m_localValid) {
        const glm::vec3 d = xyz(m_direction);
        const glm::vec3 u = xyz(m_up);
        // With the default Up = Y and Direction = Z this gives X. The three axes are used
        // unnormalised, so Direction and Up must be perpendicular unit vectors for a placement
        // free of skew and extra scaling.
        const glm::vec3 right = glm::cross(u, d);
        m_local[0] = glm::vec4(right * m_scale.x, 0.0f);
        m_local[1] = glm::vec4(u * m_scale.y, 0.0f);
        m_local[2] = glm::vec4(d * m_scale.z, 0.0f);
        m_local[3] = m_position;
        m_localValid = true;
    }
    return m_local;
}

const glm::mat4& SceneObject::absoluteMatrix() const {
    if (!m_absoluteValid) {
        // Asking the parent first makes every ancestor valid before this object, which upholds the
        // rule that nothing below a stale object is valid. invalidateAbsolute depends on it when
        // it stops early.
        m_absolute = m_parent ? m_parent->absoluteMatrix() * localMatrix() : localMatrix();
        m_absoluteValid = true;
    }
    return m_absolute;
}

glm::mat4 SceneObject::inverseAbsoluteMatrix() const {
    // In double: parts sit hundreds of millimetres from the origin and measured
    // points should not lose digits on the way back.
    return glm::mat4(glm::inverse(glm::dmat4(absoluteMatrix())));
}

glm::vec4 SceneObject::absolutePosition() const {
    return absoluteMatrix()[3];
}

// Direction and Up live in the parent's frame, so the parent's matrix carries
// them (this object's own scale must not flip or stretch them).
glm::vec3 SceneObject::absoluteDirection() const {
    // W = 0 keeps the parent's translation out of the result.
    const glm::vec4 d(xyz(m_direction), 0.0f);
    return glm::normalize(xyz(m_parent ? m_parent->absoluteMatrix() * d : d));
}

glm::vec3 SceneObject::absoluteUp() const {
    const glm::vec4 u(xyz(m_up), 0.0f);
    return glm::normalize(xyz(m_parent ? m_parent->absoluteMatrix() * u : u));
}

// The matrix is inverted on each call and must be invertible, so no scale on the way to the root
// may be zero. For an unscaled, unturned object at (10, 0, 0), the point (12, 0, 0, 1) gives (2,
// 0, 0, 1), while the vector (12, 0, 0, 0) is unchanged.
glm::vec4 SceneObject::absoluteToLocal(const glm::vec4& p) const {
    const glm::dvec4 r = glm::inverse(glm::dmat4(absoluteMatrix())) * glm::dvec4(p);
    return glm::vec4(glm::vec3(r), p.w);
}

glm::vec4 SceneObject::localToAbsolute(const glm::vec4& p) const {
    const glm::vec4 r = absoluteMatrix() * p;
    return glm::vec4(glm::vec3(r), p.w);
}

// --- ray test ---

std::optional<RayHit> SceneObject::rayCastLocal(const Ray&) const {
    // A plain object has no surface to hit; derived classes override this.
    return std::nullopt;
}

std::optional<RayHit> SceneObject::rayCastIntersect(const Ray& worldRay) const {
    return rayCastIntersect(worldRay, absoluteMatrix());
}

std::optional<RayHit> SceneObject::rayCastIntersect(const Ray& worldRay,
                                                    const glm::mat4& absolute) const {
    const glm::dmat4 m(absolute);
    const glm::dmat4 inv = glm::inverse(m);
    Ray local;
    local.origin = glm::vec3(inv * glm::dvec4(glm::dvec3(worldRay.origin), 1.0));
    // The length is left as the matrix makes it, so t needs no conversion. With scale 2, a world
    // ray from z = 10 along -Z becomes one from z = 5 with direction -0.5; a local hit at z = 0.5
    // has t = 9, and in the world 10 - 9 = 1 is the same point.
    local.direction = glm::vec3(inv * glm::dvec4(glm::dvec3(worldRay.direction), 0.0));
    std::optional<RayHit> hit = rayCastLocal(local);
    if (!hit)
        return std::nullopt;
    // Points go through the matrix; normals through its inverse transpose.
    hit->point = glm::vec3(m * glm::dvec4(glm::dvec3(hit->point), 1.0));
    // Under uneven scaling this keeps the normal perpendicular to the surface: with scale (2, 1,
    // 1), (1, 1, 0) becomes (0.5, 1, 0) before normalising.
    const glm::dvec3 n = glm::transpose(glm::dmat3(inv)) * glm::dvec3(hit->normal);
    hit->normal = glm::vec3(glm::normalize(n));
    return hit;
}

} // namespace scene
