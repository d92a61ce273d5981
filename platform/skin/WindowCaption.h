#pragma once

class QWidget;

namespace skin {

// Qt hands the window system the program's name as the caption of a window
// whose title is empty. A window whose caption is empty by design shows it
// empty all the same: while its title is empty the caption the window system
// holds is cleared, every time the window is shown or its title changes.
void keepEmptyCaptionEmpty(QWidget* window);

} // namespace skin
