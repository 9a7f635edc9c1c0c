// The gold platform end to end: the real application against the sandbox,
// driven through the window as a user would. The demo customer opens the
// gold platform from the home's Gold tile and reads the prices, swipes to
// his northern gold account, buys gold (reviewed, no PIN), sells some and
// transfers grams to another customer with the PIN; then orders 5 g at a
// branch, finds the order under today in the withdrawal page's History and
// opens the account's history from "More". The parent checks that each
// trade reached the sandbox once and moved the balances.
//
// The same customer reads the Charts tab by period and in both modes, and
// the news on Feeds behind the disclaimer; a customer without gold opens a
// 21-karat account from the showcase and lands on the tabs; a guest is
// sent to the account upgrade.
#include "common/icon_names.h"
#include "common/transfer_window_road.h"

#include <QDate>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QQuickWindow>
#include <QTest>

#include <cmath>
#include <functional>

using namespace window_driver;
using namespace transfer_road;

namespace {

// The northern 21-karat account, its linked rial account, and the other
// customer's account of that karat.
const QString kGold = QStringLiteral("402001234521GGI21006");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");
const QString kAmalGold = QStringLiteral("402023456721GGI21002");

// The services of a 21-karat account, in the configuration's order.
const QString kBuy = QStringLiteral("goldService_0");
const QString kSell = QStringLiteral("goldService_1");
const QString kTransfer = QStringLiteral("goldService_2");
const QString kWithdraw = QStringLiteral("goldService_3");

// A press, a slow drag by the offset and a release, as a finger or a mouse does.
void drag(QPoint from, QPoint by)
{
    QQuickWindow *window = engineWindow();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 20;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, from + by * i / steps, 16);
    QTest::qWait(50);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + by, 16);
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

int carouselIndex()
{
    QQuickItem *carousel = findItem(QStringLiteral("goldAccountCarousel"));
    return carousel && !carousel->property("moving").toBool() ? carousel->property("currentIndex").toInt() : -1;
}

// The prices of the shown account, loaded.
void requirePrices()
{
    waitUntil([] {
        const QString sell = textOf("goldSellPriceValue");
        const QString buy = textOf("goldBuyPriceValue");
        return !sell.isEmpty() && sell != QLatin1String("00") && !buy.isEmpty() && buy != QLatin1String("00");
    }, "the prices (shown: " + textOf("goldSellPriceValue").toStdString() + " / "
           + textOf("goldBuyPriceValue").toStdString() + ")");
}

// From the home's Gold tile to the tabs page, then the carousel swiped to
// the northern gold account (its third card) and its prices.
void openGold()
{
    openService(QStringLiteral("tile_gold"), QStringLiteral("goldHomePage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/gold"); }, "the gold platform");
    waitFor("goldAccountCard_0");
    requirePrices();
    step("gold home with prices");
    // The karat's name runs its colour sweep.
    QQuickItem *karat = waitFor(QStringLiteral("goldKaratName"));
    const QColor first = karat->property("color").value<QColor>();
    waitUntil([karat, first] { return karat->property("color").value<QColor>() != first; },
              "the karat's name sweeping its colours", 5000);
    for (int card = 1; card <= 2; ++card) {
        waitUntil([card] { return carouselIndex() == card - 1; }, "the carousel standing still");
        QQuickItem *carousel = findItem(QStringLiteral("goldAccountCarousel"));
        const int half = int(carousel->width() / 2) - 40;
        drag(centreOf(carousel) + QPoint(half, 0), QPoint(-2 * half, 0));
        waitUntil([card] { return carouselIndex() == card; }, "the carousel on card " + std::to_string(card));
    }
    requirePrices();
    step("northern gold account");
}

// The service of the Home tab clicked until its page shows.
void openGoldService(const QString &service, const QString &next)
{
    clickThroughList(QStringLiteral("goldHomeScroll"), service, next);
}

