#include "fonts.h"

#include "app_theme.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QThreadPool>

namespace zivra {

void installFontFamilies()
{
    QFont::insertSubstitutions(QString::fromLatin1(kThemeFontFamily),
                               {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic"),
                                QStringLiteral("Noto Naskh Arabic")});
    QFont::insertSubstitution(QStringLiteral("MaterialIcons"), QStringLiteral("Material Icons"));
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QFont font = QGuiApplication::font();
        font.setFamilies({QString::fromLatin1(kThemeFontFamily), QStringLiteral("Noto Sans"),
                          QStringLiteral("Noto Sans Arabic")});
        QGuiApplication::setFont(font);
    }
}

void useApplicationFontConfiguration(const QString &assetsFolder)
{
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || qEnvironmentVariableIsSet("FONTCONFIG_PATH"))
        return;
    // The client's file includes this one: without it there would be no fonts.
    if (!QFile::exists(QStringLiteral("/etc/fonts/fonts.conf")))
        return;
    const QString file = QDir(assetsFolder).filePath(QStringLiteral("fonts/fonts.conf"));
    if (QFile::exists(file))
        qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
}

void preloadFontDatabase()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // The font database's functions may be called from any thread; the UI
    // thread's first use waits for this read if it is still going on.
    QThreadPool::globalInstance()->start([] { (void)QFontDatabase::families(); });
}

} // namespace zivra
