// The client in Arabic as its user reads it, in the real window against the
// sandbox, wide (1280) and narrow (600): the demo customer signs in, turns
// the language to Arabic in the settings and opens the screens whose texts
// or places differ from the English ones: the service search's typed text
// on the reading side, the card face's status and product in Arabic, the
// goal wallet's form in the middle with each currency named once and its
// amount called an amount, the cardless receiver's label on the reading
// side and its amount clear of the currency name, the back arrows inside
// their buttons, apart from the titles, the transfers' account lists with
// every row whole, a service's labels and typed number on the reading side,
// the exchange rates read buy then sell from the right, the gold card's
// linked account in order with its name legible through its colour sweep,
// a bill's review with its note in Arabic alone, and the transactions
// report with its Arabic dates in the Latin digits of its amounts.
#include "common/transfer_window_road.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace window_driver;
using namespace transfer_road;

namespace {

QObject *router()
{
    QQuickItem *navigator = findItem(QStringLiteral("navigator"));
    return navigator ? navigator->property("router").value<QObject *>() : nullptr;
}

void open(const QString &route)
{
    require(router() != nullptr, "the router");
    QMetaObject::invokeMethod(router(), "push", Q_ARG(QString, route));
    waitUntil([&] { return currentRoute() == route; }, "the route " + route.toStdString());
}

QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Where the text of a Text item is drawn, in the scene.
QRectF drawnText(QQuickItem *text)
{
    const QRectF box = sceneRect(text);
    const double width = text->property("contentWidth").toDouble();
    const int alignment = text->property("effectiveHorizontalAlignment").toInt();
    if (alignment == Qt::AlignRight)
        return QRectF(box.right() - width, box.top(), width, box.height());
    if (alignment == Qt::AlignHCenter)
        return QRectF(box.center().x() - width / 2, box.top(), width, box.height());
    return QRectF(box.left(), box.top(), width, box.height());
}

std::string describe(const QRectF &r)
{
    return "[" + std::to_string(int(r.left())) + ".." + std::to_string(int(r.right())) + "]";
}

void toArabic()
{
    open(QStringLiteral("/app/settings"));
    click("languageButton");
    click("languageOption_YE");
    waitUntil([] { return QGuiApplication::layoutDirection() == Qt::RightToLeft; }, "the Arabic layout");
    step("arabic");
}

// The back arrow, turned to the right, stays inside its button and apart
// from the title on its left.
void arrowApartFromTitle(const QString &button, const QString &title)
{
    QQuickItem *back = waitFor(button);
    auto *glyph = back->property("contentItem").value<QQuickItem *>();
    require(glyph != nullptr, "the arrow of " + button.toStdString());
    settle(back);
    const QRectF box = sceneRect(back);
    const QRectF arrow = sceneRect(glyph);
    require(arrow.left() >= box.left() - 0.5 && arrow.right() <= box.right() + 0.5,
            "the arrow " + describe(arrow) + " inside its button " + describe(box));
    const QRectF text = drawnText(waitFor(title));
    require(text.right() + 8 <= arrow.center().x() - glyph->property("contentWidth").toDouble() / 2,
            "the title " + describe(text) + " apart from the arrow " + describe(arrow));
}

void cardFace()
{
    open(QStringLiteral("/app/virtualCards"));
    waitUntil([] { return !textOf("cardStatus_0").isEmpty(); }, "the first card's status");
    require(textOf("cardStatus_0") == QString::fromUtf8("مفعّلة"), "the status in Arabic: " + textOf("cardStatus_0").toStdString());
    require(textOf("cardProduct_0") == QString::fromUtf8("مسبقة الدفع"),
            "the product in Arabic: " + textOf("cardProduct_0").toStdString());
    step("card face");
}

void goalWallet()
{
    open(QStringLiteral("/app/wallet/virtual/0/goal"));
    QQuickItem *name = waitFor("walletNameField");
    arrowApartFromTitle(QStringLiteral("virtualWalletBackButton"), QStringLiteral("virtualWalletTitle"));
    settle(name);
    // The form in the middle of its page: as much room on either side.
    QQuickItem *page = name;
    while (page->parentItem() && page->objectName() != QLatin1String("virtualWalletPage"))
        page = page->parentItem();
    const QRectF field = sceneRect(name);
    const QRectF room = sceneRect(page->objectName() == QLatin1String("virtualWalletPage") ? page : engineWindow()->contentItem());
    const double start = field.left() - room.left();
    const double end = room.right() - field.right();
    require(std::abs(start - end) <= 2, "the form centred: " + std::to_string(int(start)) + " left, " + std::to_string(int(end)) + " right");
    require(findItem("walletQuantityField")->property("placeholderText").toString() == QString::fromUtf8("المبلغ"),
            "the amount called an amount: " + findItem("walletQuantityField")->property("placeholderText").toString().toStdString());
    const QString currency = shownChoice("walletCurrencyDropdown");
    require(currency == QString::fromUtf8("ريال يمني"), "the rial named once: " + currency.toStdString());
    step("goal wallet");
}

void cardless()
{
    open(QStringLiteral("/app/cardLess/other"));
    QQuickItem *phone = waitFor("cardlessPhoneField");
    arrowApartFromTitle(QStringLiteral("cardlessBackButton"), QStringLiteral("cardlessTitle"));
    settle(phone);
    // The label ends where its field ends, on the right.
    const QRectF label = drawnText(findItem("cardlessPhoneLabel"));
    const QRectF field = sceneRect(phone);
    require(std::abs(label.right() - field.right()) <= 16, "the label " + describe(label) + " over the field's start " + describe(field));
    click("cardlessReceiverContinue");
    waitUntil([] { return !textOf("cardlessPhoneError").isEmpty(); }, "the phone's error");
    const QRectF error = drawnText(findItem("cardlessPhoneError"));
    require(error.right() >= field.right() - 16, "the error " + describe(error) + " on the reading side of " + describe(field));
    type("cardlessPhoneField", "771234569");
    const QStringList names{QStringLiteral("Mona"), QStringLiteral("Ali"), QStringLiteral("Saleh"), QStringLiteral("Qasem")};
    for (int i = 0; i < names.size(); ++i)
        type(QStringLiteral("cardlessReceiver_%1").arg(i), names.at(i));
    click("cardlessReceiverContinue");
    waitFor("cardlessAccount_0", 30000);
    click("cardlessAccount_0");
    click("cardlessContinue");
    QQuickItem *amount = waitFor("cardlessAmountField");
    type("cardlessAmountField", "15000");
    settle(amount);
    // The typed digits and the currency name side by side, not one over the other.
    const QRectF box = sceneRect(amount);
    const QRectF typed(box.left() + amount->property("leftPadding").toDouble(), box.top(),
                       box.width() - amount->property("leftPadding").toDouble() - amount->property("rightPadding").toDouble(),
                       box.height());
    const QRectF currency = drawnText(findItem("cardlessAmountCurrency"));
    require(currency.right() <= typed.left() || currency.left() >= typed.right(),
            "the currency " + describe(currency) + " outside the typed text " + describe(typed));
    step("cardless");
}

// Typed Arabic and typed Latin both start on the right, apart from the arrow.
void serviceSearch()
{
    open(QStringLiteral("/app/search"));
    QQuickItem *field = waitFor("serviceSearchField");
    for (const QString &typed : {QString::fromUtf8("كهرباء"), QStringLiteral("water")}) {
        type("serviceSearchField", typed);
        settle(field);
        const QRectF box = sceneRect(field);
        const QRectF arrow = sceneRect(findItem("serviceSearchBack"));
        require(field->property("effectiveHorizontalAlignment").toInt() == Qt::AlignRight,
                "\"" + typed.toStdString() + "\" starts on the right");
        const double end = box.right() - field->property("rightPadding").toDouble();
        require(end <= arrow.left() - 8,
                "\"" + typed.toStdString() + "\" apart from the arrow: ends at " + std::to_string(int(end)) + ", arrow "
                    + describe(arrow));
    }
    step("service search");
}

// An account list of the transfers shows each of its rows whole, though the
// Arabic rows are taller than the English ones: no short box cuts the last.
void accountRowsWhole(const QString &route, const QString &listName, const QString &prefix)
{
    open(route);
    // The demo customer's four accounts.
    waitUntil([&] { return findItems(prefix).size() >= 4; }, "the accounts of " + route.toStdString());
    QQuickItem *list = waitFor(listName);
    settle(list);
    const QRectF box = sceneRect(list);
    for (QQuickItem *row : findItems(prefix)) {
        const QRectF shown = sceneRect(row);
        require(shown.top() >= box.top() - 0.5 && shown.bottom() <= box.bottom() + 0.5,
                row->objectName().toStdString() + " whole in its list: the row over " + std::to_string(int(shown.top()))
                    + ".." + std::to_string(int(shown.bottom())) + ", the list over " + std::to_string(int(box.top()))
                    + ".." + std::to_string(int(box.bottom())));
    }
    step("account rows whole");
}

// A service's labels end where their fields end, on the right, and the
// typed number starts there too, where its placeholder was.
void serviceDetails()
{
    open(QStringLiteral("/app/service/details/42108"));
    QQuickItem *number = waitFor("subscriberNumberField");
    settle(number);
    const QRectF label = drawnText(findItem("subscriberNumberLabel"));
    const QRectF box = sceneRect(number);
    require(std::abs(label.right() - box.right()) <= 16, "the number's label " + describe(label) + " over the field's start " + describe(box));
    type("subscriberNumberField", "123456");
    settle(number);
    require(number->property("effectiveHorizontalAlignment").toInt() == Qt::AlignRight, "the typed number starts on the right");
    QQuickItem *note = waitFor("serviceNoteField");
    settle(note);
    const QRectF noteLabel = drawnText(findItem("serviceNoteLabel"));
    const QRectF noteBox = sceneRect(note);
    require(std::abs(noteLabel.right() - noteBox.right()) <= 16,
            "the note's label " + describe(noteLabel) + " over the field's start " + describe(noteBox));
    step("service details");
}

// Next to the currency's name comes the buying rate, then the selling one,
// and a wide window's spare room is at the far (left) end.
void exchangeRates()
{
    open(QStringLiteral("/app/fx"));
    QQuickItem *flag = waitFor("rateFlag_USD");
    QQuickItem *list = waitFor("exchangeRatesList");
    settle(flag);
    const QRectF buyHeader = sceneRect(findItem("ratesBuyHeader"));
    const QRectF sellHeader = sceneRect(findItem("ratesSellHeader"));
    require(buyHeader.left() >= sellHeader.right() - 0.5, "buy " + describe(buyHeader) + " right of sell " + describe(sellHeader));
    const QRectF buy = sceneRect(findItem("rateBuy_USD"));
    const QRectF sell = sceneRect(findItem("rateSell_USD"));
    const QRectF name = sceneRect(flag);
    require(buy.left() >= sell.right() - 0.5 && name.left() >= buy.right() - 0.5,
            "the name " + describe(name) + ", buy " + describe(buy) + ", sell " + describe(sell) + " from the right");
    const QRectF room = sceneRect(list);
    require(room.right() - name.right() <= 32, "the rates on the reading side: the flag " + describe(name) + " in " + describe(room));
    step("exchange rates");
}

// Where the characters [from, to) of a laid out line are drawn.
std::pair<double, double> drawnSpan(const QTextLine &line, qsizetype from, qsizetype to)
{
    double low = 1e9;
    double high = -1e9;
    for (qsizetype i = from + 1; i < to; ++i) {
        const double x = line.cursorToX(int(i));
        low = std::min(low, x);
        high = std::max(high, x);
    }
    return {low, high};
}

double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The linked account reads name, number, balance from the right, the
// amount beside its currency; the karat's name reads on the gold.
void goldCard()
{
    open(QStringLiteral("/app/gold"));
    QQuickItem *dropdown = waitFor("goldLinkedAccount");
    QString text;
    waitUntil([&] {
        for (QQuickItem *item : dropdown->findChildren<QQuickItem *>()) {
            if (item->inherits("QQuickText") && shown(item) && item->property("text").toString().count(QLatin1String(" - ")) >= 2)
                text = item->property("text").toString();
        }
        return !text.isEmpty();
    }, "the linked account with its number and balance");
    // The name may hold a dash of its own: the number and balance are the last two parts.
    const qsizetype secondDash = text.lastIndexOf(QLatin1String(" - "));
    const qsizetype firstDash = text.lastIndexOf(QLatin1String(" - "), secondDash - 1);
    QTextLayout layout(text, QGuiApplication::font());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(10000);
    layout.endLayout();
    const auto name = drawnSpan(line, 0, firstDash);
    const auto number = drawnSpan(line, firstDash + 3, secondDash);
    const auto balance = drawnSpan(line, secondDash + 3, text.size());
    auto span = [](std::pair<double, double> s) { return "[" + std::to_string(int(s.first)) + ".." + std::to_string(int(s.second)) + "]"; };
    require(name.first > number.second && number.first > balance.second,
            "\"" + text.toStdString() + "\" as name " + span(name) + ", number " + span(number) + ", balance " + span(balance));
    QQuickItem *karat = waitFor("goldKaratName");
    // The ink it rests on between its colour sweeps.
    const QColor ink = karat->property("baseColor").value<QColor>();
    for (const QColor &gold : {QColor(0xFF, 0xD7, 0x00), QColor(0xB8, 0x86, 0x0B)})
        require(contrast(ink, gold) >= 4.5, "the karat's name " + ink.name().toStdString() + " on " + gold.name().toStdString() + ": "
                                                 + std::to_string(contrast(ink, gold)));
    // Every colour the name is drawn in during its sweep reads on the gold,
    // and it does sweep: the colours seen while the runs go by.
    QList<QColor> seen;
    waitUntil([&] {
        const QColor now = karat->property("color").value<QColor>();
        if (seen.isEmpty() || seen.last() != now)
            seen.append(now);
        return seen.size() >= 40;
    }, "the karat's name sweeping its colours (" + std::to_string(seen.size()) + " seen)", 15000);
    for (const QColor &now : std::as_const(seen)) {
        for (const QColor &gold : {QColor(0xFF, 0xD7, 0x00), QColor(0xB8, 0x86, 0x0B)})
            require(contrast(now, gold) >= 4.5, "the karat's name during its sweep " + now.name().toStdString() + " on "
                                                    + gold.name().toStdString() + ": " + std::to_string(contrast(now, gold)));
    }
    step("gold card");
}

// A bill's review: its note, built from the biller and the number, reads
// in Arabic alone (the biller's name too).
void billReviewNote()
{
    // From the home: the service pages before share one controller's tag.
    for (int i = 0; i < 20 && currentRoute() != QLatin1String("/app"); ++i) {
        QMetaObject::invokeMethod(router(), "back");
        (void)QTest::qWaitFor([] { return pagesSettled(); }, 3000);
    }
    waitUntil([] { return currentRoute() == QLatin1String("/app") && pagesSettled(); }, "the home again");
    open(QStringLiteral("/app/service/details/42103"));
    const QString number = QStringLiteral("771234568");
    type("subscriberNumberField", number);
    waitUntil([] {
        for (QQuickItem *chip : findItems(QStringLiteral("formChip_2_"))) {
            if (chip->property("chosen").toBool())
                return true;
        }
        return false;
    }, "the subscriber's offer chosen");
    click("serviceContinue");
    waitFor("transactionSheet", 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    QString note;
    for (QQuickItem *value : findItems(QStringLiteral("rowValue"))) {
        if (textOf(value).contains(number) && textOf(value).contains(QLatin1String(" - (")))
            note = textOf(value).trimmed();
    }
    require(note.startsWith(QString::fromUtf8("سداد - (يمن موبايل)")) && note.contains(QString::fromUtf8("للمشترك - (") + number)
                && !note.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
            "the review's note in Arabic: \"" + note.toStdString() + "\"");
    step("bill review note");
}

bool hasArabicIndicDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x0660 && c.unicode() <= 0x0669; });
}

