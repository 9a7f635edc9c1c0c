#include "qt_dialog_texts.h"

#include "locale_strings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace zivra {

QString QtDialogTexts::translate(const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    Q_UNUSED(disambiguation)
    Q_UNUSED(n)
    // The standard buttons and the Quick file and folder dialogs; the tables
    // are the UI thread's.
    static const QByteArrayList contexts{"QPlatformTheme", "FileDialog", "FolderDialog"};
    if (!context || !sourceText || !contexts.contains(QByteArray(context)) || QThread::currentThread() != thread())
        return {};
    // "&Yes": the mnemonic is no part of the key.
    const QString key = QString::fromUtf8(sourceText).remove(QLatin1Char('&'));
    const QJsonValue text = LocaleStrings::current()->table().value(key);
    return text.isString() ? text.toString() : QString();
}

void installQtDialogTexts()
{
    static QPointer<QtDialogTexts> installed;
    QCoreApplication *app = QCoreApplication::instance();
    if (installed || !app)
        return;
    installed = new QtDialogTexts(app);
    QCoreApplication::installTranslator(installed);
}

} // namespace zivra
