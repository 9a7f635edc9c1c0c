// The service details page of one biller: the subscriber number and what
// the top-up switch knows of it, the amount and note, and the purchase
// request the page's "Continue" completes. Inquiries may overlap; only the
// latest one's reply is applied.
#pragma once

#include "bill_entries_model.h"
#include "bills_services.h"
#include "inquiry_summary_model.h"
#include "subscriber_inquiry.h"

#include "dynamic_form.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::bills {

class ServiceDetailsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service details route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString billerId READ billerId NOTIFY billerChanged FINAL)
    Q_PROPERTY(QString billerTitle READ billerTitle NOTIFY billerChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY billerChanged FINAL)
    Q_PROPERTY(QString subscriberHint READ subscriberHint NOTIFY billerChanged FINAL)
    Q_PROPERTY(int numberLength READ numberLength NOTIFY billerChanged FINAL)
    Q_PROPERTY(bool offersContacts READ offersContacts NOTIFY billerChanged FINAL)
    Q_PROPERTY(bool offersSavedSubscribers READ offersSavedSubscribers NOTIFY billerChanged FINAL)
    Q_PROPERTY(bool showsQueryButton READ showsQueryButton NOTIFY billerChanged FINAL)
    Q_PROPERTY(QString subscriberNumber READ subscriberNumber WRITE setSubscriberNumber NOTIFY subscriberNumberChanged FINAL)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY amountChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged FINAL)
    Q_PROPERTY(bool detailsVisible READ detailsVisible NOTIFY detailsVisibleChanged FINAL)
    Q_PROPERTY(bool querying READ querying NOTIFY queryingChanged FINAL)
    Q_PROPERTY(bool addToFavourites READ addToFavourites WRITE setAddToFavourites NOTIFY addToFavouritesChanged FINAL)
    Q_PROPERTY(zivra::bills::InquirySummaryModel *summary READ summary CONSTANT FINAL)
    Q_PROPERTY(zivra::bills::BillEntriesModel *billEntries READ billEntries CONSTANT FINAL)
    Q_PROPERTY(zivra::forms::DynamicForm *form READ form CONSTANT FINAL)
    // The biller's own form is shown (below the number field, or alone).
    Q_PROPERTY(bool hasForm READ hasForm NOTIFY formChanged FINAL)
    Q_PROPERTY(bool formOnly READ formOnly NOTIFY formChanged FINAL)
    Q_PROPERTY(QString currency READ currency NOTIFY formChanged FINAL)
    Q_PROPERTY(bool hasHelpLink READ hasHelpLink CONSTANT FINAL)
    Q_PROPERTY(QString numberError READ numberError NOTIFY fieldErrorsChanged FINAL)
    Q_PROPERTY(QString amountError READ amountError NOTIFY fieldErrorsChanged FINAL)

