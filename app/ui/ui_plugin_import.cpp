// Compiled into every target that links the kit, so that the kit's QML
// module is registered wherever its views may be loaded.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Zivra_UiPlugin)
