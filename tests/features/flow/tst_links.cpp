// Shared links and QR codes: which texts are the bank's links (and their
// tokens), account numbers or merchant codes; the scanner's capture; the
// dispatch of a resolved link; the payment requests it carries.
#include "link_sharing.h"
#include "popup_service.h"
#include "process_kinds.h"
#include "shared_link_controller.h"
#include "state/location_query.h"

#include "core_fakes.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>
#include <QCoro/QCoroTimer>

using namespace zivra;
using namespace zivra::flow;

namespace {

QCoro::Task<> pause()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5);
    co_await timer;
}

const QString kBase = QStringLiteral("https://127.0.0.11:4437");

// What the controller asked of the rest of the application: every link
// port at once, and popups that record.
class Recorder final : public LinkServer, public LinkScanner, public LinkPayments, public LinkLauncher, public LinkLock
{
public:
    // The lock screen is up.
    bool lockUp = false;
    QStringList tokens;
    QStringList opened;
    QList<QVariant> scannerResults;
    QStringList replacedWith;
    fakes::FakePopups popups;
    struct Start
    {
        bool favourite = true;
        FlowCallback onDone;
        ProcessPtr process;
        FlowStartOptions options;
    };
    QList<Start> starts;
    // Replies by token; a token without one gets the "Unknown error" reply.
    QHash<QString, QByteArray> replies;
    // While set, fetches wait until released.
    bool holdFetch = false;
    bool released = false;

    QStringList errors() const { return popups.errors(); }
    int loadings() const { return int(popups.calls.count(QStringLiteral("wait"))); }
    int closes() const { return int(popups.calls.count(QStringLiteral("close"))); }

    QString baseUrl() const override { return kBase; }
    QCoro::Task<ApiResponse> fetchSharedLink(QString token) override
    {
        tokens << token;
        while (holdFetch && !released)
            co_await pause();
        co_return replies.contains(token) ? ApiResponse::parse(replies.value(token)) : ApiResponse::unknownError();
    }
    void close(const QVariant &result) override { scannerResults << result; }
    void replace(const QString &location) override { replacedWith << location; }
    bool startTransaction(bool favourite, FlowCallback onDone, ProcessPtr process, FlowStartOptions options) override
    {
        starts.append({favourite, std::move(onDone), std::move(process), std::move(options)});
        return true;
    }
    QCoro::Task<bool> openExternalLink(std::optional<QString> address) override
    {
        opened << address.value_or(QStringLiteral("<none>"));
        co_return true;
    }
    bool locked() const override { return lockUp; }
};

LinkServices servicesFor(const std::shared_ptr<Recorder> &r)
{
    return LinkServices{*r, *r, *r, *r, r->popups, *r};
}

QByteArray okReply(const char *payload)
{
    QJsonObject body = QJsonDocument::fromJson(payload).object();
    body.insert(QStringLiteral("status"),
                QJsonObject{{QStringLiteral("result"), QStringLiteral("SUCCESSFUL")},
                            {QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}}});
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

const char *const kAppRequest = R"({"sharingType": "transfer", "transferDetails": {"type": "app",
    "accountId": {"displayValue": "فاطمة العبسي", "value": "4020077777YERCUCI001"},
    "amount": {"amount": 15000, "currency": "YER"}, "purpose": "FAMILY", "remarks": "Rent share"}})";

} // namespace

class TestLinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void classify_data();
    void classify();
    void tokens_data();
    void tokens();
    void merchantTextIsQueryEncoded();
    void merchantTextReachesThePageWhole_data();
    void merchantTextReachesThePageWhole();
    void sharingLinks_data();
    void sharingLinks();
    void sharedTextGoesToTheClipboard();
    void captureIsHeldWhileResolving();
    void captureUnderTheLockIsDropped_data();
    void captureUnderTheLockIsDropped();
    void linkResolvedUnderTheLockOpensNothing_data();
    void linkResolvedUnderTheLockOpensNothing();
    void dispatch_data();
    void dispatch();
    void handlersOfOtherFeatures();
    void appRequestBuildsTheTransfer();
    void invoicesRunTheirKinds();
    void qvzRedirectOnlyWhenTheReplyHasOne();
};

