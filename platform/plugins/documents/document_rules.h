// Where the application keeps the documents it downloads, and which of its
// files may leave the application (opened, printed or copied elsewhere).
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

namespace plugins {

// The application's own folder, not the shared temporary one.
inline QString documentsFolderPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("documents"));
}

// A regular ".pdf", ".csv" or ".png" file directly inside the documents folder,
// after links are resolved; anything else never leaves the application.
inline bool isHandledDocument(const QString &path, const QString &folder = documentsFolderPath())
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return false;
    const QString suffix = file.suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("csv") && suffix != QLatin1String("png"))
        return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalFile = file.canonicalFilePath();
    return !canonicalFolder.isEmpty() && QFileInfo(canonicalFile).absolutePath() == canonicalFolder;
}

} // namespace plugins
