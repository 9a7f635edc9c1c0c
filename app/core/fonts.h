#pragma once

class QString;

namespace zivra {
// The theme's and the icons' family names, served by the Noto fonts and the
// Material icon font of the system.
void installFontFamilies();
// Starts reading the system's font list on a worker thread, so that the
// first text on screen finds it read (fontconfig's configuration and caches,
// thousands of faces) instead of reading it on the UI thread.
void preloadFontDatabase();
// Points fontconfig at the client's own configuration in the assets (the
// system's, narrowed to the faces above), unless the user's environment
// names a configuration of its own or the system has none to build on.
// Must run before the first use of fonts.
void useApplicationFontConfiguration(const QString &assetsFolder);
}
