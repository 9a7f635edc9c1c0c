// A phone top-up end to end: the real application against the sandbox,
// driven through the window as a user would. The demo customer opens the
// home's phone tile, picks Yemen Mobile, types a number starting with 77
// and reads what the switch knows of it; the subscriber's offer comes
// preselected, he picks another, reviews (the note in English alone) and
// confirms without a PIN. With "Add subscriber number to favorite list"
// ticked he names the number; it then shows on "Favorites" (from the
// profile menu) and in the details page's favourites sheet. Then a new Mastercard from the home's virtual
// card tile: the application filled from the profile, the terms closed
// once and then accepted, the fee paid. The parent checks the payments and
// the saved subscriber on the sandbox.
#include "common/transfer_window_road.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kNumber = QStringLiteral("771234568");
const QString kNickName = QStringLiteral("Salem phone");

// The chips of the offers form, and the one chosen.
QQuickItem *chosenOffer()
{
    for (QQuickItem *chip : findItems(QStringLiteral("formChip_2_"))) {
        if (chip->property("chosen").toBool())
            return chip;
    }
    return nullptr;
}

// An offer chip's name as it shows.
QString chipName(QQuickItem *chip)
{
    return chip ? chip->property("option").toMap().value(QStringLiteral("mainText")).toString() : QString();
}

QString cellsOfTable()
{
    QStringList cells;
    for (QQuickItem *cell : findItems(QStringLiteral("inquiryValue_")))
        cells << textOf(cell);
    return cells.join(QLatin1Char('|'));
}

// The review's note: the remark built from the biller and the number.
QString reviewNote()
{
    for (QQuickItem *value : findItems(QStringLiteral("rowValue"))) {
        if (textOf(value).contains(kNumber) && textOf(value).contains(QLatin1String(" - (")))
            return textOf(value).trimmed();
    }
    return {};
}

