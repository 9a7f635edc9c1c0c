/*
 * Runs one biller's details page, from preparing the catalogue to showing what an inquiry
 * returned. start() prepares the service, builds the form and only then reports success; a number
 * edit or a station choice clears the previous inquiry and launches lookupSubscriber(). The reply
 * feeds the amount, the summary models and a rebuilt form. m_extras carries form choices into the
 * inquiry, while m_lookups tells a current reply from an outdated one. After a co_await the page
 * may be gone or showing another number, so the coroutines check a QPointer, and the lookup also
 * its ticket, before they touch members.
 */
#include "service_details_controller.h"

#include "amount_rules.h"

#include "lookup_rules.h"
#include "number_range_pattern.h"
#include "offer_selection.h"
#include "service_forms.h"
#include "service_page_rules.h"

#include "page_state.h"
#include "ports.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>

namespace zivra::bills {

// Members are initialised in the order the header declares them, and two steps rely on it:
// m_biller reads m_route because the parameter route has already been moved from, and the form's
// translator takes the session's address from m_ports. As a child of this object, the form is
// deleted with it.
ServiceDetailsController::ServiceDetailsController(ServiceDetailsPorts ports, QVariantMap route, QObject *parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_route(std::move(route))
    , m_biller(billerFromRouteText(m_route.value(QStringLiteral("service")).toString()))
    , m_status(PageState::Loading)
    , m_form(new forms::DynamicForm([session = &m_ports.session](const QString &key) { return session->translate(key); },
                                    this))
    , m_helpLink(m_route.value(QStringLiteral("help_url")).toString())
{
    connect(m_form, &forms::DynamicForm::changed, this, &ServiceDetailsController::onFormChoice);
}

namespace {

// The form's texts in the customer's language: labels, hints and option
// names; a product's own name is no key and comes back as it is.
QList<FormItem> translatedItems(QList<FormItem> items, const BillsSession &session);

// An option holds its nested fields as JSON, so they are parsed, translated and written back. This
// and translatedItems call each other, one level deeper each time, until an option has no fields.
// Entries that FormItem::fromJson can't read are dropped.
QJsonArray translatedFields(const QJsonArray &fields, const BillsSession &session)
{
    QList<FormItem> items;
    for (const QJsonValue &v : fields) {
        if (std::optional<FormItem> item = FormItem::fromJson(v.toObject()))
            items.append(*item);
    }
    QJsonArray out;
    for (const FormItem &item : translatedItems(items, session))
        out.append(item.toJson());
    return out;
}

// Works on its own copy of the list, so the caller's items keep their untranslated keys;
// rebuildForm relies on this to hold the keys in m_formItems while the form shows the
// translations.
QList<FormItem> translatedItems(QList<FormItem> items, const BillsSession &session)
{
    for (FormItem &item : items) {
        if (item.label)
            item.label = session.translate(*item.label);
        if (item.hint)
            item.hint = session.translate(*item.hint);
        // The amount's fee or lend line shows the attributes' label.
        if (item.attributes && item.attributes->label && item.attributes->label->isString())
            item.attributes->label = QJsonValue(session.translate(item.attributes->label->toString()));
        if (!item.options)
            continue;
        for (FormOption &option : *item.options) {
            option.name = session.translate(option.name);
            if (option.fields)
                option.fields = translatedFields(*option.fields, session);
        }
    }
    return items;
}

} // namespace

bool ServiceDetailsController::formOnly() const
{
    return hasForm()
        && (isCardService(m_biller) || m_route.value(QStringLiteral("submit")).toString() == QLatin1String("0"));
}

// Building has side effects on the store: it uses up the pending card number and may narrow the
// catalogue entry to the route's filter. formChanged is emitted for an empty result too, because
// hasForm may just have turned false.
void ServiceDetailsController::rebuildForm()
{
    m_form->clear();
    ServiceFormContext context{m_ports.store, m_route, m_ports.session.imageBase(),
                               [] { return int(QRandomGenerator::global()->bounded(900000)); }};
    context.applicant = m_applicant;
    context.processingType = m_processingType;
    context.today = m_ports.session.today();
    keepShownStation();
    m_formItems = buildServiceForm(m_biller, context);
    if (!m_formItems.isEmpty())
        m_form->build(translatedItems(m_formItems, m_ports.session));
    Q_EMIT formChanged();
}

// A choice in m_extras wins over the one remembered in the store. If showStation refuses it, the
// station the catalogue shows takes its place, and if there is none either, m_extras is left as it
// was.
void ServiceDetailsController::keepShownStation()
{
    if (m_biller.id != 42108)
        return;
    // The station the form shows is the one the inquiry asks with: the
    // chosen one, else the one chosen on an earlier visit, else the form's first.
    const QString sac = QStringLiteral("sac");
    const QString chosen = m_extras.value(sac, m_ports.store.stations.value(m_biller.id)).toString();
    if (showStation(m_ports.store.catalogue, m_biller, chosen)) {
        m_extras.insert(sac, chosen);
    } else if (const std::optional<QString> shown = shownStation(m_ports.store.catalogue, m_biller)) {
        m_extras.insert(sac, *shown);
    }
}

QString ServiceDetailsController::title() const
{
    return serviceDetailsTitle(m_biller, m_route.value(QStringLiteral("title")).toString());
}

QString ServiceDetailsController::subscriberHint() const
{
    return subscriberNumberHint(m_biller).value_or(QString());
}

int ServiceDetailsController::numberLength() const
{
    return subscriberNumberLength(m_biller).value_or(0);
}

bool ServiceDetailsController::offersContacts() const
{
    return offersContactPicker(m_biller);
}

bool ServiceDetailsController::offersSavedSubscribers() const
{
    return bills::offersSavedSubscribers(m_biller, m_ports.session.isNonCustomer(), m_route);
}

// A form-driven biller shows its details at once, unless the route says submit=0; a biller that is
// not form-driven waits for the lookup in either case.
bool ServiceDetailsController::detailsAfterLookup() const
{
    return m_route.value(QStringLiteral("submit")).toString() == QLatin1String("0") || !isFormDriven(m_biller);
}

// Title, hint, number length and the picker flags all notify through billerChanged, so a new
// biller has to be set here for the page to pick them up.
void ServiceDetailsController::setBiller(const Biller &biller)
{
    if (biller == m_biller)
        return;
    m_biller = biller;
    Q_EMIT billerChanged();
}

void ServiceDetailsController::setDetailsVisible(bool on)
{
    if (on == m_detailsVisible)
        return;
    m_detailsVisible = on;
    Q_EMIT detailsVisibleChanged();
}

void ServiceDetailsController::setQuerying(bool on)
{
    if (on == m_querying)
        return;
    m_querying = on;
    Q_EMIT queryingChanged();
}

void ServiceDetailsController::publishSummary()
{
    m_summary.setRows(buildInquirySummary(m_biller, m_inquiry, m_subscriberNumber,
                                          [this](const QString &t) { return m_ports.session.translate(t); }));
    m_billEntries.setEntries(m_biller, m_inquiry.extData, m_subscriberNumber, m_inquiry.extDataKeys);
}

// Forgets the last answer but keeps the amount, the note and m_extras. Publishing the now empty
// inquiry takes the old number's rows off the page.
void ServiceDetailsController::resetInquiry()
{
    m_inquiry = SubscriberInquiryResponse();
    // A reply still on its way belongs to a number no longer shown.
    ++m_lookups;
    // An outdated lookup returns before it reaches its own setQuerying(false), so the flag has to
    // be lowered here.
    setQuerying(false);
    setDetailsVisible(!detailsAfterLookup());
    publishSummary();
}

// Letters and separators go first and the length limit is applied after, so they don't use up
// places: with a limit of 9, "77-123 4567890" becomes "771234567". An edit that leaves the same
// number starts nothing.
void ServiceDetailsController::setSubscriberNumber(const QString &text)
{
    const QString digits = digitsOnlyText(text);
    const int limit = numberLength();
    const QString number = limit > 0 ? digits.left(limit) : digits;
    if (number == m_subscriberNumber)
        return;
    m_subscriberNumber = number;
    Q_EMIT subscriberNumberChanged();
    resetInquiry();
    // Biller 1 waits for its button, which calls query(); the others look up on each change that
    // leaves a number.
    if (m_biller.id != 1 && !m_subscriberNumber.isEmpty())
        QCoro::connect(lookupSubscriber(), this, [] {});
}

void ServiceDetailsController::setAmount(const QString &text)
{
    const QString amount = keptAmountText(m_amount, text, currency());
    if (amount == m_amount) {
        if (amount != text)
            Q_EMIT amountChanged(); // the field goes back to the kept text
        return;
    }
    m_amount = amount;
    Q_EMIT amountChanged();
}

void ServiceDetailsController::setNote(const QString &text)
{
    if (text == m_note)
        return;
    m_note = text;
    Q_EMIT noteChanged();
}

void ServiceDetailsController::setAddToFavourites(bool on)
{
    if (on == m_addToFavourites)
        return;
    m_addToFavourites = on;
    Q_EMIT addToFavouritesChanged();
}

// Fetches only what the store lacks, so a fetch that failed is tried again on the next call.
QCoro::Task<> ServiceDetailsController::prepareCatalogue()
{
    QPointer<ServiceDetailsController> self(this);
    BillCatalogueStore &store = m_ports.store;
    if (!store.currentDate && !m_ports.session.isNonCustomer()) {
        const std::optional<QString> date = co_await m_ports.server.fetchCurrentDate();
        if (!self)
            co_return;
        store.currentDate = date;
    }
    if (!store.catalogue) {
        const std::optional<QString> text = co_await m_ports.server.fetchCatalogueText(m_ports.session.switchUser());
        if (!self)
            co_return;
        // Text that can't be read is not stored, which leaves the earlier catalogue text as the
        // fallback.
        if (text && readCatalogue(*text))
            store.catalogueText = *text;
    }
    // Reading the text again on each call undoes the narrowing that catalogueForm does in place;
    // otherwise a filter used on one page would still limit the products on the next.
    store.catalogue = readCatalogue(store.catalogueText);
}

// Success is announced after the form is built, so a page reacting to the status finds the form
// ready.
QCoro::Task<> ServiceDetailsController::start()
{
    QPointer<ServiceDetailsController> self(this);
    if (!m_ports.configured)
        qWarning("bills: the module was opened before its start-up registration");
    if (m_biller.isUndefined() || !m_ports.configured) {
        // No such service: say so rather than wait for ever.
        m_status = PageState::Empty;
        Q_EMIT statusChanged();
        co_return;
    }
    co_await prepareServiceBuilder();
    if (!self)
        co_return;
    setDetailsVisible(!detailsAfterLookup());
    rebuildForm();
    m_status = PageState::Success;
    Q_EMIT statusChanged();
}

void ServiceDetailsController::open()
{
    QCoro::connect(start(), this, [] {});
}

// Decides whether to ask at all, moves to another biller if the decision says so, then asks the
// switch and shows the result. The steps after the inquiry run whether or not a reply came, so the
// page leaves its querying state.
QCoro::Task<> ServiceDetailsController::lookupSubscriber()
{
    QPointer<ServiceDetailsController> self(this);
    // The ticket makes overlapping lookups harmless to the page: if lookup 3 is waiting when the
    // number changes, resetInquiry moves the counter to 4 and the new lookup takes 5, so reply 3
    // no longer matches and is dropped.
    const quint64 lookup = ++m_lookups;
    const QString number = m_subscriberNumber;
    const LookupDecision decision = decideLookup(m_biller, number, m_ports.enabled, m_extras);
    switch (decision.kind) {
    case LookupDecision::Kind::Stop:
    case LookupDecision::Kind::ValidateForm:
        co_return;
    case LookupDecision::Kind::Error:
        co_await m_ports.popups.showErrorAlert(decision.message);
        co_return;
    default:
        break;
    }
    if (decision.dismissKeyboard)
        m_ports.dialogs.dismissKeyboard();
    // The new biller needs its own preparation and form before the inquiry, and the copy of
    // m_biller used for asking is taken only after this step.
    if (decision.switchTo) {
        setBiller(*decision.switchTo);
        co_await prepareServiceBuilder();
        if (!self || lookup != m_lookups)
            co_return;
        rebuildForm();
    }
    if (decision.kind == LookupDecision::Kind::ShowDetails) {
        setDetailsVisible(true);
        publishSummary();
        co_return;
    }
    setQuerying(true);
    setDetailsVisible(true);
    restoreCatalogSelection(m_ports.store.catalogue, m_ports.store.catalogueText, m_biller, m_extras);
    // Only the visible form is emptied; m_formItems stays, so hasForm keeps its value until
    // rebuildForm runs.
    m_form->clear();
    const TopUpActionCode action = *actionCodeOf(decision.action);
    const Biller biller = m_biller;
    std::optional<SubscriberInquiryResponse> reply = co_await m_ports.server.inquire(action, biller, number, m_extras);
    if (!self || lookup != m_lookups)
        co_return; // a later lookup owns the page now
    if (!reply) {
        // An unreadable reply is asked once more as a switch request.
        SubscriberInquiryRequest request;
        request.ac = action;
        request.sc = biller;
        request.sno = number;
        request.usr = m_ports.session.switchUser();
        reply = co_await m_ports.server.sendSwitchRequest(request);
        if (!self || lookup != m_lookups)
            co_return;
    }
    // A reply that reports failure is still kept in m_inquiry for the summary, but only a
    // successful one may change the mode and the amount.
    if (reply) {
        applyInquiry(m_ports.store.catalogue, m_ports.store.catalogueText, biller, *reply, m_extras);
        m_inquiry = *reply;
        if (reply->succeeded()) {
            if (biller.id == 42103 && reply->mt)
                m_mode = reply->mt;
            // A balance of 2500 is filled in as the amount; a zero, negative or missing balance
            // empties the field instead.
            const double balance = reply->bal.value_or(0);
            setAmount(balance > 0 ? amountText(balance) : QString());
        }
    }
    setQuerying(false);
    publishSummary();
    // The biller's form now starts from what the switch said.
    rebuildForm();
}

// No reset happens here, unlike after an edit, so the previous result stays in place until the
// lookup replaces it.
void ServiceDetailsController::query()
{
    if (m_subscriberNumber.isEmpty())
        return;
    QCoro::connect(lookupSubscriber(), this, [] {});
}

void ServiceDetailsController::chooseStation(const QString &id)
{
    if (id.isEmpty() || (m_biller.id != 42108 && m_biller.id != 1))
        return;
    // Replaces the whole map, so extras from an earlier choice don't travel with the new station.
    // The key depends on the biller: "sac" for 42108, "item" for biller 1.
    m_extras = {{m_biller.id == 42108 ? QStringLiteral("sac") : QStringLiteral("item"), id}};
    // keepShownStation reads this entry when m_extras holds no station, which is how the choice
    // outlives the page.
    if (m_biller.id == 42108)
        m_ports.store.stations.insert(m_biller.id, id);
    resetInquiry();
    QCoro::connect(lookupSubscriber(), this, [] {});
}

} // namespace zivra::bills
