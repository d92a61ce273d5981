#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace skin {

// The skins the layouts name ("Air.skn", "Techno.skn", "Techno2.skn").
QStringList skinNames();

// The style sheet standing in for a skin; empty for an unknown name. The
// name is matched without regard to case, with or without ".skn".
QString skinStyleSheet(const QString& skinName);

// Gives the window and all its controls the skin's look. Returns false, and
// leaves the window as it was, for an unknown skin.
bool applySkin(QWidget* window, const QString& skinName);

// Maps the Windows font families the layouts use ("Arial", "Tahoma",
// "MS Sans Serif", ...) to installed fonts that carry Cyrillic.
void installFontSubstitutes();

} // namespace skin
