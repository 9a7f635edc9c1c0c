/*
 * Shows live gold prices against placeholder accounts and leads from there to opening a real one.
 * initGoldShowcase() makes one state per configured gold type, select() makes one of them current,
 * and watch() turns the states' signals into card and preview updates. The offer sheet, the terms
 * stage and openGoldAccount() then follow each other, with m_status telling the view which stage
 * to show. Coroutines resume after the page may have gone, so they test a QPointer to the
 * controller, and a load also compares its own number with m_load to learn whether it is still the
 * current one.
 */
#include "gold_showcase_controller.h"

#include "gold_display.h"
#include "gold_news_controller.h"
#include "gold_rules.h"

#include "account_filters.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace zivra::gold {

namespace {

const QString kShowcaseNoAccount = QStringLiteral("You don't have a correct account to trade a golds!");
const QString kUpgrade = QStringLiteral("/app/profile/upgrade");

// Builds a sheet's resource address from its bare name: "GoldFeatureSheet" gives
// "qrc:/Zivra/Gold/GoldFeatureSheet.qml".
QUrl sheetUrl(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Gold/") + QLatin1String(name) + QStringLiteral(".qml"));
}

} // namespace

GoldShowcaseController::GoldShowcaseController(GoldPorts ports, GoldConfig config, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_config(std::move(config))
    , m_disclaimer(new GoldDisclaimer(ports.preferences, this))
    , m_types(new GoldListModel({"karatName", "sellPrice", "sellUnit", "buyPrice", "buyUnit", "loading"}, this))
    , m_services(new GoldListModel({"name", "icon", "enabled"}, this))
    , m_bars(new GoldListModel({"image", "count", "isBadge", "name"}, this))
    , m_news(new GoldListModel({"title", "description", "image", "dateText", "item"}, this))
    , m_features(new GoldListModel({"name", "icon"}, this))
    , m_charts(new GoldChartSection(ports, this))
{
    QList<QVariantMap> features;
    const QString language = m_ports.text.languageCode();
    for (const OptionItem &feature : m_config.features.value_or(QList<OptionItem>())) {
        const QVariantMap row = goldServiceRow(feature, language);
        // goldServiceRow() makes a row for the services list; the features model has just the name
        // and icon roles, so those two are copied. This runs once, in the language set at
        // construction.
        features.append({{QStringLiteral("name"), row.value(QStringLiteral("name"))},
                         {QStringLiteral("icon"), row.value(QStringLiteral("icon"))}});
    }
    m_features->setRows(features);
}

GoldShowcaseController::~GoldShowcaseController() = default;

// Does nothing once states exist. While a load is still running m_states is empty, so another call
// begins a second load, and the raised m_load makes the first one give up.
void GoldShowcaseController::start()
{
    if (m_states.isEmpty())
        QCoro::connect(initGoldShowcase(), this, [] {});
}

void GoldShowcaseController::close()
{
    // Makes a running load stale: if it took number 1, m_load is now 2, and the load stops at its
    // next comparison.
    ++m_load;
}

void GoldShowcaseController::retry()
{
    if (m_states.isEmpty())
        QCoro::connect(initGoldShowcase(), this, [] {});
}

void GoldShowcaseController::setStatus(PageState::Value status, const QString &error)
{
    if (m_status == status && m_errorText == error)
        return;
    // True when the terms stage is entered or left: Success to Empty counts, Loading to Success
    // does not.
    const bool barChanges = (m_status == PageState::Empty) != (status == PageState::Empty);
    m_status = status;
    m_errorText = error;
    Q_EMIT statusChanged();
    if (barChanges)
        Q_EMIT termsChanged();
}

QString GoldShowcaseController::featuresTitle() const
{
    const QString title = m_config.featuresTitleIn(m_ports.text.languageCode());
    return title.isEmpty() ? m_ports.text.translate(QStringLiteral("Gold Account")) : title;
}

QStringList GoldShowcaseController::karatNames() const
{
    QStringList names;
    const QString language = m_ports.text.languageCode();
    for (const OptionItem &type : m_config.goldTypes.value_or(QList<OptionItem>())) {
        const QString name = goldLocalized(type.name, language);
        // A type with no name in this language appears under its id, so the list keeps one entry
        // per configured type and a wheel position is also an index into m_config.goldTypes.
        names.append(name.isEmpty() ? type.id : name);
    }
    return names;
}

void GoldShowcaseController::setPickedKarat(int index)
{
    // Keeps the wheel within the configured types: with two names, 0 and 1 are accepted and 2 is
    // ignored.
    if (index == m_pickedKarat || index < 0 || index >= karatNames().size())
        return;
    m_pickedKarat = index;
    Q_EMIT pickedKaratChanged();
}

void GoldShowcaseController::setTermsAccepted(bool accepted)
{
    if (m_termsAccepted == accepted)
        return;
    m_termsAccepted = accepted;
    Q_EMIT termsChanged();
}

void GoldShowcaseController::setNewsPosition(int position)
{
    if (position == m_newsPosition)
        return;
    m_newsPosition = position;
    Q_EMIT newsPositionChanged();
}

void GoldShowcaseController::setSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
    // An index outside the list is stored and announced but selects nothing, so the previous state
    // stays current.
    if (index >= 0 && index < m_states.size())
        select(m_states.at(index), false);
}

