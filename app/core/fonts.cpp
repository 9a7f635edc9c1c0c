#include "fonts.h"

#include "app_theme.h"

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

void preloadFontDatabase()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // The font database's functions may be called from any thread; the UI
    // thread's first use waits for this read if it is still going on.
    QThreadPool::globalInstance()->start([] { (void)QFontDatabase::families(); });
}

} // namespace zivra
