/*
 * Copies one file to the place chosen in a save dialog. save() turns the chosen URL into a path
 * and starts runSave(), which awaits the copy and then the file manager before finish() records
 * the outcome. m_busy covers both waits and holds off a second save or a cancel, and m_finished
 * keeps the first outcome.
 */
#include "save_as_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace zivra::accounts {

SaveAsController::SaveAsController(SaveAsPort &port, QString path, QString suggestedName, QString startFolder,
                                   const AccountsLocale &locale, QObject *parent)
    : QObject(parent)
    , m_port(port)
    , m_path(std::move(path))
    , m_suggestedName(std::move(suggestedName))
    , m_startFolder(std::move(startFolder))
    , m_locale(locale)
{
}

QUrl SaveAsController::suggestedFile() const
{
    return QUrl::fromLocalFile(QDir(m_startFolder).filePath(m_suggestedName));
}

QString SaveAsController::title() const
{
    return m_title.isEmpty() ? m_locale.translate(QStringLiteral("Save a copy")) : m_title;
}

QStringList SaveAsController::nameFilters() const
{
    // The filter follows the source file's type; a suffix other than png or csv, or none, gets the
    // PDF filter.
    const QString suffix = QFileInfo(m_path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return {m_locale.translate(QStringLiteral("PNG pictures")) + QStringLiteral(" (*.png)")};
    if (suffix == QLatin1String("csv"))
        return {m_locale.translate(QStringLiteral("CSV files")) + QStringLiteral(" (*.csv)")};
    return {m_locale.translate(QStringLiteral("PDF files")) + QStringLiteral(" (*.pdf)")};
}

void SaveAsController::save(const QUrl &file)
{
    if (m_busy || m_finished)
        return;
    QString destination = chosenLocalPath(file);
    // Without a local path and a file name there is nothing to write to, so the choice counts as a
    // cancel.
    if (destination.isEmpty() || QFileInfo(destination).fileName().isEmpty()) {
        finish(DocumentActions::Outcome::Cancelled);
        return;
    }
    const QString suffix = QFileInfo(m_path).suffix();
    // With a csv source, "list" becomes "list.csv" and "list.txt" becomes "list.txt.csv", while
    // "list.CSV" stays.
    if (!suffix.isEmpty() && QFileInfo(destination).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        destination += QLatin1Char('.') + suffix;
    // Set before runSave() is called, since the task starts at once and clears the flag itself.
    m_busy = true;
    Q_EMIT busyChanged();
    QCoro::connect(runSave(destination), this, [] {});
}

QCoro::Task<> SaveAsController::runSave(QString destination)
{
    QPointer<SaveAsController> self(this);
    SaveAsPort &port = m_port;
    const plugins::SaveAnswer saved = co_await port.saveAs(m_path, destination);
    if (!self)
        co_return;
    if (!saved.ok()) {
        m_busy = false;
        Q_EMIT busyChanged();
        // A failure ends this dialog too; its message travels in the result for the opener to
        // show.
        if (saved.errorCode == QLatin1String("unavailable"))
            finish(DocumentActions::Outcome::Unavailable);
        else
            finish(DocumentActions::Outcome::Failed,
                   m_locale.translate(QStringLiteral("The file cannot be saved there. Choose another folder.")));
        co_return;
    }
    // The copy exists even where no file manager shows it.
    co_await port.showFolder(saved.path);
    // The second wait needs its own check, as the dialog can go while the folder is being shown.
    if (!self)
        co_return;
    m_busy = false;
    Q_EMIT busyChanged();
    finish(DocumentActions::Outcome::Done);
}

void SaveAsController::cancel()
{
    // Otherwise the dialog could report a cancel while the copy is still being written.
    if (m_busy)
        return;
    finish(DocumentActions::Outcome::Cancelled);
}

void SaveAsController::fileDialogUnavailable() { finish(DocumentActions::Outcome::Unavailable); }

void SaveAsController::finish(DocumentActions::Outcome outcome, const QString &message)
{
    if (m_finished)
        return;
    m_finished = true;
    m_result = {outcome, message};
    Q_EMIT finished();
}

} // namespace zivra::accounts
