/*
 * Carries the transfer forms' payee work over to the payee requests and popups. AppTransferPayees
 * forwards each operation to its request, while AppPayeePrompts runs the dialogs: it loads the
 * groups through the payee port it was given, lets the customer choose, and returns the choice to
 * the form. The prompts own neither the port nor the locale.
 */
#include "app_domestic_services.h"

#include "app_payees.h"
#include "favourite_payee_sheet_controller.h"

#include "payee_requests.h"

#include "popup_service.h"

namespace zivra::transfers {

QCoro::Task<QList<PayeeGroup>> AppTransferPayees::fetchGroups(std::optional<QString> type)
{
    // Only the groups leave this method; the other parts of the reply are not passed on to the
    // forms.
    const payees::PayeeGroupsReply reply = co_await payees::fetchPayeeGroups(std::move(type));
    co_return reply.groups;
}

QCoro::Task<ApiResponse> AppTransferPayees::createGroup(PayeeGroup group)
{
    return payees::createPayeeGroup(std::move(group));
}

QCoro::Task<ApiResponse> AppTransferPayees::addPayee(QString groupId, Payee payee)
{
    return payees::addPayeeToGroup(std::move(groupId), std::move(payee));
}

QCoro::Task<ApiResponse> AppTransferPayees::deletePayee(Payee payee)
{
    return payees::deletePayeeRequest(std::move(payee));
}

// Loads the payees of the kind, offers them in the sheet and gives the
// choice; none when there is no payee or the sheet was closed.
QCoro::Task<std::optional<Payee>> AppPayeePrompts::pickFavourite(QString payeeType, std::optional<QString> bankCode)
{
    // Deliberately not awaited: the groups are requested while the wait dialog is on screen,
    // instead of after it ends.
    QCoro::connect(showPleaseWait(), qApp, [](QVariant) {});
    // Both references are taken before the first wait. After it the coroutine works with these and
    // its own parameters, and no longer reads members through this object.
    TransferPayees &payeesPort = m_payees;
    const TransferLocale &locale = m_locale;
    const QList<PayeeGroup> groups = co_await payeesPort.fetchGroups(payeeType);
    const QList<Payee> payees = FavouritePayeeSheetController::payeesOf(groups, bankCode);
    if (payees.isEmpty()) {
        OverlayMessage notice;
        notice.kind = DialogKind::NORMAL;
        notice.message = QStringLiteral("You don't have any billers in your favorite list!");
        // Waits until the notice is closed, so the form gets its empty answer only after the
        // customer has seen why.
        co_await showOverlayMessage(std::move(notice));
        co_return std::nullopt;
    }
    // The coroutine owns the sheet's controller, and the view gets a bare pointer to it. It must
    // therefore live past the wait below, and chosen() is read before it is destroyed.
    auto sheet = std::make_unique<FavouritePayeeSheetController>(payees, payeeType == QLatin1String("INDIADOMESTIC"),
                                                                 payeesPort, locale);
    OverlayMessage m;
    m.kind = DialogKind::BOTTOMSHEET;
    m.content = QUrl(QStringLiteral("qrc:/Zivra/Transfers/FavouritePayeeSheet.qml"));
    m.contentProperties = {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(sheet.get())}};
    m.confirmText = QStringLiteral("Choose");
    // Confirming only reports true; the payee itself is read from the controller afterwards.
    // Closing the sheet without a value converts to false and gives no payee.
    m.onConfirm = []() -> QCoro::Task<QVariant> { co_return true; };
    m.dismissible = false;
    const QVariant chosen = co_await showOverlayMessage(std::move(m));
    if (!chosen.toBool())
        co_return std::nullopt;
    co_return sheet->chosen();
}

QCoro::Task<> AppPayeePrompts::askGroupFor(Payee payee)
{
    // Kept in a local so that the text lasts as long as the prompt that is awaited with it.
    const QString title = m_locale.translate(QStringLiteral("Add payee"));
    co_await payees::askGroupForPayee(std::move(payee), title);
}

} // namespace zivra::transfers
