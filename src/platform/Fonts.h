#pragma once

#include <QFont>
#include <QString>

namespace moravel::platform {

// The family used for every text of the program, on screen and on the report page: a font with
// Japanese glyphs where the machine has one.
QString uiFontFamily();

// That family, followed by one for the few characters a Japanese font lacks ("⊛"): DejaVu Sans where
// the machine has it (the Windows build brings it beside its Japanese font). Every text is drawn
// with it.
QFont uiFont();
// The families of uiFont(), in order.
QStringList uiFontFamilies();

} // namespace moravel::platform
