// The cards end to end: the real application against the sandbox, driven
// through the window as a user would. The demo customer reveals a card
// from the cards page (masked again when the countdown ends) and blocks
// it with its status switch, and adds a card he holds; then opens his card's services from the home
// and moves dollars to his other card with the PIN. He shares an invoice
// as a QR picture, saves it and reads it back with the scanner's "Open
// image…"; pays a merchant whose code he opens from a picture (review,
// Confirm, PIN); and reads an account number into the domestic transfer
// form through its scan button; orders cardless cash for another person
// with the PIN and finds the order, its code hidden until tapped, in the
// History tab. The parent checks the sandbox's records.
#include "common/file_dialog_steps.h"
#include "common/transfer_window_road.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

// Must stand before the ZXing headers, which look at it while they are included; defined after
// them it would have no effect.
#define ZX_USE_UTF8 1
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

using namespace window_driver;
using namespace transfer_road;

namespace {

// The sandbox's card records are looked up by these full numbers. On screen the first reads 5196
// XXXX XXXX 7890 until it is revealed, and the second 5444 XXXX XXXX 4320.
const QString kPrimary = QStringLiteral("5196851234567890");
const QString kInternet = QStringLiteral("5444830987654320");

// Runs in the child process, like the other phases. The card must be seen masked first, or the
// later mask would prove nothing about the countdown.
void revealAndBlock()
{
    openService(QStringLiteral("service_my_cards"), QStringLiteral("cardsManagementPage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/virtualCards"); }, "the cards page");
    step("cards page");
    waitUntil([] { return textOf("cardNumberText_0") == QLatin1String("5196 XXXX XXXX 7890"); }, "the masked number");
    require(textOf("cardCvvText_0") == QLatin1String("XXX"), "the masked CVV: " + textOf("cardCvvText_0").toStdString());
    click("cardRevealButton_0");
    waitUntil([] { return textOf("cardNumberText_0") == QLatin1String("5196 8512 3456 7890"); }, "the revealed number");
    require(textOf("cardCvvText_0") == QLatin1String("123"), "the revealed CVV");
    require(textOf("cardExpiryText_0") == QLatin1String("29/05"), "the revealed expiry");
    // Just the beginning is compared, so what follows the figure does not matter here.
    waitUntil([] { return textOf("cardBalanceText_0").startsWith(QLatin1String("250.75")); }, "the inquired balance");
    step("revealed");
    // The countdown ends and masks the card again.
    waitUntil([] { return textOf("cardNumberText_0") == QLatin1String("5196 XXXX XXXX 7890"); }, "masked after the countdown",
              25000);
    // The number is waited for and the CVV is then checked at once, so the countdown has to mask
    // both together.
    require(textOf("cardCvvText_0") == QLatin1String("XXX"), "the CVV masked again");
    step("masked again");
    // The switch must show the card's unblocked state before it is clicked; a click on a switch
    // that has not yet loaded its state would say nothing about blocking.
    waitUntil([] {
        QQuickItem *toggle = findItem("cardStatusSwitch");
        return toggle && toggle->property("checked").toBool();
    }, "the card's status: unblocked");
    click("cardStatusSwitch");
    // The switch turned off is not enough: the progress indicator must be gone too, so that the
    // next click does not come while the change is still running.
    waitUntil([] {
        QQuickItem *toggle = findItem("cardStatusSwitch");
        return toggle && !toggle->property("checked").toBool() && !findItem("progressOnly");
    }, "the card blocked");
    step("blocked");
    // A card he holds, added by its number.
    click("addCardButton");
    click("addCardManually");
    waitFor("addCardNumber");
    type("addCardName", "Salem Held");
    // Confirming with a name but no number must bring the error instead of adding a card.
    click("confirmButton");
    waitUntil([] { return textOf("addCardNumberError") == QLatin1String("This field is required"); }, "the number asked for");
    // The catalogue lists the internet card first: the prefix rule says so.
    type("addCardNumber", "5196850000000099");
    click("confirmButton");
    waitUntil([] { return textOf("addCardNumberError") == QLatin1String("Number must start with [5444830]"); },
              "the internet card's prefix rule (shows " + textOf("addCardNumberError").toStdString() + ")");
    require(textOf("addCardKind_1") == QLatin1String("Mastercard"), "the second kind: " + textOf("addCardKind_1").toStdString());
    // The number begins with 5196, so it breaks the internet card's 5444830 prefix but suits the
    // second kind. Changing the kind must clear the error by itself, before Confirm is pressed
    // again.
    click("addCardKind_1");
    waitUntil([] { return textOf("addCardNumberError").isEmpty(); }, "the number fine for a Mastercard");
    click("confirmButton");
    // The longer list is awaited with a wide limit. The phase ends here, and the parent then looks
    // for the new card in the sandbox.
    waitUntil([] {
        QQuickItem *carousel = findItem("cardCarousel");
        return carousel && carousel->property("count").toInt() == 3;
    }, "the added card in the list", 60000);
    step("card added");
}

