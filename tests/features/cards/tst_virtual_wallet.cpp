/*
 * Checks the virtual wallet editor and its icon catalogue against fakes, with no server or window.
 * A test prepares the Fixture first (queued replies, accounts, texts), because editor() starts the
 * controller and the loading happens inside that call. It then edits through the controller's
 * setters, saves or deletes, and reads the outcome from what the fakes recorded: request bodies,
 * popups and navigation. Results are checked straight after each call, without waiting, so these
 * tests rely on the fakes answering at once.
 */
#include "virtual_wallet_controller.h"
#include "wallet_icon_catalog.h"
#include "wallet_icon_model.h"

#include "cardless_fakes.h"
#include "core_fakes.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using namespace zivra::cards;
using namespace zivra::cards::test;

namespace {

// Puts the wallet under the key the editor loads it from. A bare okReply() is therefore a
// successful answer without a wallet, which emptyStates uses.
QJsonObject walletReply(const QJsonObject &wallet)
{
    return okReply({{"wallet", wallet}});
}

// The status is text here, while the editor sends it back as the number 2. The goal of 1500 and
// the amount of 100 differ so that a mix-up of the two fields shows.
const QJsonObject kUsdWallet{{"id", 12}, {"name", "Car"}, {"type", "goal"}, {"image", "car.png"}, {"status", "2"},
                             {"amount", QJsonObject{{"amount", 100}, {"currency", "USD"}}},
                             {"goal", QJsonObject{{"amount", 1500}, {"currency", "USD"}}}};

// The controller works on these very fakes, so a Fixture must outlive the editors made from it.
// Declare it first in a test, as locals are destroyed in reverse order.
struct Fixture
{
    FakeCardServer server;
    fakes::FakePopups popups;
    fakes::FakeNavigator navigator;
    fakes::FakeRefreshEvents events;
    fakes::InstantClock clock;
    FakeCardLocale locale;
    FakeCustomerAccounts accounts;

    // Four accounts give three currencies: YER, USD and 24G. The SAR account is dormant and must
    // not appear among the offered ones.
    Fixture()
    {
        // Listed dollars first; the table puts rials first.
        accounts.accounts = {accountOf(QStringLiteral("4020012345USDCUCI003"), 10),
                             accountOf(QStringLiteral("4020012345YERCUCI001"), 10),
                             accountOf(QStringLiteral("4020012345SARCUCI004"), 10, QStringLiteral("DORMANT")),
                             accountOf(QStringLiteral("101001234524GGI24001"), 3)};
    }
    // Starts the controller before returning it. A reply queued after this call comes too late for
    // the load, while one for a save or a deletion may still be added.
    std::unique_ptr<VirtualWalletController> editor(const QString &id, const QString &type = QStringLiteral("goal"))
    {
        auto c = std::make_unique<VirtualWalletController>(CardPorts{server, popups, navigator, events, clock, locale},
                                                           accounts, id, type);
        c->onStart();
        return c;
    }
};

// Keeps the order of the rows, so a comparison checks the sorting as well as the selection.
QStringList codes(const VirtualWalletController &c)
{
    QStringList out;
    for (const QVariant &row : c.currencyRows())
        out.append(row.toMap().value("value").toString());
    return out;
}

// QJsonObject writes its keys in sorted order, so the bytes can be compared with a literal
// whatever order the controller filled them in. Without a request the result is "none", which
// fails such a comparison readably instead of reading an empty optional.
QByteArray compact(const std::optional<QJsonObject> &body)
{
    return body ? QJsonDocument(*body).toJson(QJsonDocument::Compact) : QByteArray("none");
}

} // namespace

