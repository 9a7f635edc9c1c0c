// The print dialog of a document: which printer (a PDF file where the
// machine has none), how many copies, which pages, and for the PDF printer
// the file to write. Its ports are the printing plug-in's calls.
#pragma once

#include "accounts_services.h"

#include "print_job.h"
#include "printing_client.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace zivra::accounts {

// The printing plug-in. A missing plug-in answers as unavailable.
class PrintPort
{
public:
    virtual ~PrintPort() = default;
    virtual QCoro::Task<plugins::PrintersAnswer> printers() = 0;
    // None when the file cannot be read as a PDF.
    virtual QCoro::Task<std::optional<int>> pageCount(QString path) = 0;
    virtual QCoro::Task<plugins::PrintingAnswer> print(plugins::PrintJob job) = 0;
};

class PrintDialogController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by a document's print action")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged FINAL)
    Q_PROPERTY(QStringList printerNames READ printerNames NOTIFY printersChanged FINAL)
    Q_PROPERTY(int printerIndex READ printerIndex WRITE setPrinterIndex NOTIFY printersChanged FINAL)
    Q_PROPERTY(bool pdfPrinter READ pdfPrinter NOTIFY printersChanged FINAL)
    Q_PROPERTY(int copies READ copies WRITE setCopies NOTIFY choicesChanged FINAL)
    Q_PROPERTY(bool allPages READ allPages WRITE setAllPages NOTIFY choicesChanged FINAL)
    Q_PROPERTY(int fromPage READ fromPage WRITE setFromPage NOTIFY choicesChanged FINAL)
    Q_PROPERTY(int toPage READ toPage WRITE setToPage NOTIFY choicesChanged FINAL)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY choicesChanged FINAL)
    Q_PROPERTY(QString outputPath READ outputPath NOTIFY choicesChanged FINAL)
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT FINAL)
    Q_PROPERTY(QUrl suggestedFile READ suggestedFile CONSTANT FINAL)
public:
    static constexpr int kMaxCopies = 99;

    // startFolder: where the PDF printer's file dialog opens.
    // The ports outlive the dialog.
    PrintDialogController(PrintPort &port, QString path, QString jobName, QString startFolder,
                          const AccountsLocale &locale, QObject *parent = nullptr);

    // Asks for the printers and the document's pages; without the plug-in
    // the dialog ends as unavailable.
    void start();

    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    QStringList printerNames() const;
    int printerIndex() const { return m_printerIndex; }
    void setPrinterIndex(int index);
    bool pdfPrinter() const { return m_printers.isEmpty(); }
    int copies() const { return m_copies; }
    void setCopies(int copies);
    bool allPages() const { return m_allPages; }
    void setAllPages(bool all);
    int fromPage() const { return m_fromPage; }
    void setFromPage(int page);
    int toPage() const { return m_toPage; }
    void setToPage(int page);
    int pageCount() const { return m_pageCount; }
    QString outputPath() const { return m_outputPath; }
    QUrl startFolder() const { return QUrl::fromLocalFile(m_startFolder); }
    QUrl suggestedFile() const;

    // The file the customer chose for the PDF printer; ".pdf" is added
    // when the name lacks it.
    Q_INVOKABLE void setOutputFile(const QUrl &file);
    Q_INVOKABLE void print();
    Q_INVOKABLE void cancel();
    // The desktop offered no file dialog for the PDF printer.
    Q_INVOKABLE void fileDialogUnavailable();

    bool isFinished() const { return m_finished; }
    DocumentActions::Result result() const { return m_result; }

Q_SIGNALS:
    void stateChanged();
    void printersChanged();
    void choicesChanged();
    // The dialog is done: printed, cancelled or unavailable (result()).
    void finished();

private:
    QCoro::Task<> load();
    QCoro::Task<> runPrint(plugins::PrintJob job);
    void finish(DocumentActions::Outcome outcome);
    void setError(const QString &key);

    PrintPort &m_port;
    QString m_path;
    QString m_jobName;
    QString m_startFolder;
    const AccountsLocale &m_locale;
    QStringList m_printers;
    int m_printerIndex = 0;
    int m_copies = 1;
    bool m_allPages = true;
    int m_fromPage = 1;
    int m_toPage = 1;
    int m_pageCount = 0;
    QString m_outputPath;
    QString m_errorText;
    bool m_loading = false;
    bool m_busy = false;
    bool m_finished = false;
    DocumentActions::Result m_result;
};

} // namespace zivra::accounts