void TestLinks::classify_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("kind");

    const int ignored = int(CodeKind::ignored), account = int(CodeKind::accountNumber), link = int(CodeKind::sharedLink),
              merchant = int(CodeKind::merchantCode);
    QTest::newRow("own link") << "https://127.0.0.11:4437/sharing/APPREQ7Q2" << "" << link;
    QTest::newRow("own link, host in capitals") << "HTTPS://127.0.0.11:4437/sharing/T" << "" << link;
    QTest::newRow("own link with query") << "https://127.0.0.11:4437/sharing/T?x=1#top" << "" << link;
    QTest::newRow("other port") << "https://127.0.0.11:4438/sharing/T" << "" << ignored;
    QTest::newRow("default port is another port") << "https://127.0.0.11/sharing/T" << "" << ignored;
    QTest::newRow("other host") << "https://127.0.0.12:4437/sharing/T" << "" << ignored;
    QTest::newRow("plain http") << "http://127.0.0.11:4437/sharing/T" << "" << ignored;
    QTest::newRow("base as a prefix of the host") << "https://127.0.0.11:4437.evil.example/sharing/T" << "" << ignored;
    QTest::newRow("base inside another link") << "https://evil.example/?next=https://127.0.0.11:4437/sharing/T" << ""
                                              << ignored;
    QTest::newRow("base inside the path") << "https://evil.example/https://127.0.0.11:4437/sharing/T" << "" << ignored;
    QTest::newRow("user part before the host") << "https://127.0.0.11:4437@evil.example/sharing/T" << "" << ignored;
    QTest::newRow("merchant code") << "000201beneCode=7788;beneName=Shop" << "" << merchant;
    QTest::newRow("merchant code on another server") << "https://evil.example/pay?beneCode=1" << "" << merchant;
    QTest::newRow("plain text") << "hello" << "" << ignored;
    QTest::newRow("empty") << "" << "" << ignored;
    QTest::newRow("digits outside domestic mode") << "4020012345" << "" << ignored;
    QTest::newRow("domestic 10 digits") << "4020012345" << "domestic" << account;
    QTest::newRow("domestic 1 digit") << "7" << "domestic" << account;
    QTest::newRow("domestic 20 digits") << "12345678901234567890" << "domestic" << account;
    QTest::newRow("domestic 21 digits") << "123456789012345678901" << "domestic" << ignored;
    QTest::newRow("domestic letters") << "40200A2345" << "domestic" << ignored;
    QTest::newRow("domestic inner blank") << "40200 12345" << "domestic" << ignored;
    QTest::newRow("domestic trailing line break") << "4020012345\n" << "domestic" << ignored;
    QTest::newRow("domestic Arabic-Indic digits") << QString::fromUtf8("٤٠٢٠") << "domestic" << ignored;
    QTest::newRow("domestic empty") << "" << "domestic" << ignored;
    QTest::newRow("domestic ignores links") << "https://127.0.0.11:4437/sharing/T" << "domestic" << ignored;
}

void TestLinks::classify()
{
    QFETCH(QString, text);
    QFETCH(QString, mode);
    QFETCH(int, kind);
    QCOMPARE(int(classifyCode(text, mode, kBase)), kind);
}

void TestLinks::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("token");

    QTest::newRow("last segment") << "https://127.0.0.11:4437/sharing/APPREQ7Q2" << "APPREQ7Q2";
    QTest::newRow("trailing slash") << "https://127.0.0.11:4437/sharing/APPREQ7Q2/" << "APPREQ7Q2";
    QTest::newRow("query and fragment left out") << "https://127.0.0.11:4437/sharing/T1?lang=ar#x" << "T1";
    QTest::newRow("deeper path") << "https://127.0.0.11:4437/a/b/c/T2" << "T2";
    QTest::newRow("encoded segment decoded once") << "https://127.0.0.11:4437/sharing/A%26B" << "A&B";
    QTest::newRow("no path") << "https://127.0.0.11:4437" << "";
    QTest::newRow("only slashes") << "https://127.0.0.11:4437///" << "";
    QTest::newRow("not an address") << "https://exa mple/x" << "";
}

void TestLinks::tokens()
{
    QFETCH(QString, text);
    QFETCH(QString, token);
    QCOMPARE(linkToken(text), token);
}

