#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace app {

// A picture stored with the program (":/pictures/<name>.png"), scaled to the
// size the layout gives it. Where none is stored yet, a clear placeholder with
// the caption drawn on it stands in, never an empty picture.
QPixmap storedPicture(const QString& name, QSize size, const QString& caption);

} // namespace app
