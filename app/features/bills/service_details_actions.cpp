// The details page's actions beyond the lookup: the card services'
// preparation, contacts and saved subscribers, the help link, the bill
// details dialog, and "Continue" with the payment through the flow.
#include "service_details_controller.h"

#include "amount_rules.h"

#include "bill_follow_ups.h"
#include "favourite_billers_model.h"
#include "offer_selection.h"
#include "service_page_rules.h"
#include "service_payment.h"
#include "subscriber_rules.h"

#include "contact_phone.h"
#include "process_kinds.h"

#include "ports.h"

#include <QPointer>
#include <QUrl>

namespace zivra::bills {

namespace {

const QString kRequired = QStringLiteral("This field is required");

// Missing information as a whole counts as lacking, and so does any one of the four fields being
// absent or empty: an applicant with a number and both names but an empty email still lacks
// identity.
bool lacksIdentity(const std::optional<CardInfo> &info)
{
    auto missing = [](const std::optional<QString> &v) { return !v || v->isEmpty(); };
    return !info || missing(info->idNumber) || missing(info->firstName) || missing(info->lastName) || missing(info->email);
}

} // namespace

// Settles the processing type and, for two card services, the applicant before the catalogue is
// prepared. A type given by the route, or RELOAD for a customer who holds the card, lets the
// customer past the identity check.
QCoro::Task<> ServiceDetailsController::prepareServiceBuilder()
{
    QPointer<ServiceDetailsController> self(this);
    const QString routeType = m_route.value(QStringLiteral("processingType")).toString();
    // An empty route value is kept as nullopt, because the tests below ask whether a type is set,
    // not whether its text is empty.
    m_processingType = routeType.isEmpty() ? std::nullopt : std::optional<QString>(routeType);
    if (m_biller.id == 80002 || m_biller.id == 80003) {
        // A customer who holds the card reloads it.
        if (!m_processingType && m_ports.session.holdsVirtualCard())
            m_processingType = QStringLiteral("RELOAD");
        const std::optional<CardInfo> applicant = co_await m_ports.session.cardApplicant();
        if (!self)
            co_return;
        m_applicant = applicant;
        if (lacksIdentity(applicant) && !m_processingType) {
            // Taken before the alert is awaited: the controller may be gone when it closes, and
            // its members must not be read then.
            const QString unit = m_ports.session.targetUnit();
            Navigator &navigator = m_ports.navigator;
            co_await m_ports.popups.showErrorAlert(QStringLiteral("Please update your KYC with nearest branch"));
            // The conventional unit sends the customer back; the Islamic one lets him stay.
            if (unit == QLatin1String("RURE_BU")) {
                // The return follows whether or not the page still exists, so the catalogue is not
                // prepared on this path.
                if (self)
                    navigator.back();
                co_return;
            }
            if (!self)
                co_return;
        }
    }
    co_await prepareCatalogue();
}

void ServiceDetailsController::onFormChoice(const QVariant &value)
{
    if (m_biller.id == 50001 && value.typeId() == QMetaType::QString) {
        // Only a game of this very service opens: the route comes from the
        // catalogue, not from the customer.
        const QString route = value.toString();
        // The trailing slash and the length test ask for something after the service's id:
        // "/app/service/details/50001/" is ignored, "/app/service/details/50001/7" opens.
        const QString prefix = QStringLiteral("/app/service/details/") + QString::number(m_biller.id) + QLatin1Char('/');
        if (route.startsWith(prefix) && route.size() > prefix.size())
            m_ports.navigator.open(route);
        return;
    }
    // These two services answer with a map; one without an id leaves the chosen station as it is.
    if ((m_biller.id == 42108 || m_biller.id == 1) && value.typeId() == QMetaType::QVariantMap) {
        const QString id = value.toMap().value(QStringLiteral("id")).toString();
        if (!id.isEmpty())
            chooseStation(id);
    }
}

void ServiceDetailsController::takeNumber(const QString &number)
{
    resetInquiry();
    m_subscriberNumber.clear();
    const QString digits = digitsOnlyText(number);
    // A limit of zero or less means no cut. With a limit of 9, the digits 12345678901 become
    // 123456789.
    const int limit = numberLength();
    m_subscriberNumber = limit > 0 ? digits.left(limit) : digits;
    Q_EMIT subscriberNumberChanged();
    // The card services take the number into their form once.
    if (m_biller.id == 80001 || m_biller.id == 80002 || m_biller.id == 80003 || m_biller.id == 1) {
        // The number must be in the store before the form is rebuilt, or the new form would not
        // find it.
        m_ports.store.pendingCardNumber = m_subscriberNumber;
        rebuildForm();
    }
}

QCoro::Task<> ServiceDetailsController::pickContactNumber()
{
    QPointer<ServiceDetailsController> self(this);
    const std::optional<flow::ContactPick> pick =
        co_await flow::pickContactPhone(m_ports.consent, m_ports.popups, m_ports.picker);
    // Without a pick the current number and its inquiry stay untouched, since takeNumber runs only
    // after this test.
    if (!self || !pick)
        co_return;
    takeNumber(pick->number);
    co_await lookupSubscriber();
}

void ServiceDetailsController::pickContact()
{
    QCoro::connect(pickContactNumber(), this, [] {});
}

// Gives the chosen number, or an empty string when nothing is saved or the sheet failed. The
// caller takes the number over and looks it up.
QCoro::Task<QString> ServiceDetailsController::chooseSavedSubscriber()
{
    QPointer<ServiceDetailsController> self(this);
    m_ports.dialogs.dismissKeyboard();
    m_ports.popups.showPleaseWait();
    const QString unit = m_ports.session.targetUnit();
    std::optional<QString> category;
    QStringList codes;
    // Phone services are matched by category, the others by code. Internet collects the codes of
    // two services, so a subscriber saved under either one can be listed.
    if (m_biller.kind == QLatin1String("phone")) {
        category = billerCategory(QString::number(m_biller.id), unit);
    } else if (m_biller.kind == QLatin1String("internet")) {
        codes << billerCode(QStringLiteral("42105"), unit).value_or(QString())
              << billerCode(QStringLiteral("42112"), unit).value_or(QString());
    } else {
        codes << billerCode(QString::number(m_biller.id), unit, m_route.value(QStringLiteral("filter")).toString())
                     .value_or(QString());
    }
    // Ports and texts are fetched before the first co_await; from there on only locals are used,
    // so the rest of the coroutine does not read the controller's members.
    SubscriberServer &server = m_ports.subscribers;
    Popups &popups = m_ports.popups;
    BillDialogs &dialogs = m_ports.dialogs;
    const QString ownPhone = m_ports.session.ownPhone();
    const QString myNumber = m_ports.session.translate(QStringLiteral("My number"));
    const QList<BillerRegistration> all = co_await server.fetchRegisteredBillers();
    const QList<FavouriteEntry> entries =
        favouriteEntries(filterRegistrations(all, category, codes), category.value_or(QString()), ownPhone, myNumber);
    // The wait popup has to go before the alert or the sheet opens.
    popups.closePopups(QVariant());
    if (entries.isEmpty()) {
        co_await popups.showErrorAlert(QStringLiteral("You don't have any billers in your favorite list!"));
        co_return QString();
    }
    // The model lives in the coroutine's frame, which the await below keeps in place for as long
    // as the sheet is open.
    FavouriteBillersModel sheet(entries, server, popups);
    const QString chosen = co_await dialogs.showFavouritesSheet(&sheet);
    // A failed sheet counts as no choice, whatever it returned.
    co_return sheet.failed() ? QString() : chosen;
}

QCoro::Task<> ServiceDetailsController::pickSavedSubscriber()
{
    QPointer<ServiceDetailsController> self(this);
    const QString number = co_await chooseSavedSubscriber();
    if (!self || number.isEmpty())
        co_return;
    takeNumber(number);
    co_await lookupSubscriber();
}

void ServiceDetailsController::pickSaved()
{
    QCoro::connect(pickSavedSubscriber(), this, [] {});
}

void ServiceDetailsController::openHelp()
{
    // Strict parsing rejects a malformed link instead of repairing it. A relative text such as
    // "help/page" is a valid QUrl without a scheme, hence the separate scheme test; both cases,
    // and a link that fails to open, end in the alert.
    const QUrl link(m_helpLink, QUrl::StrictMode);
    if (link.isValid() && !link.scheme().isEmpty() && m_ports.dialogs.openLink(link))
        return;
    m_ports.popups.showErrorAlert(QStringLiteral("you_dont_have_the_right_app_to_open_this_type_of_link"));
}

void ServiceDetailsController::showBillDetails()
{
    if (m_billEntries.entries().isEmpty())
        return;
    AlertOptions options;
    options.content = QUrl(QStringLiteral("qrc:/Zivra/Bills/BillDetailsView.qml"));
    options.contentProperties = {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(this)}};
    m_ports.popups.showCustomAlert(options, QUrl());
}

