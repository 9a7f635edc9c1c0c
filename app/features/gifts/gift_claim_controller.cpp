/*
 * Runs the claiming of a received gift, from the button press to leaving the page. It fetches the
 * customer's accounts, lets decideClaim pick the path, and then submits the claim, asks which
 * account to credit, or explains what stands in the way. A successful claim shows its references,
 * reloads the home data, announces the change and asks for the page to close. The steps are
 * coroutines, and the controller may be destroyed while one waits, so they hold a guarded pointer
 * and test it before going on with its members.
 */
#include "gift_claim_controller.h"

#include "gift_rules.h"
#include "gifts_logging.h"

#include "account_filters.h"
#include "html_entities.h"

#include <QPointer>

namespace zivra::gifts {

namespace {

const QString kRequestedHistory = QStringLiteral("RequestedGiftHistoryController");


// The coroutine does not suspend before it reads the captured value, so the lambda need not
// outlive the call.
PopupCallback answering(bool value)
{
    return [value]() -> QCoro::Task<QVariant> { co_return value; };
}

} // namespace

void GiftAccountChoice::setSelectedIndex(int index)
{
    // An out-of-range index is ignored and the former choice stands; the signal goes out on a real
    // change only.
    if (index == m_index || index < 0 || index >= m_accounts.size())
        return;
    m_index = index;
    Q_EMIT selectedIndexChanged();
}

// Builds rich text, so both numbers from the reply are escaped before they join the markup.
// Returns an empty string when neither is there, and submitGiftClaim then leaves the success
// dialog without extra content.
QString claimReferenceText(const ApiResponse &reply, const std::function<QString(const QString &)> &translate)
{
    QString text;
    const QString reference = reply.status ? reply.status->referenceNumber.value_or(QString()) : QString();
    if (!reference.isEmpty())
        text += translate(QStringLiteral("Reference Number")) + QStringLiteral("<br><b>") + reference.toHtmlEscaped()
            + QStringLiteral("</b><br>");
    const QString host = reply.externalReferenceId.value_or(QString());
    if (!host.isEmpty())
        text += translate(QStringLiteral("Host Reference Number")) + QStringLiteral("<br><b>") + host.toHtmlEscaped()
            + QStringLiteral("</b>");
    return text;
}

QString dormantText(const QString &number, const std::function<QString(const QString &)> &translate)
{
    return translate(QStringLiteral("Your account")) + QStringLiteral(" [") + number + QStringLiteral("] ")
        + translate(QStringLiteral("in dormant status, please visit nearest branch to reactivate it!"));
}

// The bracket is left open: the callers add "]" and their own ending.
QString wrongAccountText(const QString &required, const std::function<QString(const QString &)> &translate)
{
    return translate(QStringLiteral("You don't have the correct account type to complete this process!"))
        + QStringLiteral("\n ") + translate(QStringLiteral("Required")) + QStringLiteral(" [") + required;
}

// The confetti flag reads m_gift, not the parameter, which has been moved from by then. m_gift
// must therefore be declared before m_confetti in the class, as members are initialised in
// declaration order.
GiftClaimController::GiftClaimController(GiftPorts ports, std::optional<GiftDetails> gift,
                                         std::optional<AccountId> giftsAccount, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_gift(std::move(gift))
    , m_giftsAccount(std::move(giftsAccount))
    , m_confetti(m_gift.has_value())
{
}

GiftClaimController::~GiftClaimController() = default;

bool GiftClaimController::goldMode() const
{
    return m_giftsAccount && isGoldAccountId(*m_giftsAccount);
}

QString GiftClaimController::headline() const
{
    return firstCapital(tr(QStringLiteral("congratulations you have got a gift of")));
}

QString GiftClaimController::occasion() const
{
    if (!m_gift)
        return {};
    const GiftType type = m_gift->type.value_or(GiftType::other);
    // A gift without a type is treated as other, and its heading is then the remarks text with
    // HTML entities decoded.
    if (type == GiftType::other)
        return tr(decodeHtmlEntities(m_gift->remarks.value_or(QString())));
    return tr(giftTypeName(type));
}

bool GiftClaimController::festive() const
{
    const GiftType type = m_gift ? m_gift->type.value_or(GiftType::other) : GiftType::other;
    return type == GiftType::eidAlfitr || type == GiftType::eidAladha;
}

QString GiftClaimController::totalText() const
{
    // The gift's currency is used just when there is a value to go with it; otherwise the text
    // falls back to 0.0 and YER together.
    const bool known = m_gift && m_gift->amount && m_gift->amount->amount;
    const QString amount = known ? plainAmountText(*m_gift->amount->amount) : QStringLiteral("0.0");
    const QString code = known && !m_gift->amount->currency.isEmpty() ? m_gift->amount->currency : QStringLiteral("YER");
    return firstCapital(tr(QStringLiteral("Total"))) + QStringLiteral(" : ") + amount + QLatin1Char(' ')
        + tr(code + QStringLiteral("-Full"));
}

QString GiftClaimController::senderText() const
{
    const QString name = m_gift ? decodeHtmlEntities(m_gift->partyName.value_or(QString())) : QString();
    return firstCapital(tr(QStringLiteral("Sender"))) + QStringLiteral(" : ")
        + (name.isEmpty() ? tr(QStringLiteral("No name")) : name);
}

QString GiftClaimController::remarksText() const
{
    return m_gift ? decodeHtmlEntities(m_gift->remarks.value_or(QString())) : QString();
}

void GiftClaimController::stopConfetti()
{
    if (!m_confetti)
        return;
    m_confetti = false;
    Q_EMIT confettiPlayingChanged();
}

void GiftClaimController::claimGift()
{
    // Stops a second press while the accounts are being fetched or a claim is being sent.
    if (!m_gift || m_busy)
        return;
    runDetached(runClaim());
}

QCoro::Task<> GiftClaimController::runClaim()
{
    QPointer<GiftClaimController> self(this);
    m_busy = true;
    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    // The awaited fetch may end after the page is gone; no member may be touched before this test.
    if (!self)
        co_return;
    m_busy = false;
    const ClaimDecision decision = decideClaim(fetched.accounts, *m_gift);
    const auto translate = [this](const QString &key) { return tr(key); };
    switch (decision.kind) {
    case ClaimDecision::Claim:
        m_selected = decision.accounts.first();
        co_await submitGiftClaim();
        co_return;
    case ClaimDecision::Choose: {
        QVariantList rows;
        // The rows are built in the order of decision.accounts, because the index picked in the
        // sheet is later used to read that list.
        for (const Account &a : decision.accounts) {
            const AccountId id = a.id.value_or(AccountId());
            const QString nickname = a.accountNickname.value_or(QString());
            rows.append(QVariantMap{
                {QStringLiteral("label"), !nickname.isEmpty() ? nickname : id.displayText()},
                {QStringLiteral("number"), id.displayText()},
                {QStringLiteral("balance"), a.availableBalance && a.availableBalance->amount ? QVariant(*a.availableBalance->amount) : QVariant()},
                {QStringLiteral("currency"), accountCurrencyCode(a)},
            });
        }
        // A child of this controller, so it is freed along with it if the page closes while the
        // sheet is open.
        auto *choice = new GiftAccountChoice(rows, this);
        BottomSheetOptions sheet;
        sheet.contentProperties = {{QStringLiteral("choice"), QVariant::fromValue<QObject *>(choice)}};
        sheet.confirmText = QStringLiteral("confirm");
        sheet.onConfirm = answering(true);
        const QVariant chosen =
            co_await m_ports.popups.showBottomSheet(QUrl(QStringLiteral("qrc:/Zivra/Gifts/GiftAccountChoiceSheet.qml")), sheet);
        // Tested before choice is read: choice is a child of the controller and would be gone as
        // well.
        if (!self)
            co_return;
        const int index = choice->selectedIndex();
        choice->deleteLater();
        // A sheet left without confirming and an index outside the list end alike in the alert,
        // with nothing sent.
        if (!chosen.toBool() || index < 0 || index >= decision.accounts.size()) {
            m_ports.popups.showErrorAlert(tr(QStringLiteral("no account selected")));
            co_return;
        }
        m_selected = decision.accounts.at(index);
        co_await submitGiftClaim();
        co_return;
    }
    case ClaimDecision::Dormant:
        co_await showDormant(decision.dormantNumber);
        co_return;
    case ClaimDecision::NoAccount:
        // Nothing can be done here: an error, not a success.
        m_ports.popups.showErrorAlert(tr(wrongAccountText(decision.currency, translate) + QStringLiteral("]")));
        co_return;
    case ClaimDecision::OpenGold: {
        InfoDialogOptions options;
        options.confirmText = QStringLiteral("Continue");
        options.onConfirm = answering(true);
        const QVariant go = co_await m_ports.popups.showInfoDialog(
            tr(wrongAccountText(tr(decision.currency + QStringLiteral("-Full")), translate) + QStringLiteral("].\n\n")
               + tr(QStringLiteral("You will redirect to gold platform, please open account & click the gift link again to complete the process!"))),
            options);
        // The pointer is tested first, as m_ports belongs to the controller.
        if (self && go.toBool())
            m_ports.navigator.open(QStringLiteral("/app/gold"));
        co_return;
    }
    case ClaimDecision::OpenCurrency: {
        InfoDialogOptions options;
        options.confirmText = QStringLiteral("Yes");
        options.onConfirm = answering(true);
        const QVariant go = co_await m_ports.popups.showInfoDialog(
            tr(wrongAccountText(decision.currency, translate) + QStringLiteral("]\n") + tr(QStringLiteral("Do you want to open now?"))),
            options);
        // The currency is encoded so that it stays one segment of the route.
        if (self && go.toBool())
            m_ports.navigator.open(QStringLiteral("/app/currency/add/") + flow::pathSegment(decision.currency));
        co_return;
    }
    }
}

QCoro::Task<> GiftClaimController::showDormant(QString number)
{
    QPointer<GiftClaimController> self(this);
    AlertOptions options;
    const CustomerConfig config = m_ports.accounts.customerConfig();
    // With type none the alert carries the message alone; otherwise an activation view is added to
    // it if its controller exists.
    if (config.dormantActivateType != DormantActivateType::none) {
        const GiftLinks::Activation activation = m_ports.links.activation(number, config, [self] {
            if (!self)
                return;
            // The pointer is passed as a parameter, not captured: a coroutine keeps its parameters
            // in its own frame, whereas this temporary lambda and its captures are destroyed once
            // the call returns, while reloadHome may still be pending.
            runDetached([](QPointer<GiftClaimController> self) -> QCoro::Task<> {
                self->m_ports.popups.showPleaseWait();
                co_await self->m_ports.accounts.reloadHome();
                if (self)
                    self->m_ports.popups.closePopups(QVariant());
            }(self));
        }, this);
        if (activation.controller) {
            options.content = activation.view;
            options.contentProperties = {{QStringLiteral("controller"), QVariant::fromValue(activation.controller)}};
        }
    }
    co_await m_ports.popups.showErrorAlert(dormantText(number, [this](const QString &k) { return tr(k); }), options);
}

QCoro::Task<> GiftClaimController::submitGiftClaim()
{
    if (!m_selected || !m_selected->id)
        co_return;
    QPointer<GiftClaimController> self(this);
    // Set again here because runClaim cleared it after the fetch; it blocks claimGift until the
    // server has answered.
    m_busy = true;
    m_ports.popups.showPleaseWait();
    const AccountId credit = *m_selected->id;
    const QJsonObject body{{QStringLiteral("creditAccountId"),
                            QJsonObject{{QStringLiteral("displayValue"), credit.displayValue.value_or(QString())},
                                        {QStringLiteral("value"), credit.value.value_or(QString())}}}};
    const ApiResponse reply = co_await m_ports.server.send(
        QStringLiteral("PATCH"), QStringLiteral("gift/send/claim/") + QString::number(m_gift->id.value_or(0)), body);
    if (!self)
        co_return;
    m_busy = false;
    // Takes down the wait popup before an error or success popup opens; closing popups afterwards
    // could take the new one away too.
    m_ports.popups.closePopups(QVariant());
    if (!reply.isSuccess()) {
        // The page stays: "Claim" can be pressed again.
        m_ports.popups.showErrorAlert(reply.errorMessage());
        co_return;
    }
    SuccessDialogOptions done;
    const QString lines = claimReferenceText(reply, [this](const QString &k) { return tr(k); });
    if (!lines.isEmpty()) {
        done.content = QUrl(QStringLiteral("qrc:/Zivra/Gifts/GiftReferenceView.qml"));
        done.contentProperties = {{QStringLiteral("lines"), lines}};
    }
    co_await m_ports.popups.showSuccessDialog(done);
    if (!self)
        co_return;
    co_await finishGiftClaim();
}

QCoro::Task<> GiftClaimController::finishGiftClaim()
{
    QPointer<GiftClaimController> self(this);
    co_await m_ports.accounts.reloadHome();
    if (!self)
        co_return;
    // Sent after the reload has ended, so listeners do not refresh ahead of it.
    m_ports.events.broadcast(RefreshEvent(kRequestedHistory));
    // Queued: the page leaves after this call, not inside it.
    QMetaObject::invokeMethod(this, &std::remove_reference_t<decltype(*this)>::closeRequested, Qt::QueuedConnection);
}

} // namespace zivra::gifts
