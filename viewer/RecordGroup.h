#pragma once

// The group "Запись AVI" that five recording windows declare as one row of
// their control table (see recordGroup() in ControlLayout.h).

#include "viewer/ControlLayout.h"

class QWidget;

namespace viewer {

// Makes the group box in `parent` with the start button `bsSkinButton5`, the
// stop button `bsSkinButton6` and the group's picture `recordGroupPicture`
// between them in it, and the window's save dialog
// `bsSkinSaveDialog1` with the row's title; the buttons run the window's
// shared start and stop handlers. The caller names and places the group.
// Throws std::logic_error unless `window` is a mechanism window with a recorder.
QWidget* buildRecordGroup(QWidget& window, const ControlLayout& row, QWidget* parent);

} // namespace viewer
