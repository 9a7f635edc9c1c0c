// A payment request taken the way a customer gets one, end to end: the real
// application in the host's window against the sandbox over loopback HTTPS.
// The customer signs in as "demo", pastes the shared link into the
// scanner's stand-in, sees only the accounts the request accepts, picks the
// other north account, confirms, clicks a wrong PIN (the pad says how many
// tries are left) and types the right one in Arabic-Indic digits,
// and copies the reference from the success dialog. The parent checks on
// the sandbox that one payment was confirmed and the balance moved.
// In another session the customer pays an invoice and a Qvz shop's payment
// from their links: each asks the payment PIN after "Confirm", as every
// payment to someone else does, and is paid once the PIN is typed.
// In a second session, links that end without a payment follow one another:
// a request for a dormant account, a shared account whose prompt answers,
// and a request in a currency without a usable account, whose dialog offers
// to open one; each answers its buttons at once.
//
// The child drives the window only: items are found by objectName, clicked
// with the mouse and typed into with the keyboard.
#include "sandbox_process.h"
#include "window_driver.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QJSValue>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

using namespace window_driver;

namespace {

const char *const kPin = "2468";
const char *const kToken = "APPREQ7Q2";
// The chooser names accounts by their nicknames: the south YER account
// (3010012345YERCUCI002) and the other north one (4040012345YERCUCC005).
const char *const kSouthYer = "Aden";
const char *const kOtherNorthYer = "Savings";

// What a dropdown shows: its own text while nothing is chosen, else the
// chosen entry's label.
QString shownChoice(QQuickItem *dropdown)
{
    if (!dropdown)
        return {};
    const QString display = dropdown->property("displayText").toString();
    if (!display.isEmpty())
        return display;
    QVariant items = dropdown->property("items");
    if (items.canConvert<QJSValue>())
        items = items.value<QJSValue>().toVariant();
    const QVariantList list = items.toList();
    const int index = dropdown->property("selectedIndex").toInt();
    return index >= 0 && index < list.size() ? list.at(index).toMap().value(QStringLiteral("text")).toString() : QString();
}

// Outside addresses the application opens reach the desktop through the
// url_launcher plug-in; here they are recorded instead of opened.
class RecordingOpener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

void enterPin(const QString &pin)
{
    waitFor(QStringLiteral("paymentPinPopup"));
    for (const QChar digit : pin)
        click(QStringLiteral("pinKey_") + digit);
}

// Prepared rows on the sheet: its busy cover has gone.
void waitForRows(const std::string &what)
{
    waitUntil([] { return findItem(QStringLiteral("rowsBusy")) == nullptr; }, what);
}

// The scanner's stand-in again, with another shared link.
void pasteLink(const QString &base, const QString &token)
{
    click(QStringLiteral("pasteCodeButton"), 60000);
    clickField(waitFor(QStringLiteral("pasteCodeField")));
    QTest::keyClick(engineWindow(), Qt::Key_A, Qt::ControlModifier);
    typeText(base + QStringLiteral("/sharing/") + token);
    click(QStringLiteral("pasteCodeContinue"));
}

void payRequestLink()
{
    const QString base = qEnvironmentVariable("ZIVRA_E2E_BASE_URLS").split(QLatin1Char(',')).first();
    passFirstStart();
    signIn(demoCustomer());

    // The scanner's stand-in on the signed-in home: a text that is no link
    // first, then the request's link.
    click(QStringLiteral("pasteCodeButton"), 60000);
    type(QStringLiteral("pasteCodeField"), QStringLiteral("hello"));
    click(QStringLiteral("pasteCodeContinue"));
    waitUntil([] { return !textOf(QStringLiteral("pasteCodeError")).isEmpty(); }, "the paste error");
    clickField(waitFor(QStringLiteral("pasteCodeField")));
    QTest::keyClick(engineWindow(), Qt::Key_A, Qt::ControlModifier);
    typeText(base + QStringLiteral("/sharing/") + QString::fromLatin1(kToken));
    click(QStringLiteral("pasteCodeContinue"));

    // The review: only the north YER accounts are offered.
    waitFor(QStringLiteral("transactionSheet"), 60000);
    waitForRows("the prepared rows");
    QQuickItem *chooser = waitFor(QStringLiteral("accountChooser"));
    require(!shownChoice(chooser).contains(QLatin1String(kOtherNorthYer)), "the first north account comes chosen");
    click(chooser);
    waitUntil([] { return !findItems(QStringLiteral("dropdownItem_")).isEmpty(); }, "the account menu");
    QQuickItem *other = nullptr;
    QStringList labels;
    for (QQuickItem *item : findItems(QStringLiteral("dropdownItem_"))) {
        const QString label = textOf(item);
        labels << label;
        require(!label.contains(QLatin1String(kSouthYer)), "the south YER account is not offered");
        if (label.contains(QLatin1String(kOtherNorthYer)))
            other = item;
    }
    require(other != nullptr, "the other north YER account is offered (offered: "
                                  + labels.join(QLatin1String(" | ")).toStdString() + ")");
    // The menu lies inside the window, where a hand can reach it.
    const QPointF centre = other->mapToScene(QPointF(other->width() / 2, other->height() / 2));
    require(engineWindow()->contentItem()->contains(centre), "the menu entry lies inside the window");
    click(other);
    waitUntil([] { return shownChoice(findItem(QStringLiteral("accountChooser"))).contains(QLatin1String(kOtherNorthYer)); },
              "the chosen account shown");
    waitForRows("the rows prepared again");

    click(QStringLiteral("confirmButton"));
    // The pad is a box of its own over the review, inside the window.
    QQuickItem *pad = waitFor(QStringLiteral("paymentPinPopup"));
    const QRectF box = pad->mapRectToScene(QRectF(0, 0, pad->width(), pad->height()));
    require(QRectF(QPointF(0, 0), QSizeF(engineWindow()->size())).contains(box), "the PIN pad lies inside the window");
    enterPin(QStringLiteral("1111"));
    // A wrong PIN: the pad stays, says how many tries are left and empties
    // its dots (read, never driven).
    waitUntil([] { return !textOf(QStringLiteral("pinPadError")).isEmpty(); }, "the wrong PIN said");
    require(textOf(QStringLiteral("pinPadError")).contains(QLatin1Char('4')),
            "the attempts left are said (" + textOf(QStringLiteral("pinPadError")).toStdString() + ")");
    require(findItem(QStringLiteral("paymentPinPopup")) != nullptr, "the pad stays after a wrong PIN");
    waitUntil([] {
        QQuickItem *padView = findItem(QStringLiteral("pinPad"));
        QObject *controller = padView ? padView->property("controller").value<QObject *>() : nullptr;
        return controller && controller->property("entered").toInt() == 0;
    }, "the dots emptied");
    // The right PIN from the keyboard, in Arabic-Indic digits.
    typeText(QStringLiteral("\u0662\u0664\u0666\u0668"));

    // The success dialog with the reference lines; the id is copied, and
    // the snack bar that says so leaves the dialog as it was.
    QQuickItem *id = waitFor(QStringLiteral("externalReferenceId"), 60000);
    require(!textOf(waitFor(QStringLiteral("referenceNumberValue"))).isEmpty(), "the reference number is shown");
    const QString external = textOf(id);
    require(!external.isEmpty(), "the external reference is shown");
    QQuickItem *dialog = waitFor(QStringLiteral("dialogCard"));
    QGuiApplication::clipboard()->clear();
    click(QStringLiteral("copyReference"));
    waitUntil([&] { return QGuiApplication::clipboard()->text() == external; }, "the copied reference");
    waitFor(QStringLiteral("snackBar"));
    require(findItem(QStringLiteral("dialogCard")) == dialog, "the dialog stays the same under the snack bar");
    std::cout << "external reference: " << external.toStdString() << std::endl;
    click(QStringLiteral("cornerClose"));
    waitUntil([] { return findItem(QStringLiteral("externalReferenceId")) == nullptr; }, "the dialog to close");
}

// A popup of the window's own overlay (the paste entry's) that is still up,
// even while it fades out: it takes every press meant for what lies under it.
bool modalPopupUp()
{
    for (QQuickItem *item : allItems()) {
        if (QByteArray(item->metaObject()->className()) == "QQuickPopupItem" && item->isVisible())
            return true;
    }
    return false;
}

// The links that end without a payment, one after another in one session:
// a request for an account that is dormant, a shared account, and a request
// in a currency the customer may open an account of. Each dialog answers
// its buttons, whatever came before it.
void linksWithoutPayment()
{
    const QString base = qEnvironmentVariable("ZIVRA_E2E_BASE_URLS").split(QLatin1Char(',')).first();
    passFirstStart();
    signIn(demoCustomer());

    // The SAR account is dormant: the alert says so and its corner closes it.
    pasteLink(base, QStringLiteral("APPREQSAR"));
    waitUntil([] { return textOf(QStringLiteral("dialogMessage")).contains(QLatin1String("dormant")); }, "the dormant SAR account's alert");
    require(!modalPopupUp(), "the paste entry has gone");
    click(QStringLiteral("cornerClose"));
    waitUntil([] { return findItem(QStringLiteral("dialogCard")) == nullptr; }, "the dormant alert to close");

    // A shared account: the prompt to keep it answers to clicks; a new group
    // opens the group editor.
    pasteLink(base, QStringLiteral("ACCSHARE3"));
    waitFor(QStringLiteral("saveToGroupView"), 60000);
    require(textOf(QStringLiteral("promptAccountNumber")).contains(QLatin1String("4040066666YERCUCI001")), "the shared account's number in the prompt");
    require(!modalPopupUp(), "the paste entry has gone");
    click(QStringLiteral("newGroupButton"));
    waitUntil([] { return currentRoute().startsWith(QLatin1String("/app/groups/add")); }, "the group editor");
    require(findItem(QStringLiteral("saveToGroupView")) == nullptr, "the prompt has closed");
    click(QStringLiteral("formBackButton"));
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "home again");

