/*
 * Builds a short list of folders and returns the first existing match for a file name together
 * with that list, so a caller can tell where the search went.
 */
#include "loader/library_beside.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <dlfcn.h>

namespace loader {

LibraryBeside findLibraryBeside(const QString &fileName)
{
    LibraryBeside found;
    found.folders.append(QCoreApplication::applicationDirPath());
    // A static library: this function lives in the binary that links it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&findLibraryBeside), &info) && info.dli_fname) {
        const QString own = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
        // Code linked straight into the executable would give the same folder twice.
        if (!found.folders.contains(own))
            found.folders.append(own);
    }
    for (const QString &folder : std::as_const(found.folders)) {
        const QString path = QDir(folder).filePath(fileName);
        // An empty folder would make QDir use the current directory.
        if (!folder.isEmpty() && QFileInfo::exists(path)) {
            found.path = path;
            break;
        }
    }
    return found;
}

} // namespace loader
