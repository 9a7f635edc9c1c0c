// Claim Money's form: the service a remittance came by, the area where it
// is received and its number; the server finds it, the customer picks an
// account in its currency and the server credits it. No transaction flow
// and no PIN.
#pragma once

#include "remittance_services.h"

#include "base_controller.h"
#include "gold_records.h"
#include "page_state.h"
#include "remittance.h"

#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::remittances {

class ClaimMoneyFormController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Claim Money page")
    Q_PROPERTY(int pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged FINAL)
    Q_PROPERTY(int optionIndex READ optionIndex NOTIFY optionsChanged FINAL)
    // The services of the sub-home's section the page was opened from, as
    // the partner option's card shows them: {title, icon}.
    Q_PROPERTY(QVariantList sectionTiles READ sectionTiles NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString optionSubtitle READ optionSubtitle NOTIFY stepChanged FINAL)
    Q_PROPERTY(QVariantList areas READ areas NOTIFY areasChanged FINAL)
    Q_PROPERTY(QString area READ area WRITE setArea NOTIFY areasChanged FINAL)
    Q_PROPERTY(QString trackingCode READ trackingCode WRITE setTrackingCode NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString trackingError READ trackingError NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString lookupSummary READ lookupSummary NOTIFY foundChanged FINAL)
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString accountSubtitle READ accountSubtitle NOTIFY accountsChanged FINAL)

public:
    ClaimMoneyFormController(RemittancePorts ports, std::function<void()> onSuccess, QVariantMap routeParameters = {},
                             QObject *parent = nullptr);
    ~ClaimMoneyFormController() override;

    void onStart() override;

    int pageState() const { return m_pageState; }
    int step() const { return m_step; }
    QVariantList options() const;
    int optionIndex() const { return m_optionIndex; }
    QString optionSubtitle() const;
    // The receiving areas, each as {text (translated), value (its code)}.
    QVariantList areas() const;
    QString area() const { return m_area; }
    void setArea(const QString &area);
    QString trackingCode() const { return m_trackingCode; }
    void setTrackingCode(const QString &code);
    QString trackingError() const { return m_trackingError; }
    QString lookupSummary() const;
    QVariantList accounts() const;
    int accountIndex() const;
    QString accountSubtitle() const;

    const HarvestClaim &claim() const { return m_claim; }

    Q_INVOKABLE void selectOption(int index);
    Q_INVOKABLE void selectAccount(int index);
    Q_INVOKABLE void continueClaim();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void retry();

    // The awaitable forms, for the tests.
    QCoro::Task<> startClaimMoney();
    QVariantList sectionTiles() const;
    // The option whose card shows the section.
    static constexpr qint64 kSectionOption = 1000000;
    // A tile of the section opens its service.
    Q_INVOKABLE void openSectionService(int index);
    QCoro::Task<> continueStep();
    // After a finished claim: an empty form, then the success action.
    void resetClaimForm();

Q_SIGNALS:
    void pageStateChanged();
    void stepChanged();
    void optionsChanged();
    void areasChanged();
    void fieldsChanged();
    void foundChanged();
    void accountsChanged();

private:
    void setStep(int step);
    void setPageState(int state);
    QString tr(const QString &key) const;
    QCoro::Task<> lookUp();
    QCoro::Task<> claimIt();

    RemittancePorts m_ports;
    std::function<void()> m_onSuccess;
    int m_pageState = PageState::Loading;
    int m_step = 0;
    QVariantMap m_parameters;
    std::optional<ServiceItem> m_section;
    QList<HarvestOption> m_options;
    int m_optionIndex = -1;
    QStringList m_areas;
    QString m_area;
    QString m_trackingCode;
    QString m_trackingError;
    HarvestClaim m_claim;
    std::optional<HarvestClaim> m_found;
    QList<Account> m_eligible;
    int m_accountIndex = -1;
};

} // namespace zivra::remittances
