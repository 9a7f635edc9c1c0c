// The virtual-card terms as the application shows them: the kit's dialog
// through the core's popup service inside the real root view, over the
// text assets of both languages.
#include "app_controller.h"
#include "app_ports.h"
#include "app_virtual_card_terms.h"
#include "core_fakes.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "root_app.h"
#include "startup.h"
#include "state/router.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <memory>

using namespace zivra;

namespace {

// The outcome of a running task, shared by the coroutine that fills it in and the test that polls
// it.
struct Watch {
    bool done = false;
    bool accepted = false;
};

// Both parameters are taken by value, so the coroutine's frame owns the task and a share of the
// outcome across the suspension. A reference could dangle once watch() has returned. The answer is
// stored before done is set, so whoever sees done may read accepted.
QCoro::Task<> watchTask(QCoro::Task<bool> task, std::shared_ptr<Watch> w)
{
    w->accepted = co_await std::move(task);
    w->done = true;
}

std::shared_ptr<Watch> watch(QCoro::Task<bool> task)
{
    auto w = std::make_shared<Watch>();
    // A QCoro task starts running at once and goes on when its Task object is dropped, so the
    // result needs no keeping here.
    watchTask(std::move(task), w);
    return w;
}

// Appends matches depth first, a parent before its children. An invisible item ends the search of
// its whole subtree, so a hidden dialog or button counts as absent.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (!item->isVisible())
        return;
    if (item->objectName() == name)
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, name, out);
}

