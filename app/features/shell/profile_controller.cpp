#include "profile_controller.h"

#include "html_entities.h"

#include <QLocale>
#include <QPointer>

namespace zivra::shell {

namespace {

QString plain(const std::optional<QString> &text)
{
    return decodeHtmlEntities(text.value_or(QString()));
}

QVariantMap row(const QString &label, const QString &value, const QString &glyph, bool phone = false)
{
    return {{QStringLiteral("label"), label},
            {QStringLiteral("value"), value},
            {QStringLiteral("glyph"), glyph},
            {QStringLiteral("phone"), phone}};
}

} // namespace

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
    const QString birth = details.birthDate
        ? QLocale(languageCode).toString(details.birthDate->date(), QStringLiteral("d MMMM yyyy"))
        : QString();
    rows.append(row(QStringLiteral("Date of Birth"), birth, QStringLiteral("\ue7e9")));
    QStringList lines;
    for (const PartyAddress &address : party.addresses.value_or(QList<PartyAddress>())) {
        if (address.type != QStringLiteral("RES"))
            continue;
        if (address.postalAddress) {
            const PostalAddress &p = *address.postalAddress;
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

ProfileController::ProfileController(ProfilePorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
{
}

void ProfileController::onStart()
{
    BaseController::onStart();
    QCoro::connect(loadMyParty(), this, [](std::optional<Party>) {});
}

QVariantList ProfileController::rows() const
{
    if (!m_party)
        return {};
    QVariantList rows = partyRows(*m_party, m_ports.texts.languageCode());
    for (QVariant &r : rows) {
        QVariantMap map = r.toMap();
        const QString label = map.value(QStringLiteral("label")).toString();
        map.insert(QStringLiteral("label"), m_ports.texts.translate(label));
        r = map;
    }
    return rows;
}

QCoro::Task<std::optional<Party>> ProfileController::loadMyParty()
{
    QPointer<ProfileController> self(this);
    if (m_loading)
        co_return std::optional<Party>(m_party);
    m_loading = true;
    std::optional<Party> party = co_await m_ports.api.fetchMyParty();
    if (!self)
        co_return std::nullopt;
    m_loading = false;
    if (!m_ports.session.isOnline())
        co_return std::optional<Party>(m_party);
    if (party) {
        m_party = std::move(party);
        m_status = PageState::Success;
    } else {
        m_status = PageState::Empty;
    }
    Q_EMIT changed();
    co_return std::optional<Party>(m_party);
}

void ProfileController::reloadPartyIfEmpty()
{
    if (!m_party)
        QCoro::connect(loadMyParty(), this, [](std::optional<Party>) {});
}

} // namespace zivra::shell