// The keys must match the roles given to m_types in the constructor. Units are blank while the
// state loads; the price texts get the loading flag and goldPriceText() decides what to show.
QVariantMap GoldShowcaseController::typeCard(const GoldAccountState *state) const
{
    const bool loading = state->isLoading();
    return {
        {QStringLiteral("karatName"), m_ports.text.translate(state->goldCurrency() + QStringLiteral("-Full")).toUpper()},
        {QStringLiteral("sellPrice"), goldPriceText(state->sellQuote(), loading)},
        {QStringLiteral("sellUnit"), loading ? QString() : m_ports.text.translate(goldPriceUnit(state->sellQuote()))},
        {QStringLiteral("buyPrice"), goldPriceText(state->buyQuote(), loading)},
        {QStringLiteral("buyUnit"), loading ? QString() : m_ports.text.translate(goldPriceUnit(state->buyQuote()))},
        {QStringLiteral("loading"), loading},
    };
}

void GoldShowcaseController::refreshPreview()
{
    QList<QVariantMap> bars;
    QList<QVariantMap> news;
    QList<QVariantMap> services;
    const QString language = m_ports.text.languageCode();
    // Without a selected state the three lists stay empty, and setRows() then clears what an
    // earlier selection left. m_selected is a QPointer, so it reads as null once its state is
    // deleted.
    if (m_selected) {
        for (const GoldBar &bar : m_selected->bars())
            bars.append(goldBarRow(bar));
        for (const OptionItem &item : m_selected->news().value_or(QList<OptionItem>()))
            news.append(GoldNewsController::newsRow(item, language));
        for (const OptionItem &service : m_selected->typeServices().value_or(QList<OptionItem>()))
            services.append(goldServiceRow(service, language));
    }
    m_bars->setRows(bars);
    m_news->setRows(news);
    m_services->setRows(services);
    Q_EMIT previewChanged();
}

void GoldShowcaseController::select(GoldAccountState *state, bool firstLoad)
{
    if (!state)
        return;
    m_selected = state;
    // The number is kept beside the pointer because a later load makes new state objects;
    // pickGoldState() gets it to find the same account again.
    m_selectedNumber = state->goldAccountValue();
    m_charts->follow(state);
    refreshPreview();
    // The state is the context object, so the callback is dropped if the state is deleted first.
    // The result can be ignored here because watch() refreshes the page from the state's signals.
    QCoro::connect(state->loadGoldHome(firstLoad), state, [](const std::optional<GoldDashboard> &) {});
}

void GoldShowcaseController::watch(GoldAccountState *state)
{
    const auto update = [this, state] {
        // Looked up at signal time, since m_states may have been replaced after connecting. A
        // state that is no longer listed gives -1 and changes no card.
        const int row = int(m_states.indexOf(state));
        if (row >= 0)
            m_types->updateRow(row, typeCard(state));
        if (state == m_selected)
            refreshPreview();
    };
    connect(state, &GoldAccountState::dataChanged, this, update);
    connect(state, &GoldAccountState::isLoadingChanged, this, update);
}

