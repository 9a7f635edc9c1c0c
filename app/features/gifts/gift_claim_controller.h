// "/app/gift/claim": a received gift's congratulations, its card, and the
// claim into a fitting account (picked by the customer when several fit),
// or why none fits and the way out (activation, opening an account, the
// gold platform).
#pragma once

#include "gift.h"
#include "gift_services.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::gifts {

// The account sheet's choice: the row the customer tapped.
class GiftAccountChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the claim")
    Q_PROPERTY(QVariantList accounts READ accounts CONSTANT FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged FINAL)
public:
    GiftAccountChoice(QVariantList accounts, QObject *parent = nullptr) : QObject(parent), m_accounts(std::move(accounts)) {}
    QVariantList accounts() const { return m_accounts; }
    int selectedIndex() const { return m_index; }
    void setSelectedIndex(int index);

Q_SIGNALS:
    void selectedIndexChanged();

private:
    QVariantList m_accounts;
    int m_index = 0;
};

class GiftClaimController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route's binding")
    Q_PROPERTY(bool hasGift READ hasGift CONSTANT FINAL)
    Q_PROPERTY(bool goldMode READ goldMode CONSTANT FINAL)
    Q_PROPERTY(bool confettiPlaying READ confettiPlaying NOTIFY confettiPlayingChanged FINAL)
    Q_PROPERTY(int confettiMs READ confettiMs CONSTANT FINAL)
    Q_PROPERTY(QString headline READ headline CONSTANT FINAL)
    Q_PROPERTY(QString occasion READ occasion CONSTANT FINAL)
    Q_PROPERTY(bool festive READ festive CONSTANT FINAL)
    Q_PROPERTY(QString totalText READ totalText CONSTANT FINAL)
    Q_PROPERTY(QString senderText READ senderText CONSTANT FINAL)
    Q_PROPERTY(QString remarksText READ remarksText CONSTANT FINAL)
public:
    // `gift` is the route's argument: none when it was not a gift's details.
    GiftClaimController(GiftPorts ports, std::optional<GiftDetails> gift, std::optional<AccountId> giftsAccount,
                        QObject *parent = nullptr);
    ~GiftClaimController() override;

    bool hasGift() const { return m_gift.has_value(); }
    bool goldMode() const;
    bool confettiPlaying() const { return m_confetti; }
    int confettiMs() const { return 30000; }
    QString headline() const;
    QString occasion() const;
    bool festive() const;
    QString totalText() const;
    QString senderText() const;
    QString remarksText() const;

    Q_INVOKABLE void claimGift();
    Q_INVOKABLE void stopConfetti();

    // The account the last attempt chose (tests).
    std::optional<Account> selectedAccount() const { return m_selected; }

Q_SIGNALS:
    void confettiPlayingChanged();
    void closeRequested();

private:
    QCoro::Task<> runClaim();
    QCoro::Task<> submitGiftClaim();
    QCoro::Task<> finishGiftClaim();
    QCoro::Task<> showDormant(QString number);
    QString tr(const QString &key) const { return m_ports.window.translate(key); }

    GiftPorts m_ports;
    std::optional<GiftDetails> m_gift;
    std::optional<AccountId> m_giftsAccount;
    std::optional<Account> m_selected;
    bool m_confetti = false;
    bool m_busy = false;
};

// The success dialog's reference lines (styled text) of a claim or a claim back: the
// reference number when the reply has one, the host reference only when it
// has an external reference id. Empty when it has neither.
QString claimReferenceText(const ApiResponse &reply, const std::function<QString(const QString &)> &translate);
// The alert of a dormant account: "Your account [number] in dormant status…".
QString dormantText(const QString &number, const std::function<QString(const QString &)> &translate);
// The first lines of the wrong-account messages.
QString wrongAccountText(const QString &required, const std::function<QString(const QString &)> &translate);

} // namespace zivra::gifts