// The review, the confirmation with or without the PIN, the success and
// back on the gold platform.
void confirm(bool pin)
{
    waitFor("transactionSheet", 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    click("confirmButton");
    if (pin)
        typePaymentPin();
    waitFor("referenceNumberValue", 60000);
    require(pin || !findItem("paymentPinPopup"), "no PIN asked");
    step("success");
    click("cornerClose");
    waitUntil([] { return currentRoute() == QLatin1String("/app/gold"); }, "back on the gold platform", 30000);
}

void trade(const QString &service, const QString &route, const QString &grams)
{
    openGoldService(service, QStringLiteral("goldTransferPage"));
    waitUntil([route] { return currentRoute().startsWith(route); }, "the trade page " + route.toStdString());
    waitFor("amountInput");
    waitUntil([] { return !textOf("goldRateValue").isEmpty(); }, "the rate");
    type("amountInput", grams);
    click("goldTransferContinue");
}

void trades()
{
    openGold();
    trade(kBuy, QStringLiteral("/app/transfer/gold/buy/") + kSavings + QLatin1Char('/') + kGold, QStringLiteral("2"));
    confirm(false);
    step("bought");
    requirePrices();
    trade(kSell, QStringLiteral("/app/transfer/gold/sell/") + kGold + QLatin1Char('/') + kSavings, QStringLiteral("1"));
    confirm(false);
    step("sold");
}

void transferToAnotherCustomer()
{
    openGold();
    openGoldService(kTransfer, QStringLiteral("goldAccountNumberField"));
    waitUntil([] { return currentRoute().startsWith(QLatin1String("/app/transfer/gold/internal/")); }, "the transfer page");
    // The other customer by his customer number.
    type("goldAccountNumberField", "0234567");
    click("goldTransferContinue");
    waitFor("amountInput");
    type("amountInput", "3");
    click("goldTransferContinue");
    confirm(true);
    step("transferred");
}

void withdrawalAndHistory()
{
    openGold();
    openGoldService(kWithdraw, QStringLiteral("goldWithdrawPage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/gold/withdraw/") + kGold; }, "the withdrawal page");
    // Both fields name themselves on their outline; the note is three lines tall.
    waitFor("goldQuantityInput");
    require(textOf("goldQuantityLabel") == QLatin1String("Quantity"), "the quantity's label: " + textOf("goldQuantityLabel").toStdString());
    require(textOf("goldNoteLabel") == QLatin1String("Note"), "the note's label: " + textOf("goldNoteLabel").toStdString());
    {
        QQuickItem *note = findItem(QStringLiteral("goldOrderNote"));
        QQuickItem *quantity = findItem(QStringLiteral("goldQuantityInput"));
        require(note->height() >= 3 * quantity->property("font").value<QFont>().pixelSize() * 1.3,
                "the note three lines tall (" + std::to_string(note->height()) + ")");
    }
    type("goldQuantityInput", "5");
    type("goldOrderNote", "e2e order");
    click("goldWithdrawContinue");
    waitFor("dialogMessage", 60000);
    require(textOf("dialogMessage").startsWith(QLatin1String("Your gold order is received")),
            "the order's success: " + textOf("dialogMessage").toStdString());
    click("cornerClose");
    waitUntil([] { return findItem("dialogMessage") == nullptr; }, "the success dialog closed");
    step("ordered");
    click("goldOrdersTab");
    waitFor("goldOrder_0_0");
    // The newest day is today's, as the list writes it, and its first order is the new one.
    const QString today = QLocale(QStringLiteral("en")).toString(QDate::currentDate(), QLocale::LongFormat);
    waitUntil([today] {
        QQuickItem *day = findItem(QStringLiteral("goldOrderDay_0"));
        return day && day->property("label").toString() == today;
    }, "today (" + today.toStdString() + ") at the top of History");
    require(textOf("goldOrderAmount_0_0").startsWith(QLatin1String("Amount: 5")),
            "the new order at the top: " + textOf("goldOrderAmount_0_0").toStdString());
    step("order in History");
    click("goldBack");
    waitUntil([] { return currentRoute() == QLatin1String("/app/gold"); }, "back on the gold platform");
    clickThroughList(QStringLiteral("goldHomeScroll"), QStringLiteral("goldMore"), QStringLiteral("goldHistoryPage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/gold/history/") + kGold; }, "the account's history");
    waitFor(QStringLiteral("statementRow_0"), 60000);
    step("account history");
}

// The shown items under the parent whose names start with the prefix.
QList<QQuickItem *> itemsUnder(QQuickItem *parent, const QString &prefix)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : findItems(prefix)) {
        if (parent && parent->isAncestorOf(item))
            found.append(item);
    }
    return found;
}