class TestVirtualWallet : public QObject
{
    Q_OBJECT

private slots:
    // Pins single positions as well as the size, so a row inserted, dropped or moved in the table
    // is noticed even when the total still fits.
    void catalogueInOrder()
    {
        const QList<WalletIconEntry> &rows = walletIconCatalog();
        QCOMPARE(rows.size(), 272);
        QCOMPARE(rows.first().image, QStringLiteral("air-hockey.png"));
        QCOMPARE(rows.at(7).image, QStringLiteral("bicycle.png"));
        QCOMPARE(rows.at(149).image, QStringLiteral("settings.png"));
        QCOMPARE(rows.at(237).image, QStringLiteral("sauces.png"));
        QCOMPARE(rows.at(269).image, QStringLiteral("confetti(2).png"));
        QCOMPARE(rows.last().image, QStringLiteral("security-box.png"));
        QCOMPARE(rows.at(149).keywords.size(), 22);
        // A keyword listed twice in a row stays twice: the keywords are kept as a list and not
        // reduced to a set.
        QCOMPARE(rows.at(237).keywords.count(QStringLiteral("bar")), 2);
        QCOMPARE(rows.at(7).category, QStringLiteral("transportation"));
        // The rows not described carry the first word only.
        QCOMPARE(rows.at(1).keywords, QStringList{QStringLiteral("anchor")});
        QCOMPARE(rows.at(1).category, QString());
        // The first word comes from the file name: the extension goes and the hyphen turns into a
        // space.
        QCOMPARE(firstKeyword(QStringLiteral("baseball-player.png")), QStringLiteral("baseball player"));
        QSet<QString> distinct;
        for (const WalletIconEntry &row : rows) {
            QVERIFY2(row.image.endsWith(QLatin1String(".png")), qPrintable(row.image));
            QVERIFY2(!walletIconGlyph(row.image).isEmpty(), qPrintable(row.image));
            distinct.insert(row.image);
        }
        // As many distinct names as rows means that no picture is listed twice.
        QCOMPARE(distinct.size(), 272);
        QVERIFY(!isCatalogImage(QStringLiteral("wallet")));
        QVERIFY(!isCatalogImage(QStringLiteral("../../etc/passwd")));
        QVERIFY(walletIconGlyph(QStringLiteral("wallet")).isEmpty());

        WalletIconModel model;
        // The tester checks the model's consistency as soon as it is built and reports a breach as
        // a failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 272);
        QCOMPARE(model.data(model.index(269), WalletIconModel::ImageRole).toString(), QStringLiteral("confetti(2).png"));
    }