double ServiceDetailsController::billDetailsHeight(double viewHeight) const
{
    return billDetailsMaxHeight(viewHeight);
}

void ServiceDetailsController::selectCounter(int entry)
{
    // The index comes from outside and is checked against the entries held now, which may be fewer
    // than those once shown.
    if (entry < 0 || entry >= m_billEntries.entries().size())
        return;
    const QJsonValue meter = m_billEntries.entries().at(entry).value(QStringLiteral("METER_ID"));
    // An entry without a counter text offers nothing to take.
    if (!meter.isString() || meter.toString().isEmpty())
        return;
    m_subscriberNumber = digitsOnlyText(meter.toString());
    Q_EMIT subscriberNumberChanged();
    resetInquiry();
    // The coroutine runs at once up to its first suspension, so the new number and the reset must
    // both be in place before this call.
    QCoro::connect(lookupSubscriber(), this, [] {});
    m_ports.popups.closePopups(QVariant());
}

bool ServiceDetailsController::validateFields()
{
    // A service that consists of a form alone has no number or amount field to check, so both
    // errors are cleared. The amount is asked for only once the details are visible and no form is
    // there to supply it.
    const bool ownFields = !formOnly();
    m_numberError = ownFields && m_subscriberNumber.isEmpty() ? kRequired : QString();
    // "0" and "." are no amount to pay either.
    m_amountError = ownFields && detailsVisible() && !hasForm() && !positiveTypedAmount(m_amount) ? kRequired : QString();
    Q_EMIT fieldErrorsChanged();
    bool valid = m_numberError.isEmpty() && m_amountError.isEmpty();
    // validate() stands on the left of &&, so the form is checked even when the page's own fields
    // have already failed, and the customer can see all errors together.
    if (hasForm())
        valid = m_form->validate() && valid;
    return valid;
}

