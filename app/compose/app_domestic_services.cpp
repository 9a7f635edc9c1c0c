#include "app_domestic_services.h"

#include "favourite_payee_sheet_controller.h"

#include "lookup_requests.h"
#include "payee_requests.h"

#include "app_context.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "state/router.h"

#include <QDateTime>
#include <QPointer>

namespace zivra::transfers {

namespace {

QCoro::Task<QList<PayeeGroup>> payeeGroups(std::optional<QString> type)
{
    const payees::PayeeGroupsReply reply = co_await payees::fetchPayeeGroups(std::move(type));
    co_return reply.groups;
}

QString translated(QString key)
{
    return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
}

// Loads the payees of the kind, offers them in the sheet and gives the
// choice; none when there is no payee or the sheet was closed.
QCoro::Task<std::optional<Payee>> pickFavourite(QString payeeType, std::optional<QString> bankCode)
{
    QCoro::connect(showPleaseWait(), qApp, [](QVariant) {});
    const QList<PayeeGroup> groups = co_await payeeGroups(payeeType);
    const QList<Payee> payees = FavouritePayeeSheetController::payeesOf(groups, bankCode);
    if (payees.isEmpty()) {
        OverlayMessage notice;
        notice.kind = DialogKind::NORMAL;
        notice.message = QStringLiteral("You don't have any billers in your favorite list!");
        co_await showOverlayMessage(std::move(notice));
        co_return std::nullopt;
    }
    FavouritePayeeSheetController::Services services;
    services.deletePayee = [](Payee payee) { return payees::deletePayeeRequest(std::move(payee)); };
    services.translate = translated;
    auto sheet = std::make_unique<FavouritePayeeSheetController>(payees, payeeType == QLatin1String("INDIADOMESTIC"), services);
    OverlayMessage m;
    m.kind = DialogKind::BOTTOMSHEET;
    m.content = QUrl(QStringLiteral("qrc:/Zivra/Transfers/FavouritePayeeSheet.qml"));
    m.contentProperties = {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(sheet.get())}};
    m.confirmText = QStringLiteral("Choose");
    m.onConfirm = []() -> QCoro::Task<QVariant> { co_return true; };
    m.dismissible = false;
    const QVariant chosen = co_await showOverlayMessage(std::move(m));
    if (!chosen.toBool())
        co_return std::nullopt;
    co_return sheet->chosen();
}

QCoro::Task<> alertThenLeave(QString message)
{
    QPointer<state::Router> router(AppContext::instance() ? AppContext::instance()->router() : nullptr);
    co_await showErrorAlert(message);
    if (router)
        router->back();
}

} // namespace

void addDomesticServices(TransferServices &s)
{
    s.fetchBankCodes = [] { return flow::fetchBankCodes(QDateTime::currentMSecsSinceEpoch()); };
    s.fetchPayeeGroups = payeeGroups;
    s.createPayeeGroup = [](PayeeGroup group) { return payees::createPayeeGroup(std::move(group)); };
    s.addPayeeToGroup = [](QString groupId, Payee payee) {
        return payees::addPayeeToGroup(std::move(groupId), std::move(payee));
    };
    s.deletePayee = [](Payee payee) { return payees::deletePayeeRequest(std::move(payee)); };
    s.showErrorAndLeave = [](QString message) { runDetached(alertThenLeave(std::move(message))); };
    if (!s.pickFavouritePayee)
        s.pickFavouritePayee = pickFavourite;
    // The QR scanner page ("/app/qr") belongs to the cards feature: until it
    // is in the application the payment form offers no scan button.
}

} // namespace zivra::transfers
