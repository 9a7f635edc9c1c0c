// The bill module's requests through the real API client against the
// sandbox: the switch catalogue read as the module reads it, inquiries in
// the switch's mixed-case dialect (a failure in Arabic, a reply that is not
// JSON), the server's date, billers and saved subscribers added, edited and
// removed, and the oil companies' catalogue.
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "bill_requests.h"
#include "offer_selection.h"

#include "biller_tables.h"
#include "device_info.h"
#include "request_operations.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::bills;

namespace {

// Status, message and code may each be absent, and any gap gives an empty text. A comparison with
// "0" then fails with a readable difference instead of dereferencing nothing.
QString codeOf(const ApiResponse &reply)
{
    return reply.status && reply.status->message ? reply.status->message->code.value_or(QString()) : QString();
}

// Keeps the list's order and adds one text per registration, an empty one where the number is
// absent. Comparing the whole result therefore checks the count and the order too.
QStringList numbersOf(const QList<BillerRegistration> &list)
{
    QStringList out;
    for (const BillerRegistration &r : list)
        out.append(r.relationshipNumber.value_or(QString()));
    return out;
}

} // namespace

// One sandbox process and one API client serve all the cases. What keeps the cases apart is
// init(), which puts the sandbox back and signs in afresh before each of them.
class TestBillsSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    // The test keeps its own reference to the storage it hands to the API setup, so the storage
    // lives as long as the test object.
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Runs once. The sandbox has to be up before the setup is made from it, and the setup goes
    // through sendAppHeaders before the client is built. If this fails, QtTest runs none of the
    // cases.
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup);
        runVoid(setUpApiClient(setup));
    }

    // Runs before each case. The sandbox's data goes back first, since cases add billers or open
    // accounts; then the client's session and session memory are dropped, so that the sign-in
    // starts from nothing. Without the reset, the exact list of saved subscribers below would
    // depend on what ran before.
    void init()
    {
        m_sandbox.control(QStringLiteral("/control/reset"));
        runVoid(clearSession());
        resetSessionMemory();
        QVERIFY(signInAs());
    }

    // A customer's new pay-later account pays a bill from its credit line.
    void newPayLaterAccountPaysABill()
    {
        // init() has already signed in the default customer. That session has to go before another
        // customer signs in.
        runVoid(clearSession());
        resetSessionMemory();
        QVERIFY(signInAs(QStringLiteral("amal"), QStringLiteral("Amal@1234")));
        const JsonReply opened = run(sendJson(apiService(), QStringLiteral("PATCH"),
                                              QStringLiteral("switch/activateCurrency/4020234567YERCUCI001"),
                                              QJsonObject{{"currency", "YER"}, {"product", "PNPL"}}));
        // The activation is checked on its own, so a refusal here is not mistaken later for a
        // missing account.
        QVERIFY(ApiResponse::fromJson(opened.body).isSuccess());
        const JsonReply listed = run(sendJson(apiService(), QStringLiteral("GET"), QStringLiteral("accounts/demandDeposit"), std::nullopt));
        QString payLater;
        // The new account's number is not known beforehand. It is recognised in the list by "pnpl"
        // among its available services; without a match payLater stays empty and the check below
        // stops the case.
        for (const QJsonValue &a : listed.body.value("accounts").toArray()) {
            if (a.toObject().value("availableServices").toArray().contains(QJsonValue("pnpl")))
                payLater = a.toObject().value("id").toObject().value("value").toString();
        }
        QVERIFY(!payLater.isEmpty());
        const QJsonObject debit{{"value", payLater}, {"displayValue", payLater}};
        // The payment takes two requests: this POST creates it and returns a paymentId, and the
        // PATCH below confirms it under that id. Both replies must report success, and a failure
        // prints the reply's code.
        const JsonReply created = run(sendJson(apiService(), QStringLiteral("POST"), QStringLiteral("payments/transfers/bill"),
                                               QJsonObject{{"debitAccountId", debit},
                                                           {"amount", QJsonObject{{"amount", 1500}, {"currency", "YER"}}},
                                                           {"billerId", "POST LANDLINE"},
                                                           {"relationshipNumber", "01234567"},
                                                           {"billNumber", "01234567"}}));
        QVERIFY2(ApiResponse::fromJson(created.body).isSuccess(), qPrintable(codeOf(ApiResponse::fromJson(created.body))));
        const QString id = created.body.value("paymentId").toString();
        // The id is appended to the confirming request's path, so an empty one would address no
        // payment.
        QVERIFY(!id.isEmpty());
        const JsonReply confirmed = run(sendJson(apiService(), QStringLiteral("PATCH"), QStringLiteral("payments/transfers/bill/") + id,
                                                 QJsonObject{{"web", ""}}, true));
        QVERIFY2(ApiResponse::fromJson(confirmed.body).isSuccess(), qPrintable(codeOf(ApiResponse::fromJson(confirmed.body))));
    }

    // The text is fetched and read in two steps, so a failed fetch and an unreadable catalogue
    // fail at different checks; the second prints the first 300 characters of what arrived.
    void catalogueOfEveryEnabledBiller()
    {
        const std::optional<QString> text = run(fetchCatalogueText(QStringLiteral("zivlaconv")));
        QVERIFY(text);
        const auto catalogue = readCatalogue(*text);
        QVERIFY2(catalogue, qPrintable(text->left(300)));
        // Each biller offered at start-up must find its entry. A failing check names the biller by
        // its title.
        for (const Biller &b : startUpBillers())
            QVERIFY2(catalogueEntryOf(*catalogue, b), qPrintable(b.title));
        // Yemen Mobile's offers arrive as the two-group tree.
        const BundleCatalog *ym = catalogueEntryOf(*catalogue, billerById(42103));
        QCOMPARE(ym->items.first().subItems.first().bundles.size(), 2);
        // An unknown switch user gets no catalogue.
        const auto refused = readCatalogue(run(fetchCatalogueText(QStringLiteral("nobody"))).value_or(QString()));
        // Covers two outcomes at once: no text at all, which value_or turns into an empty one, and
        // a text that cannot be read as a catalogue.
        QVERIFY(!refused);
    }

    // Follows one number from the inquiry to the choice on screen data: the reply carries the
    // balance, the mode and two offers, and applying it to the catalogue picks the product and
    // then the offer.
    void yemenMobileInquiry()
    {
        const auto reply = run(inquireSubscriber(*actionCodeOf(4006), billerById(42103), QStringLiteral("771234567"), {}));
        QVERIFY(reply);
        QVERIFY(reply->succeeded());
        QVERIFY(reply->sd);
        QCOMPARE(reply->sd->balance.value_or(0), 1750.5);
        QCOMPARE(reply->sd->mode->code, 2);
        QCOMPARE(reply->sd->offers.size(), 2);

        // Applied to the catalogue: the post-paid product, its main group chosen.
        const QString text = *run(fetchCatalogueText(QStringLiteral("zivlaconv")));
        auto catalogue = readCatalogue(text);
        // Changes the catalogue in place. The original text goes along because an inquiry is
        // applied to the catalogue as it was sent, not to an earlier inquiry's result.
        applyInquiry(catalogue, text, billerById(42103), *reply, {});
        const TopUpItem &region = catalogueEntryOf(*catalogue, billerById(42103))->items.first();
        // The selection has two levels: the region names the chosen product, and the product below
        // names the chosen offer.
        QCOMPARE(region.selected.value_or(QString()), QStringLiteral("32"));
        QCOMPARE(region.subItems.first().selected.value_or(QString()), QStringLiteral("Y200"));
    }

    // A refusal by the switch and an unreadable reply must stay distinguishable. The first gives a
    // reply that did not succeed and carries a message to show; the second gives no reply at all.
    void inquiryFailuresAndOddReplies()
    {
        const auto failed = run(inquireSubscriber(*actionCodeOf(4006), billerById(42103), QStringLiteral("779999999"), {}));
        QVERIFY(failed);
        QVERIFY(!failed->succeeded());
        QCOMPARE(failed->msg.value_or(QString()), QString::fromUtf8("\u0631\u0642\u0645 \u0627\u0644\u0645\u0634\u062a\u0631\u0643 \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f"));
        QVERIFY(!run(inquireSubscriber(*actionCodeOf(4006), billerById(42103), QStringLiteral("778888888"), {})));

        // Electricity: the station travels in the query; the counters come back as bills.
        const auto power = run(inquireSubscriber(*actionCodeOf(4001), billerById(42108), QStringLiteral("123456"),
                                                 {{QStringLiteral("sac"), QStringLiteral("801")}}));
        QVERIFY(power && power->succeeded());
        QCOMPARE(power->extData.size(), 1);
        QCOMPARE(power->extData.first().value(QStringLiteral("METER_ID")).toString(), QStringLiteral("123456"));
        // The entry keeps "METER_ID" but must come back without this key.
        QVERIFY(!power->extData.first().contains(QStringLiteral("BILL_AMOUNT1")));
        // The text names station 801, the "sac" sent in the query, and its ampersand is a plain
        // character by the time it is read.
        QCOMPARE(power->sd->message.value_or(QString()), QStringLiteral("Station 801 & grid"));

        const auto water = run(inquireSubscriber(*actionCodeOf(4001), billerById(42107), QStringLiteral("123456"), {}));
        // The remaining count is kept as text, not turned into a number.
        QCOMPARE(water->sd->remain.value_or(QString()), QStringLiteral("2"));
        const auto commercial = run(inquireSubscriber(*actionCodeOf(4001), billerById(1), QStringLiteral("777000111"),
                                                      {{QStringLiteral("item"), QStringLiteral("9")}}));
        QCOMPARE(commercial->extData.size(), 2);
    }

    void currentDate()
    {
        const auto date = run(fetchCurrentDate());
        QVERIFY(date);
        // The date is compared as text in ISO form, year first, such as 2026-12-16.
        QCOMPARE(*date, QDate::currentDate().toString(Qt::ISODate));
    }

    void billersAndSavedSubscribers()
    {
        const QList<BillerCategory> billers = run(fetchBillers(QString::fromLatin1(kConventionalUnit)));
        QVERIFY(!billers.isEmpty());
        // The mobile entry must close the list, and the loop below allows the "MOBILE" category on
        // no other entry.
        QVERIFY(billers.last().isMobileEntry);
        for (const BillerCategory &b : billers) {
            QVERIFY(b.isMobileEntry || b.categoryType != QLatin1String("MOBILE"));
            QVERIFY(b.id != QLatin1String("VISA")); // virtual cards other than Mastercard are not offered
        }

        // Exactly the two subscribers the sandbox starts with, in this order; this holds because
        // init() has reset it.
        QCOMPARE(numbersOf(run(fetchRegisteredBillers())), (QStringList{QStringLiteral("771112223"), QStringLiteral("123456")}));
        const BillerRegistration added = newRegistration(QStringLiteral("Office"), QStringLiteral("781234567"),
                                                         QStringLiteral("YEMENMOBILE"), QStringLiteral("MOBILE"),
                                                         QStringLiteral("2026-12-16"));
        QCOMPARE(codeOf(run(registerBiller(added))), QStringLiteral("0"));
        QVERIFY(numbersOf(run(fetchRegisteredBillers())).contains(QStringLiteral("781234567")));
        // Saving it again is refused with the code the module lets pass.
        const ApiResponse again = run(registerBiller(added));
        QCOMPARE(codeOf(again), QStringLiteral("DIGX_PY_0175"));
        QVERIFY(registrationAccepted(again));

        // The update takes two records: the saved one, which says what to change, and this one
        // with the new values. Only the number differs, its last digit going from 7 to 8.
        BillerRegistration changed;
        changed.nickName = QStringLiteral("Office");
        changed.relationshipNumber = QStringLiteral("781234568");
        QCOMPARE(codeOf(run(updateBillerRelation(added, changed))), QStringLiteral("0"));
        QStringList numbers = numbersOf(run(fetchRegisteredBillers()));
        QVERIFY(numbers.contains(QStringLiteral("781234568")));
        // The old number must be gone as well; an update that added a second record would pass the
        // check above but not this one.
        QVERIFY(!numbers.contains(QStringLiteral("781234567")));

        // "added" still holds the number from before the update, so the copy needs the new one to
        // name the record that now exists.
        BillerRegistration gone = added;
        gone.relationshipNumber = QStringLiteral("781234568");
        QCOMPARE(codeOf(run(deleteBillerRelation(gone))), QStringLiteral("0"));
        QVERIFY(!numbersOf(run(fetchRegisteredBillers())).contains(QStringLiteral("781234568")));
        // Deleting a removed record must be refused. It takes two checks: an empty code also
        // differs from "0", so the first makes sure that there is a code and the second that it is
        // not success. Each sends its own request.
        QVERIFY(!codeOf(run(deleteBillerRelation(gone))).isEmpty());
        QVERIFY(codeOf(run(deleteBillerRelation(gone))) != QLatin1String("0"));
    }

    void oilCatalogue()
    {
        const auto catalogue = run(fetchOilCatalog());
        QVERIFY(catalogue);
        QCOMPARE(catalogue->types.size(), 3);
        QCOMPARE(catalogue->regions.size(), 2);
        // A region has a name per language. The English one is compared in full, while the Arabic
        // one need only be present.
        QCOMPARE(catalogue->regions.first().localizedName(QStringLiteral("en")), QStringLiteral("Oil Company - Sanaa"));
        QVERIFY(!catalogue->regions.first().localizedName(QStringLiteral("ar")).isEmpty());
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestBillsSandbox)
#include "tst_bills_sandbox.moc"