    // A request in a currency without a usable account that the customer
    // may open: the dialog names the currency and "Yes" opens the currency
    // account's opening.
    pasteLink(base, QStringLiteral("APPREQEUR"));
    waitUntil([] { return textOf(QStringLiteral("dialogMessage")).contains(QLatin1String("Required [EUR]")); }, "the missing EUR account's message");
    require(!modalPopupUp(), "the paste entry has gone");
    click(QStringLiteral("confirmButton"));
    waitUntil([] { return currentRoute().startsWith(QLatin1String("/app/currency/add/EUR")); }, "the EUR account's opening");
    require(findItem(QStringLiteral("transactionSheet")) == nullptr, "no review without an account");
}

// A payment link of a shop or an invoice: reviewed, confirmed, and paid only
// after the PIN.
void confirmWithPin(const std::string &what)
{
    waitFor(QStringLiteral("transactionSheet"), 60000);
    waitForRows("the rows of " + what);
    click(QStringLiteral("confirmButton"));
    waitFor(QStringLiteral("paymentPinPopup"), 15000);
    require(findItem(QStringLiteral("receiptView")) == nullptr, "nothing paid before the PIN (" + what + ")");
    enterPin(QString::fromLatin1(kPin));
}

void payInvoiceLinks()
{
    const QString base = qEnvironmentVariable("ZIVRA_E2E_BASE_URLS").split(QLatin1Char(',')).first();
    passFirstStart();
    signIn(demoCustomer());

    pasteLink(base, QStringLiteral("SDKINV51"));
    confirmWithPin("the invoice");
    waitFor(QStringLiteral("dialogCard"), 60000);
    click(QStringLiteral("cornerClose"));
    waitUntil([] { return findItem(QStringLiteral("dialogCard")) == nullptr; }, "the invoice's success to close");
    std::cout << "step: the invoice paid with the PIN" << std::endl;

    pasteLink(base, QStringLiteral("QVZINV88"));
    confirmWithPin("the shop's payment");
    waitFor(QStringLiteral("receiptView"), 60000);
    click(QStringLiteral("receiptClose"));
    waitUntil([] { return findItem(QStringLiteral("receiptView")) == nullptr; }, "the receipt to close");
    std::cout << "step: the shop's payment paid with the PIN" << std::endl;
}