void TestLinks::merchantTextIsQueryEncoded()
{
    const QString text = QStringLiteral("beneCode=77&beneName=Aden Shop#1+2");
    const QString route = merchantRoute(text);
    QVERIFY(route.startsWith(QLatin1String("/app/sharing/merchant?qrScanText=")));
    const QString encoded = route.mid(route.indexOf(QLatin1Char('=')) + 1);
    QVERIFY(!encoded.contains(QLatin1Char('&')) && !encoded.contains(QLatin1Char('#')) && !encoded.contains(QLatin1Char(' ')));
    QCOMPARE(QUrl::fromPercentEncoding(encoded.toUtf8()), text);

    auto r = std::make_shared<Recorder>();
    SharedLinkController links(servicesFor(r));
    links.handleScannedCode({QStringLiteral("nothing"), text});
    QCOMPARE(r->replacedWith, QStringList{route});
    QVERIFY(!links.holdingCapture());
}

// A merchant's text reaches the page as it was scanned, whatever its
// characters; one the page's route cannot carry whole is no merchant code.
void TestLinks::merchantTextReachesThePageWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("merchant");
    const QString json = QStringLiteral(R"({"beneCode":"7788","beneName":"%1"})");
    QTest::newRow("arabic name") << json.arg(QString::fromUtf8("متجر عدن")) << true;
    QTest::newRow("reserved characters") << json.arg("A&B=C?D#E%25F+G/H") << true;
    QTest::newRow("an emoji") << json.arg(QString::fromUtf8("Shop \xF0\x9F\x9B\x92")) << true;
    QTest::newRow("a line break and a tab") << json.arg("Shop\n\tAden") << true;
    QTest::newRow("a noncharacter U+FFFF") << json.arg(QStringLiteral("Shop") + QChar(0xFFFF)) << false;
    QTest::newRow("a noncharacter U+FFFE") << json.arg(QChar(0xFFFE) + QStringLiteral("Shop")) << false;
    QTest::newRow("a noncharacter U+FDD0") << json.arg(QStringLiteral("Sh") + QChar(0xFDD0) + QStringLiteral("op")) << false;
    QTest::newRow("a lone high surrogate") << json.arg(QStringLiteral("Shop") + QChar(0xD83D)) << false;
    QTest::newRow("a lone low surrogate") << json.arg(QChar(0xDC00) + QStringLiteral("Shop")) << false;
}

void TestLinks::merchantTextReachesThePageWhole()
{
    QFETCH(QString, text);
    QFETCH(bool, merchant);
    QCOMPARE(classifyCode(text, QString(), kBase) == CodeKind::merchantCode, merchant);
    auto r = std::make_shared<Recorder>();
    SharedLinkController links(servicesFor(r));
    QCOMPARE(links.handleScannedCode({text}), merchant);
    QVERIFY(!links.holdingCapture());
    if (!merchant) {
        QVERIFY(r->replacedWith.isEmpty());
        return;
    }
    QCOMPARE(r->replacedWith.size(), 1);
    QCOMPARE(state::locationQuery(r->replacedWith.first()).value("qrScanText").toString(), text);
}

void TestLinks::sharingLinks_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("link");

    QTest::newRow("token") << kBase << "GT100" << kBase + "/sharing/GT100";
    QTest::newRow("base with a slash") << kBase + "/" << "GT100" << kBase + "/sharing/GT100";
    QTest::newRow("reserved characters encoded") << kBase << "A?B#C" << kBase + "/sharing/A%3FB%23C";
    QTest::newRow("no token, no link") << kBase << "" << "";
}

void TestLinks::sharingLinks()
{
    QFETCH(QString, base);
    QFETCH(QString, token);
    QFETCH(QString, link);
    QCOMPARE(sharingLink(base, token), link);
    // The link's own token comes back out of it, and it is one of ours.
    if (!link.isEmpty()) {
        QCOMPARE(linkToken(link), token);
        QCOMPARE(classifyCode(link, QString(), kBase), CodeKind::sharedLink);
    }
}

void TestLinks::sharedTextGoesToTheClipboard()
{
    class Clipboard final : public FlowClipboard
    {
    public:
        QStringList copied;
        void copy(const QString &text) override { copied << text; }
    } clipboard;
    class Bars final : public FlowOverlays
    {
    public:
        QList<QVariantMap> bars;
        QCoro::Task<QVariant> showSheet(AvatarSheetOptions) override { co_return QVariant(); }
        bool showOverPage(const QUrl &, const QVariantMap &, std::function<void()>) override { return false; }
        void showBar(const QUrl &, const QVariantMap &properties, int) override { bars << properties; }
    } overlays;

    shareText(clipboard, overlays, QString());
    QVERIFY(clipboard.copied.isEmpty());
    QVERIFY(overlays.bars.isEmpty());

    shareText(clipboard, overlays, kBase + QStringLiteral("/sharing/GT100"));
    QCOMPARE(clipboard.copied, QStringList{kBase + QStringLiteral("/sharing/GT100")});
    QCOMPARE(overlays.bars.size(), 1);
    QCOMPARE(overlays.bars.first().value(QStringLiteral("text")).toString(), QStringLiteral("Link copied to clipboard"));
}