// Moves 25 from the first card to the one offered first as a target. The parent compares both
// balances afterwards, so changing the amount here means changing it in
// payAnotherWalletWithThePin.
void walletTransfer()
{
    openService(QStringLiteral("service_card_services"), QStringLiteral("cardServicesPage"));
    waitUntil([] { return currentRoute().startsWith(QLatin1String("/app/cards/details/")); }, "the card services page");
    step("card services");
    click("cardService_2");
    waitFor("cardTransferPage");
    waitFor("transferTarget_0");
    click("cardTransferContinue");
    waitFor("transferAmountField");
    type("transferAmountField", "25");
    type("transferNoteField", "e2e wallet");
    click("cardTransferContinue");
    typePaymentPin();
    waitUntil([] { return textOf("dialogMessage").startsWith(QLatin1String("Successfully sent to")); }, "the success", 60000);
    // The success message names the receiving card, which must stay masked there too.
    require(textOf("dialogMessage").endsWith(QLatin1String("5444 XXXX XXXX 4320")),
            "the other card, masked: " + textOf("dialogMessage").toStdString());
    click("cornerClose");
    waitUntil([] { return currentRoute().startsWith(QLatin1String("/app/cards/details/")); }, "back on the card services", 30000);
    step("sent");
}

// Folders shown after a save are recorded, not opened.
class RecordingOpener : public QObject
{
    Q_OBJECT
public:
    // The invoice phase reads this to learn that the app asked for the folder to be shown.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls the handler by the name given to setUrlHandler, so this slot must
    // stay "open" and take one QUrl.
    void open(const QUrl &url) { opened << url; }
};

// mkpath also succeeds when the folder is already there. The merchant's picture is written here
// and the saved invoice code is expected here, so the file dialog can list both.
QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    return folder;
}

// A merchant's printed code, as a picture file in the customer's folder.
QString writeMerchantPicture(const QString &text)
{
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(text.toStdString(), 400, 400);
    // The image takes its size from the matrix, not from the 400 asked for, so each cell read lies
    // inside the matrix. Set cells are painted black, the rest white.
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QString path = QDir(documentsFolder()).filePath(QStringLiteral("merchant.png"));
    require(image.save(path, "PNG"), "the merchant's picture written");
    return path;
}

// Each poll presses the shown back button once and reports "not yet", until the route is the
// home's. It therefore works from any depth of pages, without knowing how many have to be closed.
void backToTheHome()
{
    waitUntil([] {
        if (currentRoute() == QLatin1String("/app"))
            return true;
        if (QQuickItem *back = file_dialog::shownItem(QStringLiteral("pageHeaderBack")))
            click(back);
        return false;
    }, "back on the home");
}

