#include "models/generator/Common.h"
#include "models/generator/Designs.h"

namespace models {

namespace {

struct JointSize {
    float ball;    // ball radius
    float socket;  // socket body radius
    float halfH;   // socket half height along Z
    float neck;    // how far the stud's neck reaches below the socket
    float stud;    // stud radius
    float studEnd; // stud reaches down to this Z (through the lever)
    float nutSeat; // under the carrying lever, where the nut sits
    float rod;     // cable-end rod radius
    float reach;   // cable end reaches out to this X
};

// Socket round the ball, stud down through the lever with a nut under it,
// a threaded rod out along +X with a lock nut and the cable ferrule.
Mesh cableJoint(const JointSize& s) {
    Mesh m;
    const float h = s.halfH, R = s.socket;
    const float c = 0.2f * h;
    const glm::vec2 body[] = {{0, -h},    {R - c, -h},    {R, -h + c},
                              {R, h - c}, {R - 2 * c, h}, {0, h}};
    m.append(lathe(body, false));
    // A dome cap over the ball's top.
    m.append(sphere({0, 0, h - 0.5f * s.ball}, 0.65f * s.ball));
    // Stud: a neck under the socket, then the shank through the lever.
    if (s.neck > 0.0f)
        m.append(frustum(0.8f * R, 1.3f * s.stud, -h - s.neck, -h + 0.01f));
    m.append(cylinder(s.stud, s.studEnd, -h - 0.1f * h));
    m.append(nut({0, 0, s.nutSeat}, {0, 0, -1}, 2.0f * s.stud));
    // Neck and threaded rod toward the cable.
    const float neckEnd = R + 1.6f * s.rod;
    m.append(cylinderBetween({R - 1.0f, 0, 0}, {neckEnd, 0, 0}, 1.45f * s.rod));
    m.append(cylinderBetween({neckEnd - 0.5f, 0, 0}, {s.reach, 0, 0}, s.rod));
    m.append(threadRings({neckEnd + 2.0f * s.rod, 0, 0}, {s.reach - 3.0f * s.rod, 0, 0}, s.rod,
                         0.35f * s.rod + 0.6f));
    m.append(hexPrism(2.6f * s.rod, 0.0f, 1.6f * s.rod)
                 .transform(frameAlong({neckEnd + 1.5f * s.rod, 0, 0}, {1, 0, 0})));
    // The cable sleeve crimped on the rod's end.
    const glm::vec2 ferrule[] = {{0, 0},
                                 {1.5f * s.rod, 0},
                                 {1.5f * s.rod, 2.5f * s.rod},
                                 {1.1f * s.rod, 3.5f * s.rod},
                                 {0, 3.5f * s.rod}};
    m.append(
        lathe(ferrule, false).transform(frameAlong({s.reach - 3.5f * s.rod, 0, 0}, {1, 0, 0})));
    return m;
}

} // namespace

PartModel smallCableJoint() {
    // Its lever's plate lies 9.1 to 15.1 mm under the ball.
    const JointSize s{6.0f, 10.5f, 7.0f, 1.4f, 4.0f, -21.0f, -15.3f, 4.0f, 52.0f};
    return {"SharnirMal.STL", cableJoint(s), true};
}

PartModel largeCableJoint() {
    // Its lever's plate lies 10 to 18 mm under the ball: the socket ends
    // 1 mm above it with no neck, so the joint's tilt at the engagement
    // limits keeps its rim off the plate.
    const JointSize s{9.0f, 15.0f, 9.0f, 0.0f, 6.0f, -31.0f, -20.6f, 5.5f, 72.0f};
    return {"SharnirBol.STL", cableJoint(s), true};
}

} // namespace models