QCoro::Task<> GoldShowcaseController::initGoldShowcase()
{
    QPointer<GoldShowcaseController> self(this);
    const quint64 load = ++m_load;
    const QList<Account> fetched = co_await m_ports.server.fetchAccounts();
    // self is tested first because m_load is a member and must not be read after the controller is
    // gone. No states exist yet, so there is nothing to delete.
    if (!self || load != m_load)
        co_return;
    QList<Account> active;
    for (const Account &a : fetched) {
        if (isActiveAccount(a))
            active.append(a);
    }
    // The same candidates go to every state below, as the gold accounts there are placeholders
    // with no linked accounts of their own.
    const QList<AccountId> candidates = goldCashCandidates(active);
    // Captures the address of the text port, not the controller; the port outlives both the
    // controller and its states.
    const Translate translate = [text = &m_ports.text](const QString &key) { return text->translate(key); };
    QList<GoldAccountState *> states;
    for (const OptionItem &type : m_config.goldTypes.value_or(QList<OptionItem>())) {
        states.append(new GoldAccountState(m_ports.state(), goldPlaceholderAccount(type.id), candidates,
                                           type.services, translate, this));
    }
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    // Gone: its states went with it.
    if (!self)
        co_return;
    if (load != m_load) {
        // close() or a newer load took over during the wait. These states never reached m_states,
        // so they are deleted here; otherwise they would linger as children until the controller
        // goes.
        qDeleteAll(states);
        co_return;
    }
    GoldAccountState *picked = pickGoldState(states, m_selectedNumber);
    const bool guest = m_ports.user.isNonCustomer();
    // Ends the load when no state was picked, or when a customer has no candidate account to trade
    // from. A guest without candidates carries on.
    if (!picked || (candidates.isEmpty() && !guest)) {
        qDeleteAll(states);
        co_await m_ports.popups.showErrorAlert(m_ports.text.translate(kShowcaseNoAccount));
        // The page may have been destroyed while the alert was open, so self is tested again
        // before going back.
        if (self)
            m_ports.navigator.back();
        co_return;
    }
    // A guest's prices are quoted against the placeholder rial account.
    if (candidates.isEmpty()) {
        // Past the check above, having no candidates means a guest. The placeholder is set before
        // select(), so the first home load already has a linked account.
        for (GoldAccountState *state : states)
            state->usePlaceholderLinkedAccount(nonCustomerLinkedAccount());
    }
    // The old states are held until select() has moved the selection and the charts to the new
    // ones, and deleted after that, so neither is left on a deleted state.
    const QList<GoldAccountState *> old = m_states;
    m_states = states;
    QList<QVariantMap> cards;
    for (GoldAccountState *state : m_states) {
        cards.append(typeCard(state));
        watch(state);
    }
    m_types->setRows(cards);
    // Set directly, because setSelectedIndex() returns early on an unchanged index: with
    // m_selectedIndex at 0 and the picked state first, nothing would be selected. It would also
    // pass firstLoad as false.
    m_selectedIndex = int(m_states.indexOf(picked));
    Q_EMIT selectedIndexChanged();
    select(picked, true);
    qDeleteAll(old);
    setStatus(PageState::Success);
}

void GoldShowcaseController::showGoldAccountOffer()
{
    QPointer<GoldShowcaseController> self(this);
    BottomSheetOptions options;
    options.contentProperties = {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(this)}};
    options.confirmText = QStringLiteral("Get your account now");
    // The sheet must not close itself on confirm, since requestGoldAccount() closes the popups on
    // both of its paths.
    options.closeOnConfirm = false;
    options.onConfirm = [self]() -> QCoro::Task<QVariant> {
        if (self)
            self->requestGoldAccount();
        co_return QVariant(true);
    };
    QCoro::connect(m_ports.popups.showBottomSheet(sheetUrl("GoldFeatureSheet"), options), this, [](const QVariant &) {});
}

