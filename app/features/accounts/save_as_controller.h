// "Save as…", the desktop's form of sharing a document: the customer picks
// a file in the file dialog, the document is copied there whole and the
// folder is shown. Its ports are the sharing and launcher plug-ins' calls.
#pragma once

#include "accounts_services.h"

#include "sharing_client.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace zivra::accounts {

// The sharing and launcher plug-ins.
class SaveAsPort
{
public:
    virtual ~SaveAsPort() = default;
    // Copies the file whole to the destination.
    virtual QCoro::Task<plugins::SaveAnswer> saveAs(QString path, QString destination) = 0;
    // Shows the folder of a file; false when nothing could show it.
    virtual QCoro::Task<bool> showFolder(QString path) = 0;
};

class SaveAsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by a document's share action")
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT FINAL)
    Q_PROPERTY(QUrl suggestedFile READ suggestedFile CONSTANT FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT FINAL)
public:
    // The ports outlive the dialog.
    SaveAsController(SaveAsPort &port, QString path, QString suggestedName, QString startFolder,
                     const AccountsLocale &locale, QObject *parent = nullptr);

    QUrl startFolder() const { return QUrl::fromLocalFile(m_startFolder); }
    QUrl suggestedFile() const;
    bool busy() const { return m_busy; }
    // The dialog's title: "Save a copy" unless the document has its own.
    QString title() const;
    void setTitle(const QString &title) { m_title = title; }
    // The file kinds the dialog lists: the document's own.
    QStringList nameFilters() const;

    // The chosen file; a name without the document's extension gets it.
    Q_INVOKABLE void save(const QUrl &file);
    Q_INVOKABLE void cancel();
    // The desktop offered no file dialog: nothing can be saved.
    Q_INVOKABLE void fileDialogUnavailable();

    bool isFinished() const { return m_finished; }
    DocumentActions::Result result() const { return m_result; }

Q_SIGNALS:
    void busyChanged();
    void finished();

private:
    QCoro::Task<> runSave(QString destination);
    void finish(DocumentActions::Outcome outcome, const QString &message = {});

    SaveAsPort &m_port;
    QString m_path;
    QString m_suggestedName;
    QString m_startFolder;
    QString m_title;
    const AccountsLocale &m_locale;
    bool m_busy = false;
    bool m_finished = false;
    DocumentActions::Result m_result;
};

} // namespace zivra::accounts
