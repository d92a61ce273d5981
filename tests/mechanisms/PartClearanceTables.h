/*
 * Holds three constant tables for a clearance check: overlaps to excuse, joints whose surfaces
 * must stay close, and results already known. The window name is the first key in each, since part
 * names recur between windows. The first two tables name a pair of parts and a sphere that bounds
 * the place, while the third names a pose and either a pair or a joint from the second table. That
 * last link is by text alone, so renaming a joint means renaming its rows among the known results.
 * The tables are plain data and hold no logic.
 */
#pragma once

// What the part clearance check allows, what it holds linked, and what it
// found and the models do not yet fix. Points are world coordinates at rest.

#include <limits>

#include <glm/vec3.hpp>

namespace clearance {

// One row a line, so the tables read as tables.
// clang-format off

inline constexpr float kWholePair = std::numeric_limits<float>::infinity();

// Parts that merge in a real unit. `at` (world, at rest, carried by `a`) and
// `radius` bound where; kWholePair excuses the pair everywhere.
struct AllowedContact {
    // Needed to tell parts apart: "Krestovina" appears under both TFormMasterOpora and
    // TFormSharnirGuka, and "FFTyaga" under both TFormMehPerekl and TFormMehPrivZad. As in the
    // other tables this is a bare character pointer, so == on it compares addresses; compare the
    // text instead.
    const char* window;
    // The order of the pair matters, because `at` travels with this part. Swapping the two names
    // leaves the place right at rest but lets it follow the wrong part once either one moves.
    const char* a;
    // The other part of the overlap; it has no say in where the excused place goes as the
    // mechanism moves.
    const char* b;
    // Given in the world and not in the part's own frame, so a check at another pose has to move
    // the point by the motion of `a` since rest before measuring from it.
    glm::vec3 at;
    // Keep it just large enough to cover the real contact, since a wider sphere also excuses
    // overlaps that ought to show. Any finite distance is less than kWholePair, so with that value
    // the point in `at` no longer limits anything.
    float radius;
    // The mechanical ground for the overlap. The rows give two sorts: parts that truly pass into
    // or bear on each other, such as a hook through an eye, and shapes drawn solid where the real
    // part is hollow, such as the pedal's hub.
    const char* reason;
};

// The zeros in the kWholePair rows mark no place; the three rows with a finite radius do.
// FFPruginaPedali has two of those, one for each end: the points at y = 80 and y = 10 are 70 apart
// with radii of 10, so the spring's length between them is not excused against either part. Rows
// fill the fields by position, and two names swapped by mistake would still compile. There is no
// closing row, so loops must take the length from the array itself.
inline const AllowedContact kAllowedContacts[] = {
    {"TFormPrivSCbol", "Pedal", "SCnepodv", {0, 0, 6}, 20, "pedal's hub on its bracket's pin, the hub drawn solid"},
    {"TFormPrivSCbol", "FFTolkatelPodped", "SCnepodv", {0, 0, 0}, kWholePair, "pushrod in the master cylinder"},
    {"TFormPrivSCbol", "FFTolkatelPGU", "SCnepodv", {0, 0, 0}, kWholePair, "pusher in the booster's cylinder"},
    {"TFormPrivSCbol", "FFPruginaPedali", "SCnepodv", {46, 80, 15}, 10, "spring's hook through the bracket's eye"},
    {"TFormPrivSCbol", "FFPruginaPedali", "Pedal", {46, 10, 15}, 10, "spring's hook round the pedal's pin"},
    {"TFormPrivSCbol", "FFKarSCepl", "SCnepodv", {0, 0, 0}, kWholePair, "gearbox flange and booster bracket bolted on the clutch housing: casting on casting"},
    {"TFormPrivSCbol", "FFKarSCepl", "KarterMahovika", {0, 0, 0}, kWholePair, "clutch housing spigoted in the flywheel housing: casting on casting"},
    {"TFormPrivSCbol", "DiskNajim", "Mahovik", {0, 0, 0}, kWholePair, "cover bolted to the flywheel: bolts in threaded holes"},
    {"TFormMost103", "Mosdifernepodv", "Moskorpreduk", {0, 0, 0}, kWholePair, "final drive housing in the axle casing's mouth: casting on casting"},
    {"TFormMost103", "Mosshestvedom", "Mosdifervrah", {0, 0, 0}, kWholePair, "ring gear bolted to the case: the bolts pass the flange's holes, drawn solid, into threads in the ring"},
};

// Parts linked at a joint: near `at` (world, at rest, carried by `a`, within
// `radius`) their surfaces stay within 0.5 mm of each other at every pose.
struct Linkage {
    // Together with `name` this identifies a joint; the two part names do not, as one pair can be
    // linked in two places.
    const char* window;
    // Has to be unique within its window and match `what` in kKnownFindings letter for letter. A
    // changed sign or space breaks the link, and the compiler can't notice.
    const char* name;
    // Carries `at` through the motion, so it should be the part on which the joint keeps its
    // place. For a rod eye on a pin listed with the rod first, the sphere follows the eye and not
    // the pin.
    const char* a;
    // The part whose surface must stay near that of `a` inside the sphere. Its distance elsewhere
    // says nothing about the joint.
    const char* b;
    // The centre of the region to compare, not a point that must lie on a surface: at a ball or a
    // pin it may well sit inside the material.
    glm::vec3 at;
    // Too small a sphere may miss the touching surfaces and report a gap that isn't there; too
    // large a one may take in a neighbouring contact and hide a real gap.
    float radius;
};

// In TFormSharnirGuka the +Z and -Z rows name the same two parts, so only the name and the point
// separate them. Their points are 113 apart and the radii are 20 each, which leaves 73 between the
// spheres, so one trunnion can't stand in for the other. Unlike the zeros beside kWholePair, the
// origin in the "rod in spherical bushing" row is a real place, bounded by a radius of 30.
inline const Linkage kLinkages[] = {
    {"TFormMasterOpora", "shackle eye on housing ear", "FFSerga", "Korpus", {0, 0, 55.3f}, 12},
    {"TFormMasterOpora", "shackle eye on lever pin", "FFSerga", "FFRychag", {17.3f, -43, 56}, 12},
    {"TFormMasterOpora", "lever on frame pin", "FFRychag", "Karkas", {-40, -43, 46}, 12},
    {"TFormMasterOpora", "small joint stud in lever", "FFSharnirMal", "FFRychag", {-40, -105, 46}, 12},
    {"TFormMasterOpora", "large joint stud in housing arm", "FFSharnirBol", "Korpus", {0, -80, -35.6f}, 12},
    {"TFormMasterOpora", "cross trunnion in frame upright", "Krestovina", "Karkas", {50, 0, 0}, 12},
    {"TFormMehPerekl", "rod eye on lever pin", "FFTyaga", "FFRychag2pl", {323, 219, 6}, 12},
    {"TFormMehPerekl", "selection arm ball in rod sleeve", "FFValik", "FFTyaga", {323, 219, -118}, 15},
    {"TFormMehPerekl", "large joint stud in engagement lever", "FFSharBol", "FFValik", {260, 214.5f, -213}, 12},
    {"TFormTyagaPered", "rod end ball in bushing bore", "Tyaga206500", "FFVtulka520Val010", {135, -57, 0}, 15},
    {"TFormTyagaPered", "bushing pin in crank slot", "FFVtulka520Val010", "FFValik415", {107, -57, 0}, 12},
    {"TFormMehPrivZad", "rod eye in shank fork", "FFTyaga", "FFHvostovik", {199, 299.5f, -175}, 15},
    {"TFormMehPrivZad", "shank cup on shaft lever ball", "FFHvostovik", "FFValik", {260, 206, -175}, 15},
    {"TFormPrivSCbol", "pusher eye on pedal pin", "FFTolkatelPodped", "Pedal", {67.72f, -1.51f, 6}, 12},
    {"TFormPrivSCbol", "booster pusher on fork lever pin", "FFTolkatelPGU", "FFRychagVilka", {579, -200, 250}, 12},
    {"TFormMost103", "hub bearing's rollers in the drum's race", "Mobortovredvrah", "Mobortovrednevr", {235, 0, -696}, 8},
    {"TFormSharnirGuka", "+Z trunnion in its cup", "Krestovina", "FlanM_VilkaKV", {0, 0, 56.5f}, 20},
    {"TFormSharnirGuka", "-Z trunnion in its cup", "Krestovina", "FlanM_VilkaKV", {0, 0, -56.5f}, 20},
    {"TFormSharnirGuka", "+Y trunnion in its cup", "Krestovina", "VilkaKV", {0, 56.5f, 0}, 20},
    {"TFormSharnirGuka", "-Y trunnion in its cup", "Krestovina", "VilkaKV", {0, -56.5f, 0}, 20},
    {"TFormOpora", "rod in spherical bushing", "FF1703040", "FF1703039", {0, 0, 0}, 30},
    {"TFormOpora", "clamp on rod end", "FF1703Sharnir", "FF1703040", {240, 0, 0}, 20},
};

// What the check finds and the models do not yet fix: `what` is "a / b" for a
// penetration or a linkage's name; `measured` the worst value at that pose.
struct KnownFinding {
    // No two rows share the same window, pose and `what`, so those three together pick out one
    // result. Keep it so when adding rows, or a lookup could find either.
    const char* window;
    // The order of the words counts, because the same two moves in the other order are a separate
    // pose. For "Korpus / FFSharnirBol", "selection+ engagement+" has 0.70 and "engagement+
    // selection+" has 1.61.
    const char* pose;
    // A pair is written with a space on each side of the slash, and its order need not be that of
    // the joint table: "Korpus / FFSharnirBol" here is FFSharnirBol first there. One pose can have
    // both sorts of row, as "selection+ engagement+" does in TFormMehPrivZad.
    const char* what;
    // A depth for a pair and a gap for a joint, so the two sorts can't be weighed against each
    // other. The joint rows all lie above the 0.5 mm a joint is allowed, while pairs go down to
    // 0.32. Values are written to two decimals, so compare a new measurement with some tolerance
    // and not for equality.
    float measured; // mm
    // Gives the cause, not the size, so rows with one cause repeat the same text; change them
    // together to keep them in step.
    const char* finding;
};

// Each pose has its own row even where the value hardly changes: the rod eye in TFormMehPerekl
// reads 1.37 or 1.38 in ten poses. What is absent tells something too. "FFValik / FFHvostovik" is
// listed only where selection and engagement are combined, not for either move alone, and "shank
// cup on shaft lever ball" only at rest. A change to a model or its motion can shift several rows
// at once, so look at all the poses of that window and not just the one that was being worked on.
inline const KnownFinding kKnownFindings[] = {
    {"TFormSharnirGuka", "joint at 0 deg, turning", "+Z trunnion in its cup", 2.06f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 3.3 deg off the driving yoke)"},
    {"TFormSharnirGuka", "joint at 0 deg, turning", "-Z trunnion in its cup", 2.06f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 3.3 deg off the driving yoke)"},
    {"TFormSharnirGuka", "joint at 0 deg, turning", "+Y trunnion in its cup", 2.48f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 8.3 deg off the driven yoke)"},
    {"TFormSharnirGuka", "joint at 0 deg, turning", "-Y trunnion in its cup", 2.48f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 8.3 deg off the driven yoke)"},
    {"TFormSharnirGuka", "joint at 20 deg, turning", "+Z trunnion in its cup", 2.06f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 3.3 deg off the driving yoke)"},
    {"TFormSharnirGuka", "joint at 20 deg, turning", "-Z trunnion in its cup", 2.06f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 3.3 deg off the driving yoke)"},
    {"TFormSharnirGuka", "joint at 20 deg, turning", "+Y trunnion in its cup", 2.46f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 8.3 deg off the driven yoke)"},
    {"TFormSharnirGuka", "joint at 20 deg, turning", "-Y trunnion in its cup", 2.46f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 8.3 deg off the driven yoke)"},
    {"TFormSharnirGuka", "joint at 35 deg, turning", "+Z trunnion in its cup", 2.06f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 3.3 deg off the driving yoke)"},
    {"TFormSharnirGuka", "joint at 35 deg, turning", "-Z trunnion in its cup", 2.06f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 3.3 deg off the driving yoke)"},
    {"TFormSharnirGuka", "joint at 35 deg, turning", "+Y trunnion in its cup", 2.48f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 8.3 deg off the driven yoke)"},
    {"TFormSharnirGuka", "joint at 35 deg, turning", "-Y trunnion in its cup", 2.48f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 8.3 deg off the driven yoke)"},
    {"TFormMasterOpora", "selection+ engagement+", "Korpus / FFSharnirBol", 0.70f, "at the corners the large joint's stud leans into its slot's lower edge (the joint's straight moves leave the arm's composed turn)"},
    {"TFormMasterOpora", "selection+ engagement-", "Korpus / FFSharnirBol", 0.70f, "at the corners the large joint's stud leans into its slot's lower edge (the joint's straight moves leave the arm's composed turn)"},
    {"TFormMasterOpora", "engagement+ selection+", "Korpus / Krestovina", 0.78f, "at the corners the cross's Z trunnion tilts in the cheek's bore (the roll's axis leaves the trunnion)"},
    {"TFormMasterOpora", "engagement+ selection+", "Korpus / FFSharnirBol", 1.61f, "at the corners the large joint's stud leans into its slot's lower edge (the joint's straight moves leave the arm's composed turn)"},
    {"TFormMasterOpora", "engagement- selection+", "Korpus / Krestovina", 0.74f, "at the corners the cross's Z trunnion tilts in the cheek's bore (the roll's axis leaves the trunnion)"},
    {"TFormMasterOpora", "engagement- selection+", "Korpus / FFSharnirBol", 1.05f, "at the corners the large joint's stud leans into its slot's lower edge (the joint's straight moves leave the arm's composed turn)"},
    {"TFormMehPerekl", "selection+", "FFRychag2pl / FFTyaga", 1.37f, "the rod eye is off the lever pin at the selection limits"},
    {"TFormMehPerekl", "selection+ engagement+", "FFRychag2pl / FFTyaga", 1.37f, "the rod eye is off the lever pin at the selection limits"},
    {"TFormMehPerekl", "selection+ engagement-", "FFRychag2pl / FFTyaga", 1.38f, "the rod eye is off the lever pin at the selection limits"},
    {"TFormMehPerekl", "selection-", "FFRychag2pl / FFTyaga", 1.37f, "the rod eye is off the lever pin at the selection limits"},
    {"TFormMehPerekl", "selection- engagement+", "FFRychag2pl / FFTyaga", 1.38f, "the rod eye is off the lever pin at the selection limits"},
    {"TFormMehPerekl", "selection- engagement-", "FFRychag2pl / FFTyaga", 1.37f, "the rod eye is off the lever pin at the selection limits"},
    {"TFormMehPerekl", "engagement+ selection+", "FFRychag2pl / FFTyaga", 1.37f, "the rod eye is off the lever pin at the selection limits"},
    {"TFormMehPerekl", "engagement+ selection-", "FFRychag2pl / FFTyaga", 1.38f, "the rod eye is off the lever pin at the selection limits"},
    {"TFormMehPerekl", "engagement- selection+", "FFRychag2pl / FFTyaga", 1.38f, "the rod eye is off the lever pin at the selection limits"},
    {"TFormMehPerekl", "engagement- selection-", "FFRychag2pl / FFTyaga", 1.37f, "the rod eye is off the lever pin at the selection limits"},
    {"TFormTyagaPered", "selection+ engagement+", "Tyaga206500 / FFVtulka520Val010", 0.41f, "the bushing nods on the rod's ball, which stays still"},
    {"TFormTyagaPered", "selection+ engagement-", "Tyaga206500 / FFVtulka520Val010", 0.59f, "the bushing nods on the rod's ball, which stays still"},
    {"TFormTyagaPered", "selection- engagement+", "Tyaga206500 / FFVtulka520Val010", 0.32f, "the bushing nods on the rod's ball, which stays still"},
    {"TFormTyagaPered", "selection- engagement-", "Tyaga206500 / FFVtulka520Val010", 0.40f, "the bushing nods on the rod's ball, which stays still"},
    {"TFormTyagaPered", "engagement+", "Tyaga206500 / FFVtulka520Val010", 0.32f, "the bushing nods on the rod's ball, which stays still"},
    {"TFormTyagaPered", "engagement+ selection+", "Tyaga206500 / FFVtulka520Val010", 0.41f, "the bushing nods on the rod's ball, which stays still"},
    {"TFormTyagaPered", "engagement+ selection-", "Tyaga206500 / FFVtulka520Val010", 0.32f, "the bushing nods on the rod's ball, which stays still"},
    {"TFormTyagaPered", "engagement-", "Tyaga206500 / FFVtulka520Val010", 0.35f, "the bushing nods on the rod's ball, which stays still"},
    {"TFormTyagaPered", "engagement- selection+", "Tyaga206500 / FFVtulka520Val010", 0.59f, "the bushing nods on the rod's ball, which stays still"},
    {"TFormTyagaPered", "engagement- selection-", "Tyaga206500 / FFVtulka520Val010", 0.40f, "the bushing nods on the rod's ball, which stays still"},
    {"TFormMehPrivZad", "rest", "rod eye in shank fork", 4.00f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "rest", "shank cup on shaft lever ball", 1.21f, "the shank's cup stands off the shaft lever's ball"},
    {"TFormMehPrivZad", "selection+", "rod eye in shank fork", 4.00f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "selection+ engagement+", "FFValik / FFHvostovik", 0.65f, "the shaft lever's ball cuts the shank as the shank tilts"},
    {"TFormMehPrivZad", "selection+ engagement+", "rod eye in shank fork", 2.78f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "selection+ engagement-", "FFValik / FFHvostovik", 0.65f, "the shaft lever's ball cuts the shank as the shank tilts"},
    {"TFormMehPrivZad", "selection+ engagement-", "rod eye in shank fork", 3.78f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "selection-", "rod eye in shank fork", 4.00f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "selection- engagement+", "FFValik / FFHvostovik", 0.65f, "the shaft lever's ball cuts the shank as the shank tilts"},
    {"TFormMehPrivZad", "selection- engagement+", "rod eye in shank fork", 2.78f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "selection- engagement-", "FFValik / FFHvostovik", 0.65f, "the shaft lever's ball cuts the shank as the shank tilts"},
    {"TFormMehPrivZad", "selection- engagement-", "rod eye in shank fork", 3.78f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "engagement+", "rod eye in shank fork", 2.78f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "engagement+ selection+", "FFValik / FFHvostovik", 0.65f, "the shaft lever's ball cuts the shank as the shank tilts"},
    {"TFormMehPrivZad", "engagement+ selection+", "rod eye in shank fork", 2.78f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "engagement+ selection-", "FFValik / FFHvostovik", 0.65f, "the shaft lever's ball cuts the shank as the shank tilts"},
    {"TFormMehPrivZad", "engagement+ selection-", "rod eye in shank fork", 2.78f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "engagement-", "rod eye in shank fork", 3.78f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "engagement- selection+", "FFValik / FFHvostovik", 0.65f, "the shaft lever's ball cuts the shank as the shank tilts"},
    {"TFormMehPrivZad", "engagement- selection+", "rod eye in shank fork", 3.78f, "the rod's eye never touches the shank"},
    {"TFormMehPrivZad", "engagement- selection-", "FFValik / FFHvostovik", 0.65f, "the shaft lever's ball cuts the shank as the shank tilts"},
    {"TFormMehPrivZad", "engagement- selection-", "rod eye in shank fork", 3.78f, "the rod's eye never touches the shank"},
    {"TFormSharnirGuka", "rest", "+Z trunnion in its cup", 2.50f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 3.3 deg off the driving yoke)"},
    {"TFormSharnirGuka", "rest", "-Z trunnion in its cup", 2.50f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 3.3 deg off the driving yoke)"},
    {"TFormSharnirGuka", "rest", "+Y trunnion in its cup", 2.50f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 8.3 deg off the driven yoke)"},
    {"TFormSharnirGuka", "rest", "-Y trunnion in its cup", 2.50f, "the trunnion rides loose inside its cup (hidden; the motion tilts the cross up to 8.3 deg off the driven yoke)"},
};

// clang-format on

} // namespace clearance