void GoldShowcaseController::requestGoldAccount()
{
    if (m_ports.user.isNonCustomer()) {
        m_ports.popups.closePopups(QVariant());
        m_ports.navigator.open(kUpgrade);
        return;
    }
    // The text is set and announced before the status turns to Empty, so the terms stage opens
    // with its text in place. The sheet above it closes last.
    m_terms = m_config.term.value_or(QString());
    Q_EMIT termsChanged();
    setStatus(PageState::Empty);
    m_ports.popups.closePopups(QVariant());
}

bool GoldShowcaseController::handleBack()
{
    if (m_ports.popups.isPopupOpen())
        return true;
    // Going back to the preview needs loaded states, because the preview is drawn from them.
    // Clearing the terms text is undone by the next requestGoldAccount(), which fills it from the
    // configuration.
    if (m_status == PageState::Empty && !m_states.isEmpty()) {
        m_terms.clear();
        Q_EMIT termsChanged();
        setStatus(PageState::Success);
        return true;
    }
    return false;
}

void GoldShowcaseController::continueOpening()
{
    // openGoldAccount() sets m_opening before its first co_await, so within this same call; a
    // second tap is ignored while a choice or an opening is pending.
    if (m_termsAccepted && !m_opening)
        QCoro::connect(openGoldAccount(), this, [] {});
}

QCoro::Task<std::optional<OptionItem>> GoldShowcaseController::pickGoldType()
{
    QPointer<GoldShowcaseController> self(this);
    const QList<OptionItem> types = m_config.goldTypes.value_or(QList<OptionItem>());
    if (types.isEmpty())
        co_return std::nullopt;
    if (types.size() == 1)
        co_return types.first();
    // The wheel starts at the first type each time, whatever was picked before.
    m_pickedKarat = 0;
    Q_EMIT pickedKaratChanged();
    BottomSheetOptions options;
    options.contentProperties = {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(this)}};
    options.confirmText = QStringLiteral("Choose");
    options.onConfirm = []() -> QCoro::Task<QVariant> { co_return QVariant(true); };
    const QVariant chosen = co_await m_ports.popups.showBottomSheet(sheetUrl("GoldKaratPickerSheet"), options);
    // The index is checked against the copy of the types taken before the wait. With two types and
    // m_pickedKarat at 1, a confirmed sheet returns types.at(1); a dismissed one returns nothing.
    if (!self || !chosen.toBool() || m_pickedKarat < 0 || m_pickedKarat >= types.size())
        co_return std::nullopt;
    co_return types.at(m_pickedKarat);
}

QCoro::Task<> GoldShowcaseController::openGoldAccount()
{
    QPointer<GoldShowcaseController> self(this);
    if (!m_termsAccepted)
        co_return;
    m_opening = true;
    const std::optional<OptionItem> type = co_await pickGoldType();
    if (!self)
        co_return;
    if (!type || type->id.isEmpty()) {
        // Without this reset continueOpening() would ignore every later tap.
        m_opening = false;
        co_return;
    }
    const QVariant opened = co_await m_ports.navigator.pushForResult(QStringLiteral("/app/currency/add/") + type->id);
    if (!self)
        co_return;
    m_opening = false;
    // A result that does not read as true leaves the page in the terms stage, ready for another
    // try.
    if (opened.toBool() != true)
        co_return;
    setStatus(PageState::Loading);
    m_terms = m_config.term.value_or(QString());
    Q_EMIT termsChanged();
    SuccessDialogOptions success;
    success.message = m_ports.text.translate(QStringLiteral("Your gold account has been created successfully"));
    co_await m_ports.popups.showSuccessDialog(success);
}

void GoldShowcaseController::openNews(const QVariant &row)
{
    // A row without an "item" map yields an empty map here, and then no page is opened.
    const QVariantMap item = row.toMap().value(QStringLiteral("item")).toMap();
    if (!item.isEmpty())
        m_ports.pages.openWithArgument(QStringLiteral("/app/gold/newsDetails"), item);
}

} // namespace zivra::gold