int runPayInvoices()
{
    RecordingOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener, "open");
    const int code = window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), payInvoiceLinks);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    return code;
}

int runPayRequest()
{
    // Outside addresses the application opens are recorded, not opened.
    RecordingOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener, "open");
    const int code = window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), payRequestLink);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    return code;
}

int runLinksWithoutPayment()
{
    return window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), linksWithoutPayment);
}

} // namespace

class TestFlowE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    QTemporaryDir m_profile;
    QTemporaryDir m_secondProfile;
    QTemporaryDir m_invoiceProfile;

    // Each phase is a first start on a profile of its own.
    ChildRun start(const QString &phase, const QTemporaryDir &profile)
    {
        const QProcessEnvironment env = m_sandbox.childEnvironment(profileEnvironment(profile.path()), phase);
        return runChild(env);
    }

    // The test's message keeps only a line of the child's output: the end of
    // it goes to the log as well.
    static void reportFailedChild(const ChildRun &run)
    {
        if (!run.passed)
            std::cerr << run.output.right(4000).toStdString() << std::endl;
    }

    double balanceOf(const QString &account)
    {
        return m_sandbox.control("/control/payments/balance?account=" + account).value("balance").toDouble();
    }

    int requestsTo(const QString &method, const QString &pathPrefix)
    {
        int count = 0;
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            const QJsonObject request = entry.toObject();
            count += request.value("method").toString() == method
                    && request.value("path").toString().startsWith(pathPrefix)
                ? 1
                : 0;
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_secondProfile.isValid());
        QVERIFY(m_invoiceProfile.isValid());
        QVERIFY(m_sandbox.start());
    }

    void paymentRequestLink()
    {
        const double before = balanceOf(QStringLiteral("4040012345YERCUCC005"));
        const ChildRun run = start(QStringLiteral("pay-request"), m_profile);
        reportFailedChild(run);
        // The end of the child's output, where the phase says how it went.
        QVERIFY2(run.passed, qPrintable(run.output.right(3000)));
        // The link was resolved once, prepared for the first account and
        // again for the chosen one, and confirmed exactly once.
        QCOMPARE(requestsTo("GET", "/digx/v1/switch/sharing"), 1);
        QVERIFY(requestsTo("POST", "/digx/v1/payments/generic") >= 2);
        QCOMPARE(requestsTo("PATCH", "/digx/v1/switch/transfer/"), 1);
        // The request's amount left the chosen account.
        QCOMPARE(balanceOf(QStringLiteral("4040012345YERCUCC005")), before - 15000.0);
    }

    void invoiceLinksAskThePin()
    {
        const int invoices = requestsTo("PATCH", "/digx/v1/switch/invoice/");
        const int transfers = requestsTo("PATCH", "/digx/v1/switch/transfer/");
        const ChildRun run = start(QStringLiteral("pay-invoices"), m_invoiceProfile);
        reportFailedChild(run);
        QVERIFY2(run.passed, qPrintable(run.output.right(3000)));
        // Each was confirmed exactly once.
        QCOMPARE(requestsTo("PATCH", "/digx/v1/switch/invoice/") - invoices, 1);
        QCOMPARE(requestsTo("PATCH", "/digx/v1/switch/transfer/") - transfers, 1);
    }

    void linksWithoutPayment()
    {
        const int shared = requestsTo("GET", "/digx/v1/switch/sharing");
        const int prepared = requestsTo("POST", "/digx/v1/payments/generic");
        const ChildRun run = start(QStringLiteral("links-without-payment"), m_secondProfile);
        reportFailedChild(run);
        QVERIFY2(run.passed, qPrintable(run.output.right(3000)));
        // Each link was resolved once and none went on to a payment.
        QCOMPARE(requestsTo("GET", "/digx/v1/switch/sharing") - shared, 3);
        QCOMPARE(requestsTo("POST", "/digx/v1/payments/generic"), prepared);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariable("ZIVRA_E2E_PHASE") == QLatin1String("pay-request"))
        return runPayRequest();
    if (qEnvironmentVariable("ZIVRA_E2E_PHASE") == QLatin1String("pay-invoices"))
        return runPayInvoices();
    if (qEnvironmentVariable("ZIVRA_E2E_PHASE") == QLatin1String("links-without-payment"))
        return runLinksWithoutPayment();
    TestFlowE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_flow_e2e.moc"
