#pragma once

// The pictures of the mechanism windows' buttons, drawn rather than stored:
// start and stop of a motion, record and measure.

#include <QPixmap>

namespace viewer {

QPixmap startPicture();   // 24 x 24, a green triangle pointing right
QPixmap stopPicture();    // 24 x 24, a red square
QPixmap recordPicture();  // 29 x 29, a film frame with a red dot
QPixmap measurePicture(); // 24 x 24, a ruler between two red points, 16 colours

// The group "Запись AVI" and its buttons, unlike any motion's: the group shows
// a film camera, its start a red record dot, its stop a dark square over a
// strip of film.
QPixmap recordGroupPicture(); // 29 x 29
QPixmap recordStartPicture(); // 31 x 34
QPixmap recordStopPicture();  // 32 x 32

} // namespace viewer
