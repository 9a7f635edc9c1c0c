#pragma once

namespace zivra {
// The theme's and the icons' family names, served by the Noto fonts and the
// Material icon font of the system.
void installFontFamilies();
}