    // Qt Test runs newWalletFromTheRoute once for each row here and finds the values by column
    // name, so the names must match those in QFETCH.
    void newWalletFromTheRoute_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-3";
        QTest::newRow("not a number") << "abc";
        QTest::newRow("none") << "";
    }
    void newWalletFromTheRoute()
    {
        QFETCH(QString, id);
        Fixture f;
        auto c = f.editor(id);
        QCOMPARE(c->pageState(), int(PageState::Success));
        QVERIFY(!c->deletable());
        // An id that is not a positive number means a new wallet, so nothing is fetched and the
        // page is ready at once.
        QVERIFY(f.server.sent.isEmpty());
        QCOMPARE(codes(*c), (QStringList{"YER", "USD", "24G"}));
        c->setName(QStringLiteral("Trip"));
        c->setGoalText(QStringLiteral("5000"));
        c->setQuantityText(QStringLiteral("200"));
        c->pickIcon(QStringLiteral("confetti(2).png"));
        c->saveVirtualWallet();
        // No currency was chosen, so the first offered one, YER, goes with both sums. The typed
        // texts leave as JSON numbers, and a new wallet carries neither id nor status.
        QCOMPARE(compact(f.server.lastBody(QStringLiteral("POST switch/virtualWallet"))),
                 QByteArray(R"({"amount":{"amount":200,"currency":"YER"},"goal":{"amount":5000,"currency":"YER"},"image":"confetti(2).png","name":"Trip","type":"goal"})"));
        QCOMPARE(f.navigator.backs, (QList<QVariant>{true}));
    }

    // The currency list names each currency once, also where its full and
    // short names are one Arabic text; money is an amount, gold a quantity.
    void currencyNamesAndAmountLabel()
    {
        Fixture f;
        f.locale.texts = {{"YER-Full", QString::fromUtf8("ريال يمني")}, {"YER", QString::fromUtf8("ريال يمني")},
                          {"USD-Full", QString::fromUtf8("دولار أمريكي")}, {"USD", QString::fromUtf8("دولار")},
                          {"Amount", QString::fromUtf8("المبلغ")}, {"Quantity", QString::fromUtf8("الكمية")}};
        auto c = f.editor(QString());
        QStringList texts;
        for (const QVariant &row : c->currencyRows())
            texts.append(row.toMap().value("text").toString());
        // YER has the same full and short text and shows it once; USD has two different ones,
        // joined by a space. The third row, 24G, is left out because no text was set for it.
        QCOMPARE(texts.mid(0, 2), (QStringList{QString::fromUtf8("ريال يمني"), QString::fromUtf8("دولار أمريكي دولار")}));
        QCOMPARE(c->quantityLabel(), QString::fromUtf8("المبلغ"));
        QCOMPARE(f.editor(QString(), QStringLiteral("gold"))->quantityLabel(), QString::fromUtf8("الكمية"));
    }

    void existingWalletIsReplaced()
    {
        Fixture f;
        f.server.queued["GET switch/virtualWallet/12"].push_back(walletReply(kUsdWallet));
        auto c = f.editor(QStringLiteral("12"));
        QCOMPARE(c->pageState(), int(PageState::Success));
        QVERIFY(c->deletable());
        QCOMPARE(c->currencyCode(), QStringLiteral("USD"));
        QCOMPARE(c->goalText(), QStringLiteral("1500"));
        QCOMPARE(c->quantityText(), QStringLiteral("100"));
        QCOMPARE(c->avatarGlyph(), walletIconGlyph(QStringLiteral("car.png")));
        // Saved without opening the sheet: the stored picture and status go back.
        c->setName(QStringLiteral("New car"));
        c->saveVirtualWallet();
        // The whole wallet goes back, not just the changed name: id, picture, status and both sums
        // are those loaded.
        QCOMPARE(compact(f.server.lastBody(QStringLiteral("PUT switch/virtualWallet/12"))),
                 QByteArray(R"({"amount":{"amount":100,"currency":"USD"},"goal":{"amount":1500,"currency":"USD"},"id":12,"image":"car.png","name":"New car","status":2,"type":"goal"})"));
        QVERIFY(f.popups.infos().isEmpty());
    }

    // Choosing a currency applies the field texts again. With 500 and 50 typed, USD reaches both
    // sums. Once the goal is emptied, choosing 24G moves only the amount, and the goal stays in
    // USD.
    void currencyChangeReappliesTheAmounts()
    {
        Fixture f;
        auto c = f.editor(QString());
        c->setGoalText(QStringLiteral("500"));
        c->setQuantityText(QStringLiteral("50"));
        c->chooseCurrencyCode(QStringLiteral("USD"));
        QCOMPARE(c->wallet().goal->currency, QStringLiteral("USD"));
        QCOMPARE(c->wallet().amount->currency, QStringLiteral("USD"));
        QCOMPARE(*c->wallet().goal->amount, 500.0);
        // An emptied field keeps what it had, in the currency chosen last.
        c->setGoalText(QString());
        c->chooseCurrencyCode(QStringLiteral("24G"));
        QCOMPARE(c->wallet().goal->currency, QStringLiteral("USD"));
        QCOMPARE(c->wallet().amount->currency, QStringLiteral("24G"));
        QCOMPARE(c->accentColor(), QStringLiteral("#B8860B"));
        c->chooseCurrencyCode(QStringLiteral("EUR")); // not offered
        QCOMPARE(c->currencyCode(), QStringLiteral("24G"));
    }

    // The type given by the route wins over the stored one. The loaded wallet is a goal in USD,
    // yet the editor offers and selects 24G and saves the type as gold.
    void goldOffersGoldOnly()
    {
        Fixture f;
        f.server.queued["GET switch/virtualWallet/12"].push_back(walletReply(kUsdWallet));
        auto c = f.editor(QStringLiteral("12"), QStringLiteral("gold"));
        QVERIFY(c->gold());
        QCOMPARE(codes(*c), QStringList{"24G"});
        QCOMPARE(c->currencyCode(), QStringLiteral("24G"));
        QCOMPARE(c->accentColor(), QStringLiteral("#B8860B"));
        c->saveVirtualWallet();
        QCOMPARE(f.server.lastBody(QStringLiteral("PUT switch/virtualWallet/12"))->value("type").toString(), QStringLiteral("gold"));
    }

    void emptyStates_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("accounts");
        QTest::newRow("no wallet in the reply") << "12" << "goal" << true;
        QTest::newRow("no currency to save in") << "" << "goal" << false;
        QTest::newRow("gold without a gold account") << "" << "gold" << false;
    }
    void emptyStates()
    {
        QFETCH(QString, id);
        QFETCH(QString, type);
        QFETCH(bool, accounts);
        Fixture f;
        // Queued for all rows, but only the one with id 12 asks for it; an empty id loads nothing.
        f.server.queued["GET switch/virtualWallet/12"].push_back(okReply());
        // A single dormant account leaves no currency to offer.
        if (!accounts)
            f.accounts.accounts = {accountOf(QStringLiteral("4020012345YERCUCI001"), 10, QStringLiteral("DORMANT"))};
        // The active dollar account shows that having some usable currency is not enough for a
        // gold wallet.
        if (type == QLatin1String("gold") && !accounts)
            f.accounts.accounts.append(accountOf(QStringLiteral("4020012345USDCUCI003"), 10));
        auto c = f.editor(id, type);
        QCOMPARE(c->pageState(), int(PageState::Empty));
        c->saveVirtualWallet();
        QVERIFY(!f.server.calls().contains(QStringLiteral("POST switch/virtualWallet")));
    }

    void missingIconAsksForOne()
    {
        Fixture f;
        auto c = f.editor(QString());
        c->setName(QStringLiteral("Trip"));
        c->setGoalText(QStringLiteral("5000"));
        c->saveVirtualWallet();
        // The errors stand in the order name, goal, quantity, and only the quantity is blank. The
        // fields are checked before the picture, so there is no message about the icon yet.
        QCOMPARE(c->errors(), (QStringList{"", "", "This field is required"}));
        QVERIFY(f.popups.infos().isEmpty());
        // Zero counts as a filled-in quantity, so the save gets as far as the missing picture. The
        // message comes first, then the sheet to pick from, and nothing is sent.
        c->setQuantityText(QStringLiteral("0"));
        c->saveVirtualWallet();
        QCOMPARE(f.popups.infos(), QStringList{"tr:Please choose image for this virtual wallet!"});
        QVERIFY(f.popups.calls.last().startsWith(QStringLiteral("sheet:qrc:/Zivra/Cards/WalletIconPicker.qml")));
        QVERIFY(!f.server.calls().contains(QStringLiteral("POST switch/virtualWallet")));
        c->pickIcon(QStringLiteral("cake.png"));
        c->saveVirtualWallet();
        QVERIFY(f.server.calls().contains(QStringLiteral("POST switch/virtualWallet")));
    }

    void unknownServerImage()
    {
        Fixture f;
        QJsonObject wallet = kUsdWallet;
        wallet.insert("image", "../../secret");
        f.server.queued["GET switch/virtualWallet/12"].push_back(walletReply(wallet));
        auto c = f.editor(QStringLiteral("12"));
        QCOMPARE(c->selectedImage(), QStringLiteral("../../secret"));
        QCOMPARE(c->avatarGlyph(), QString());
        // Not a picture of ours, still the wallet's: sent back as it came.
        c->saveVirtualWallet();
        QCOMPARE(f.server.lastBody(QStringLiteral("PUT switch/virtualWallet/12"))->value("image").toString(),
                 QStringLiteral("../../secret"));
        // Picking accepts catalogue names only. An unknown one is ignored and the picture loaded
        // from the server stays selected.
        c->pickIcon(QStringLiteral("../../other"));
        QCOMPARE(c->selectedImage(), QStringLiteral("../../secret"));
    }

    void refusedSaveKeepsTheEdits()
    {
        Fixture f;
        f.server.queued["GET switch/virtualWallet/12"].push_back(walletReply(kUsdWallet));
        f.server.queued["PUT switch/virtualWallet/12"].push_back(refusedReply(QStringLiteral("The goal must be at least the quantity saved")));
        auto c = f.editor(QStringLiteral("12"));
        // A goal of 50 lies below the saved amount of 100. The editor sends it all the same and
        // leaves the refusal to the server, whose message is shown as it came.
        c->setGoalText(QStringLiteral("50"));
        c->saveVirtualWallet();
        QCOMPARE(f.popups.errors(), QStringList{"The goal must be at least the quantity saved"});
        QCOMPARE(c->goalText(), QStringLiteral("50"));
        QVERIFY(f.navigator.backs.isEmpty());
    }

    // Expected counts per row: a refused deletion is still sent once but does not leave the page,
    // and without confirmation neither happens.
    void deletion_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("deletes");
        QTest::addColumn<int>("backs");
        QTest::newRow("confirmed") << true << false << 1 << 1;
        QTest::newRow("not confirmed") << false << false << 0 << 0;
        QTest::newRow("refused") << true << true << 1 << 0;
    }
    void deletion()
    {
        QFETCH(bool, confirmed);
        QFETCH(bool, refused);
        QFETCH(int, deletes);
        QFETCH(int, backs);
        Fixture f;
        f.server.queued["GET switch/virtualWallet/12"].push_back(walletReply(kUsdWallet));
        if (refused)
            f.server.queued["DELETE switch/virtualWallet/12"].push_back(refusedReply(QStringLiteral("Empty the wallet first")));
        auto c = f.editor(QStringLiteral("12"));
        // Must be set before the deletion is asked for, since the fake popup gives this answer
        // during the call.
        f.popups.answer = confirmed;
        c->confirmWalletDeletion();
        // The question itself is recorded among the error popups, so it comes first there and a
        // refusal by the server comes last.
        QCOMPARE(f.popups.errors().first(), QStringLiteral("tr:Are you sure you want to delete?"));
        QCOMPARE(f.popups.alerts.first().options.confirmText, QStringLiteral("Confirm"));
        QCOMPARE(f.server.calls().count(QStringLiteral("DELETE switch/virtualWallet/12")), deletes);
        QCOMPARE(f.navigator.backs.size(), backs);
        // Unlike the refusal of a save, this one is expected with the "tr:" mark, the same as the
        // question before it.
        if (refused)
            QCOMPARE(f.popups.errors().last(), QStringLiteral("tr:Empty the wallet first"));
    }
};

#include "zivra_test_main.h"
// The tests need no GUI application object. The moc file is included below because a class with
// Q_OBJECT declared in a source file needs its generated code in the same unit, after the class.
QTEST_GUILESS_MAIN(TestVirtualWallet)
#include "tst_virtual_wallet.moc"