// The bottom labels of the price chart on screen, in their order.
QStringList priceChartLabels()
{
    QStringList labels;
    for (QQuickItem *label : itemsUnder(findItem(QStringLiteral("goldPriceChartCard")), QStringLiteral("goldChartLabel_")))
        labels << textOf(label);
    labels.removeAll(QString());
    return labels;
}

// The price chart's legend entries on screen.
int legendEntries()
{
    return int(itemsUnder(findItem(QStringLiteral("goldPriceChartCard")), QStringLiteral("goldChartLegend_")).size());
}

// The relative luminance of an opaque colour, and the contrast of two.
double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor over(const QColor &top, const QColor &under)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + under.redF() * (1 - a)), float(top.greenF() * a + under.greenF() * (1 - a)),
                            float(top.blueF() * a + under.blueF() * (1 - a)));
}

// The score chart's tooltip, its point pressed: its text reads against its
// box on the light card (a contrast of 4.5 at least).
void requireReadableScoreTooltip()
{
    QQuickItem *plot = findItem(QStringLiteral("goldScorePlot"));
    settle(scrollTo(QStringLiteral("goldHomeScroll"), QStringLiteral("goldScorePlot")));
    QQuickWindow *window = engineWindow();
    const QPoint middle = centreOf(plot);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, middle);
    QQuickItem *box = nullptr;
    waitUntil([&] {
        const QList<QQuickItem *> tips = itemsUnder(plot, QStringLiteral("goldChartTooltip"));
        box = tips.isEmpty() ? nullptr : tips.first();
        return box != nullptr;
    }, "the score chart's tooltip");
    QList<QQuickItem *> texts;
    std::function<void(QQuickItem *)> gather = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (!item->property("text").toString().isEmpty())
            texts << item;
        for (QQuickItem *child : item->childItems())
            gather(child);
    };
    gather(box);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, middle);
    require(!texts.isEmpty(), "the tooltip's text");
    const QColor ground = over(box->property("color").value<QColor>(), Qt::white);
    for (QQuickItem *text : texts) {
        const QColor ink = over(text->property("color").value<QColor>(), ground);
        const double lighter = std::max(luminance(ink), luminance(ground));
        const double darker = std::min(luminance(ink), luminance(ground));
        const double contrast = (lighter + 0.05) / (darker + 0.05);
        require(contrast >= 4.5, "the tooltip \"" + text->property("text").toString().toStdString() + "\" readable (contrast "
                                     + std::to_string(contrast) + ")");
    }
}

// A tab of the tabs page, its button scrolled into view and clicked.
void openTab(const QString &button, const QString &next)
{
    scrollTo(QStringLiteral("goldHomeScroll"), button);
    clickThrough(button, next);
}

