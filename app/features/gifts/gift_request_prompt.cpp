/*
 * Answers the two kinds of gift link: a gift leads to the claim page, while a request puts up a
 * prompt whose accept and reject run as detached coroutines. The prompt lives as long as its
 * popup: show() creates it without a parent and deletes it once the alert has closed. Since that
 * can happen during an await, the coroutines hold a QPointer to it or work on copies. Accepting
 * looks up accounts only for gold; other requests go directly to the send page.
 */
#include "gift_request_prompt.h"

#include "gift_claim_controller.h"
#include "gift_rules.h"

#include "account_filters.h"

#include <QPointer>

namespace zivra::gifts {

namespace {


// Builds a dialog callback that yields a fixed answer. The value lives in the closure, not in the
// coroutine's frame, so it must be read before any suspension; the body has none.
PopupCallback answer(bool value)
{
    return [value]() -> QCoro::Task<QVariant> { co_return value; };
}

} // namespace

QCoro::Task<> openGiftClaim(GiftPorts ports, ApiResponse reply)
{
    if (!reply.giftDetails) {
        ports.popups.showErrorAlert(QStringLiteral("Can't handle this type of link/qr, please update the app!"));
        co_return;
    }
    const GiftDetails gift = *reply.giftDetails;
    const QString currency = gift.amount ? gift.amount->currency : QString();
    const AccountsResult fetched = co_await ports.accounts.fetchAccounts();
    // Without a gold account this plain location is opened. An account id added to it is
    // percent-encoded, so that characters such as "&" can't split the query.
    QString location = QStringLiteral("/app/gift/claim");
    for (const Account &a : fetched.accounts) {
        if (!matchesGiftCurrency(a, currency))
            continue;
        // The first account in the gift's currency decides the gold look.
        if (a.isGoldAccount() && a.id)
            location += QStringLiteral("?account=") + QString::fromLatin1(QUrl::toPercentEncoding(a.id->value.value_or(QString())));
        // Stops at the first match even when it isn't gold: with an ordinary account first and a
        // gold one second, no account is added.
        break;
    }
    ports.links.openWithArgument(location, gift.toJson().toVariantMap());
}

GiftRequestPrompt::GiftRequestPrompt(GiftPorts ports, GiftRequest request, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_request(std::move(request))
{
}

QString GiftRequestPrompt::amountLine() const
{
    if (!m_request.amount || !m_request.amount->amount)
        return {};
    // An amount whose currency is empty is shown in YER.
    const QString code = m_request.amount->currency.isEmpty() ? QStringLiteral("YER") : m_request.amount->currency;
    return firstCapital(tr(QStringLiteral("Requested amount"))) + QStringLiteral(": ") + plainAmountText(*m_request.amount->amount)
        + QLatin1Char(' ') + code;
}

QString GiftRequestPrompt::occasionLine() const
{
    // Tells a translatable occasion name from the sender's own words, which must be shown
    // untranslated.
    bool key = false;
    const QString text = occasionText(m_request.type, m_request.remarks, &key);
    return firstCapital(tr(QStringLiteral("Occasion"))) + QStringLiteral(": ") + (key ? tr(text) : text);
}

void GiftRequestPrompt::show(GiftPorts ports, GiftRequest request)
{
    auto *prompt = new GiftRequestPrompt(ports, std::move(request));
    AlertOptions options;
    options.content = QUrl(QStringLiteral("qrc:/Zivra/Gifts/GiftRequestPromptView.qml"));
    options.contentProperties = {{QStringLiteral("prompt"), QVariant::fromValue<QObject *>(prompt)}};
    options.closeText = QString();
    QPointer<GiftRequestPrompt> held(prompt);
    // The lambda captures nothing and gets its values as parameters, which are copied into the
    // coroutine's frame. Captures would die with the temporary lambda while the alert is still
    // open.
    runDetached([](GiftPorts ports, AlertOptions options, QPointer<GiftRequestPrompt> held) -> QCoro::Task<> {
        co_await ports.popups.showCustomAlert(options, QUrl());
        if (held)
            held->deleteLater();
    }(ports, options, held));
}

void GiftRequestPrompt::accept()
{
    if (!m_busy)
        runDetached(runAccept());
}

QCoro::Task<> GiftRequestPrompt::runAccept()
{
    QPointer<GiftRequestPrompt> self(this);
    // The query carries text, so the id is sent as digits; a request without an id sends "0".
    QVariantMap parameters{{QStringLiteral("giftPayeeType"), QStringLiteral("newPayee")},
                           {QStringLiteral("giftRequestId"), QString::number(m_request.id.value_or(0))}};
    const QString currency = m_request.amount ? m_request.amount->currency : QString();
    if (isGoldCurrency(currency)) {
        // Set during the account lookup, so a second tap on accept or reject does nothing until
        // the accounts arrive.
        m_busy = true;
        const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
        // The prompt may have been closed during the lookup; members can be touched only after
        // this check.
        if (!self)
            co_return;
        m_busy = false;
        const AcceptDecision decision = decideAccept(fetched.accounts, m_request);
        // An inactive gold account ends here with an alert. The activation view is added only when
        // the configuration allows activation and a controller came back; otherwise the alert
        // carries the message alone.
        if (decision.kind == AcceptDecision::Dormant) {
            AlertOptions options;
            const CustomerConfig config = m_ports.accounts.customerConfig();
            if (config.dormantActivateType != DormantActivateType::none) {
                const GiftLinks::Activation activation =
                    m_ports.links.activation(decision.dormantNumber, config, [] {}, this);
                if (activation.controller) {
                    options.content = activation.view;
                    options.contentProperties = {{QStringLiteral("controller"), QVariant::fromValue(activation.controller)}};
                }
            }
            m_ports.popups.showErrorAlert(dormantText(decision.dormantNumber, [this](const QString &k) { return tr(k); }),
                                          options);
            co_return;
        }
        if (decision.kind == AcceptDecision::WrongType) {
            AlertOptions options;
            options.confirmText = QStringLiteral("Continue");
            options.onConfirm = answer(true);
            // Closing the alert without confirming must not navigate: an empty answer converts to
            // false.
            const QVariant go = co_await m_ports.popups.showErrorAlert(
                wrongAccountText(tr(currency + QStringLiteral("-Full")), [this](const QString &k) { return tr(k); })
                    + QStringLiteral("].\n\n")
                    + tr(QStringLiteral("You will redirect to gold platform, please open account & click the gift link again to complete the process!")),
                options);
            if (self && go.toBool())
                m_ports.navigator.open(QStringLiteral("/app/gold"));
            co_return;
        }
        // Dormant and WrongType have returned by now, so this is the active gold account that
        // decideAccept found.
        parameters.insert(QStringLiteral("account"), decision.account);
    }
    // Closing the popups can let show() resume and schedule the prompt's deletion. Because it uses
    // deleteLater, the next line can still read the members.
    m_ports.popups.closePopups(QVariant());
    m_ports.navigator.open(QStringLiteral("/app/gift/send"), parameters);
}

void GiftRequestPrompt::reject()
{
    if (!m_busy)
        runDetached(runReject());
}

QCoro::Task<> GiftRequestPrompt::runReject()
{
    QPointer<GiftRequestPrompt> self(this);
    // Ports and id are copied because closing the popups destroys the prompt while the server's
    // reply is still awaited; after the question, no member is used.
    GiftPorts ports = m_ports;
    const qint64 id = m_request.id.value_or(0);
    InfoDialogOptions question;
    question.confirmText = QStringLiteral("Continue");
    question.onConfirm = answer(true);
    question.onClose = answer(false);
    const QVariant sure = co_await ports.popups.showInfoDialog(
        ports.window.translate(QStringLiteral("Are you sure you want to Reject send a gift to this request?")), question);
    // Only a genuine bool true goes on. A dialog that ends with an empty variant or another type
    // leaves the request as it is.
    if (!self || sure.metaType() != QMetaType::fromType<bool>() || !sure.toBool())
        co_return;
    ports.popups.showPleaseWait();
    // The prompt closes with the popups; the answer is shown after.
    const ApiResponse reply =
        co_await ports.server.send(QStringLiteral("DELETE"), QStringLiteral("gift/request/") + QString::number(id), std::nullopt);
    ports.popups.closePopups(QVariant());
    if (reply.isSuccess()) {
        SuccessDialogOptions done;
        done.message = ports.window.translate(QStringLiteral("Gift request Rejected with success."));
        ports.popups.showSuccessDialog(done);
    } else {
        ports.popups.showErrorAlert(reply.errorMessage());
    }
}

} // namespace zivra::gifts