void TestLinks::captureIsHeldWhileResolving()
{
    auto r = std::make_shared<Recorder>();
    r->holdFetch = true;
    r->replies.insert(QStringLiteral("T1"), okReply(kAppRequest));
    SharedLinkController links(servicesFor(r));

    // Texts of a capture that hold nothing usable leave the scanner open.
    links.handleScannedCode({QStringLiteral("hello"), QStringLiteral("https://evil.example/sharing/X")});
    QVERIFY(!links.holdingCapture());
    QVERIFY(r->scannerResults.isEmpty());
    QVERIFY(r->tokens.isEmpty());

    links.handleScannedCode({QStringLiteral("https://127.0.0.11:4437/sharing/T1"), QStringLiteral("https://127.0.0.11:4437/sharing/T2")});
    QVERIFY(links.holdingCapture());
    QCOMPARE(r->scannerResults.size(), 1); // the scanner closes
    QCOMPARE(r->tokens, QStringList{QStringLiteral("T1")}); // the first usable code only
    // Further captures are ignored while it is held.
    links.handleScannedCode({QStringLiteral("https://127.0.0.11:4437/sharing/T3")});
    QCOMPARE(r->tokens.size(), 1);

    r->released = true;
    QTRY_VERIFY(!links.holdingCapture());
    QCOMPARE(r->starts.size(), 1);

    // Domestic mode hands back exactly the digits.
    links.handleScannedCode({QStringLiteral("12 34"), QStringLiteral("4020012345")}, QStringLiteral("domestic"));
    QCOMPARE(r->scannerResults.last().toString(), QStringLiteral("4020012345"));
    QVERIFY(!links.holdingCapture());
}

void TestLinks::captureUnderTheLockIsDropped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mode");
    QTest::newRow("merchant code") << "beneCode=M-1042&amount=500" << "";
    QTest::newRow("own link") << "https://127.0.0.11:4437/sharing/T1" << "";
    QTest::newRow("account number") << "4020012345" << "domestic";
}

// A capture that reaches the controller while the lock screen is up (a
// paste sheet's Continue, a scanner's last frame) opens nothing, asks
// nothing of the server and holds nothing for later.
void TestLinks::captureUnderTheLockIsDropped()
{
    QFETCH(QString, text);
    QFETCH(QString, mode);
    auto r = std::make_shared<Recorder>();
    r->replies.insert(QStringLiteral("T1"), okReply(kAppRequest));
    SharedLinkController links(servicesFor(r));
    r->lockUp = true;
    QVERIFY(!links.handleScannedCode({text}, mode));
    QTest::qWait(20);
    QVERIFY(r->replacedWith.isEmpty());
    QVERIFY(r->scannerResults.isEmpty());
    QVERIFY(r->tokens.isEmpty());
    QVERIFY(r->starts.isEmpty());
    QVERIFY(r->popups.calls.isEmpty());
    QVERIFY(!links.holdingCapture());

    // Unlocked, the same capture is handled.
    r->lockUp = false;
    QVERIFY(links.handleScannedCode({text}, mode));
    QTRY_VERIFY(!r->replacedWith.isEmpty() || !r->scannerResults.isEmpty());
}

void TestLinks::linkResolvedUnderTheLockOpensNothing_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("starts"); // unlocked
    QTest::newRow("payment request") << okReply(kAppRequest) << 1;
    QTest::newRow("gift") << okReply(R"({"sharingType": "gift"})") << 0;
}