void openYemenMobile()
{
    waitUntil([] { return currentRoute() == QLatin1String("/app/service/list/phone"); }, "the phone billers");
    clickThrough(QStringLiteral("serviceTile_42103"), QStringLiteral("subscriberNumberField"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/service/details/42103"); }, "Yemen Mobile's page");
    step("Yemen Mobile");
}

void payPhone()
{
    openService(QStringLiteral("service_topup"), QStringLiteral("serviceListPage"));
    openYemenMobile();

    type(QStringLiteral("subscriberNumberField"), kNumber);
    // The switch's answer: the provider, the balance and the expiry date.
    waitUntil([] { return cellsOfTable().contains(QLatin1String("1,750.50")); },
              "the inquiry table with the balance (shows " + cellsOfTable().toStdString() + ")");
    require(cellsOfTable().contains(QLatin1String("Yemen Mobile")), "the provider: " + cellsOfTable().toStdString());
    step("inquiry table");

    // The subscriber's own bundle comes preselected among the offers.
    waitUntil([] { return chosenOffer() != nullptr; }, "a preselected offer");
    // The sandbox's subscriber holds the weekly 4G bundle.
    const QString weekly = QStringLiteral("\u0641\u0648\u0631\u062c\u064a");
    require(chipName(chosenOffer()).contains(weekly), "the subscriber's bundle preselected, not "
                                                         + chipName(chosenOffer()).toStdString());
    step("preselected offer");
    QQuickItem *other = nullptr;
    for (QQuickItem *chip : findItems(QStringLiteral("formChip_2_"))) {
        if (!chip->property("chosen").toBool())
            other = chip;
    }
    require(other != nullptr, "another offer to choose");
    const QString otherName = other->objectName();
    click(other);
    waitUntil([otherName] { return chosenOffer() && chosenOffer()->objectName() == otherName; }, "the other offer chosen");
    step("offer chosen");

    click(QStringLiteral("addSubscriberToFavourites"));
    click(QStringLiteral("serviceContinue"));
    waitFor(QStringLiteral("transactionSheet"), 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    // The note reads in English alone, the biller's name too.
    const QString note = reviewNote();
    require(note.startsWith(QLatin1String("Payment - (Yemen Mobile)")) && note.contains(QLatin1String("for subscriber - (") + kNumber)
                && !note.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]"))),
            "the review's note in English: \"" + note.toStdString() + "\"");
    step("review");
    click(QStringLiteral("confirmButton"));
    waitFor(QStringLiteral("referenceNumberValue"), 60000);
    require(!findItem(QStringLiteral("paymentPinPopup")), "no PIN asked for a bill");
    step("success");
    click(QStringLiteral("cornerClose"));

    // "Add subscriber number to favorite list": the nick name.
    waitFor(QStringLiteral("nickNameField"));
    type(QStringLiteral("nickNameField"), kNickName);
    click(QStringLiteral("nickNameSave"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/service/list/phone"); }, "the page closed after paying");
    step("nick name saved");
}

// Narrow: the home's profile button opens the profile menu.
void favouritesShowTheNumber()
{
    activateWindow();
    passFirstStart();
    signIn(demoCustomer());
    waitUntil([] { return currentRoute() == QLatin1String("/app") && !findItem("homeSignInButton"); }, "the dashboard");
    click(QStringLiteral("homeProfileButton"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/profile"); }, "the profile menu");
    clickThrough(QStringLiteral("profileRow_favorites"), QStringLiteral("subscribersList"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/subscribers"); }, "Favorites");
    clickThrough(QStringLiteral("subscriberBiller_Mobile phone"), QStringLiteral("subscriber_") + kNumber);
    QQuickItem *row = findItem(QStringLiteral("subscriber_") + kNumber);
    require(row && row->property("title").toString() == kNickName, "the saved subscriber under its nick name");
    step("on Favorites");

    // The favourites sheet of the details page offers it too.
    click(QStringLiteral("pageHeaderBack"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/profile"); }, "back on the profile menu");
    click(QStringLiteral("pageHeaderBack"));
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "back home");
    clickThroughList(QStringLiteral("dashboard"), QStringLiteral("service_topup"), QStringLiteral("serviceListPage"));
    openYemenMobile();
    clickThrough(QStringLiteral("favouriteSubscribersButton"), QStringLiteral("favouriteBillersSheet"));
    waitUntil([] {
        for (QQuickItem *r : findItems(QStringLiteral("favouriteBiller_"))) {
            if (r->property("title").toString() == kNickName && r->property("subtitle").toString() == kNumber)
                return true;
        }
        return false;
    }, "the saved subscriber in the favourites sheet");
    step("in the favourites sheet");
}

// The form's text field under its label (several share an id).
QQuickItem *fieldLabelled(const QString &prefix, const QString &label)
{
    for (QQuickItem *field : findItems(prefix)) {
        for (QQuickItem *frame = field->parentItem(); frame; frame = frame->parentItem()) {
            const QVariant shown = frame->property("label");
            if (shown.isValid()) {
                if (shown.toString() == label)
                    return field;
                break;
            }
        }
    }
    return nullptr;
}

// The details page wheeled until the field lies whole in the window.
QQuickItem *scrollToField(const QString &prefix, const QString &label)
{
    QQuickWindow *window = engineWindow();
    for (int turn = 0; turn < 40; ++turn) {
        QQuickItem *field = fieldLabelled(prefix, label);
        require(field != nullptr, "the field " + label.toStdString() + " (shown: " + shownNames() + ")");
        const QRectF place = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        QQuickItem *bar = findItem(QStringLiteral("serviceContinue"));
        const qreal bottom = bar ? bar->mapToScene(QPointF(0, 0)).y() - 8 : window->height();
        if (place.top() >= 0 && place.bottom() <= bottom)
            return field;
        QQuickItem *list = waitFor(QStringLiteral("serviceDetailsScroll"));
        const QPointF over = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, place.top() < 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
        QCoreApplication::sendEvent(window, &wheel);
        QTest::qWait(150);
    }
    throw Failure{"the field " + label.toStdString() + " did not come into view"};
}

void typeInto(const QString &prefix, const QString &label, const QString &text)
{
    QQuickItem *field = scrollToField(prefix, label);
    clickField(field);
    waitUntil([field] { return field->hasActiveFocus(); }, "the keyboard in " + label.toStdString(), 5000);
    typeText(text);
    waitUntil([field, text] { return textOf(field) == text; }, label.toStdString() + " holding what was typed");
}

QStringList headers()
{
    QStringList titles;
    for (QQuickItem *header : findItems(QStringLiteral("formHeader")))
        titles << textOf(header);
    return titles;
}

// A new Mastercard from the home's virtual-card tile: the application
// comes filled from the customer's profile, he adds where his ID was
// issued and his address, first closes the terms (nothing is sent) and
// then accepts them; the fee is paid from a dollar account.
void issueVirtualCard()
{
    openService(QStringLiteral("service_more_12"), QStringLiteral("service_virtual_card"));
    clickThrough(QStringLiteral("service_virtual_card"), QStringLiteral("serviceTile_80002"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/service/list/virtual"); }, "the virtual cards");
    require(findItem(QStringLiteral("serviceTile_80003")) != nullptr, "Visa beside Mastercard");
    clickThrough(QStringLiteral("serviceTile_80002"), QStringLiteral("serviceDetailsPage"));
    waitUntil([] { return findItem(QStringLiteral("formHeader")) || findItem(QStringLiteral("dialogMessage")); },
              "the application");
    require(!findItem(QStringLiteral("dialogMessage")), "no alert: " + textOf(QStringLiteral("dialogMessage")).toStdString());
    waitUntil([] { return currentRoute() == QLatin1String("/app/service/details/80002"); }, "Mastercard's page");
    step("Mastercard");

    // Issuance of a primary card: the application's three parts and the
    // profile's values, fixed where the bank knows them.
    waitUntil([] { return headers().size() == 3; }, "the application's three headers");
    require(headers().first() == QLatin1String("Please fill the information in english language!"),
            "the first header: " + headers().join(QLatin1String(" | ")).toStdString());
    QQuickItem *mobile = fieldLabelled(QStringLiteral("formInput_"), QStringLiteral("Mobile number"));
    require(mobile && textOf(mobile) == QLatin1String("773456789") && !mobile->isEnabled(),
            "the mobile number from the profile, fixed");
    QQuickItem *first = fieldLabelled(QStringLiteral("formInput_"), QStringLiteral("First Name"));
    require(first && textOf(first) == QLatin1String("Salem") && !first->isEnabled(), "the first name from the profile");
    require(findItem(QStringLiteral("formSelect_3")) && findItem(QStringLiteral("formDate_6")),
            "the ID type and its expiry date");
    step("application filled from the profile");

    typeInto(QStringLiteral("formInput_"), QStringLiteral("ID Issue Place"), QStringLiteral("Sanaa"));
    typeInto(QStringLiteral("formInput_"), QStringLiteral("Address"), QStringLiteral("Hadda Street"));
    step("issue place and address typed");

    // Closed, the terms send nothing and the page stays.
    click(QStringLiteral("serviceContinue"));
    waitFor(QStringLiteral("termsBox"), 30000);
    require(textOf(QStringLiteral("termsTitle")) == QLatin1String("Terms and Conditions"), "the terms' title");
    require(!textOf(QStringLiteral("termsText")).trimmed().isEmpty(), "the terms' text");
    click(QStringLiteral("cornerClose"));
    waitUntil([] { return !findItem(QStringLiteral("termsBox")); }, "the terms closed");
    QTest::qWait(500);
    require(!findItem(QStringLiteral("transactionSheet")) && currentRoute() == QLatin1String("/app/service/details/80002"),
            "no payment without the terms");
    step("terms closed");

    click(QStringLiteral("serviceContinue"));
    waitFor(QStringLiteral("termsBox"), 30000);
    click(QStringLiteral("confirmButton"));
    waitUntil([] { return !findItem(QStringLiteral("termsBox")); }, "the terms accepted");
    waitFor(QStringLiteral("transactionSheet"), 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    step("review");
    click(QStringLiteral("confirmButton"));
    waitFor(QStringLiteral("referenceNumberValue"), 60000);
    step("success");
}

// The station the electricity form shows chosen ("" before it shows).
QString shownStation()
{
    const QList<QQuickItem *> selects = findItems(QStringLiteral("formSelect_"));
    return selects.isEmpty() ? QString() : shownChoice(selects.first()->objectName());
}

// Electricity: the station the page shows as chosen serves the number
// typed, with no second pick of it.
void electricityAsksWithTheShownStation()
{
    openService(QStringLiteral("service_electricity"), QStringLiteral("subscriberNumberField"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/service/details/42108"); }, "the electricity page");
    waitUntil([] { return !shownStation().isEmpty(); }, "a station shown as chosen (shown: " + shownNames() + ")");
    const QString station = shownStation();
    step("station shown");
    type(QStringLiteral("subscriberNumberField"), QStringLiteral("123456"));
    waitUntil([] { return cellsOfTable().contains(QLatin1String("15,400")); },
              "the inquiry's bill (shows " + cellsOfTable().toStdString() + ")");
    // The switch names the station it was asked with.
    require(cellsOfTable().contains(QLatin1String("Station 801")), "asked with the first station: " + cellsOfTable().toStdString());
    require(shownStation() == station, "the same station still shown, not " + shownStation().toStdString());
    step("inquiry with the shown station");
}

int runBillsPhase(const QString &phase)
{
    const QString dataDir = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    if (phase == QLatin1String("pay"))
        return window_driver::runPhase(dataDir, payPhone, QSize(600, 900));
    if (phase == QLatin1String("favourites"))
        return window_driver::runPhase(dataDir, favouritesShowTheNumber, QSize(600, 900));
    if (phase == QLatin1String("card"))
        return window_driver::runPhase(dataDir, issueVirtualCard, QSize(600, 900));
    if (phase == QLatin1String("electricity"))
        return window_driver::runPhase(dataDir, electricityAsksWithTheShownStation, QSize(600, 900));
    std::cerr << "unknown phase " << phase.toStdString() << std::endl;
    return 2;
}

} // namespace

class TestBillsE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

    void start(const QString &phase)
    {
        const QString failure = runPhaseInChild(m_sandbox, phase);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void phoneTopUpThenFavourites()
    {
        const int confirmations = requestsTo(m_sandbox, "PATCH", "/digx/v1/utilitypay/");
        start("pay");
        if (QTest::currentTestFailed())
            return;
        // Prepaid: confirmed through the utility code, once.
        QCOMPARE(requestsTo(m_sandbox, "PATCH", "/digx/v1/utilitypay/"), confirmations + 1);
        const QJsonObject bills = m_sandbox.control("/control/bills");
        bool saved = false;
        for (const QJsonValue &r : bills.value("registrations").toArray()) {
            const QJsonObject registration = r.toObject();
            saved |= registration.value("relationshipNumber").toString() == kNumber
                && registration.value("nickName").toString() == kNickName
                && registration.value("billerId").toString() == QLatin1String("YEMENMOBILE")
                && registration.value("categoryType").toString() == QLatin1String("MOBILE");
        }
        QVERIFY2(saved, "the subscriber was saved under its nick name");
        bool confirmed = false;
        for (const QJsonValue &b : bills.value("bills").toObject()) {
            const QJsonObject bill = b.toObject();
            confirmed |= bill.value("relationshipNumber").toString() == kNumber && bill.value("confirmed").toBool();
        }
        QVERIFY2(confirmed, "the bill was confirmed");

        start("favourites");
    }

    void electricityStation()
    {
        start("electricity");
    }

    void virtualCardIssuance()
    {
        const int created = requestsTo(m_sandbox, "POST", "/digx/v1/payments/transfers/bill");
        start("card");
        if (QTest::currentTestFailed())
            return;
        // The closed terms sent nothing: one bill, the accepted one.
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/payments/transfers/bill"), created + 1);
        bool issued = false;
        for (const QJsonValue &b : m_sandbox.control("/control/bills").value("bills").toObject()) {
            const QJsonObject bill = b.toObject();
            const QString pairs = QString::fromUtf8(QJsonDocument(bill.value("dictionaryArray").toArray()).toJson(QJsonDocument::Compact));
            issued |= bill.value("billerId").toString() == QLatin1String("MASTERCARD") && bill.value("confirmed").toBool()
                && bill.value("relationshipNumber").toString() == QLatin1String("773456789")
                && bill.value("amount").toObject().value("currency").toString() == QLatin1String("USD")
                && pairs.contains(QLatin1String("\"value\":\"ISSUEANCE\""))
                && pairs.contains(QLatin1String("\"value\":\"Hadda Street\""));
        }
        QVERIFY2(issued, "the issuance was paid with the application");
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runBillsPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestBillsE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bills_e2e.moc"