// The demo customer on the Charts tab: another period (the series and its
// labels change), then buy and sell; on Feeds the disclaimer accepted and
// a news item opened; back on Home its carousel without the disclaimer.
void chartsAndNews()
{
    openService(QStringLiteral("tile_gold"), QStringLiteral("goldHomePage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/gold"); }, "the gold platform");
    requirePrices();
    scrollTo(QStringLiteral("goldHomeScroll"), QStringLiteral("goldCarouselDisclaimer_0"));
    step("the news carousel under the disclaimer");

    openTab(QStringLiteral("goldChartsTabButton"), QStringLiteral("goldChartsView"));
    // Loaded: the score chart above the prices has come (it moves them down).
    waitFor("goldScorePlot");
    waitUntil([] { return !priceChartLabels().isEmpty(); }, "the weekly price chart");
    requireReadableScoreTooltip();
    scrollTo(QStringLiteral("goldHomeScroll"), QStringLiteral("goldPeriod_3"));
    const QStringList weekly = priceChartLabels();
    require(legendEntries() == 1, "the average alone in the legend");
    step("charts tab, weekly");
    // The cards above may still be moving into place: clicked again until
    // the button shows it was pressed.
    const auto monthlyChosen = [] {
        QQuickItem *button = findItem(QStringLiteral("goldPeriod_3"));
        return button && button->property("checked").toBool();
    };
    for (int attempt = 0; attempt < 5 && !monthlyChosen(); ++attempt) {
        QQuickItem *button = scrollTo(QStringLiteral("goldHomeScroll"), QStringLiteral("goldPeriod_3"));
        settle(button);
        click(button);
        (void)QTest::qWaitFor(monthlyChosen, 2000);
    }
    require(monthlyChosen(), "the monthly period chosen");
    const bool changed = QTest::qWaitFor([weekly] {
        const QStringList shown = priceChartLabels();
        return !shown.isEmpty() && shown != weekly;
    }, 30000);
    require(changed, "the monthly series (labels were " + weekly.join(QLatin1Char(' ')).toStdString() + ", are "
                         + priceChartLabels().join(QLatin1Char(' ')).toStdString() + ")");
    step("monthly");
    settle(scrollTo(QStringLiteral("goldHomeScroll"), QStringLiteral("goldChartMode")));
    click("goldChartMode");
    waitUntil([] { return legendEntries() == 2; }, "the buy and the sell price in the legend");
    step("buy and sell");

    openTab(QStringLiteral("goldFeedsTabButton"), QStringLiteral("goldFeedDisclaimer"));
    click("goldFeedDisclaimerAccept");
    waitUntil([] { return findItem(QStringLiteral("goldFeedDisclaimer")) == nullptr; }, "the disclaimer gone");
    QQuickItem *card = waitFor("goldNewsCard_0_0");
    const QString title = card->property("title").toString();
    require(!title.isEmpty(), "the first news item's title");
    step("feeds accepted");
    clickThrough(QStringLiteral("goldNewsCard_0_0"), QStringLiteral("goldNewsTitle"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/gold/newsDetails"); }, "the news details page");
    waitUntil([title] { return textOf("goldNewsTitle") == title; },
              "the item's title on its page (shows " + textOf("goldNewsTitle").toStdString() + ")");
    step("news details");
    click("goldNewsBack");
    waitUntil([] { return currentRoute() == QLatin1String("/app/gold"); }, "back on the gold platform");
    openTab(QStringLiteral("goldHomeTabButton"), QStringLiteral("goldHomeTab"));
    scrollTo(QStringLiteral("goldHomeScroll"), QStringLiteral("goldNewsTile_0"));
    require(findItem(QStringLiteral("goldCarouselDisclaimer_0")) == nullptr, "no disclaimer over the carousel");
    step("carousel without the disclaimer");
}

// A customer without gold, his showcase shown with its prices.
void openShowcase(const Customer &customer)
{
    activateWindow();
    passFirstStart();
    signIn(customer);
    waitUntil([] { return currentRoute() == QLatin1String("/app") && !findItem("homeSignInButton"); }, "the dashboard");
    step("signed in");
    // The guest's home tells of the new version first.
    if (QTest::qWaitFor([] { return findItem(QStringLiteral("versionNotes")) != nullptr; }, 4000)) {
        click(QStringLiteral("cornerClose"));
        waitUntil([] { return findItem(QStringLiteral("dialogCard")) == nullptr; }, "the version notes to close");
    }
    clickThroughList(QStringLiteral("dashboard"), QStringLiteral("tile_gold"), QStringLiteral("goldShowcasePage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/gold"); }, "the gold platform");
    waitUntil([] {
        QQuickItem *card = findItem(QStringLiteral("goldTypeCard_0"));
        const QString sell = card ? card->property("sellPrice").toString() : QString();
        return !sell.isEmpty() && sell != QLatin1String("00");
    }, "the showcase's prices");
    step("showcase");
}

// The feature sheet from the showcase's first service.
void openFeatureSheet()
{
    clickThroughList(QStringLiteral("goldShowcaseScroll"), QStringLiteral("goldService_0"),
                     QStringLiteral("goldFeatureSheet"));
    waitFor("goldFeature_0");
    step("feature sheet");
}

