/*
 * Compares app-version notes with the running build and with the two stored numbers, and returns a
 * filled dialog or nothing. Newer notes are tried first, and the history is looked at only when
 * none of them opens a dialog. Nothing is stored here: the numbers to keep travel back inside the
 * dialog.
 */
#include "version_notes.h"

namespace zivra::home {

namespace {

// Absent text and text that is not a whole number both give nullopt, so callers choose one
// fallback for both.
std::optional<qint64> number(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QString noteText(const AppVersionNote &note, const QString &versionWord)
{
    return versionWord + QStringLiteral(" ( ") + note.name.value_or(QString()) + QStringLiteral(" ):\n")
        + note.description.value_or(QString());
}

} // namespace

bool noteApplies(const AppVersionNote &note)
{
    return !note.os_types || note.os_types->contains(QStringLiteral("android"));
}

std::optional<VersionDialog> versionDialogFor(const QList<AppVersionNote> &newUpdates, const QList<AppVersionNote> &histories,
                                              const std::optional<QString> &storedNewUpdates,
                                              const std::optional<QString> &storedHistories, int buildNumber,
                                              const QString &versionWord)
{
    // With nothing stored, the running build counts as already seen.
    const qint64 seen = number(storedNewUpdates).value_or(buildNumber);
    bool anyNew = false;
    for (const AppVersionNote &note : newUpdates)
        anyNew = anyNew || (note.version.value_or(0) > seen && noteApplies(note));
    if (anyNew) {
        VersionDialog dialog;
        dialog.kind = VersionDialog::NewUpdate;
        QStringList texts;
        qint64 highest = 0;
        for (const AppVersionNote &note : newUpdates) {
            highest = std::max(highest, note.version.value_or(0));
            // Listed against the build, not against seen: at build 10 with 12 stored, a note 13
            // opens the dialog and a note 11 is listed beside it.
            if (note.version.value_or(0) > buildNumber && noteApplies(note))
                texts.append(noteText(note, versionWord));
        }
        dialog.text = texts.join(QStringLiteral("\n\n"));
        dialog.storeNewUpdates = QString::number(highest);
        dialog.storeHistories = QString::number(buildNumber);
        return dialog;
    }
    // Falls back to 0, so any applicable history note with a positive version counts as unseen.
    const qint64 watched = number(storedHistories).value_or(0);
    if (histories.isEmpty() || watched == buildNumber)
        return std::nullopt;
    bool anyHistory = false;
    QStringList texts;
    for (const AppVersionNote &note : histories) {
        anyHistory = anyHistory || (note.version.value_or(0) > watched && noteApplies(note));
        if (note.version.value_or(0) <= buildNumber && noteApplies(note))
            texts.append(noteText(note, versionWord));
    }
    if (!anyHistory)
        return std::nullopt;
    VersionDialog dialog;
    dialog.kind = VersionDialog::WhatsNew;
    dialog.text = texts.join(QStringLiteral("\n\n"));
    dialog.storeHistories = QString::number(buildNumber);
    return dialog;
}

} // namespace zivra::home