// The lock comes while a link's token is resolved: the payment it carries
// or the page another feature opens for it is not opened under the lock.
void TestLinks::linkResolvedUnderTheLockOpensNothing()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, starts);
    auto r = std::make_shared<Recorder>();
    r->holdFetch = true;
    r->replies.insert(QStringLiteral("T1"), reply);
    SharedLinkController links(servicesFor(r));
    int handled = 0;
    links.setGiftHandler([&handled](const ApiResponse &) { ++handled; });
    QVERIFY(links.handleScannedCode({QStringLiteral("https://127.0.0.11:4437/sharing/T1")}));
    QCOMPARE(r->tokens.size(), 1);
    r->lockUp = true;
    r->released = true;
    QTRY_VERIFY(!links.holdingCapture());
    QTest::qWait(20);
    QVERIFY(r->starts.isEmpty());
    QCOMPARE(handled, 0);
    QVERIFY(r->errors().isEmpty());

    // Unlocked, the next capture of the link is opened.
    r->lockUp = false;
    r->holdFetch = false;
    QVERIFY(links.handleScannedCode({QStringLiteral("https://127.0.0.11:4437/sharing/T1")}));
    QTRY_VERIFY(!links.holdingCapture());
    QCOMPARE(int(r->starts.size()), starts);
    QCOMPARE(handled, 1 - starts);
}

void TestLinks::dispatch_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("error"); // "" when none
    QTest::addColumn<int>("starts");

    const QString cannot = QStringLiteral("Can't handle this type of link/qr, please update the app!");
    QTest::newRow("payment request") << okReply(kAppRequest) << "" << 1;
    QTest::newRow("transfer without details") << okReply(R"({"sharingType": "transfer"})") << cannot << 0;
    QTest::newRow("unknown type") << okReply(R"({"sharingType": "voucher"})") << cannot << 0;
    QTest::newRow("no type") << okReply(R"({"data": {"accountName": "x"}})") << cannot << 0;
    QTest::newRow("account without its handler") << okReply(R"({"sharingType": "account", "data": {}})") << cannot << 0;
    QTest::newRow("gift request without its handler") << okReply(R"({"sharingType": "giftRequest"})") << cannot << 0;
    QTest::newRow("expired link") << QByteArray(R"({"message": {"code": "DIGX_SHARE_EXPIRED", "title": "This link has expired"}})")
                                  << "This link has expired" << 0;
    QTest::newRow("transport failure") << QByteArray(R"({"status": 0, "messages": ["No internet connection"]})")
                                       << "No internet connection" << 0;
    QTest::newRow("not JSON") << QByteArray("<html>") << "Unknown error" << 0;
    QTest::newRow("unsupported payment kind")
        << okReply(R"({"sharingType": "transfer", "transferDetails": {"type": "BILLPAYMENT"}})")
        << "This process not supported in this version, please update the app!" << 0;
    QTest::newRow("payment kind missing")
        << okReply(R"({"sharingType": "transfer", "transferDetails": {"remarks": "x"}})")
        << "This process not supported in this version, please update the app!" << 0;
}

void TestLinks::dispatch()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, error);
    QFETCH(int, starts);

    auto r = std::make_shared<Recorder>();
    r->replies.insert(QStringLiteral("TOKEN"), reply);
    SharedLinkController links(servicesFor(r));
    links.handleScannedCode({QStringLiteral("https://127.0.0.11:4437/sharing/TOKEN")});
    QTRY_VERIFY(!links.holdingCapture());
    QCOMPARE(r->loadings(), 1);
    QCOMPARE(r->errors(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(r->starts.size(), starts);
    if (starts)
        QVERIFY(!r->starts.first().favourite);
}

void TestLinks::handlersOfOtherFeatures()
{
    auto r = std::make_shared<Recorder>();
    r->replies.insert(QStringLiteral("A"), okReply(R"({"sharingType": "account", "data": {"accountNumber": "4040066666YERCUCI001"}})"));
    r->replies.insert(QStringLiteral("G"), okReply(R"({"sharingType": "gift", "giftDetails": {"id": "G-4"}})"));
    r->replies.insert(QStringLiteral("R"), okReply(R"({"sharingType": "giftRequest", "giftRequest": {"id": "R-1"}})"));
    SharedLinkController links(servicesFor(r));
    QStringList seen;
    links.setAccountHandler([&seen](const ApiResponse &reply) {
        seen << QStringLiteral("account ") + reply.data->value(QStringLiteral("accountNumber")).toString();
    });
    links.setGiftHandler([&seen](const ApiResponse &reply) { seen << (reply.giftDetails ? QStringLiteral("gift") : QStringLiteral("no gift")); });
    links.setGiftRequestHandler([&seen](const ApiResponse &) { seen << QStringLiteral("request"); });
    for (const char *token : {"A", "G", "R"}) {
        links.handleScannedCode({kBase + QStringLiteral("/sharing/") + QLatin1String(token)});
        QTRY_VERIFY(!links.holdingCapture());
    }
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen.first(), QStringLiteral("account 4040066666YERCUCI001"));
    QCOMPARE(seen.last(), QStringLiteral("request"));
    QVERIFY(r->errors().isEmpty());
    QCOMPARE(r->closes(), 3); // the loading overlay goes before the handler's own popup
}