// "otpuser": the sheet, the terms, the wheel turned to 24 and back to 21
// karats, the 21-karat account opened from his rial account, and the same
// page then shows the tabs with the new account priced.
void openAccountFromShowcase()
{
    openShowcase(Customer{QStringLiteral("otpuser"), QStringLiteral("Otp@1234"), QStringLiteral("4321"),
                          demoCustomer().pin});
    openFeatureSheet();
    click("confirmButton");
    waitFor("goldTermsStage");
    waitUntil([] { return findItem(QStringLiteral("goldFeatureSheet")) == nullptr; }, "the sheet closed");
    waitFor("goldTermsBar");
    step("terms");
    // Not before the terms are accepted.
    click("goldTermsContinue");
    require(!QTest::qWaitFor([] { return findItem(QStringLiteral("goldKaratPicker")) != nullptr; }, 1000),
            "no karat picker before the terms are accepted");
    click("goldTermsAccept");
    clickThrough(QStringLiteral("goldTermsContinue"), QStringLiteral("goldKaratPicker"));
    click("goldKarat_1");
    waitUntil([] { return findItem("goldKarat_1") && findItem("goldKarat_1")->property("font").value<QFont>().bold(); },
              "the wheel on 24 karats");
    click("goldKarat_0");
    waitUntil([] { return findItem("goldKarat_0") && findItem("goldKarat_0")->property("font").value<QFont>().bold(); },
              "the wheel back on 21 karats");
    step("karat picked");
    click("confirmButton");
    waitUntil([] { return currentRoute() == QLatin1String("/app/currency/add/21G"); }, "the 21-karat opening");
    step("account opening");
    click("source_1010054321YERSA01001");
    click("continueButton");
    if (QTest::qWaitFor([] { return findItem("currency_21G") != nullptr; }, 2000)) {
        click("currency_21G");
        click("continueButton");
    }
    waitFor("previewProduct");
    click("continueButton");
    // The opening's own message, then the showcase's.
    waitFor("dialogMessage", 60000);
    click("cornerClose");
    waitUntil([] { return currentRoute() == QLatin1String("/app/gold"); }, "back on the gold platform", 30000);
    waitUntil([] { return textOf("dialogMessage") == QLatin1String("Your gold account has been created successfully"); },
              "the showcase's success (shows " + textOf("dialogMessage").toStdString() + ")", 30000);
    click("cornerClose");
    waitUntil([] { return findItem("dialogMessage") == nullptr; }, "the success dialog closed");
    step("account opened");
    waitFor("goldAccountCard_0", 60000);
    require(findItem(QStringLiteral("goldShowcasePage")) == nullptr, "the showcase gone");
    requirePrices();
    step("tabs with the new account");
}

// "guest": the showcase priced against the placeholder accounts; the
// sheet's button leads to the account upgrade.
void guestUpgrade()
{
    openShowcase(Customer{QStringLiteral("guest"), QStringLiteral("Guest@1234"), QString(), demoCustomer().pin});
    openFeatureSheet();
    click("confirmButton");
    waitUntil([] { return currentRoute() == QLatin1String("/app/profile/upgrade"); }, "the account upgrade");
    waitUntil([] { return findItem(QStringLiteral("goldFeatureSheet")) == nullptr; }, "the sheet closed");
    step("account upgrade");
    // The offer on its moving backdrop: the product's title with its two
    // pills, the four benefits with their icons, the close at the start.
    waitFor("upgradeBackdrop");
    waitFor("upgradeTitle");
    QStringList title;
    std::function<void(QQuickItem *)> gather = [&](QQuickItem *item) {
        if (!item->property("text").toString().isEmpty())
            title << item->property("text").toString();
        for (QQuickItem *child : item->childItems())
            gather(child);
    };
    gather(findItem(QStringLiteral("upgradeTitle")));
    require(title == QStringList{"Pello", "Gray", "Blue"}, "the title and its pills: " + title.join(' ').toStdString());
    const QStringList icons{"send", "card_giftcard", "receipt_long", "account_balance_wallet"};
    const QStringList titles{"Transfer money", "Send gifts", "Pay your bills", "Manage your account"};
    for (int i = 0; i < 4; ++i) {
        QQuickItem *row = waitFor("upgradeFeature_" + QString::number(i));
        QStringList texts;
        QQuickItem *icon = nullptr;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String("featureIcon"))
                icon = item;
            else if (!item->property("text").toString().isEmpty())
                texts << item->property("text").toString();
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(row);
        require(icon && icon_names::drawsNamed(icon->property("text").toString(), icons.at(i)),
                "benefit " + std::to_string(i) + " draws " + icons.at(i).toStdString());
        require(!texts.isEmpty() && texts.first() == titles.at(i), "benefit " + std::to_string(i) + ": " + texts.join('/').toStdString());
    }
    QQuickItem *close = findItem(QStringLiteral("upgradeClose"));
    require(close->mapToScene(QPointF(0, 0)).x() < 40, "the close button in the start corner");
}

