// The steps the transfer window tests share: on the child's side, the demo
// customer signed in up to a transfer service of the home, account tiles
// found by their label, a choice list's row picked and the payment PIN typed; on the parent's side, a
// phase run in a child on a fresh profile and the sandbox's balances and
// request log.
#pragma once

#include "sandbox_process.h"

#include "window_driver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

namespace transfer_road {

inline void step(const char *what)
{
    std::cout << "step: " << what << std::endl;
}

// The shown tile of a list whose "label" holds the text.
inline QQuickItem *tileLabelled(const QString &prefix, const QString &label)
{
    for (QQuickItem *item : window_driver::findItems(prefix)) {
        if (item->property("label").toString().contains(label))
            return item;
    }
    return nullptr;
}

// A first start, the demo customer signed in, then the home's service
// (below the fold on a narrow window) clicked until the next item shows.
inline void openService(const QString &service, const QString &next)
{
    using namespace window_driver;
    activateWindow();
    passFirstStart();
    signIn(demoCustomer());
    waitUntil([] { return currentRoute() == QLatin1String("/app") && !findItem("homeSignInButton"); }, "the dashboard");
    step("signed in");
    clickThroughList(QStringLiteral("dashboard"), service, next);
}

// From the home to the review of a self transfer from the daily account
// to the savings account: the amount and note typed, the prepared rows in.
inline void reviewSelfTransfer(const QString &amount, const QString &note)
{
    using namespace window_driver;
    openService(QStringLiteral("service_own_transfer"), "transferTitle");
    waitUntil([] { return currentRoute() == QLatin1String("/app/transfer/self"); }, "the transfer page");
    waitUntil([] { return tileLabelled("selfDebitAccount_", "Daily") != nullptr; }, "the daily account");
    click(tileLabelled("selfDebitAccount_", "Daily"));
    waitUntil([] { return tileLabelled("selfCreditAccount_", "Savings") != nullptr; }, "the savings account");
    click(tileLabelled("selfCreditAccount_", "Savings"));
    type("amountInput", amount);
    type("noteField", note);
    click("transferContinue");
    waitFor("transactionSheet", 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
}

// The item shows whole in the window, above the page's tab bar: a form
// brings its current step's buttons into view (under the bar a click lands
// on the bar).
inline void requireAboveTabBar(const QString &objectName, const QString &tab)
{
    using namespace window_driver;
    waitUntil([&] {
        QQuickItem *item = findItem(objectName);
        QQuickItem *bar = findItem(tab);
        if (!item || !bar)
            return false;
        const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return place.top() >= 0 && place.bottom() <= bar->mapToScene(QPointF(0, 0)).y();
    }, objectName.toStdString() + " whole above the tab bar", 5000);
}

// The review sheet's rows as the customer reads them: "title: value".
inline QStringList reviewRows()
{
    QStringList rows;
    for (QQuickItem *tile : window_driver::findItems(QStringLiteral("reviewRow_"))) {
        const QVariantMap row = tile->property("row").toMap();
        rows << row.value(QStringLiteral("title")).toString() + QStringLiteral(": ")
                + row.value(QStringLiteral("subtitle")).toString();
    }
    return rows;
}

// The review shows each of the rows.
inline void requireReviewRows(const QStringList &expected)
{
    const QStringList rows = reviewRows();
    for (const QString &row : expected)
        window_driver::require(rows.contains(row), "the review row \"" + row.toStdString() + "\" among: "
                                                      + rows.join(QStringLiteral(" | ")).toStdString());
}

// The newest card of History names the receiver.
inline void requireHistoryReceiver(const QString &name)
{
    QQuickItem *card = window_driver::findItem(QStringLiteral("historyCard_0_0"));
    const QString to = card ? card->property("card").toMap().value(QStringLiteral("to")).toString() : QString();
    window_driver::require(to.startsWith(name + QLatin1Char('\n')), "History's receiver: " + to.toStdString());
}

// The text a closed choice list shows (its chosen row's label).
inline QString shownChoice(const QString &dropdown)
{
    QQuickItem *box = window_driver::findItem(dropdown);
    if (!box)
        return QString();
    for (QQuickItem *item : box->findChildren<QQuickItem *>()) {
        if (item->inherits("QQuickText") && window_driver::shown(item) && !item->property("text").toString().isEmpty())
            return item->property("text").toString();
    }
    return QString();
}

// A choice list opened, its rows read (none blank), the row with the label
// picked, and the closed list showing it.
inline void chooseFrom(const QString &dropdown, const QString &label)
{
    using namespace window_driver;
    QQuickItem *row = nullptr;
    for (int attempt = 0; attempt < 3 && !row; ++attempt) {
        click(dropdown);
        (void)QTest::qWaitFor([] { return !findItems("dropdownItem_").isEmpty(); }, 3000);
        for (QQuickItem *item : findItems("dropdownItem_")) {
            require(!textOf(item).isEmpty(), "a blank row in " + dropdown.toStdString());
            if (textOf(item) == label)
                row = item;
        }
    }
    require(row != nullptr, "the row " + label.toStdString() + " in " + dropdown.toStdString());
    click(row);
    waitUntil([] { return findItems("dropdownItem_").isEmpty(); }, "the list closed");
    waitUntil([&] { return shownChoice(dropdown) == label; },
              dropdown.toStdString() + " showing " + label.toStdString() + " (shows " + shownChoice(dropdown).toStdString() + ")");
}

// The payment PIN pad, the demo customer's PIN typed on its keys.
inline void typePaymentPin()
{
    using namespace window_driver;
    waitFor("paymentPinPopup");
    for (const QChar digit : demoCustomer().pin)
        click(QStringLiteral("pinKey_") + digit);
}

// The phase run by this test binary in a child on a fresh profile; empty
// when it passed, else the reason and the end of its output.
inline QString runPhaseInChild(const SandboxProcess &sandbox, const QString &phase)
{
    QTemporaryDir profile;
    if (!profile.isValid())
        return QStringLiteral("no profile folder");
    const QProcessEnvironment env =
        sandbox.childEnvironment(window_driver::profileEnvironment(profile.path()), phase);
    const window_driver::ChildRun run = window_driver::runChild(env);
    if (run.passed)
        return QString();
    // The steps passed and the reason, without the engine's chatter.
    QStringList lines = run.output.split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("QQmlContext:")); });
    const QString tail = (run.finished ? QString() : QStringLiteral("the run never ended:\n"))
        + lines.join(QLatin1Char('\n')).right(3000);
    // Qt Test cuts long messages: the log gets it whole.
    std::cerr << tail.toStdString() << std::endl;
    return tail;
}

inline double balanceOf(SandboxProcess &sandbox, const QString &account)
{
    return sandbox.control("/control/payments/balance?account=" + account).value("balance").toDouble();
}

// How many requests of the method under the path reached the sandbox.
inline int requestsTo(SandboxProcess &sandbox, const QString &method, const QString &pathPrefix)
{
    int count = 0;
    for (const auto &entry : sandbox.control("/control/stats").value("requests").toArray()) {
        const QJsonObject request = entry.toObject();
        count += request.value("method").toString() == method && request.value("path").toString().startsWith(pathPrefix);
    }
    return count;
}

} // namespace transfer_road