void TestLinks::appRequestBuildsTheTransfer()
{
    auto r = std::make_shared<Recorder>();
    SharedLinkController links(servicesFor(r));
    int done = 0;
    const ApiResponse reply = ApiResponse::parse(okReply(kAppRequest));
    links.handlePaymentRequest([&done](const ApiResponse &) { ++done; }, *reply.transferDetails);
    QCOMPARE(r->starts.size(), 1);
    auto *transfer = dynamic_cast<TransferProcess *>(r->starts.first().process.get());
    QVERIFY(transfer);
    QVERIFY(transfer->requirePin());
    QVERIFY(!transfer->useGivenAccount()); // the customer chooses the debit account
    const InternalTransferRequest &request = transfer->request();
    QCOMPARE(request.paymentType, QStringLiteral("INTERNALFT"));
    QCOMPARE(*request.payee.accountNumber, QStringLiteral("4020077777YERCUCI001"));
    QCOMPARE(*request.payee.accountName, QString::fromUtf8("فاطمة العبسي"));
    QCOMPARE(*request.payee.nickName, QString::fromUtf8("فاطمة العبسي"));
    QCOMPARE(*request.payee.transferMode, QStringLiteral("ACC"));
    QCOMPARE(*request.payout.amount->amount, 15000.0);
    QCOMPARE(*request.payout.purpose, QStringLiteral("FAMILY"));
    QCOMPARE(*request.payout.remarks, QStringLiteral("Rent share"));
    r->starts.first().onDone(ApiResponse());
    QCOMPARE(done, 1);
    r->starts.first().options.onFail(ApiResponse()); // a failure does nothing more
    QCOMPARE(done, 1);
    QVERIFY(r->opened.isEmpty());
}

void TestLinks::invoicesRunTheirKinds()
{
    auto r = std::make_shared<Recorder>();
    SharedLinkController links(servicesFor(r));
    TransactionItem sdk = TransactionItem::fromJson(QJsonDocument::fromJson(R"({"type": "sdk", "id": "INV-SDK-51",
        "amount": {"amount": 4200, "currency": "YER"}})").object());
    links.handlePaymentRequest({}, sdk);
    QVERIFY(dynamic_cast<SdkPaymentProcess *>(r->starts.last().process.get()));
    QCOMPARE(*dynamic_cast<SdkPaymentProcess *>(r->starts.last().process.get())->item().id, QStringLiteral("INV-SDK-51"));
    TransactionItem qvz = sdk;
    qvz.type = TransactionTypes::qvzPayment;
    links.handlePaymentRequest({}, qvz);
    QVERIFY(dynamic_cast<QvzPaymentProcess *>(r->starts.last().process.get()));
    QCOMPARE(r->starts.size(), 2);
    QVERIFY(!r->starts.last().favourite);
}

void TestLinks::qvzRedirectOnlyWhenTheReplyHasOne()
{
    auto r = std::make_shared<Recorder>();
    SharedLinkController links(servicesFor(r));
    TransactionItem qvz;
    qvz.type = TransactionTypes::qvzPayment;
    links.handlePaymentRequest({}, qvz);
    const Recorder::Start &start = r->starts.first();
    start.options.onFail(ApiResponse::parse(QByteArray(R"({"message": {"code": "Error", "title": "Payment cancelled by user!"}})")));
    QVERIFY(r->opened.isEmpty());
    start.onDone(ApiResponse::parse(okReply(R"({"redirectUrl": "https://shop.qvz.example/orders/88/done"})")));
    QCOMPARE(r->opened, QStringList{QStringLiteral("https://shop.qvz.example/orders/88/done")});
    start.options.onFail(ApiResponse::parse(okReply(R"({"redirectUrl": "https://shop.qvz.example/orders/88/failed"})")));
    QCOMPARE(r->opened.size(), 2);
}

#include "zivra_test_main.h"
QTEST_MAIN(TestLinks)
#include "tst_links.moc"
