// Compiled into every target that links the form engine, so that its QML
// module is registered wherever its views may be loaded.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Zivra_FormsPlugin)
