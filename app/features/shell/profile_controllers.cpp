/*
 * Drives the profile section's menu, device list, party rows and password form, each controller
 * holding its own copy of the ProfileServices function objects. The device and party controllers
 * start a load in onStart, let m_loading turn away overlapping calls, store the result and emit
 * changed(), after which QML reads rows() built afresh from that state. The coroutines keep a
 * QPointer to their controller and test it after each co_await, because the page can be destroyed
 * while they are suspended. Services are tested before they are called, so an unset one skips its
 * step or falls back to a default.
 */
#include "profile_controllers.h"

#include "html_entities.h"

#include <QLocale>
#include <QPointer>

namespace zivra::shell {

namespace {

// An absent text becomes an empty one before decoding, so callers need no check of their own.
QString plain(const std::optional<QString> &text)
{
    return decodeHtmlEntities(text.value_or(QString()));
}

// ProfileController::rows reads "label" back and replaces it with the translation, so that key
// must stay the same in both places.
QVariantMap row(const QString &label, const QString &value, const QString &glyph, bool phone = false)
{
    return {{QStringLiteral("label"), label},
            {QStringLiteral("value"), value},
            {QStringLiteral("glyph"), glyph},
            {QStringLiteral("phone"), phone}};
}

} // namespace

// Name, Email, Date of Birth and Address get a row even when their value is empty, while a contact
// without a number gets none. A party with two contacts, one of them lacking a number, therefore
// has five rows.
QVariantList partyRows(const Party &party, const QString &languageCode)
{
    const PersonalDetails details = party.personalDetails.value_or(PersonalDetails());
    QVariantList rows;
    rows.append(row(QStringLiteral("Name"), plain(details.fullName), QStringLiteral("\ue7fd")));
    rows.append(row(QStringLiteral("Email"), plain(details.email), QStringLiteral("\ue0be")));
    for (const PartyContact &contact : party.contacts.value_or(QList<PartyContact>())) {
        const QString number = contact.phone ? plain(contact.phone->number) : QString();
        if (!number.isEmpty())
            rows.append(row(QStringLiteral("Phone Number"), number, QStringLiteral("\ue0cd"), true));
    }
    // The language decides the month's name; the order of day, month and year is fixed by the
    // pattern.
    const QString birth = details.birthDate
        ? QLocale(languageCode).toString(details.birthDate->date(), QStringLiteral("d MMMM yyyy"))
        : QString();
    rows.append(row(QStringLiteral("Date of Birth"), birth, QStringLiteral("\ue7e9")));
    QStringList lines;
    for (const PartyAddress &address : party.addresses.value_or(QList<PartyAddress>())) {
        // Just the first "RES" address counts. The break below sits outside the postalAddress
        // test, so the search ends there even if that address has no postal part.
        if (address.type != QStringLiteral("RES"))
            continue;
        if (address.postalAddress) {
            const PostalAddress &p = *address.postalAddress;
            // Absent parts are skipped: line1 and city alone give two lines with no gap between
            // them.
            for (const auto &line : {p.line1, p.line2, p.line3, p.line4, p.city, p.country}) {
                if (line)
                    lines.append(plain(line));
            }
        }
        break;
    }
    rows.append(row(QStringLiteral("Address"), lines.join(QLatin1Char('\n')), QStringLiteral("\ue0c8")));
    return rows;
}

} // namespace zivra::shell