// Gathers the page's fields and the form's values into one request by value. With a form, the
// amount and currency are left at the request's defaults here.
BundlePurchaseRequest ServiceDetailsController::filledRequest() const
{
    BundlePurchaseRequest request;
    request.usr = m_ports.session.switchUser();
    if (!formOnly()) {
        request.sno = m_subscriberNumber;
        request.rem = m_note;
        if (!hasForm()) {
            request.amt = m_amount.toDouble();
            request.cy = currency();
        }
    }
    request.sc = m_biller;
    // Only the modes 0 to 2 travel as mt, while an item code is taken from any mode: a mode with
    // code 5 and an item code fills item and leaves mt unset.
    if (m_mode && m_mode->code >= 0 && m_mode->code <= 2)
        request.mt = m_mode;
    if (m_mode && m_mode->itemCode)
        request.item = m_mode->itemCode;
    // The first of the biller's own action codes wins; paymentAction() serves only billers that
    // have none.
    const QList<TopUpActionCode> actions = actionCodesForBiller(m_biller);
    request.ac = actions.isEmpty() ? paymentAction() : actions.first();
    // Copies the amount, so it has to follow the block that sets it.
    request.cost = request.amt;
    // The form travels under two keyings. Both are read without asking hasForm(), so m_form must
    // exist even for a service without a form.
    request.extra = QVariantMap{{QStringLiteral("byId"), m_form->values().toVariantMap()},
                                {QStringLiteral("byName"), m_form->submitValues().toVariantMap()}};
    return request;
}