// Gives no value when the file can't be opened, which differs from an empty file: that gives an
// empty string.
std::optional<QString> readAsset(const QString &key)
{
    QFile file(QFINDTESTDATA("../../assets/") + key);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TstVirtualCardTerms : public QObject
{
    Q_OBJECT

    struct Fixture {
        QQuickWindow window;
        QQmlEngine engine;
        fakes::FakeSessionCheck session;
        fakes::FakeRefreshEvents events;
        // Declared last, so it is destroyed first, while the window, engine and fakes it was built
        // with still exist.
        std::unique_ptr<RootApp> root;
    };
    std::unique_ptr<Fixture> f;
    // The asset keys the dialog asked for, in order.
    QStringList m_keys;
    QString m_language = QStringLiteral("en");

    QList<QQuickItem *> named(const QString &name) const
    {
        QList<QQuickItem *> items;
        collect(f->root->rootItem(), name, items);
        return items;
    }

    // The lambdas capture this test object and read m_language when they are called, not when the
    // dialog is made. The popups are passed by reference and have to outlive the dialog.
    AppVirtualCardTerms terms(Popups &popups)
    {
        return AppVirtualCardTerms(
            popups,
            [this](const QString &key) {
                m_keys.append(key);
                return readAsset(key);
            },
            [this] { return m_language; });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The Controls style has to be chosen before any QML that imports Qt Quick Controls is
        // loaded, hence here and not in init().
        QQuickStyle::setStyle(QStringLiteral("Material"));
        prepareProcessRecords();
    }

    // Runs before each test function and data row. The language is set back because answers()
    // changes it, and the root view is built anew so that no popup carries over.
    void init()
    {
        m_keys.clear();
        m_language = QStringLiteral("en");
        LocaleStrings::setCurrent(new LocaleStrings(QStringLiteral("en")));
        f = std::make_unique<Fixture>();
        f->window.resize(1000, 700);
        RootApp::Options options;
        options.window = &f->window;
        options.engine = &f->engine;
        options.assetsDir = QFINDTESTDATA("../../assets");
        // Stands in for the real start-up work: it records the privacy consent, clears the pending
        // landing and reports success. The lambda captures nothing, so its coroutine depends on no
        // lambda object that may be gone when it resumes.
        options.initializer = [](AppController *c) -> QCoro::Task<bool> {
            c->setPrivacyAgreed(true);
            c->setLandingPending(false);
            co_return true;
        };
        f->root = std::make_unique<RootApp>(options, f->session, f->events);
        QVERIFY(f->root->start());
        f->window.show();
        // The session becomes ready through the event loop, so this has to wait rather than check
        // once.
        QTRY_VERIFY(f->root->sessionReady());
    }

    void cleanup()
    {
        // Popups are closed while the root view that shows them still exists; f.reset() then takes
        // that view down.
        closePopups();
        f.reset();
    }

    // "Accept" gives true, "Close" false; the dialog can't be tapped away.
    void answers_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("asset");
        QTest::newRow("accept") << "en" << "confirmButton" << true << "packages/zivra/config/vc_terms.txt";
        QTest::newRow("close") << "en" << "cornerClose" << false << "packages/zivra/config/vc_terms.txt";
        QTest::newRow("arabic") << "ar" << "confirmButton" << true << "packages/zivra/config/vc_terms_ar.txt";
    }
    void answers()
    {
        QFETCH(QString, language);
        QFETCH(QString, button);
        QFETCH(bool, accepted);
        QFETCH(QString, asset);
        m_language = language;
        AppPopups popups;
        AppVirtualCardTerms dialog = terms(popups);
        auto shown = watch(dialog.showVirtualCardTerms());
        // The dialog is shown asynchronously, so the test waits for its box before it looks at
        // anything inside.
        QTRY_COMPARE(named(QStringLiteral("termsBox")).size(), 1);
        // Exactly one asset is asked for: "ar" goes straight to vc_terms_ar.txt, without trying
        // the English file first.
        QCOMPARE(m_keys, QStringList{asset});
        // The box keeps this height whatever the length of the text, which differs by language.
        QCOMPARE(named(QStringLiteral("termsBox")).first()->height(), 300.0);
        const QString text = named(QStringLiteral("termsText")).first()->property("text").toString();
        QCOMPARE(text, readAsset(asset).value().trimmed());
        // The title is English in the Arabic row too: that row changes just the language given to
        // the dialog, while LocaleStrings stays at "en".
        QCOMPARE(named(QStringLiteral("termsTitle")).first()->property("text").toString(),
                 QStringLiteral("Terms and Conditions"));
        // The task must still be pending here, or the click below would prove nothing about the
        // answer.
        QVERIFY(!shown->done);
        QCOMPARE(named(QStringLiteral("confirmButton")).size(), 1);
        // "Close" is the dialog's corner button, as on every alert.
        QCOMPARE(named(QStringLiteral("cornerClose")).size(), 1);
        // Emits the button's clicked signal by name, so the result does not depend on where the
        // button lies in the window.
        QMetaObject::invokeMethod(named(button).first(), "clicked");
        QTRY_VERIFY(shown->done);
        QCOMPARE(shown->accepted, accepted);
        QVERIFY(!isPopupOpen());
    }

    // Without its text nothing is accepted, and the customer hears why.
    void missingTextRefuses()
    {
        zivra::fakes::FakePopups popups;
        // The fake would say yes if asked. A refusal therefore shows that the missing text stopped
        // the request before the question.
        popups.answer = true;
        // The provider does return a text, but one of blanks and a line break, which has to count
        // as missing.
        AppVirtualCardTerms dialog(popups, [](const QString &) { return std::optional<QString>(QStringLiteral("  \n")); },
                                   [] { return QStringLiteral("en"); });
        auto shown = watch(dialog.showVirtualCardTerms());
        QTRY_VERIFY(shown->done);
        QVERIFY(!shown->accepted);
        // The error is the sole call recorded, so no terms dialog was opened.
        QCOMPARE(popups.calls, QStringList{QStringLiteral("error:No data available right now!")});
    }
};

#include "zivra_test_main.h"
// Written out instead of a QTEST macro because the platform and the graphics API have to be set
// before the application object and the first window exist.
int main(int argc, char **argv)
{
    // A platform already chosen in the environment is kept; otherwise the test runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The software renderer lets the window draw on machines without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    TstVirtualCardTerms test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_virtual_card_terms.moc"
