// Libraries the build puts beside the executable, as the host's plug-in
// libraries are, and opened only when first needed.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace loader {

struct LibraryBeside
{
    QString path;        // empty when no folder holds the file
    QStringList folders; // where it was looked for, in that order
};

// Looks for `fileName` in the executable's folder, then in the folder of
// the binary this code is linked into (the application library, a test).
LibraryBeside findLibraryBeside(const QString &fileName);

} // namespace loader