// Validates, takes a copy of the input, asks for card terms where needed and hands a process to
// the payment flow. True means that the flow started, not that the payment went through; the
// outcome arrives later in afterPayment().
QCoro::Task<bool> ServiceDetailsController::confirmServicePayment()
{
    QPointer<ServiceDetailsController> self(this);
    m_ports.dialogs.dismissKeyboard();
    if (!validateFields())
        co_return false;
    m_form->save();
    // A copy made after the form is saved, so an edit during the dialogs that follow does not
    // reach this payment.
    const BundlePurchaseRequest request = filledRequest();
    // Asked only after validation, so a non-customer with missing fields sees the field errors
    // before being sent to the upgrade.
    if (m_ports.session.isNonCustomer()) {
        // A wallet without the customer role upgrades first.
        m_ports.popups.closePopups(QVariant());
        m_ports.navigator.open(QStringLiteral("/app/profile/upgrade"));
        co_return false;
    }
    m_ports.popups.showPleaseWait();

    ServicePaymentInput input;
    input.request = request;
    const QString routeTitle = m_route.value(QStringLiteral("title")).toString();
    input.title = routeTitle.isEmpty() ? QString() : m_ports.session.translate(routeTitle);
    input.routeFilter = m_route.value(QStringLiteral("filter")).toString();
    // A date held in the store takes precedence over today.
    input.billDate = m_ports.store.currentDate.value_or(m_ports.session.today());
    input.unit = m_ports.session.targetUnit();
    BillsSession &session = m_ports.session;
    input.translate = [&session](const QString &key) { return session.translate(key); };
    const ServicePayment payment = assembleServicePayment(input);

    // The terms come before any process exists, so declining leaves nothing to undo except the
    // popups.
    if (payment.needsVirtualCardTerms) {
        const bool accepted = co_await m_ports.dialogs.acceptVirtualCardTerms();
        if (!self)
            co_return false;
        if (!accepted) {
            m_ports.popups.closePopups(QVariant());
            co_return false;
        }
        m_ports.popups.showPleaseWait();
    }

    // The route alone decides the kind of process; the code below handles both through the base
    // type.
    std::shared_ptr<flow::BillPaymentProcess> process =
        m_route.value(QStringLiteral("from")).toString() == QLatin1String("pnpl")
        ? std::make_shared<flow::PnplPaymentProcess>(payment.item, payment.subscriberType)
        : std::make_shared<flow::BillPaymentProcess>(payment.item, payment.subscriberType);

    // The follow-ups run after the flow's dialogs, on ports and values only.
    const std::optional<QString> category = billerCategory(QString::number(m_biller.id), input.unit);
    // The hooks are stored in the process itself, so a shared pointer captured by them would keep
    // it alive in a cycle. They hold a weak one and fall back to an empty item when the process is
    // gone.
    std::weak_ptr<flow::BillPaymentProcess> paid = process;
    BillPayments &payments = m_ports.payments;
    process->saveFavouriteHook = [paid, category, &payments](QString preparedId) {
        // The item is read when the hook runs and not when it is installed, so it carries whatever
        // the flow has changed in it by then.
        const auto bill = paid.lock();
        return postBillFavourite(payments, bill ? bill->item() : TransactionItem(), std::move(preparedId), category);
    };
    const SubscriberSaving saving{m_ports.subscribers, m_ports.dialogs, m_ports.popups, m_ports.session};
    process->afterSuccessHook = [paid, category, saving]() {
        const auto bill = paid.lock();
        return saveSubscriberAfterPayment(saving, bill ? bill->item() : TransactionItem(), category);
    };

    const bool started = m_ports.payments.start(process, m_biller.kind != QLatin1String("virtual"), m_addToFavourites,
                                                [self] {
                                                    // The flow can outlast the page; the guarded pointer
                                                    // then makes this callback do nothing.
                                                    if (self)
                                                        self->afterPayment();
                                                });
    // Only a refused start closes the wait popup here. After a completed payment afterPayment()
    // does it.
    if (!started)
        m_ports.popups.closePopups(QVariant());
    co_return started;
}

void ServiceDetailsController::confirm()
{
    // The result needs no handling: a refused confirmation has already set the field errors,
    // closed its popups or opened the upgrade page.
    QCoro::connect(confirmServicePayment(), this, [](bool) {});
}

void ServiceDetailsController::afterPayment()
{
    // Popups are closed before the page is left, so that none stays over the page behind it.
    m_ports.popups.closePopups(QVariant());
    m_ports.navigator.back(true);
}

} // namespace zivra::bills
