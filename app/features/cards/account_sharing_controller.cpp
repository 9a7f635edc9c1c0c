/*
 * Runs the nickname step of account sharing and asks for the sharing link. onContinue acts on the
 * current step: step 1 checks the input and starts createSharingLink, step 2 shares, and other
 * steps move forward. It does nothing while a request is running or the page has not loaded.
 */
#include "account_sharing_controller.h"

#include "card_detached.h"

#include <QPointer>

namespace zivra::cards {

AccountSharingController::AccountSharingController(SharingPorts ports, QObject *parent)
    : SharingFormController(ports, SharingAccounts::shareable, parent)
{
}

void AccountSharingController::setNickName(const QString &text)
{
    if (text == m_nickName)
        return;
    m_nickName = text;
    m_nickNameError.clear();
    Q_EMIT changed();
}

void AccountSharingController::onContinue()
{
    if (m_busy || pageState() != PageState::Success)
        return;
    switch (step()) {
    case 1: {
        // Set before the account is checked, so the message appears or clears even when no account
        // is selected.
        m_nickNameError = m_nickName.trimmed().isEmpty() ? QStringLiteral("This field is required") : QString();
        Q_EMIT changed();
        const std::optional<AccountId> account = selectedAccount();
        if (!m_nickNameError.isEmpty() || !account)
            return;
        runDetached(createSharingLink(m_nickName.trimmed(), account->value.value_or(QString())));
        return;
    }
    case 2:
        share();
        return;
    default:
        setStep(step() + 1);
    }
}

// The texts are taken by value because the coroutine outlives the caller's temporaries.
QCoro::Task<> AccountSharingController::createSharingLink(QString nickName, QString accountNumber)
{
    // The controller may be destroyed while the profile is being fetched, so members are touched
    // again only after this pointer is checked.
    QPointer<AccountSharingController> self(this);
    m_busy = true;
    const std::optional<UserProfile> profile = co_await m_ports.bank.currentProfile();
    if (!self)
        co_return;
    co_await requestToken(QStringLiteral("switch/sharing"),
                          accountSharingBody(nickName, sharedAccountName(profile), accountNumber));
}

} // namespace zivra::cards
