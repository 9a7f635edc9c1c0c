// Registering a URL scheme under Software\Classes is how Windows learns which
// program opens its links. Here the desktop learns it from an XDG desktop file
// with the MIME type x-scheme-handler/<scheme>, written in the user's
// applications folder when the scheme's open command is set.
#include "scheme_handler.h"

#include "registry_store.h"
#include "win32_logging.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cwchar>

Q_LOGGING_CATEGORY(lcWin32, "zivra.win32")

namespace win32 {
namespace {

QString textOf(const QByteArray &data)
{
    // REG_SZ data is the host's wide characters, NUL counted.
    const auto count = static_cast<qsizetype>(static_cast<std::size_t>(data.size()) / sizeof(wchar_t));
    QString text = QString::fromWCharArray(reinterpret_cast<const wchar_t *>(data.constData()), count);
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// One argument of an Exec key: quoted, with the characters the desktop entry
// format reserves escaped (first as an argument, then as a string value).
QString execArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString desktopExecLine(const QString &command)
{
    QString program;
    if (command.startsWith(QLatin1Char('"'))) {
        const qsizetype end = command.indexOf(QLatin1Char('"'), 1);
        if (end < 0)
            return {};
        program = command.mid(1, end - 1);
    } else {
        program = command.section(QLatin1Char(' '), 0, 0);
    }
    if (program.isEmpty())
        return {};
    for (const QChar c : program) {
        if (c.category() == QChar::Other_Control)
            return {}; // a line break would end the entry early
    }
    return execArgument(program) + QStringLiteral(" %u");
}

void onRegistryValueSet(const RegistryStore &store, const QString &keyPath, const QString &valueName)
{
    static const QRegularExpression commandKey(
        QStringLiteral("^software\\\\classes\\\\([a-z][a-z0-9+.-]*)\\\\shell\\\\open\\\\command$"));
    if (!valueName.isEmpty())
        return;
    const auto match = commandKey.match(keyPath.toLower());
    if (!match.hasMatch())
        return;
    const QString scheme = match.captured(1);
    const QString schemeKey = keyPath.section(QLatin1Char('\\'), 0, 2);
    if (!store.value(schemeKey, QStringLiteral("URL Protocol")))
        return; // not a URL scheme, just a file type
    const auto command = store.value(keyPath, QString());
    if (!command || command->type != REG_SZ)
        return;
    const QString exec = desktopExecLine(textOf(command->data));
    if (exec.isEmpty()) {
        qCWarning(lcWin32) << "no usable program in the open command of" << scheme;
        return;
    }
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                               .filePath(QStringLiteral("applications"));
    if (!QDir().mkpath(folder))
        return;
    QSaveFile file(QDir(folder).filePath(scheme + QStringLiteral("-url-handler.desktop")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1 link handler\n"
                                         "Exec=%2\n"
                                         "NoDisplay=true\n"
                                         "MimeType=x-scheme-handler/%1;\n")
                              .arg(scheme, exec);
    file.write(entry.toUtf8());
    if (!file.commit())
        qCWarning(lcWin32) << "could not write the desktop entry for" << scheme;
}

} // namespace win32