int runGoldPhase(const QString &phase)
{
    const QString dataDir = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    if (phase == QLatin1String("trades"))
        return window_driver::runPhase(dataDir, trades, QSize(600, 900));
    if (phase == QLatin1String("transfer"))
        return window_driver::runPhase(dataDir, transferToAnotherCustomer, QSize(600, 900));
    if (phase == QLatin1String("withdrawal"))
        return window_driver::runPhase(dataDir, withdrawalAndHistory, QSize(600, 900));
    if (phase == QLatin1String("charts"))
        return window_driver::runPhase(dataDir, chartsAndNews, QSize(600, 900));
    if (phase == QLatin1String("opening"))
        return window_driver::runPhase(dataDir, openAccountFromShowcase, QSize(600, 900));
    if (phase == QLatin1String("guest"))
        return window_driver::runPhase(dataDir, guestUpgrade, QSize(600, 900));
    std::cerr << "unknown phase " << phase.toStdString() << std::endl;
    return 2;
}

} // namespace

class TestGoldE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

    void start(const QString &phase)
    {
        const QString failure = runPhaseInChild(m_sandbox, phase);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    double balance(const QString &account, const QString &user = QStringLiteral("demo"))
    {
        return m_sandbox.control("/control/payments/balance?account=" + account + "&user=" + user)
            .value("balance").toDouble();
    }

    int confirmations() { return requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/gold/"); }

    // The requests of the method to exactly that path.
    int requestsAt(const QString &method, const QString &path)
    {
        int count = 0;
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            const QJsonObject request = entry.toObject();
            count += request.value("method").toString() == method && request.value("path").toString() == path;
        }
        return count;
    }

    // The POSTs to "switch/gold" itself: trades prepared and orders placed.
    int goldPosts()
    {
        int count = 0;
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            const QJsonObject request = entry.toObject();
            const QString path = request.value("path").toString();
            count += request.value("method").toString() == QLatin1String("POST")
                && path == QLatin1String("/digx/v1/switch/gold");
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void buyAndSell()
    {
        const double gold = balance(kGold);
        const double savings = balance(kSavings);
        const int before = confirmations();
        start("trades");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(confirmations(), before + 2);
        // 2 g bought and 1 g sold at 42,000 rials a gram, with the fee of
        // half a percent on the money side each time.
        QCOMPARE(balance(kGold), gold + 1.0);
        QCOMPARE(balance(kSavings), savings - 84420.0 + 41790.0);
    }

    void transferWithThePin()
    {
        const double gold = balance(kGold);
        const double amal = balance(kAmalGold, QStringLiteral("amal"));
        const int before = confirmations();
        start("transfer");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(confirmations(), before + 1);
        QCOMPARE(balance(kGold), gold - 3.0);
        QCOMPARE(balance(kAmalGold, QStringLiteral("amal")), amal + 3.0);
    }

    void withdrawalOrderAndHistory()
    {
        const int orders = goldPosts();
        start("withdrawal");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(goldPosts(), orders + 1);
    }

    void chartsAndNews()
    {
        const int periods = requestsAt("POST", "/digx/v1/switch/gold/chart");
        start("charts");
        if (QTest::currentTestFailed())
            return;
        // One period chosen: one price series asked for.
        QCOMPARE(requestsAt("POST", "/digx/v1/switch/gold/chart"), periods + 1);
    }

    void openingFromTheShowcase()
    {
        const int openings = requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/activateCurrency/");
        start("opening");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/activateCurrency/"), openings + 1);
    }

    void guestToTheUpgrade()
    {
        const int homes = requestsAt("POST", "/digx/v1/switch/gold/home");
        start("guest");
        if (QTest::currentTestFailed())
            return;
        // The showcase was priced for him.
        QVERIFY(requestsAt("POST", "/digx/v1/switch/gold/home") > homes);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runGoldPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestGoldE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gold_e2e.moc"