// One code makes the full round: an invoice of 1500 is created, drawn as a QR picture, saved, and
// read back through the scanner from that same file. The amount and note are checked again by the
// parent.
void invoiceAsQrPicture()
{
    RecordingOpener opener;
    // File URLs go to the local recorder, so no file manager opens during the test. The scheme is
    // handed back at the end, before the recorder goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    openService(QStringLiteral("service_invoice"), QStringLiteral("invoicePage"));
    waitFor("invoiceAccount_0");
    step("invoice page");
    click("invoiceContinue");
    waitFor("invoiceAmountField");
    click("invoiceContinue");
    waitUntil([] { return textOf("invoiceAmountError") == QLatin1String("This field is required"); }, "the amount asked for");
    type("invoiceAmountField", "1500");
    waitUntil([] { return !textOf("invoiceAmountWords").isEmpty(); }, "the amount in words");
    type("invoiceNoteField", "e2e invoice");
    click("invoiceContinue");
    waitFor("shareType_qr", 60000);
    click("shareType_qr");
    click("invoiceContinue");
    waitFor("transactionQrPage");
    // Sharing waits until the code's image is ready; the picture to be saved must hold a drawn
    // code.
    waitUntil([] { return findItem("transactionQrCode")->property("status").toInt() == 1; }, "the code drawn");
    step("invoice's code");
    click("transactionQrShare");
    // "Save as…" suggests the picture's name in the customer's folder.
    waitUntil([] { return file_dialog::button(QStringLiteral("Save")) != nullptr; }, "the save dialog");
    require(textOf("fileNameTextField") == QLatin1String("qrAccount.png"),
            "the suggested name: " + textOf("fileNameTextField").toStdString());
    click(file_dialog::button(QStringLiteral("Save")));
    const QString saved = QDir(documentsFolder()).filePath(QStringLiteral("qrAccount.png"));
    // Both signs are needed: the file on disk, and the request to show its folder, which the
    // recorder caught instead of the desktop.
    waitUntil([&] { return QFileInfo::exists(saved) && !opener.opened.isEmpty(); }, "the picture saved, its folder shown", 60000);
    step("picture saved");
    backToTheHome();
    clickThroughList(QStringLiteral("dashboard"), QStringLiteral("service_qr_scanner"), QStringLiteral("qrScannerPage"));
    // This machine has no camera: the scanner looks for one, says so, and
    // reads pictures and pasted text all the same.
    waitUntil([] { return textOf("qrScannerCamera") == QLatin1String("No camera was found on this device"); },
              "the scanner without a camera (shows " + textOf("qrScannerCamera").toStdString() + ")", 60000);
    // Without a camera the preview must not exist at all, rather than be there and empty.
    require(findItem("qrScannerPreview") == nullptr, "no camera picture");
    // The title bar lies on the black page, its title in light ink.
    {
        // Several pages can have a header title in the window at the same time, so the title is
        // picked by its place inside the scanner's own bar.
        QQuickItem *bar = findItem(QStringLiteral("qrScannerBar"));
        QQuickItem *title = nullptr;
        for (QQuickItem *item : findItems(QStringLiteral("pageHeaderTitle")))
            title = bar && bar->isAncestorOf(item) ? item : title;
        require(title && textOf(title) == QLatin1String("QR Scanner"), "the scanner's title");
        require(title->property("color").value<QColor>().lightnessF() > 0.9, "the title in light ink");
        const QImage shot = engineWindow()->grabWindow();
        // The sample is taken three quarters along the bar at half its height. The grabbed image
        // is in device pixels, so the point is scaled: x = 450 in a bar 600 wide becomes 900 at a
        // ratio of 2.
        const QPointF inBar = bar->mapToScene(QPointF(bar->width() * 0.75, bar->height() / 2));
        const QColor drawn = shot.pixelColor((inBar * shot.devicePixelRatio()).toPoint());
        // Dark, as the page under it: the scanner's dim veil may lie over
        // the black (a fresh run drew #353536); a light bar reads above 0.8.
        require(drawn.lightnessF() < 0.4, "the bar dark as the page, not a light bar (drawn " + drawn.name().toStdString() + ")");
    }
    click("qrScannerOpenImage");
    file_dialog::openListedFile(QStringLiteral("qrAccount.png"));
    // The link's token resolves: the invoice becomes a payment of its amount.
    waitUntil([] { return currentRoute() != QLatin1String("/app/qr"); }, "the scanner closed", 60000);
    // Either the payment's sheet or a dialog message counts as the answer to the invoice. That the
    // token itself was resolved is checked by the parent.
    waitUntil([] { return findItem("transactionSheet") || findItem("dialogMessage"); }, "the invoice's payment", 60000);
    step("invoice read back");
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// Pays 750 to the merchant read from a picture, through the review and the PIN. The parent
// recomputes the balance with the same 750.
void merchantFromPicture()
{
    // The merchant's own order, not the alphabet's.
    writeMerchantPicture(QStringLiteral("{\"beneName\":\"Aden Mart\",\"terminal\":\"T1\",\"beneCode\":\"M-77\"}"));
    openService(QStringLiteral("service_qr_scanner"), QStringLiteral("qrScannerPage"));
    click("qrScannerOpenImage");
    file_dialog::openListedFile(QStringLiteral("merchant.png"));
    waitFor("merchantPaymentPage");
    waitUntil([] { return textOf("merchantName") == QLatin1String("Aden Mart"); }, "the merchant's name");
    waitFor("merchantAccount_0");
    click("merchantContinue");
    waitFor("merchantAmountField");
    // Typing adds to what the field holds, as the phone and amount in cardlessForAnother show.
    // Zero is refused first, and the 750 typed after it still comes to 750.
    type("merchantAmountField", "0");
    click("merchantContinue");
    waitUntil([] { return textOf("merchantAmountError") == QLatin1String("Minimum allowed amount 1"); }, "zero refused");
    type("merchantAmountField", "750");
    click("merchantContinue");
    waitFor("transactionSheet", 60000);
    // The review fills its rows after it opens, so they are read once the busy mark has gone; read
    // earlier, the merchant's row could be missing.
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the review's rows");
    const QStringList rows = reviewRows();
    require(rows.join('|').contains(QLatin1String("Aden Mart (M-77)")), "the merchant in the review: " + rows.join('|').toStdString());
    step("review");
    click("confirmButton");
    // The pad over the page once the review has gone.
    waitUntil([] { return findItem("paymentPinPopup") && !findItem("transactionSheet"); }, "the PIN pad alone");
    typePaymentPin();
    waitUntil([] { return textOf("dialogMessage") == QLatin1String("The operation was completed successfully"); },
              "the success (shows " + textOf("dialogMessage").toStdString() + ")", 60000);
    step("paid");
    click("cornerClose");
    waitUntil([] { return currentRoute() != QLatin1String("/app/sharing/merchant"); }, "the merchant's page closed", 30000);
}

// The scanner is opened from the form and its result must land in that form's account field. The
// text is pasted, so the road back to the form is tested without a camera or a picture.
void domesticScan()
{
    openService(QStringLiteral("service_domestic_transfer"), QStringLiteral("transferTitle"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/transfer/domestic"); }, "the domestic form");
    click("operationType_1");
    click("domesticDebitAccount_0");
    click("scanAccountButton");
    waitFor("qrScannerPage");
    require(currentRoute().startsWith(QLatin1String("/app/qr")), "the scanner: " + currentRoute().toStdString());
    type("qrScannerPasteField", "777888999");
    click("qrScannerPasteButton");
    // The number in the field is awaited first and the route checked after it, so the scanner must
    // have handed over the number and closed as well.
    waitUntil([] { return textOf("domesticAccountNumberField") == QLatin1String("777888999"); }, "the number in the form");
    require(currentRoute() == QLatin1String("/app/transfer/domestic"), "back on the form: " + currentRoute().toStdString());
    step("number read");
}

// The phone and the amount are each typed in two goes, with a refusal between them: 77123456 plus
// 9 gives 771234569, and 1500 plus 0 gives 15000. The parent expects these joined values.
void cardlessForAnother()
{
    openService(QStringLiteral("service_cardless_other"), QStringLiteral("cardlessPage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/cardLess/other"); }, "the cardless page");
    require(textOf("cardlessTitle") == QLatin1String("Transfer to ATM"), "the title: " + textOf("cardlessTitle").toStdString());
    step("cardless page");
    waitFor("cardlessPhoneField");
    type("cardlessPhoneField", "77123456");
    const QStringList names{"Mona", "Ali", "Saleh", "Qasem"};
    for (int i = 0; i < names.size(); ++i)
        type(QStringLiteral("cardlessReceiver_%1").arg(i), names.at(i));
    click("cardlessReceiverContinue");
    // Refusal shows as no movement: the receiver's button is still on screen and the account list
    // has not appeared.
    waitUntil([] { return shown(findItem("cardlessReceiverContinue")) && !findItem("cardlessAccountList"); },
              "the short phone refused");
    type("cardlessPhoneField", "9");
    click("cardlessReceiverContinue");
    waitFor("cardlessAccount_0");
    step("receiver");
    click("cardlessContinue");
    waitFor("cardlessAmountField");
    type("cardlessAmountField", "1500");
    // The rule answers while the customer types, before Continue: 1500 leaves 500 over a multiple
    // of 1,000. Adding a zero makes 15,000, which clears the error the same way.
    waitUntil([] { return textOf("cardlessAmountError") == QLatin1String("The amount must be multiples of 1,000"); },
              "the rial step (shows " + textOf("cardlessAmountError").toStdString() + ")");
    click("cardlessContinue");
    // Continue was pressed with the refused amount, and the PIN pad must not have come up.
    require(!findItem("paymentPinPopup"), "no PIN for an amount the rules refuse");
    type("cardlessAmountField", "0");
    waitUntil([] { return textOf("cardlessAmountError").isEmpty(); }, "the amount fine");
    type("cardlessNoteField", "e2e cash");
    click("cardlessContinue");
    typePaymentPin();
    waitUntil([] { return textOf("dialogMessage") == QLatin1String("Your order was created"); }, "the success", 60000);
    click("cornerClose");
    step("ordered");
    // The history shows, reloaded, with the new order first.
    waitUntil([] { return textOf("cardlessEntryReceiver_0_0").startsWith(QLatin1String("Mona Qasem")); },
              "the new order in History (shows " + textOf("cardlessEntryReceiver_0_0").toStdString() + ")", 30000);
    // The indexes are the day group and the entry within it, so 0_0 is the first entry of the
    // first day. Phone and amount must be those just ordered, which tells this entry from an older
    // one.
    require(textOf("cardlessEntryPhone_0_0") == QLatin1String("771234569"), "its phone: " + textOf("cardlessEntryPhone_0_0").toStdString());
    require(textOf("cardlessEntryAmount_0_0").startsWith(QLatin1String("Amount: 15,000")),
            "its amount: " + textOf("cardlessEntryAmount_0_0").toStdString());
    require(textOf("cardlessEntryCode_0_0") == QStringLiteral("••••••"), "the code hidden: " + textOf("cardlessEntryCode_0_0").toStdString());
    step("history");
    click("cardlessEntryCode_0_0");
    // Tapping must replace the dots with another text of six characters.
    waitUntil([] {
        const QString code = textOf("cardlessEntryCode_0_0");
        return code.size() == 6 && code.toInt() >= 0 && code != QStringLiteral("••••••");
    }, "the code shown once tapped");
    std::cout << "reference: " << textOf("cardlessEntryReference_0_0").toStdString() << std::endl;
    step("code revealed");
}

// The parent names the phase through the environment and this picks the function to run in the
// child. The names must match those passed to start(), or the child ends with 2 and the unknown
// name on its error output.
int runCardsPhase(const QString &phase)
{
    const QString dataDir = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    if (phase == QLatin1String("reveal"))
        return window_driver::runPhase(dataDir, revealAndBlock, QSize(600, 900));
    if (phase == QLatin1String("transfer"))
        return window_driver::runPhase(dataDir, walletTransfer, QSize(600, 900));
    if (phase == QLatin1String("invoice"))
        return window_driver::runPhase(dataDir, invoiceAsQrPicture, QSize(600, 900));
    if (phase == QLatin1String("merchant"))
        return window_driver::runPhase(dataDir, merchantFromPicture, QSize(600, 900));
    if (phase == QLatin1String("domestic"))
        return window_driver::runPhase(dataDir, domesticScan, QSize(600, 900));
    if (phase == QLatin1String("cardless"))
        return window_driver::runPhase(dataDir, cardlessForAnother, QSize(600, 900));
    std::cerr << "unknown phase " << phase.toStdString() << std::endl;
    return 2;
}

} // namespace

// The parent side: each test has a child process act in the window, then compares the sandbox's
// records. One sandbox serves all the tests, which Qt Test runs in the order they are declared, so
// changes carry over; balances are therefore read just before a phase and compared by difference.
class TestCardsE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

    // QVERIFY2 leaves only this function when the child fails, not the test that called it. A test
    // with checks after start() must look at currentTestFailed() first, or it would go on to
    // compare records of a phase that did not finish.
    void start(const QString &phase)
    {
        const QString failure = runPhaseInChild(m_sandbox, phase);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A number the sandbox does not know gives an empty object, so its status reads as an empty
    // text and its balance as 0, without a crash.
    QJsonObject card(const QString &number)
    {
        return m_sandbox.control("/control/cards/state").value("cards").toObject().value(number).toObject();
    }

private Q_SLOTS:
    // When this fails, Qt Test skips the remaining tests, so none of them runs without a sandbox.
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void revealMaskAndBlock()
    {
        // The starting state is checked first; otherwise a card that was blocked already would
        // pass the check after the phase.
        QCOMPARE(card(kPrimary).value("statusName").toString(), QStringLiteral("UNBLOCKED"));
        start("reveal");
        if (QTest::currentTestFailed())
            return;
        // One reveal must cost a single inquiry, although the number, CVV, expiry and balance all
        // appeared from it.
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/walletTransaction/cardInquiry"), 1);
        QCOMPARE(card(kPrimary).value("statusName").toString(), QStringLiteral("BLOCKED"));
        QCOMPARE(card(QStringLiteral("5196850000000099")).value("statusName").toString(), QStringLiteral("UNBLOCKED"));
    }

    void payAnotherWalletWithThePin()
    {
        const double primary = card(kPrimary).value("balance").toDouble();
        const double internet = card(kInternet).value("balance").toDouble();
        start("transfer");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo(m_sandbox, "PATCH", "/digx/v1/walletTransaction/"), 1);
        // The same 25 must leave one card and reach the other; checking one side alone would miss
        // money sent to the wrong card.
        QCOMPARE(card(kPrimary).value("balance").toDouble(), primary - 25.0);
        QCOMPARE(card(kInternet).value("balance").toDouble(), internet + 25.0);
    }

    void invoiceSharedAsQrAndReadBack()
    {
        start("invoice");
        if (QTest::currentTestFailed())
            return;
        const QJsonObject qr = m_sandbox.control("/control/qr/state");
        const QStringList created = qr.value("created").toObject().keys();
        // The records are keyed by the invoice's token. QCOMPARE ends the test on an empty list,
        // so first() below has an entry to read.
        QCOMPARE(created.size(), 1);
        const QJsonObject body = qr.value("created").toObject().value(created.first()).toObject().value("body").toObject();
        QCOMPARE(body.value("amount").toObject().value("amount").toDouble(), 1500.0);
        QCOMPARE(body.value("remarks").toString(), QStringLiteral("e2e invoice"));
        // The same token came back from the saved picture.
        QVERIFY(qr.value("resolved").toArray().contains(QJsonValue(created.first())));
    }

    void merchantPaidFromAPicture()
    {
        // The page picks the paying account itself, so the balances of four accounts are noted
        // beforehand and the payment's body tells which one to compare.
        QHash<QString, double> before;
        for (const QString &number : {QStringLiteral("4020012345YERCUCI001"), QStringLiteral("4040012345YERCUCC005"),
                                      QStringLiteral("3010012345YERCUCI002"), QStringLiteral("4020012345USDCUCI003")})
            before.insert(number, balanceOf(m_sandbox, number));
        start("merchant");
        if (QTest::currentTestFailed())
            return;
        const QJsonArray payments = m_sandbox.control("/control/qr/state").value("qrPayments").toArray();
        QCOMPARE(payments.size(), 1);
        const QJsonObject body = payments.first().toObject().value("body").toObject();
        const QString paying = body.value("debitAccountId").toObject().value("value").toString();
        // An account outside the noted four would read as 0 from the hash and give a misleading
        // balance error, so it is reported by its number here.
        QVERIFY2(before.contains(paying), qPrintable(paying));
        QCOMPARE(body.value("beneCode").toString(), QStringLiteral("M-77"));
        // The scanned text keeps the order of the printed code: beneName, terminal, beneCode.
        // Reading it into a QJsonObject and writing it out would sort beneCode to the front and
        // fail here.
        QCOMPARE(body.value("qrScanText").toString(), QStringLiteral("{beneName: Aden Mart, terminal: T1, beneCode: M-77}"));
        // No note was typed in the phase, so these remarks are the app's own, built with the
        // merchant's name.
        QCOMPARE(body.value("remarks").toString(), QStringLiteral("QR payment for merchant Aden Mart"));
        QCOMPARE(body.value("purpose").toString(), QStringLiteral("OTHER"));
        QCOMPARE(balanceOf(m_sandbox, paying), before.value(paying) - 750.0);
    }

    // Nothing is sent to the bank in this phase, so its own checks in the window are the whole
    // test.
    void domesticAccountNumberScanned()
    {
        start("domestic");
    }

    void orderCardlessCashForAnother()
    {
        // The phase presses Continue on the account step without choosing, so this account, the
        // preselected one, is where the 15,000 must be missing afterwards.
        const double daily = balanceOf(m_sandbox, QStringLiteral("4020012345YERCUCI001"));
        start("cardless");
        if (QTest::currentTestFailed())
            return;
        // The refused attempts, with a short phone and with 1500, must not have reached the
        // sandbox: one order is all it may have received.
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/cardless"), 1);
        const QJsonObject order = m_sandbox.control("/control/cardless/orders").value("orders").toArray().first().toObject();
        const QJsonObject data = order.value("data").toObject();
        QCOMPARE(data.value("receiverPhone").toString(), QStringLiteral("771234569"));
        QCOMPARE(data.value("receiverName").toObject().value("last").toString(), QStringLiteral("Qasem"));
        QCOMPARE(data.value("amount").toObject().value("amount").toDouble(), 15000.0);
        QCOMPARE(data.value("note").toString(), QStringLiteral("e2e cash"));
        QCOMPARE(balanceOf(m_sandbox, QStringLiteral("4020012345YERCUCI001")), daily - 15000.0);
    }
};

int main(int argc, char **argv)
{
    // Qt requires this attribute to be set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    // The same program is parent and child. With the phase variable set it runs one phase and
    // returns its result; without it, it runs the tests, which start the children.
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runCardsPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestCardsE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cards_e2e.moc"