public:
    // `route` holds the route's parameters and query ("service", "filter",
    // "submit", "title", "processingType", "cardNumber", ...) and, under
    // "help_url", the help link of the service entry that opened it.
    ServiceDetailsController(ServiceDetailsPorts ports, QVariantMap route, QObject *parent = nullptr);

    int status() const { return m_status; }
    const Biller &biller() const { return m_biller; }
    QString billerId() const { return QString::number(m_biller.id); }
    QString billerTitle() const { return m_biller.title; }
    QString title() const;
    QString subscriberHint() const;
    int numberLength() const; // 0: no limit
    bool offersContacts() const;
    bool offersSavedSubscribers() const;
    bool showsQueryButton() const { return m_biller.id == 1; }
    QString subscriberNumber() const { return m_subscriberNumber; }
    // The field's edit: digits only; the inquiry starts over.
    void setSubscriberNumber(const QString &text);
    QString amount() const { return m_amount; }
    void setAmount(const QString &text);
    QString note() const { return m_note; }
    void setNote(const QString &text);
    bool detailsVisible() const { return m_detailsVisible; }
    bool querying() const { return m_querying; }
    bool addToFavourites() const { return m_addToFavourites; }
    void setAddToFavourites(bool on);
    InquirySummaryModel *summary() { return &m_summary; }
    BillEntriesModel *billEntries() { return &m_billEntries; }
    forms::DynamicForm *form() const { return m_form; }
    bool hasForm() const { return !m_formItems.isEmpty(); }
    bool formOnly() const;
    QString currency() const { return QStringLiteral("YER"); }
    bool hasHelpLink() const { return !m_helpLink.isEmpty(); }
    QString numberError() const { return m_numberError; }
    QString amountError() const { return m_amountError; }
    const QList<FormItem> &formItems() const { return m_formItems; }
    const SubscriberInquiryResponse &inquiryResult() const { return m_inquiry; }
    const QVariantMap &choiceExtras() const { return m_extras; }

    // Details and Continue appear only after a subscriber lookup.
    bool detailsAfterLookup() const;

    QCoro::Task<> start();
    QCoro::Task<> lookupSubscriber();
    Q_INVOKABLE void open();
    // Biller 1's "Query" button.
    Q_INVOKABLE void query();
    // A station chosen in the electricity billers' form.
    Q_INVOKABLE void chooseStation(const QString &id);
    // What the customer changed in the biller's form.
    void onFormChoice(const QVariant &value);
    Q_INVOKABLE void pickContact();
    Q_INVOKABLE void pickSaved();
    Q_INVOKABLE void openHelp();
    // The inquiry's bill entries in their dialog.
    Q_INVOKABLE void showBillDetails();
    // "Select" on a bill entry: its counter becomes the number.
    Q_INVOKABLE void selectCounter(int entry);
    // "Continue".
    Q_INVOKABLE void confirm();
    // The bill details' list never grows past this in a view so high.
    Q_INVOKABLE double billDetailsHeight(double viewHeight) const;

    QCoro::Task<> pickContactNumber();
    QCoro::Task<> pickSavedSubscriber();
    // The saved subscriber's number, or empty.
    QCoro::Task<QString> chooseSavedSubscriber();
    // False when a field refused or nothing was started.
    QCoro::Task<bool> confirmServicePayment();
    // After the flow's success: the page closes with the result true.
    void afterPayment();

Q_SIGNALS:
    void statusChanged();
    void billerChanged();
    void subscriberNumberChanged();
    void amountChanged();
    void noteChanged();
    void detailsVisibleChanged();
    void queryingChanged();
    void addToFavouritesChanged();
    void formChanged();
    void fieldErrorsChanged();

private:
    QCoro::Task<> prepareCatalogue();
    void setBiller(const Biller &biller);
    void setDetailsVisible(bool on);
    void setQuerying(bool on);
    void resetInquiry();
    void publishSummary();
    void rebuildForm();
    void keepShownStation();
    QCoro::Task<> prepareServiceBuilder();
    void takeNumber(const QString &number);
    bool validateFields();
    BundlePurchaseRequest filledRequest() const;

    ServiceDetailsPorts m_ports;
    QVariantMap m_route;
    Biller m_biller;
    int m_status;
    QString m_subscriberNumber;
    QString m_amount;
    QString m_note;
    bool m_detailsVisible = false;
    bool m_querying = false;
    bool m_addToFavourites = false;
    QVariantMap m_extras;
    SubscriberInquiryResponse m_inquiry;
    std::optional<SubscriberMode> m_mode;
    quint64 m_lookups = 0; // the latest lookup's number
    InquirySummaryModel m_summary;
    BillEntriesModel m_billEntries;
    forms::DynamicForm *m_form;
    QList<FormItem> m_formItems;
    QString m_helpLink;
    QString m_numberError;
    QString m_amountError;
    std::optional<CardInfo> m_applicant;
    std::optional<QString> m_processingType;
};

} // namespace zivra::bills