namespace zivra {

// --- the menu ----------------------------------------------------------------

ProfileMenuController::ProfileMenuController(shell::ProfileServices services, QObject *parent)
    : BaseController(parent)
    , m_services(std::move(services))
{
}

// Builds the list from the table on each call, in table order, translating titles and subtitles
// but not the ids, which openRow compares literally.
QVariantList ProfileMenuController::rows() const
{
    struct Entry {
        const char *id, *title, *subtitle, *glyph;
        bool customersOnly, divider;
    };
    static const Entry entries[] = {
        {"groups", "Groups", "List of payment groups", "\ue7ef", true, false},
        {"favorites", "Favorites", "List of bill payment subscribers", "\ue838", true, false},
        {"frequent", "Frequent payments", "List of frequent payments", "\ue192", true, false},
        {"history", "Payment History", "Details history about your transactions", "\ue889", true, false},
        {"profile", "Profile", "Information about account holder", "\ue7fd", true, false},
        {"devices", "Devices", "Information about currently connected device", "\ue32c", false, false},
        {"password", "Account Password", "Modify your account password", "\ue897", true, true},
    };
    // Without the role service the user counts as a customer and sees all seven rows; a
    // non-customer sees "devices" alone.
    const bool nonCustomer = m_services.isNonCustomerUser && m_services.isNonCustomerUser();
    const auto tr = [this](const char *key) {
        const QString k = QString::fromUtf8(key);
        return m_services.translate ? m_services.translate(k) : k;
    };
    QVariantList out;
    for (const Entry &e : entries) {
        if (e.customersOnly && nonCustomer)
            continue;
        out.append(QVariantMap{{QStringLiteral("id"), QString::fromUtf8(e.id)},
                               {QStringLiteral("title"), tr(e.title)},
                               {QStringLiteral("subtitle"), tr(e.subtitle)},
                               {QStringLiteral("glyph"), QString::fromUtf8(e.glyph)},
                               {QStringLiteral("divider"), e.divider}});
    }
    return out;
}

// The ids are those of the table in rows(), and an unknown one does nothing. Ids and routes don't
// always match: "favorites" opens /app/subscribers, while "frequent" opens /app/favorites.
void ProfileMenuController::openRow(const QString &id)
{
    const auto go = [this](const char *route) {
        if (m_services.navigate)
            m_services.navigate(QString::fromUtf8(route));
    };
    if (id == QLatin1String("groups")) {
        // The groups are requested before the page that follows is opened.
        if (m_services.loadPayeeGroups)
            m_services.loadPayeeGroups();
        go("/app/groups");
    } else if (id == QLatin1String("favorites")) {
        go("/app/subscribers");
    } else if (id == QLatin1String("frequent")) {
        go("/app/favorites");
    } else if (id == QLatin1String("history")) {
        if (m_services.openPaymentHistory)
            m_services.openPaymentHistory();
    } else if (id == QLatin1String("profile")) {
        go("/app/profile/edit");
    } else if (id == QLatin1String("devices")) {
        go("/app/profile/devices");
    } else if (id == QLatin1String("password")) {
        go("/app/profile/passwordChange");
    }
}

void ProfileMenuController::logout()
{
    if (m_services.confirmLogout)
        m_services.confirmLogout();
}

// --- devices -----------------------------------------------------------------

DevicesController::DevicesController(shell::ProfileServices services, QObject *parent)
    : BaseController(parent)
    , m_services(std::move(services))
{
}

void DevicesController::onStart()
{
    BaseController::onStart();
    QCoro::connect(loadDevices(), this, [] {});
}

// The date uses the English locale whatever the app's language, so 14:07 always reads "2:07 PM".
QVariantList DevicesController::rows() const
{
    const QLocale english(QLocale::English);
    QVariantList out;
    for (qsizetype i = 0; i < m_devices.size(); ++i) {
        const RegisteredDevice &d = m_devices.at(i);
        const DeviceInfo terminal = d.terminal.value_or(DeviceInfo());
        const QString date = d.date ? english.toString(*d.date, QStringLiteral("yyyy-MM-dd h:mm AP")) : QString();
        out.append(QVariantMap{
            {QStringLiteral("index"), int(i)},
            {QStringLiteral("date"), date},
            {QStringLiteral("model"), terminal.model.value_or(QString())},
            {QStringLiteral("manufacturer"), terminal.manufacturer.value_or(QString())},
            {QStringLiteral("os"), terminal.os.value_or(QString())},
            {QStringLiteral("osVersion"), terminal.osVersion.value_or(QString())},
            // The device in use cannot be deleted from here.
            {QStringLiteral("deletable"), d.deviceKey.value_or(QString()) != m_ownKey},
        });
    }
    return out;
}

// Fetches this device's own key first and the list second, so that m_ownKey is in place when
// changed() makes QML read the deletable flags.
QCoro::Task<> DevicesController::loadDevices()
{
    QPointer<DevicesController> self(this);
    if (m_loading)
        co_return;
    // Raised before the first await, so a call arriving while this one is suspended returns at
    // once.
    m_loading = true;
    if (m_services.ownDeviceKey) {
        const QString key = co_await m_services.ownDeviceKey();
        if (!self)
            co_return;
        m_ownKey = key;
    }
    // Stays empty when there is no fetch service, which setDevices treats like a failed fetch.
    std::optional<QList<RegisteredDevice>> devices;
    if (m_services.fetchDevices)
        devices = co_await m_services.fetchDevices();
    if (!self)
        co_return;
    // Lowered before the result is examined, so a dropped or empty answer doesn't block the next
    // load.
    m_loading = false;
    setDevices(std::move(devices));
}

// Applies a finished load. An answer that arrives offline is discarded whole: list and status keep
// their values and no signal goes out. Without an isOnline service the app counts as online.
void DevicesController::setDevices(std::optional<QList<RegisteredDevice>> devices)
{
    if (m_services.isOnline && !m_services.isOnline())
        return;
    // A failed fetch and an empty list look the same to the page. Neither touches m_devices or
    // m_loaded, so reloadDevicesIfEmpty can still try again if nothing was loaded before.
    if (!devices || devices->isEmpty()) {
        m_status = PageState::Empty;
    } else {
        m_devices = *devices;
        // Records that a non-empty list once arrived; deleting devices later doesn't reset it.
        m_loaded = true;
        m_status = PageState::Success;
    }
    Q_EMIT changed();
}

void DevicesController::reloadDevicesIfEmpty()
{
    if (!m_loaded)
        QCoro::connect(loadDevices(), this, [] {});
}

void DevicesController::deleteDevice(int index)
{
    QCoro::connect(deleteDeviceAt(index), this, [] {});
}

// Asks for confirmation, sends the request and drops the device from the local list without
// fetching it again. Each early return leaves the list as it was.
QCoro::Task<> DevicesController::deleteDeviceAt(int index)
{
    QPointer<DevicesController> self(this);
    // The index comes from QML and refers to the position given out by rows(), so it is checked
    // against the current list.
    if (index < 0 || index >= m_devices.size() || !m_services.deleteDevice)
        co_return;
    // Copied before the first await, because a reload can replace m_devices and make the index
    // point at another device.
    const QString key = m_devices.at(index).deviceKey.value_or(QString());
    // Repeats the rule behind the deletable flag, which by itself only informs the page.
    if (key == m_ownKey || !m_services.confirmDelete)
        co_return;
    const bool yes = co_await m_services.confirmDelete();
    if (!self || !yes)
        co_return;
    if (m_services.showPleaseWait)
        m_services.showPleaseWait();
    const ApiResponse response = co_await m_services.deleteDevice(key);
    if (!self)
        co_return;
    if (!response.isSuccess()) {
        if (m_services.showError)
            m_services.showError(response.errorMessage());
        co_return;
    }
    // The list may have changed meanwhile: remove the device by its key.
    for (qsizetype i = 0; i < m_devices.size(); ++i) {
        // Stops at the first match; if a reload has already removed the device, nothing is erased
        // and the success notice still follows.
        if (m_devices.at(i).deviceKey.value_or(QString()) == key) {
            m_devices.removeAt(i);
            break;
        }
    }
    if (m_devices.isEmpty())
        m_status = PageState::Empty;
    Q_EMIT changed();
    // The notice's text is the title in the server's response, or an empty string when status,
    // message or title is absent.
    const QString title = response.status && response.status->message ? response.status->message->title.value_or(QString())
                                                                       : QString();
    if (m_services.showSuccess)
        m_services.showSuccess(m_services.translate ? m_services.translate(title) : title, {});
}

// --- profile -----------------------------------------------------------------

ProfileController::ProfileController(shell::ProfileServices services, QObject *parent)
    : BaseController(parent)
    , m_services(std::move(services))
{
}

void ProfileController::onStart()
{
    BaseController::onStart();
    QCoro::connect(loadMyParty(), this, [](std::optional<Party>) {});
}

// Translates on each read, so the labels follow the language in force then; the list is empty
// until a party has been loaded.
QVariantList ProfileController::rows() const
{
    if (!m_party)
        return {};
    QVariantList rows = shell::partyRows(*m_party, m_services.languageCode ? m_services.languageCode() : QString());
    for (QVariant &r : rows) {
        // toMap() returns a copy, so the changed map has to be assigned back to r below.
        QVariantMap map = r.toMap();
        const QString label = map.value(QStringLiteral("label")).toString();
        map.insert(QStringLiteral("label"), m_services.translate ? m_services.translate(label) : label);
        r = map;
    }
    return rows;
}

// Returns the party held after the load. A call made during another load, or without a fetch
// service, returns the current one at once, and a controller destroyed meanwhile yields none.
QCoro::Task<std::optional<Party>> ProfileController::loadMyParty()
{
    QPointer<ProfileController> self(this);
    if (m_loading || !m_services.fetchMyParty)
        co_return std::optional<Party>(m_party);
    m_loading = true;
    std::optional<Party> party = co_await m_services.fetchMyParty();
    if (!self)
        co_return std::nullopt;
    m_loading = false;
    // Offline, the answer is ignored and changed() is not emitted, so the page keeps what it
    // shows.
    if (m_services.isOnline && !m_services.isOnline())
        co_return std::optional<Party>(m_party);
    if (party) {
        m_party = std::move(party);
        m_status = PageState::Success;
    } else {
        // An earlier m_party is kept here, so rows() can still return its rows while the status is
        // Empty.
        m_status = PageState::Empty;
    }
    Q_EMIT changed();
    co_return std::optional<Party>(m_party);
}

void ProfileController::reloadPartyIfEmpty()
{
    // Tests the party and not the status, so a load dropped for being offline can be repeated.
    if (!m_party)
        QCoro::connect(loadMyParty(), this, [](std::optional<Party>) {});
}

// --- password ----------------------------------------------------------------

PasswordEditController::PasswordEditController(shell::ProfileServices services, QObject *parent)
    : BaseController(parent)
    , m_services(std::move(services))
{
}

bool PasswordEditController::validateCurrent(const QString &current)
{
    const QString error = current.isEmpty()
        ? (m_services.translate ? m_services.translate(QStringLiteral("This field is required"))
                                : QStringLiteral("This field is required"))
        : QString();
    // Signals only a real change, so repeated checks of the same input don't make QML update its
    // bindings.
    if (error != m_currentError) {
        m_currentError = error;
        Q_EMIT changed();
    }
    return error.isEmpty();
}

void PasswordEditController::submitPasswordChange(const QString &current, const QString &newPassword,
                                                  const QString &confirmation, bool formValid)
{
    // Runs before the other conditions so that the field's error appears even when the form is
    // invalid too.
    const bool currentValid = validateCurrent(current);
    // A mismatch between the new password and its confirmation stops here without a message;
    // m_sending turns away a second tap during a request.
    if (!currentValid || !formValid || newPassword != confirmation || m_sending)
        return;
    QCoro::connect(submit(current, newPassword), this, [] {});
}

// Takes the passwords by value, because the caller's references may be gone by the time the
// coroutine resumes.
QCoro::Task<> PasswordEditController::submit(QString current, QString newPassword)
{
    QPointer<PasswordEditController> self(this);
    // Comes before m_sending is raised; otherwise the flag would stay up with no request to lower
    // it.
    if (!m_services.changePassword)
        co_return;
    m_sending = true;
    Q_EMIT changed();
    if (m_services.showPleaseWait)
        m_services.showPleaseWait();
    const std::optional<QString> problem = co_await m_services.changePassword(std::move(current), std::move(newPassword));
    if (!self)
        co_return;
    // Lowered for success and failure alike, so the form can be sent again after a refusal.
    m_sending = false;
    Q_EMIT changed();
    if (problem) {
        if (m_services.showError)
            m_services.showError(*problem);
        co_return;
    }
    // Copied so that the closing callback doesn't need this controller, which may be destroyed
    // before the notice is closed.
    const auto back = m_services.back;
    if (m_services.showSuccess) {
        const QString text = QStringLiteral("Password changed successfully");
        m_services.showSuccess(m_services.translate ? m_services.translate(text) : text, [back] {
            if (back)
                back();
        });
    }
}

} // namespace zivra