// Every date, count and amount of the screen (and of the sidebar's clock
// on a wide window) in the one kind of digits: Latin, as the amounts are.
void requireLatinDigits(const char *screen)
{
    for (QQuickItem *item : allItems()) {
        if (!item->inherits("QQuickText") || !shown(item))
            continue;
        const QString text = item->property("text").toString();
        require(!hasArabicIndicDigit(text), std::string(screen) + ": Latin digits, not \"" + text.toStdString() + "\"");
    }
}

// The report's day heading names its weekday and month in Arabic, with the
// day and year in the digits of the amounts beside it.
void reportDigits(const QString &account)
{
    open(QStringLiteral("/app/reports/transactions/") + account);
    waitFor("statementRow_0", 60000);
    QQuickItem *day = waitFor("statementDay_0");
    settle(day);
    QString heading;
    for (QQuickItem *item : day->findChildren<QQuickItem *>()) {
        if (item->inherits("QQuickText") && shown(item) && item->property("text").toString().size() > heading.size())
            heading = item->property("text").toString();
    }
    const bool arabicWords = std::any_of(heading.cbegin(), heading.cend(), [](QChar c) { return c.unicode() >= 0x0620 && c.unicode() <= 0x064A; });
    const bool latinDigits = std::any_of(heading.cbegin(), heading.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    require(arabicWords && latinDigits, "the day heading in Arabic words and Latin digits: \"" + heading.toStdString() + "\"");
    requireLatinDigits("the transactions report");
    step("report digits");
}

void arabicViews()
{
    activateWindow();
    passFirstStart();
    signIn(demoCustomer());
    waitUntil([] { return currentRoute() == QLatin1String("/app") && !findItem("homeSignInButton"); }, "the dashboard");
    step("signed in");
    waitUntil([] { return !findItems("accountCard_").isEmpty(); }, "an account card on the home", 60000);
    const QString account = findItems("accountCard_").first()->objectName().mid(QStringLiteral("accountCard_").size());
    toArabic();
    reportDigits(account);
    serviceSearch();
    cardFace();
    goalWallet();
    cardless();
    accountRowsWhole(QStringLiteral("/app/transfer/self"), QStringLiteral("selfDebitAccounts"), QStringLiteral("selfDebitAccount_"));
    accountRowsWhole(QStringLiteral("/app/transfer/group/internal"), QStringLiteral("groupFromAccounts"), QStringLiteral("groupFrom_"));
    serviceDetails();
    exchangeRates();
    goldCard();
    billReviewNote();
}

} // namespace

class TestArabicViewsE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void wide()
    {
        const QString failure = runPhaseInChild(m_sandbox, "wide");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void narrow()
    {
        const QString failure = runPhaseInChild(m_sandbox, "narrow");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE")) {
        const QString phase = qEnvironmentVariable("ZIVRA_E2E_PHASE");
        const QString data = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
        return runPhase(data, arabicViews, phase == QLatin1String("narrow") ? QSize(600, 900) : QSize(1280, 800));
    }
    TestArabicViewsE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_arabic_views_e2e.moc"
