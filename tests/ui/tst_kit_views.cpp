/*
 * Builds small QML scenes around the Zivra.Ui kit views and checks what they draw and how they
 * react. Most tests hand a body to create(), which wraps it with scene() in an Item of a chosen
 * direction, compiles it on the one shared engine and returns the root; the test then finds items
 * by objectName, sets properties or emits signals by name, and compares. Warnings gathered since
 * init() are shared state that many tests require to be empty when they finish. Tests with an
 * exchange set up a FakeExchange first and pass it in as an initial property. The gallery at the
 * end writes pictures instead, and skips itself unless a folder is named in the environment.
 */
#include "fake_exchange.h"
#include "kit_palette.h"
#include "kit_text.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QRawFont>
#include <QtGui/QValidator>
#include <QtQml/QJSValue>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <functional>
#include <memory>

#include "qml_warnings.h"


using namespace zivra;

namespace {
// A few Arabic texts so the pictures show Arabic shaping and mirroring.
QString arabicSample(const QString &key)
{
    // Built on the first call and kept for later ones, since the function runs for each text a
    // right-to-left page asks for. The keys are the exact texts or key names the views pass in, so
    // a changed English text falls out of the table.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("No internet connection!"), QStringLiteral("لا يوجد اتصال بالإنترنت!")},
        {QStringLiteral("Try again"), QStringLiteral("حاول مرة أخرى")},
        {QStringLiteral("No data available right now!"), QStringLiteral("لا توجد بيانات متاحة الآن!")},
        {QStringLiteral("No more data"), QStringLiteral("لا مزيد من البيانات")},
        {QStringLiteral("Loading wait for moment"), QStringLiteral("جار التحميل، انتظر لحظة")},
        {QStringLiteral("Search.."), QStringLiteral("بحث..")},
        {QStringLiteral("Continue"), QStringLiteral("متابعة")},
        {QStringLiteral("Previous"), QStringLiteral("السابق")},
        {QStringLiteral("Current account"), QStringLiteral("الحساب الجاري")},
        {QStringLiteral("Account"), QStringLiteral("الحساب")},
        {QStringLiteral("From account"), QStringLiteral("من حساب")},
        {QStringLiteral("To account"), QStringLiteral("إلى حساب")},
        {QStringLiteral("Amount"), QStringLiteral("المبلغ")},
        {QStringLiteral("New password"), QStringLiteral("كلمة المرور الجديدة")},
        {QStringLiteral("Confirm password"), QStringLiteral("تأكيد كلمة المرور")},
        {QStringLiteral("Minimum length"), QStringLiteral("الحد الأدنى للطول")},
        {QStringLiteral("Transfers"), QStringLiteral("التحويلات")},
        {QStringLiteral("Bills"), QStringLiteral("الفواتير")},
        {QStringLiteral("Gold"), QStringLiteral("الذهب")},
        {QStringLiteral("New"), QStringLiteral("جديد")},
        {QStringLiteral("Electricity bill payment"), QStringLiteral("سداد فاتورة الكهرباء")},
        {QStringLiteral("Card"), QStringLiteral("البطاقة")},
        {QStringLiteral("Activate Now"), QStringLiteral("فعّل الآن")},
        {QStringLiteral("Sign in"), QStringLiteral("تسجيل الدخول")},
        {QStringLiteral("Server is down"), QStringLiteral("الخادم متوقف")},
        {QStringLiteral("operation_accomplished_successfully"), QStringLiteral("تمت العملية بنجاح")},
        {QStringLiteral("please_wait"), QStringLiteral("يرجى الانتظار")},
        {QStringLiteral("OK"), QStringLiteral("موافق")},
        {QStringLiteral("Cancel"), QStringLiteral("إلغاء")},
        {QStringLiteral("Enter your amount"), QStringLiteral("أدخل المبلغ")},
        {QStringLiteral("Approx"), QStringLiteral("تقريباً")},
        {QStringLiteral("Ex"), QStringLiteral("الصرف")},
        {QStringLiteral("Limits"), QStringLiteral("الحدود")},
        {QStringLiteral("Min transaction amount"), QStringLiteral("أدنى مبلغ للعملية")},
        {QStringLiteral("Max transaction amount"), QStringLiteral("أعلى مبلغ للعملية")},
        {QStringLiteral("DAILY"), QStringLiteral("يومي")},
        {QStringLiteral("MONTHLY"), QStringLiteral("شهري")},
        {QStringLiteral("Count"), QStringLiteral("العدد")},
        {QStringLiteral("YER"), QStringLiteral("ر.ي")},
        {QStringLiteral("USD"), QStringLiteral("دولار")},
        {QStringLiteral("YER-Full"), QStringLiteral("ريال يمني")},
        {QStringLiteral("Pello"), QStringLiteral("بيلو")},
        {QStringLiteral("Gray"), QStringLiteral("رمادي")},
        {QStringLiteral("Blue"), QStringLiteral("أزرق")},
        {QStringLiteral("Fast transfers to any account"), QStringLiteral("تحويلات سريعة إلى أي حساب")},
        {QStringLiteral("A card for every day"), QStringLiteral("بطاقة لكل يوم")},
        {QStringLiteral("Card number"), QStringLiteral("رقم البطاقة")},
        {QStringLiteral("Your profit"), QStringLiteral("ربحك")},
        {QStringLiteral("Your lose"), QStringLiteral("خسارتك")},
        {QStringLiteral("Total"), QStringLiteral("الإجمالي")},
        {QStringLiteral("Tuesday, 15 December"), QStringLiteral("الثلاثاء، ١٥ ديسمبر")},
    };
    // A key that is not listed comes back unchanged: "Load failed" has no entry, so the Arabic
    // pictures would show it in English rather than blank.
    return texts.value(key, key);
}

// The body lands directly inside the root Item. Properties declared at its top level therefore
// belong to the root, a view placed beside them reads them as parent.name, and a test changes them
// with setProperty() on the object create() returns.
QString scene(const QString &body, bool rtl)
{
    // childrenInherit carries the mirroring down to nested items; without it the setting would
    // stop at the root. Both markers are filled by one arg() call, so a "%1" that happened to
    // stand in the body would stay as it is, which two chained calls would not guarantee.
    return QStringLiteral(
               "import QtQuick\nimport QtQuick.Controls.Material\nimport Zivra.Ui\n"
               "Item { width: 480; height: 640\n"
               "  LayoutMirroring.enabled: %1\n  LayoutMirroring.childrenInherit: true\n"
               "  %2\n}\n")
        .arg(rtl ? QStringLiteral("true") : QStringLiteral("false"), body);
}
} // namespace

// Qt Test runs the private slots in the order they are declared. initTestCase() runs once before
// the rest, init() runs before each test function and again before each of its data rows, and a
// slot ending in _data supplies the rows for the slot of the same name.
class TstKitViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void everyViewBuildsWithoutWarnings_data();
    void everyViewBuildsWithoutWarnings();
    void offlineNoticeFollowsNetworkStatus();
    void pageStateViewShowsStateView_data();
    void pageStateViewShowsStateView();
    void pageStateErrorOffersRetry();
    void loadMoreFooterTexts_data();
    void loadMoreFooterTexts();
    void responsiveSwitchPicksByWidth_data();
    void responsiveSwitchPicksByWidth();
    void dropdownShowsSelectionOrDisplayText_data();
    void dropdownShowsSelectionOrDisplayText();
    void dropdownTakesPlainTexts();
    void dropdownListReadsOnThePageSide_data();
    void dropdownListReadsOnThePageSide();
    void limitedTextAreaStopsAtItsLimit();
    void cardNumberGroupsAsTyped();
    void amountFieldFollowsTheExchange();
    void amountFieldDigits_data();
    void amountFieldDigits();
    void dialogPartsByKind_data();
    void dialogPartsByKind();
    void dialogButtonsRequestActions();
    void sheetKeepsThePageColumn();
    void keepAliveBuildsOnceAndKeeps();
    void mapControlsRunTheirActions();
    void mapPlacesMarkersAroundTheCentre();
    void pullToRefreshAsksForLoads();
    void carouselWrapsWhenInfinite();
    void featureRowMirrorsMarkedIcon();
    void serviceGridStartsOnTheReadingSideWithItsIconView();
    void serviceGridColumnsFollowTheWidth_data();
    void serviceGridColumnsFollowTheWidth();
    void expansionPanelsGapAndTap();
    void renderGallery();

private:
    // Gives the caller ownership of the scene, or null when the body does not compile or cannot be
    // created, so the result has to be checked before it is used.
    std::unique_ptr<QObject> create(const QString &body, bool rtl = false);
    // Shared by the scenes of all tests, so the import path is set once. As a member it outlives
    // the scenes, which are locals of the test functions; a scene must not survive the engine that
    // made it.
    QQmlEngine m_engine;
};

void TstKitViews::initTestCase()
{
    // Collection starts before the first scene is compiled, so warnings raised while the kit
    // module itself is loading are not missed.
    qml_warnings::collectWarnings();
    // Lets "import Zivra.Ui" be looked up below the root of the compiled-in resources, under
    // qrc:/Zivra/Ui, besides the engine's default places.
    m_engine.addImportPath(QStringLiteral("qrc:/"));
}

void TstKitViews::init()
{
    // Clears what an earlier test or row left behind, so a warning is charged to the row that
    // caused it.
    qml_warnings::warnings().clear();
    // KitText is one shared instance, and a translator set by one test would still be active in
    // the next. The empty function and the false flag put back untranslated, left-to-right texts,
    // which the tests that compare English strings depend on.
    KitText::instance()->setTranslator({}, false);
}

std::unique_ptr<QObject> TstKitViews::create(const QString &body, bool rtl)
{
    QQmlComponent component(&m_engine);
    // The source comes from memory; the URL is the base for relative names in the body and the
    // location printed in error messages.
    component.setData(scene(body, rtl).toUtf8(), QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    // The caller owns what create() returns, and the object stays valid after the local component
    // is destroyed at the end of this function.
    std::unique_ptr<QObject> root(component.create());
    // QVERIFY leaves a function with a plain return, so it cannot be used in one that returns a
    // value. The compile errors are logged here instead, and the null result makes the caller's
    // own QVERIFY(root) fail.
    if (!root)
        qWarning().noquote() << component.errorString();
    return root;
}

void TstKitViews::everyViewBuildsWithoutWarnings_data()
{
    QTest::addColumn<QString>("body");
    const QList<QPair<const char *, const char *>> views = {
        {"OfflineNotice", "OfflineNotice { online: false }"},
        {"PageStateView", "PageStateView { width: 300; height: 200; pageState: PageState.Empty; online: true }"},
        {"LoadMoreFooter", "LoadMoreFooter { width: 300; loadStatus: ListLoadStatus.Loading }"},
        {"SearchField", "SearchField { width: 300; searchable: true; clearable: true }"},
        {"AppButton", "AppButton { text: \"Continue\"; onClicked: {} }"},
        {"LabelValueRow", "LabelValueRow { width: 300; label: \"Tuesday\"; value: \"3\" }"},
        {"SeparatorLine", "SeparatorLine { width: 300 }"},
        {"TitleSubtitleText", "TitleSubtitleText { width: 200; title: \"Title\"; subtitle: \"Sub\" }"},
        {"StepFlowView", "StepFlowView { width: 400; height: 400; flow: StepFlow { count: 3; currentStep: 1 }\n"
                         "  titles: [\"From\", \"To\", \"Amount\"]; contents: [Component { Text { text: \"a\" } },"
                         " Component { Text { text: \"b\" } }, Component { Text { text: \"c\" } }] }"},
        {"ProgressBorderCard", "ProgressBorderCard { width: 200; height: 100; progress: 0.5; radius: 14 }"},
        {"PasswordConfirmFields", "PasswordConfirmFields { width: 320 }"},
        {"AppDropdown", "AppDropdown { width: 300; label: \"Account\"; value: 2;"
                        " items: [{ text: \"One\", value: 1 }, { text: \"Two\", value: 2 }] }"},
        {"CornerBadge", "CornerBadge { width: 100; height: 100; message: \"New\"; Rectangle { anchors.fill: parent } }"},
        {"ResponsiveSwitch", "ResponsiveSwitch { width: 700; height: 100; medium: Component { Text { text: \"m\" } } }"},
        {"TitledGroupBox", "TitledGroupBox { width: 300; title: \"Card\"; Text { text: \"x\" } }"},
        {"ControllerPageHeader", "ControllerPageHeader { width: 300; title: \"Electricity bill\" }"},
        {"PageHeader", "PageHeader { width: 300; title: \"Electricity bill\"; badge: \"New\"; desktopGap: true; windowWidth: 1200 }"},
        {"ChoiceChipGroup", "ChoiceChipGroup { width: 300; items: [{ value: 1, label: \"All\", selected: true }, { value: 2, label: \"Week\" }] }"},
        {"PinCodeField", "PinCodeField { text: \"12\"; obscured: true }"},
        {"AmountTrendLabel", "AmountTrendLabel { color: \"green\"; label: \"Your profit\"; amount: 5; amountText: \"5 USD\" }"},
        {"LegendItem", "LegendItem { color: \"red\"; label: \"Total\" }"},
        {"ServiceGrid", "ServiceGrid { width: 360; items: [{ title: \"Transfers\" }, { title: \"Bills\" }] }"},
        {"AngledBackdrop", "AngledBackdrop { width: 400; windowWidth: 400; windowHeight: 640 }"},
        {"ShakeView", "ShakeView { width: 100; height: 40; trigger: true; Text { text: \"1234\" } }"},
        {"ResponsiveFormCard", "ResponsiveFormCard { width: 1000; Text { text: \"terms\" } }"},
        {"ActivationPrompt", "ActivationPrompt { accountNumber: \"0010000000YER1\"; channel: \"tesa\" }"},
        {"StepErrorTriangle", "StepErrorTriangle {}"},
        {"TooltipArrow", "TooltipArrow { pointsDown: true }"},
        {"TransactionLimitsPanel", "TransactionLimitsPanel { width: 700; windowWidth: 700; expanded: true; minimumText: \"100 YER\";"
                                   " maximumText: \"5,000 YER\"; periods: [{ period: \"DAILY\", maxAmount: 1000, maxCount: 10,"
                                   " amount: 250, count: 4 }] }"},
        {"CardNumberField", "CardNumberField { width: 320; label: \"Card number\" }"},
        {"ServiceGridTile", "ServiceGridTile { width: 120; height: 120; serviceId: 7; name: \"Electricity\" }"},
        {"StoryRing", "StoryRing { width: 60; height: 60; segments: PainterRules.storyRingSegments(4, 3) }"},
        {"SizeReportingBox", "SizeReportingBox { Rectangle { width: 20; height: 10 } }"},
        {"AccountOptionTile", "AccountOptionTile { width: 360; label: \"Current\"; accountNumber: \"0010000000YER1\"; balance: -1250.4 }"},
        {"AccountOptionTile without balance", "AccountOptionTile { width: 360; label: \"Current\"; accountNumber: \"0010000000YER1\" }"},
        {"ExpansionPanelGroup", "ExpansionPanelGroup { width: 300; expanded: [false, true, false];"
                                " header: Component { Text { property int index; text: \"Panel \" + index } }"
                                " body: Component { Text { text: \"Body\" } } }"},
        {"MessageDialog", "MessageDialog { kind: \"NORMAL\"; message: \"Done\"; confirmText: \"OK\"; closeText: \"Cancel\" }"},
        {"MessageDialog progress", "MessageDialog { kind: \"PROGRESS\" }"},
        {"AppBottomSheet", "AppBottomSheet { width: 480; message: \"Pick one\"; confirmText: \"Continue\"; closeText: \"Close\" }"},
        {"AppBottomSheet avatar", "AppBottomSheet { width: 480; kind: \"AVATARBOTTOMSHEET\"; message: \"Hi\" }"},
        {"KeepAliveView", "KeepAliveView { width: 100; height: 40; content: Component { Text { text: \"tab\" } } }"},
        {"TitledBuilderPage", "TitledBuilderPage { width: 400; height: 300; title: \"QR my account\";"
                              " body: Component { Rectangle { implicitWidth: 100; implicitHeight: 100 } } }"},
        {"MapControls", "Item { width: 300; height: 200; MapControls {} }"},
        {"PlainMapView", "PlainMapView { width: 300; height: 200; latitude: 15.33; longitude: 44.19;"
                         " markers: ListModel { ListElement { hasMarker: true; latitude: 15.331; longitude: 44.191;"
                         " title: \"Branch\"; snippet: \"Sanaa\" } }"
                         " position: ({ latitude: 15.33, longitude: 44.19 }) }"},
        {"PelloTitle", "PelloTitle { width: 300; firstPillColor: \"#E0E0E0\" }"},
        {"FeatureRow", "FeatureRow { width: 300; icon: \"\\ue163\"; mirrorIcon: true; titleKey: \"Transfers\"; textKey: \"Fast\" }"},
        {"PlasmaBackdrop", "PlasmaBackdrop { width: 300; height: 200; running: false }"},
        {"ShinePlaceholder", "ShinePlaceholder { width: 200; height: 20 }"},
        {"AccountTile", "AccountTile { width: 360; label: \"Current\"; accountNumber: \"0010000000USD1CURC\"; balance: 12.5; currency: \"USD\" }"},
        {"PullToRefreshList", "PullToRefreshList { width: 300; height: 200; model: 3; delegate: Text { required property int index; text: index } }"},
        {"PagedCarousel", "PagedCarousel { width: 300; height: 100; viewportFraction: 0.8; model: 3;"
                          " delegate: Rectangle { width: 240; height: 100; color: \"gray\" } }"},
        {"AccountMenuEntry", "AccountMenuEntry { width: 360; label: \"Savings\"; accountNumber: \"0010000000USD1\"; balance: 12.5; currency: \"USD\" }"},
    };
    // Each body gives two rows, one per reading direction, so a view added to the table is checked
    // mirrored without further work.
    for (const auto &[name, body] : views) {
        QTest::addRow("%s ltr", name) << QString::fromLatin1(body);
        // The trailing space is the direction flag: the test reads rtl from it, and QML ignores
        // the extra blank. A body in the table must therefore not end in a space itself, or both
        // of its rows would run right to left.
        QTest::addRow("%s rtl", name) << QString::fromLatin1(body) + QStringLiteral(" ");
    }
}

void TstKitViews::everyViewBuildsWithoutWarnings()
{
    QFETCH(QString, body);
    const bool rtl = body.endsWith(QLatin1Char(' '));
    const auto root = create(body, rtl);
    QVERIFY(root);
    // Events posted while the scene was being built are delivered now, so a warning they cause is
    // counted before the list is checked.
    QCoreApplication::processEvents();
    QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));

    // Every icon the view draws is one code point the icon font has: a name
    // or a code point the font lacks would show letters or a box.
    const QRawFont iconFont = QRawFont::fromFont(QFont(QStringLiteral("Material Icons")));
    // An invalid raw font supports no character, so without this check a missing icon font would
    // be reported as a fault of the first icon found.
    QVERIFY(iconFont.isValid());
    // Searches by object ownership and includes hidden items, so an icon that is not showing at
    // the moment is checked as well.
    QList<QQuickItem *> items = root->findChildren<QQuickItem *>();
    // findChildren() leaves out the object it is called on, so the root is added by hand.
    if (auto *top = qobject_cast<QQuickItem *>(root.get()))
        items.prepend(top);
    for (QQuickItem *item : items) {
        const QVariant font = item->property("font");
        // Items without a font property give an invalid variant, which cannot convert, and are
        // passed over. Of the rest, just those whose font family starts with "Material" are
        // treated as icons; ordinary texts go on to the next item.
        if (!font.canConvert<QFont>() || !font.value<QFont>().family().startsWith(QLatin1String("Material")))
            continue;
        const QString glyph = item->property("text").toString();
        QVERIFY2(glyph.size() == 1 && iconFont.supportsCharacter(glyph.at(0)),
                 qPrintable(QStringLiteral("icon \"%1\" in %2").arg(glyph, QString::fromLatin1(item->metaObject()->className()))));
    }
}

void TstKitViews::offlineNoticeFollowsNetworkStatus()
{
    // The brackets show that a text went through the translator: a string the view wrote directly
    // would appear as "Try again" instead of "[Try again]".
    KitText::instance()->setTranslator([](const QString &key) { return QStringLiteral("[") + key + QStringLiteral("]"); },
                                       false);
    // The notice is bound to a property of the root, so the test can switch the network state from
    // outside and the binding has to carry the change.
    const auto root = create(QStringLiteral("property bool online: true\n"
                                            "OfflineNotice { id: notice; objectName: \"notice\"; online: parent.online }"));
    QVERIFY(root);
    auto *notice = root->findChild<QQuickItem *>(QStringLiteral("notice"));
    QVERIFY(notice);
    // Joins the texts on show at the moment of the call. An item counts when it has both a text
    // and a font property, and isVisible() is false for an item with a hidden ancestor, so the
    // texts of a hidden placeholder drop out.
    auto visibleTexts = [notice] {
        QStringList texts;
        for (QQuickItem *item : notice->findChildren<QQuickItem *>())
            if (item->isVisible() && item->property("text").isValid() && !item->property("font").isNull())
                texts.append(item->property("text").toString());
        return texts.join(QLatin1Char('|'));
    };
    // The search is for a part of the joined text, so the form without brackets also matches the
    // bracketed one. For an absence check that is the stricter choice: neither form may be there.
    QVERIFY(!visibleTexts().contains(QStringLiteral("No internet connection!")));
    root->setProperty("online", false); // the same placeholder switches without a rebuild
    QVERIFY2(visibleTexts().contains(QStringLiteral("[No internet connection!]")), qPrintable(visibleTexts()));
    QVERIFY(visibleTexts().contains(QStringLiteral("[Try again]")));
    // Going back online must hide the notice again, so the switch is checked in both directions on
    // the same object.
    root->setProperty("online", true);
    QVERIFY(!visibleTexts().contains(QStringLiteral("No internet connection!")));
}

void TstKitViews::pageStateViewShowsStateView_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("shown");
    // "placeholder" is a marker for the test and not a text of the view: it means a spinner is
    // expected and the content is not.
    QTest::newRow("loading") << "PageState.Loading" << "placeholder";
    QTest::newRow("empty") << "PageState.Empty" << "No data available right now!";
    QTest::newRow("error") << "PageState.Error" << "Server is down";
    QTest::newRow("success") << "PageState.Success" << "content";
    // Loading a further page must not replace what is already on show: this row expects the
    // content and no page spinner, exactly like the success row.
    QTest::newRow("loading more keeps content") << "PageState.LoadingMore" << "content";
}

void TstKitViews::pageStateViewShowsStateView()
{
    QFETCH(QString, state);
    QFETCH(QString, shown);
    const auto root = create(QStringLiteral(
        "PageStateView { objectName: \"view\"; width: 300; height: 300; pageState: %1; online: true;"
        " errorText: \"Server is down\"; content: Component { Text { text: \"content\" } } }").arg(state));
    QVERIFY(root);
    auto *view = root->findChild<QQuickItem *>(QStringLiteral("view"));
    QStringList texts;
    bool spinner = false;
    for (QQuickItem *item : view->findChildren<QQuickItem *>()) {
        // Looks at visible items alone, so a state view that exists but is hidden does not count
        // as shown.
        if (!item->isVisible())
            continue;
        // A type extended in QML can get a suffix on its class name, so the name is searched for
        // the C++ part instead of being compared as a whole.
        if (QByteArray(item->metaObject()->className()).contains("BusyIndicator"))
            spinner = true;
        // textFormat is what tells a Text from a button here: a button also has a text property
        // but no textFormat, so its label stays out of the list.
        if (item->metaObject()->indexOfProperty("textFormat") >= 0)
            texts.append(item->property("text").toString());
    }
    if (shown == QLatin1String("placeholder")) {
        QVERIFY(spinner);
        QVERIFY(!texts.contains(QStringLiteral("content")));
    } else {
        // The other states exclude the spinner and must show the row's text as the complete text
        // of one item, because contains() on a QStringList compares whole entries.
        QVERIFY(!spinner);
        QVERIFY2(texts.contains(shown), qPrintable(texts.join(QLatin1Char('|'))));
    }
}

void TstKitViews::pageStateErrorOffersRetry()
{
    // The handler counts into a property of the root, where the test can read how often a retry
    // was asked for.
    const auto root = create(QStringLiteral(
        "property int retries: 0\n"
        "PageStateView { objectName: \"view\"; width: 300; height: 300; pageState: PageState.Error; online: true;"
        " retryOnError: true; errorText: \"No internet connection\"; onRetry: parent.retries++ }"));
    QVERIFY(root);
    auto *view = root->findChild<QQuickItem *>(QStringLiteral("view"));
    // QTRY_VERIFY keeps the event loop running and asks again until the button exists or the
    // timeout passes, so the view may create it after create() has returned.
    QTRY_VERIFY(view->findChild<QQuickItem *>(QStringLiteral("pageStateRetry")));
    QQuickItem *retry = view->findChild<QQuickItem *>(QStringLiteral("pageStateRetry"));
    QVERIFY(retry->isVisible());
    QCOMPARE(view->findChild<QQuickItem *>(QStringLiteral("pageStateError"))->property("text").toString(),
             QStringLiteral("No internet connection"));
    // Emits the button's clicked signal by name. No window or mouse event is involved, so this
    // covers the path from the button to onRetry and not the hit area.
    QMetaObject::invokeMethod(retry, "clicked");
    QCOMPARE(root->property("retries").toInt(), 1);
    // Pages that do not ask for it keep the plain message.
    view->setProperty("retryOnError", false);
    // The pointer found earlier is used again, so the test relies on the button being hidden and
    // not destroyed when retryOnError is switched off.
    QVERIFY(!retry->isVisible());
    QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
}

void TstKitViews::loadMoreFooterTexts_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("text");
    // The first two rows share the Idle status and differ in the ready flag alone: the text
    // changes from pulling to releasing once the pull is long enough to load.
    QTest::newRow("idle") << "ListLoadStatus.Idle" << false << "Pull up to load";
    QTest::newRow("ready") << "ListLoadStatus.Idle" << true << "Release to load more";
    QTest::newRow("no more") << "ListLoadStatus.NoMoreData" << false << "No more data";
    QTest::newRow("failed") << "ListLoadStatus.Failed" << false << "Load failed";
    // Completed and Loading have no words of their own. The empty string is an expected value here
    // and is compared like the others.
    QTest::newRow("completed") << "ListLoadStatus.Completed" << false << "";
    QTest::newRow("loading") << "ListLoadStatus.Loading" << false << "";
}

void TstKitViews::loadMoreFooterTexts()
{
    QFETCH(QString, status);
    QFETCH(bool, ready);
    QFETCH(QString, text);
    const auto root = create(QStringLiteral("LoadMoreFooter { objectName: \"footer\"; loadStatus: %1; readyToLoad: %2 }")
                                 .arg(status, ready ? QStringLiteral("true") : QStringLiteral("false")));
    QVERIFY(root);
    auto *footer = root->findChild<QQuickItem *>(QStringLiteral("footer"));
    QCOMPARE(footer->property("text").toString(), text);
    // Checked for each row, those with an empty text included: the footer takes 60 px whether or
    // not it has something to say, so a list does not change length when the status changes.
    QCOMPARE(footer->height(), 60.0);
}

void TstKitViews::responsiveSwitchPicksByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("index");
    // The rows stand on both sides of each limit. 599 is the last width for index 0, 600 the first
    // for index 1, 899 the last for index 1 and 900 the first for index 2, so a ">" in place of a
    // ">=" would fail.
    QTest::newRow("599") << 599 << 0;
    QTest::newRow("600") << 600 << 1;
    QTest::newRow("899") << 899 << 1;
    QTest::newRow("900") << 900 << 2;
}

void TstKitViews::responsiveSwitchPicksByWidth()
{
    QFETCH(int, width);
    QFETCH(int, index);
    // No content components are given, because the chosen index is all that is compared. The width
    // is set on the view itself, so the 480 px of the surrounding scene plays no part.
    const auto root = create(QStringLiteral("ResponsiveSwitch { objectName: \"switch\"; width: %1; height: 10 }").arg(width));
    auto *view = root->findChild<QQuickItem *>(QStringLiteral("switch"));
    QCOMPARE(view->property("index").toInt(), index);
}

void TstKitViews::dropdownShowsSelectionOrDisplayText_data()
{
    // The value is a piece of QML source and is pasted in without quotes, so "2" becomes the
    // number 2 that the items carry. The display text is pasted between quotes.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("displayText");
    QTest::addColumn<int>("selectedIndex");
    QTest::addColumn<bool>("showsItem");
    QTest::newRow("matching value") << "2" << "" << 1 << true;
    // A display text replaces the drawn item but not the choice: value 2 still gives index 1,
    // while showsItem turns false.
    QTest::newRow("display text wins") << "2" << "Two, current account" << 1 << false;
    // A value that no item has gives index -1, and with no display text either, no item is drawn.
    QTest::newRow("no match") << "7" << "" << -1 << false;
}

void TstKitViews::dropdownShowsSelectionOrDisplayText()
{
    QFETCH(QString, value);
    QFETCH(QString, displayText);
    QFETCH(int, selectedIndex);
    QFETCH(bool, showsItem);
    const auto root = create(QStringLiteral("AppDropdown { objectName: \"dropdown\"; value: %1; displayText: \"%2\";"
                                            " items: [{ text: \"One\", value: 1 }, { text: \"Two\", value: 2 }] }")
                                 .arg(value, displayText));
    auto *dropdown = root->findChild<QQuickItem *>(QStringLiteral("dropdown"));
    QCOMPARE(dropdown->property("selectedIndex").toInt(), selectedIndex);
    QCOMPARE(dropdown->property("showsItem").toBool(), showsItem);
    // Holds in the unmatched row too: having items does not depend on one of them being selected.
    QVERIFY(dropdown->property("hasItems").toBool());
}

void TstKitViews::dropdownTakesPlainTexts()
{
    // A list of labels: each is the row's text and its value.
    const auto root = create(QStringLiteral("AppDropdown { objectName: \"dropdown\"; width: 300; label: \"Purpose\";"
                                            " value: \"Rent\"; items: [\"Family support\", \"Rent\", \"Other\"] }"));
    QVERIFY(root);
    auto *dropdown = root->findChild<QQuickItem *>(QStringLiteral("dropdown"));
    // "Rent" is the second of the three labels, so the plain text itself was matched as the value,
    // giving index 1.
    QCOMPARE(dropdown->property("selectedIndex").toInt(), 1);
    QVERIFY(dropdown->property("showsItem").toBool());
    QVariant entries = dropdown->property("entries");
    // An array built in QML can arrive wrapped in a QJSValue, which toList() would not unpack, so
    // it is turned into a plain variant first. An array that already came as a list skips this
    // step.
    if (entries.canConvert<QJSValue>())
        entries = entries.value<QJSValue>().toVariant();
    const QVariantList rows = entries.toList();
    QCOMPARE(rows.size(), 3);
    // Row 0 is read through its text and row 2 through its value, so the two checks together show
    // that a plain label was filled into both fields.
    QCOMPARE(rows.at(0).toMap().value(QStringLiteral("text")).toString(), QStringLiteral("Family support"));
    QCOMPARE(rows.at(2).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("Other"));
    // The closed button shows the chosen label.
    QStringList shownTexts;
    for (QQuickItem *item : dropdown->findChildren<QQuickItem *>()) {
        // inherits() follows the class chain, so a Text extended in QML is found as well. The
        // dropdown has not been opened at this point, so the visible texts are those of the closed
        // button.
        if (item->inherits("QQuickText") && item->isVisible())
            shownTexts << item->property("text").toString();
    }
    QVERIFY2(shownTexts.contains(QStringLiteral("Rent")), qPrintable(shownTexts.join(QLatin1Char('|'))));
    QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
}

void TstKitViews::dropdownListReadsOnThePageSide_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void TstKitViews::dropdownListReadsOnThePageSide()
{
    // The open list sits on the window's overlay, outside the page: its
    // title and rows still start on the page's reading side.
    QFETCH(bool, rtl);
    // QQuickView loads its scene from a URL, so the source goes into a real file. The directory
    // deletes itself with its content at the end of the test.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Scene.qml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(scene(QStringLiteral("AppDropdown { objectName: \"dropdown\"; x: 40; y: 40; width: 300;"
                                    " label: \"Purpose\"; value: \"Rent\"; items: [\"Family support\", \"Rent\"] }"),
                     rtl).toUtf8());
    // Closing writes out what is still buffered; the engine opens the same file by name just
    // below.
    file.close();
    // The view borrows the shared engine and does not own it, so the import path set in
    // initTestCase() applies here as well.
    QQuickView view(&m_engine, nullptr);
    // The window takes the size of the root Item, 480 by 640, which leaves room for the 300 px
    // wide dropdown placed at 40, 40.
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl::fromLocalFile(file.fileName()));
    QVERIFY2(view.status() == QQuickView::Ready, qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
    view.show();
    // The overlay belongs to a window, so the list is opened when a shown window exists. create()
    // alone would give a scene without one.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QObject *root = view.rootObject();
    auto *dropdown = root->findChild<QQuickItem *>(QStringLiteral("dropdown"));
    QMetaObject::invokeMethod(dropdown, "open");
    // The list is drawn on the window's overlay, beside the scene.
    const std::function<void(QQuickItem *, const QString &, QList<QQuickItem *> &)> walk =
        [&walk](QQuickItem *item, const QString &prefix, QList<QQuickItem *> &out) {
            // The prefix lets one call gather the numbered rows, which share the start
            // "dropdownItem_".
            if (item->isVisible() && item->objectName().startsWith(prefix))
                out.append(item);
            // Follows the visual children instead of the object children, because the open list is
            // placed in the window's overlay and is not found below the dropdown as an item. The
            // function calls itself, which is why it is a std::function captured by reference.
            for (QQuickItem *child : item->childItems())
                walk(child, prefix, out);
        };
    // Collects afresh at each call, starting from the window's content item, so the repeated
    // checks below see rows that appeared after the list was opened.
    const auto shown = [&](const QString &prefix) {
        QList<QQuickItem *> out;
        walk(view.contentItem(), prefix, out);
        return out;
    };
    // Opening may take some turns of the event loop, so the count is polled until both rows,
    // "Family support" and "Rent", are visible.
    QTRY_COMPARE(shown(QStringLiteral("dropdownItem_")).size(), 2);
    QTRY_COMPARE(shown(QStringLiteral("dropdownTitle")).size(), 1);
    QQuickItem *title = shown(QStringLiteral("dropdownTitle")).first();
    const int expected = rtl ? Qt::AlignRight : Qt::AlignLeft;
    // The effective alignment is the one after mirroring; the plain horizontalAlignment property
    // would read the same in both directions. The mask keeps the horizontal bits, so the
    // comparison is with left or right alone.
    QCOMPARE(title->property("effectiveHorizontalAlignment").toInt() & Qt::AlignHorizontal_Mask, expected);
    // The rows are controls, and their mirrored property tells which side they lay out from. It
    // has to follow the page's direction although the list stands outside the page.
    for (QQuickItem *row : shown(QStringLiteral("dropdownItem_")))
        QVERIFY2(row->property("mirrored").toBool() == rtl, qPrintable(row->objectName()));
    QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
}

void TstKitViews::limitedTextAreaStopsAtItsLimit()
{
    const auto root = create(QStringLiteral("LimitedTextArea { objectName: \"note\"; width: 300; maximumLength: 80 }"));
    QVERIFY(root);
    auto *note = root->findChild<QQuickItem *>(QStringLiteral("note"));
    // The counter has a name of its own, made from the area's objectName and "_count", so it is
    // found on its own beside the area.
    auto *count = root->findChild<QQuickItem *>(QStringLiteral("note_count"));
    QVERIFY(note && count);
    QCOMPARE(count->property("text").toString(), QStringLiteral("0/80"));
    // One character below the limit, so the next insertion crosses it in the middle of the
    // inserted text and not at its start.
    note->setProperty("text", QString(79, QLatin1Char('a')));
    QCOMPARE(count->property("text").toString(), QStringLiteral("79/80"));
    // Typed at the end past the limit: the extra characters are taken back.
    note->setProperty("cursorPosition", 79);
    // 79 characters plus "bcd" would be 82. One place is free, so "b" stays and "cd" goes, and the
    // counter stops at 80/80.
    QMetaObject::invokeMethod(note, "insert", Q_ARG(int, 79), Q_ARG(QString, QStringLiteral("bcd")));
    QCOMPARE(note->property("text").toString(), QString(79, QLatin1Char('a')) + QLatin1Char('b'));
    QCOMPARE(count->property("text").toString(), QStringLiteral("80/80"));
    // A long paste keeps its first part.
    note->setProperty("text", QString(300, QLatin1Char('x')));
    // Here the text is replaced as a whole instead of inserted, a second way past the limit: of
    // 300 characters the field keeps 80.
    QCOMPARE(note->property("text").toString().size(), 80);
    QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
}

void TstKitViews::cardNumberGroupsAsTyped()
{
    const auto root = create(QStringLiteral("CardNumberField { width: 320 }"));
    QVERIFY(root);
    QQuickItem *input = nullptr;
    // The field's inner input has no name to search for, so it is found by class name. The prefix
    // is compared because a TextInput extended in QML carries a suffix after it.
    for (QQuickItem *item : root->findChildren<QQuickItem *>())
        if (QByteArray(item->metaObject()->className()).startsWith("QQuickTextInput"))
            input = item;
    QVERIFY(input);
    // Starts from an empty text, so the expected result depends on the nine typed characters
    // alone.
    input->setProperty("text", QString());
    // Typing, as the field sees it: text and caret, then the edit signal.
    const QString typed = QStringLiteral("12345\u0666789");
    QString current;
    // Each character is added to what the field shows by then, which already contains the spaces
    // put in after earlier ones. That is what a user's typing meets, and it would expose spaces
    // being counted as digits or doubled.
    for (const QChar c : typed) {
        current = input->property("text").toString() + c;
        input->setProperty("text", current);
        input->setProperty("cursorPosition", int(current.size()));
        // Setting text from code does not emit textEdited, which is reserved for edits by the
        // user, so it is sent by hand to run the grouping.
        QMetaObject::invokeMethod(input, "textEdited");
    }
    // The sixth character was typed as the Arabic-Indic six and comes out as a Latin 6. The groups
    // are four digits with two spaces between them.
    QCOMPARE(input->property("text").toString(), QStringLiteral("1234  5678  9"));
    // 4 + 2 + 4 + 2 + 1 = 13, the end of the text. The caret has to move along with the inserted
    // spaces, or the next digit would land in the middle.
    QCOMPARE(input->property("cursorPosition").toInt(), 13);
}

namespace {
// Visible items of that name, through the item tree (repeated delegates
// are not object children of the scene).
void collectNamed(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    // A hidden item hides its whole subtree, so the walk can stop here without missing a visible
    // item.
    if (!item->isVisible())
        return;
    if (item->objectName() == name)
        out.append(item);
    // The walk goes on below a match as well, and a parent is added before its children, so
    // value(0) is the first match from the top.
    for (QQuickItem *child : item->childItems())
        collectNamed(child, name, out);
}

QList<QQuickItem *> named(QObject *root, const QString &name)
{
    QList<QQuickItem *> items;
    // An object that is not an item, null included, gives an empty list. Callers that take
    // value(0) from it then get a null pointer, which their QVERIFY reports.
    if (auto *item = qobject_cast<QQuickItem *>(root))
        collectNamed(item, name, items);
    return items;
}

QQuickItem *textInputOf(QQuickItem *field)
{
    for (QQuickItem *item : field->findChildren<QQuickItem *>())
        if (QByteArray(item->metaObject()->className()).startsWith("QQuickTextInput"))
            return item;
    // The name may sit on a wrapper or on the input itself. When nothing is found inside, the
    // field is returned if it has a caret of its own, and null if it is not an input at all.
    return field->metaObject()->indexOfProperty("cursorPosition") >= 0 ? field : nullptr;
}
} // namespace

void TstKitViews::amountFieldFollowsTheExchange()
{
    // Declared before the scene, so it is destroyed after it: the scene's bindings hold a plain
    // pointer to this object.
    FakeExchange exchange;
    exchange.rate = 0.004;
    // One preset of 1000, for YER alone. The USD side has none, which is what makes the chip
    // disappear further down.
    exchange.quickAmounts.insert(QStringLiteral("YER"), {{QString(), 1000, QStringLiteral("YER")}});
    exchange.prepare({QStringLiteral("YER"), QStringLiteral("0010000000YERCURC"), false},
                     {QStringLiteral("USD"), QStringLiteral("0010000000USDCURC"), false}, true);
    CurrencyAmount low = FakeExchange::unit(100, QStringLiteral("YER"));
    CurrencyAmount high = FakeExchange::unit(5000, QStringLiteral("YER"));
    // Limits of 100 to 5,000 YER with no daily or monthly periods, so the 12,000 typed later
    // breaks the upper limit and nothing else.
    exchange.setLimits(ExchangeLimits{low, high, {}});

    // The component is handled here instead of through create(), because the exchange has to be
    // passed in while the scene is being created.
    QQmlComponent component(&m_engine);
    component.setData(scene(QStringLiteral("property AmountExchange ex\n"
                                           "AmountQuantityField { objectName: \"field\"; width: 400; exchange: parent.ex }"),
                            false)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    // Initial properties are set before the bindings are first evaluated. Setting ex afterwards
    // would let the field start with a null exchange, and warnings from that first pass would fail
    // the check below.
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{QStringLiteral("ex"), QVariant::fromValue<QObject *>(&exchange)}}));
    QVERIFY2(root, qPrintable(component.errorString()));
    QCoreApplication::processEvents();
    QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));

    // One body: the selected side's.
    QList<QQuickItem *> inputs = named(root.get(), QStringLiteral("amountInput"));
    // named() skips hidden items, so a single result means that one side's input is on show,
    // whether or not the other side's exists.
    QCOMPARE(inputs.size(), 1);
    QCOMPARE(named(root.get(), QStringLiteral("presetChip")).size(), 1);
    // The chip's amount is grouped, as every amount the client writes.
    QString chipLabel;
    // The label has no name of its own, so it is picked from the chip's direct children by class.
    for (QQuickItem *part : named(root.get(), QStringLiteral("presetChip")).first()->childItems()) {
        if (part->inherits("QQuickText"))
            chipLabel = part->property("text").toString();
    }
    QVERIFY2(chipLabel.startsWith(QStringLiteral("1,000 ")), qPrintable(chipLabel));
    // The named item may be a wrapper around the real input, and the text has to be set on the
    // input itself.
    QQuickItem *input = textInputOf(inputs.first());
    QVERIFY(input);
    input->setProperty("text", QStringLiteral("12000"));
    // The signal goes to the named item, which is where the field listens; setting the text alone
    // would not count as an edit and nothing would reach the exchange.
    QMetaObject::invokeMethod(inputs.first(), "textEdited");
    // The exchange keeps the text as it was typed, without grouping, next to its numeric value.
    QCOMPARE(exchange.amountText(), QStringLiteral("12000"));
    QCOMPARE(exchange.amountValue(), 12000.0);

    auto *field = root->findChild<QQuickItem *>(QStringLiteral("field"));
    QVariant valid;
    // A function written in QML without type annotations returns a QVariant, so the return
    // argument must be declared as one or the call would not match.
    QMetaObject::invokeMethod(field, "validate", Q_RETURN_ARG(QVariant, valid));
    // 12,000 is above the limit of 5,000, so validation fails and the field puts the range in its
    // error text.
    QCOMPARE(valid.toBool(), false);
    QVERIFY(field->property("errorText").toString().startsWith(QStringLiteral("Transaction limit between")));

    // Switching side: the other panel opens empty.
    exchange.chooseSide(1);
    QCoreApplication::processEvents();
    inputs = named(root.get(), QStringLiteral("amountInput"));
    QCOMPARE(inputs.size(), 1);
    // The 12,000 belonged to the YER side and must not be carried over as a USD amount.
    QCOMPARE(inputs.first()->property("text").toString(), QString());
    QCOMPARE(named(root.get(), QStringLiteral("presetChip")).size(), 0);
    // The approximate line does appear on this side, even though its amount is still empty.
    QCOMPARE(named(root.get(), QStringLiteral("approxLine")).size(), 1);
    QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
}

// The field accepts exactly the digits that reach the exchange as Latin
// digits: Arabic-Indic ones are converted, Extended Arabic-Indic ones
// (which the conversion leaves alone) are refused as they are typed.
void TstKitViews::amountFieldDigits_data()
{
    // "accepted" is the validator's verdict on the typed text and "amount" what the exchange holds
    // after the edit. An empty amount in an accepted row means that the exchange refuses the text
    // and sets an error.
    QTest::addColumn<bool>("digitsOnly");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("amount");
    QTest::newRow("latin") << false << QStringLiteral("125.5") << true << QStringLiteral("125.5");
    QTest::newRow("arabic-indic") << false << QStringLiteral("\u0661\u0662\u0663") << true << QStringLiteral("123");
    QTest::newRow("arabic-indic digits only") << true << QStringLiteral("\u0669\u0660") << true << QStringLiteral("90");
    // U+06F1 and U+06F2 are digits too, but from the other Arabic block. Since the row is refused,
    // the test stops at the validator and the empty amount is not compared.
    QTest::newRow("extended arabic-indic") << false << QStringLiteral("\u06F1\u06F2") << false << QString();
    QTest::newRow("extended, digits only") << true << QStringLiteral("\u06F5") << false << QString();
    // Whole units: the point reaches the field, which refuses it with a
    // message instead of dropping it (1.5 must not become 15).
    QTest::newRow("decimal point where digits only") << true << QStringLiteral("1.5") << true << QString();
}

void TstKitViews::amountFieldDigits()
{
    QFETCH(bool, digitsOnly);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, amount);
    FakeExchange exchange;
    // No rate, presets or limits are set here: the rows are about which digits get through, so
    // prepare() with the two sides is enough.
    exchange.prepare({QStringLiteral("YER"), QStringLiteral("0010000000YERCURC"), false},
                     {QStringLiteral("USD"), QStringLiteral("0010000000USDCURC"), false}, true);
    QQmlComponent component(&m_engine);
    component.setData(scene(QStringLiteral("property AmountExchange ex\nproperty bool digits\n"
                                           "AmountQuantityField { width: 400; exchange: parent.ex; digitsOnly: parent.digits }"),
                            false)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("ex"), QVariant::fromValue<QObject *>(&exchange)}, {QStringLiteral("digits"), digitsOnly}}));
    QVERIFY2(root, qPrintable(component.errorString()));
    QCoreApplication::processEvents();
    const QList<QQuickItem *> inputs = named(root.get(), QStringLiteral("amountInput"));
    QCOMPARE(inputs.size(), 1);
    // The property holds an object pointer. The cast gives null if there is no validator or it is
    // of another kind, and the next line then fails cleanly.
    auto *validator = qobject_cast<QValidator *>(inputs.first()->property("validator").value<QObject *>());
    QVERIFY(validator);
    // validate() takes its text and position by reference and may change them, so it works on
    // copies; "typed" is still needed unchanged for the exchange below.
    QString text = typed;
    int position = int(text.size());
    QCOMPARE(validator->validate(text, position) == QValidator::Acceptable, accepted);
    if (accepted) {
        // The exchange is called directly instead of through the field. The whole-number call also
        // reports success, which has to agree with the row having an amount: "90" gives true,
        // "1.5" gives false.
        if (digitsOnly)
            QCOMPARE(exchange.editWholeAmount(typed), !amount.isEmpty());
        else
            exchange.editAmount(typed);
        QCOMPARE(exchange.amountText(), amount);
        // An amount and an error exclude each other. "125.5" leaves the error empty, while "1.5"
        // in whole units leaves the amount empty and sets the error.
        QCOMPARE(exchange.errorText().isEmpty(), !amount.isEmpty());
    }
}

void TstKitViews::dialogPartsByKind_data()
{
    // The body is just the properties; the test adds the type around it. A name listed as hidden
    // may exist in the scene as long as it is not visible, because named() passes over hidden
    // items.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    const QString error = QStringLiteral("kind: \"ERROR\"; message: \"Server is down\"; closeText: \"Close\"");
    // The close text "Close" becomes the corner icon, so this alert has no button row. The next
    // row has "Cancel" instead, which gives a real button and no corner icon.
    QTest::newRow("error alert") << error << QStringList{"dialogCard", "kindIcon", "cornerClose", "dialogMessage"}
                                 << QStringList{"buttonRow", "closeButton", "confirmButton"};
    QTest::newRow("ok and cancel") << QStringLiteral("kind: \"NORMAL\"; message: \"Done\"; confirmText: \"OK\"; closeText: \"Cancel\"")
                                   << QStringList{"kindIcon", "buttonRow", "closeButton", "confirmButton"}
                                   << QStringList{"cornerClose"};
    QTest::newRow("confirm with Close") << QStringLiteral("kind: \"INFO\"; message: \"Note\"; confirmText: \"OK\"; closeText: \"Close\"")
                                        << QStringList{"cornerClose", "confirmButton"} << QStringList{"closeButton"};
    // With neither a confirm nor a close text the dialog shows no way to close itself, in the
    // corner or below the message.
    QTest::newRow("no close text at all") << QStringLiteral("kind: \"INFO\"; message: \"Note\"")
                                          << QStringList{"dialogMessage"}
                                          << QStringList{"cornerClose", "buttonRow"};
    // The message must still be on show, but not as dialogMessage; the test counts it separately
    // for this kind.
    QTest::newRow("loading shows its message once") << QStringLiteral("kind: \"LOADING\"; message: \"please_wait\"")
                                                    << QStringList{"dialogCard"} << QStringList{"dialogMessage"};
    QTest::newRow("progress has no card") << QStringLiteral("kind: \"PROGRESS\"; message: \"x\"")
                                          << QStringList{"progressOnly"} << QStringList{"dialogCard"};
    // In a sheet the wording does not matter: "Dismiss" becomes the corner icon too, whereas in a
    // dialog a text other than "Close" makes a button.
    QTest::newRow("sheet: any close text is the icon")
        << QStringLiteral("kind: \"BOTTOMSHEET\"; message: \"Pick\"; closeText: \"Dismiss\"")
        << QStringList{"sheetCard", "cornerClose", "sheetMessage"} << QStringList{"closeButton", "confirmButton"};
}

void TstKitViews::dialogPartsByKind()
{
    QFETCH(QString, body);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    // The type follows from the word SHEET in the kind. The comparison is case-sensitive and
    // covers the whole body, so a row for MessageDialog must not use that word in its message.
    const QString type = body.contains(QStringLiteral("SHEET")) ? QStringLiteral("AppBottomSheet { width: 480; ")
                                                                : QStringLiteral("MessageDialog { ");
    const auto root = create(type + body + QStringLiteral(" }"));
    QVERIFY(root);
    for (const QString &name : shown)
        QVERIFY2(!named(root.get(), name).isEmpty(), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(named(root.get(), name).isEmpty(), qPrintable(name));
    // Kinds without a visible message give an empty list and pass here; a message that is on show
    // must use the palette's surface text colour.
    for (const QString &name : {QStringLiteral("dialogMessage"), QStringLiteral("sheetMessage")})
        for (QQuickItem *text : named(root.get(), name))
            QCOMPARE(text->property("color").value<QColor>(), KitPalette::instance()->onSurface());
    if (body.contains(QStringLiteral("LOADING"))) {
        // The message sits beside the spinner, not again below it.
        int count = 0;
        // Counts by text instead of by name, so a copy of the message is noticed in whatever item
        // it is drawn. Hidden branches are cut off, as in collectNamed().
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            if (item->property("text").toString() == QLatin1String("please_wait"))
                ++count;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(qobject_cast<QQuickItem *>(root.get()));
        QCOMPARE(count, 1);
    }
    QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
}

void TstKitViews::dialogButtonsRequestActions()
{
    const auto root = create(QStringLiteral(
        "property int confirms: 0\nproperty int closes: 0\n"
        "MessageDialog { kind: \"NORMAL\"; message: \"Done\"; confirmText: \"OK\"; closeText: \"Cancel\"\n"
        "  onConfirmRequested: parent.confirms++; onCloseRequested: parent.closes++ }"));
    QVERIFY(root);
    // value(0) gives null for an empty list where first() would assert, so a missing button ends
    // in the QVERIFY below instead of a crash.
    QQuickItem *confirm = named(root.get(), QStringLiteral("confirmButton")).value(0);
    QQuickItem *close = named(root.get(), QStringLiteral("closeButton")).value(0);
    QVERIFY(confirm && close);
    QMetaObject::invokeMethod(confirm, "clicked");
    QMetaObject::invokeMethod(close, "clicked");
    // Closing is asked for twice and confirming once, so the unequal counts would show handlers
    // that were swapped. The second request still arrives, because the dialog reports the wish and
    // leaves the closing to its owner.
    QMetaObject::invokeMethod(close, "clicked");
    QCOMPARE(root->property("confirms").toInt(), 1);
    QCOMPARE(root->property("closes").toInt(), 2);
}

void TstKitViews::sheetKeepsThePageColumn()
{
    const auto root = create(QStringLiteral(
        "AppBottomSheet { width: 1500; windowWidth: 1500; message: \"Pick\"; confirmText: \"Continue\" }"));
    QVERIFY(root);
    QQuickItem *card = named(root.get(), QStringLiteral("sheetCard")).value(0);
    QVERIFY(card);
    // The card is 1100 px wide and centred: (1500 - 1100) / 2 = 200 px remain on each side.
    QCOMPARE(card->x(), 200.0);
    QCOMPARE(card->width(), 1100.0);
    const auto narrow = create(QStringLiteral("AppBottomSheet { width: 480; windowWidth: 480; message: \"Pick\" }"));
    // A 480 px window is narrower than the column, so the card starts at the left edge without a
    // margin.
    QCOMPARE(named(narrow.get(), QStringLiteral("sheetCard")).value(0)->x(), 0.0);
}

void TstKitViews::keepAliveBuildsOnceAndKeeps()
{
    // The content counts its own constructions. It reaches the root through the id keepRoot,
    // because parent inside the content would be whatever item the view places it in. QML accepts
    // the id line after the children.
    const auto root = create(QStringLiteral(
        "property bool shown: false\nproperty int builds: 0\n"
        "KeepAliveView { objectName: \"keep\"; current: parent.shown\n"
        "  content: Component { Text { text: \"tab\"; Component.onCompleted: keepRoot.builds++ } } }\n"
        "id: keepRoot"));
    QVERIFY(root);
    auto *keep = root->findChild<QQuickItem *>(QStringLiteral("keep"));
    QVERIFY(!keep->property("built").toBool()); // lazily: nothing until first shown
    root->setProperty("shown", true);
    // Polled, so the content may also be built a little after the view becomes current.
    QTRY_VERIFY(keep->property("built").toBool());
    root->setProperty("shown", false);
    root->setProperty("shown", true);
    QVERIFY(keep->property("built").toBool());
    // One build after hiding and showing again. A second build would mean the content had been
    // dropped while hidden, along with whatever state it held.
    QCOMPARE(root->property("builds").toInt(), 1);
}

void TstKitViews::mapControlsRunTheirActions()
{
    // Each handler adds a letter to one string, so the result shows both which action ran and in
    // which order.
    const auto root = create(QStringLiteral(
        "property string ran\n"
        "PlainMapView { width: 300; height: 200; onLayers: parent.ran += \"L\"; onMyLocation: parent.ran += \"M\" }"));
    QVERIFY(root);
    QQuickItem *layers = named(root.get(), QStringLiteral("layers")).value(0);
    QQuickItem *here = named(root.get(), QStringLiteral("myLocation")).value(0);
    QVERIFY(layers && here);
    QVERIFY(layers->y() < here->y()); // layers first, my location below it
    // Clicked in the opposite order to their places on the map, so the expected "ML" follows the
    // clicks and not the layout.
    QMetaObject::invokeMethod(here, "clicked");
    QMetaObject::invokeMethod(layers, "clicked");
    QCOMPARE(root->property("ran").toString(), QStringLiteral("ML"));
}

void TstKitViews::mapPlacesMarkersAroundTheCentre()
{
    // The first marker sits exactly on the map's centre, the second 0.0005 degrees further north
    // and east, and the third repeats the centre position but has hasMarker set to false.
    const auto root = create(QStringLiteral(
        "PlainMapView { width: 300; height: 200; latitude: 15.33; longitude: 44.19; zoom: 16\n"
        "  markers: ListModel {\n"
        "    ListElement { hasMarker: true; latitude: 15.33; longitude: 44.19; title: \"a\"; snippet: \"\" }\n"
        "    ListElement { hasMarker: true; latitude: 15.3305; longitude: 44.1905; title: \"b\"; snippet: \"\" }\n"
        "    ListElement { hasMarker: false; latitude: 15.33; longitude: 44.19; title: \"c\"; snippet: \"\" } } }"));
    QVERIFY(root);
    QList<QQuickItem *> markers;
    // Markers are named after their row, so the list keeps the rows' order, and a row that draws
    // nothing simply adds nothing.
    for (int i = 0; i < 3; ++i)
        markers += named(root.get(), QStringLiteral("marker_%1").arg(i));
    // A row without a marker draws nothing.
    QCOMPARE(markers.size(), 2);
    // The pin's point is its bottom centre.
    QCOMPARE(markers.at(0)->x() + 16, 150.0);
    // The pin is placed 16 px left of and 32 px above its point. The centre of a 300 by 200 map is
    // 150, 100, so x must be 134 and y must be 68.
    QCOMPARE(markers.at(0)->y() + 32, 100.0);
    QVERIFY(markers.at(1)->x() > markers.at(0)->x()); // east is right
    QVERIFY(markers.at(1)->y() < markers.at(0)->y()); // north is up
}

void TstKitViews::pullToRefreshAsksForLoads()
{
    // 20 rows of 40 px make 800 px in a 200 px high list, so there is enough to scroll and the end
    // is not already in view at the start.
    const auto root = create(QStringLiteral(
        "property int refreshes: 0\nproperty int loads: 0\n"
        "PullToRefreshList { objectName: \"list\"; width: 300; height: 200; model: 20\n"
        "  delegate: Text { required property int index; height: 40; text: index }\n"
        "  onRefreshRequested: parent.refreshes++; onLoadMoreRequested: parent.loads++ }"));
    QVERIFY(root);
    auto *list = root->findChild<QQuickItem *>(QStringLiteral("list"));
    QVERIFY(list);
    // Released after a pull past the top: one refresh.
    list->setProperty("contentY", list->property("originY").toDouble() - 100);
    // No finger is involved: the position past the top is set by hand and the end of the drag is
    // signalled, which is when the list decides whether to refresh.
    QMetaObject::invokeMethod(list, "dragEnded");
    QCOMPARE(root->property("refreshes").toInt(), 1);
    // While a refresh runs, another pull asks for nothing.
    list->setProperty("refreshStatus", 1); // Loading
    QMetaObject::invokeMethod(list, "dragEnded");
    QCOMPARE(root->property("refreshes").toInt(), 1);
    // Back to the idle status; otherwise the later checks would be passing because a refresh was
    // still running.
    list->setProperty("refreshStatus", 0);
    // Scrolled to the end: the next page, once.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    // Scrolling to the end asks by itself, without a drag, and possibly after a turn of the event
    // loop, so the count is polled.
    QTRY_COMPARE(root->property("loads").toInt(), 1);
    // No more pages: nothing more is asked.
    list->setProperty("loadStatus", 3); // NoMoreData
    // Goes 200 px past the end, a pull that could ask for more. With no pages left the count has
    // to stay at 1.
    list->setProperty("contentY", list->property("contentY").toDouble() + 200);
    QMetaObject::invokeMethod(list, "dragEnded");
    QCOMPARE(root->property("loads").toInt(), 1);
    // Switched off: a pull past the top asks for nothing.
    list->setProperty("refreshEnabled", false);
    list->setProperty("contentY", list->property("originY").toDouble() - 100);
    QMetaObject::invokeMethod(list, "dragEnded");
    // The same pull that asked for a refresh at the start now leaves the count at 1, so
    // refreshEnabled is what made the difference.
    QCOMPARE(root->property("refreshes").toInt(), 1);
}

void TstKitViews::carouselWrapsWhenInfinite()
{
    for (bool infinite : {false, true}) {
        // With an animation duration of 0 the index can be read right after next() without
        // waiting. Starting from page 1 of three, two steps are enough to run past the end.
        const auto root = create(QStringLiteral(
            "PagedCarousel { objectName: \"carousel\"; width: 300; height: 100; model: 3; initialPage: 1;"
            " infinite: %1; animationDuration: 0; delegate: Rectangle { width: 300; height: 100 } }")
                                     .arg(infinite ? QStringLiteral("true") : QStringLiteral("false")));
        auto *carousel = root->findChild<QQuickItem *>(QStringLiteral("carousel"));
        QVERIFY(carousel);
        QCOMPARE(carousel->property("currentIndex").toInt(), 1);
        QMetaObject::invokeMethod(carousel, "next");
        QCOMPARE(carousel->property("currentIndex").toInt(), 2);
        QMetaObject::invokeMethod(carousel, "next");
        // From 2 the infinite carousel goes round to 0, while the finite one stays on its last
        // page.
        QCOMPARE(carousel->property("currentIndex").toInt(), infinite ? 0 : 2);
    }
}

void TstKitViews::featureRowMirrorsMarkedIcon()
{
    // Of the four combinations one has to flip the icon: a marked icon on a right-to-left page. An
    // unmarked icon keeps its shape there, and a marked one stays as it is on a left-to-right
    // page.
    for (bool rtl : {false, true}) {
        for (bool marked : {false, true}) {
            const auto root = create(QStringLiteral("FeatureRow { width: 300; icon: \"\\ue163\"; mirrorIcon: %1;"
                                                    " titleKey: \"t\"; textKey: \"x\" }")
                                         .arg(marked ? QStringLiteral("true") : QStringLiteral("false")),
                                     rtl);
            QQuickItem *icon = named(root.get(), QStringLiteral("featureIcon")).value(0);
            QVERIFY(icon);
            // Follows the icon's top right corner into its parent. For an icon 24 px wide at x =
            // 10 the corner lands at 34 when unflipped and at 10 when mirrored about its centre,
            // and the middle is 22, so the side it falls on shows the flip.
            const QPointF mapped = icon->mapToItem(icon->parentItem(), QPointF(icon->width(), 0));
            const bool flipped = mapped.x() < icon->x() + icon->width() / 2;
            QCOMPARE(flipped, rtl && marked);
        }
    }
}

void TstKitViews::serviceGridStartsOnTheReadingSideWithItsIconView()
{
    for (bool rtl : {false, true}) {
        // The grid fills in iconText on the view the page supplies. The icon is an ordinary text
        // here, so the test can read back what was passed on.
        const auto root = create(QStringLiteral("ServiceGrid { width: 480; items: [{ title: \"Agent portal\", icon: \"e894\" }]\n"
                                                "  iconView: Component { Text { objectName: \"drawnIcon\"; property string iconText; text: iconText } } }"),
                                 rtl);
        QVERIFY(root);
        // The page's own view draws the item's icon text.
        const QList<QQuickItem *> icons = named(root.get(), QStringLiteral("drawnIcon"));
        QCOMPARE(icons.size(), 1);
        QCOMPARE(icons.first()->property("text").toString(), QStringLiteral("e894"));
        // A single tile sits at the start side: the left, or the right in right-to-left.
        const qreal centre = icons.first()->mapToScene(QPointF(icons.first()->width() / 2, 0)).x();
        QVERIFY2(rtl ? centre > 240 : centre < 240, qPrintable(QString::number(centre)));
    }
}

void TstKitViews::serviceGridColumnsFollowTheWidth_data()
{
    // The row count follows from seven services divided by the columns and rounded up: 7 / 3 gives
    // 3 rows, 7 / 4 gives 2, and 8 or 10 columns hold them in 1.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // Seven services: three columns on a phone-sized width, more as the
    // window widens (in a 1280 window they stood 300 px tall).
    QTest::newRow("narrow") << 360 << 3 << 3;
    QTest::newRow("600") << 600 << 4 << 2;
    QTest::newRow("wide page") << 1010 << 8 << 1;
    QTest::newRow("full width") << 1280 << 10 << 1;
}

void TstKitViews::serviceGridColumnsFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(int, rows);
    // The width is given to the grid itself, so it may be larger than the 480 px scene around it.
    const auto root = create(QStringLiteral("ServiceGrid { objectName: \"grid\"; width: %1\n"
                                            "  items: [{ title: \"1\" }, { title: \"2\" }, { title: \"3\" }, { title: \"4\" },"
                                            " { title: \"5\" }, { title: \"6\" }, { title: \"7\" }] }")
                                 .arg(width));
    QVERIFY(root);
    auto *grid = root->objectName() == QLatin1String("grid") ? qobject_cast<QQuickItem *>(root.get())
                                                             : root->findChild<QQuickItem *>(QStringLiteral("grid"));
    QVERIFY(grid);
    QCOMPARE(grid->property("columns").toInt(), columns);
    QCOMPARE(grid->property("rows").toInt(), rows);
    // The margins are 16 px at both ends, with 16 px between tiles and half a pixel allowed for
    // rounding. At 360 px with three columns, 16 + 3 × cell + 32 must not pass 344.5, so a tile
    // can be at most about 98 px wide.
    const qreal cell = grid->property("cellWidth").toReal();
    // The tiles and their gaps fit in the width, and a tile stays shortcut-sized.
    QVERIFY2(16 + columns * cell + (columns - 1) * 16 <= width - 16 + 0.5, qPrintable(QString::number(cell)));
    // The lower bound catches too many columns and the upper one too few, so together they hold
    // the column count near what the width can carry.
    QVERIFY2(cell >= 90 && cell <= 140, qPrintable(QString::number(cell)));
}

void TstKitViews::expansionPanelsGapAndTap()
{
    const auto root = create(QStringLiteral(
        "property var flags: [false, true, false]\n"
        "property int tapped: -1\n"
        "ExpansionPanelGroup { objectName: \"group\"; width: 300; expanded: parent.flags; tapOnHeader: true\n"
        "  onExpansionRequested: (i, open) => parent.tapped = i\n"
        "  header: Component { Text { property int index; text: \"Panel \" + index } }\n"
        "  body: Component { Text { objectName: \"body\"; text: \"Body\" } } }"));
    QVERIFY(root);
    // The flags open the middle panel alone, and named() counts visible items, so one body is
    // expected although three panels exist.
    QCOMPARE(named(root.get(), QStringLiteral("body")).size(), 1);
    auto *group = root->findChild<QQuickItem *>(QStringLiteral("group"));
    QList<double> gaps;
    for (QQuickItem *panel : group->childItems())
        if (panel->metaObject()->indexOfProperty("open") >= 0)
            gaps.append(panel->property("topPadding").toDouble());
    // With the middle panel open, it and the panel after it each have 16 px above them, which sets
    // it apart on both sides. The first panel has no gap.
    QCOMPARE(gaps, (QList<double>{0, 16, 16}));
    // The whole array is replaced, because a var property reports a change when it is assigned and
    // not when an element inside it is altered.
    root->setProperty("flags", QVariantList{true, true, false});
    QCOMPARE(named(root.get(), QStringLiteral("body")).size(), 2);
}

void TstKitViews::renderGallery()
{
    // A look at every family, for people: only when a folder is given.
    const QString folder = qEnvironmentVariable("ZIVRA_UI_RENDER_DIR");
    // Reported as skipped instead of passed, so a normal run shows that no pictures were made.
    if (folder.isEmpty())
        QSKIP("set ZIVRA_UI_RENDER_DIR to write the gallery pictures");
    QDir().mkpath(folder);
    // The gallery scene is read from the source tree and not from the resources. With
    // ZIVRA_SOURCE_DIR unset the path would begin at /tests.
    const QString source = qEnvironmentVariable("ZIVRA_SOURCE_DIR") + QStringLiteral("/tests/ui/data/KitGallery.qml");
    // One exchange serves all 48 pictures: 6 families, 2 widths, 2 directions and 2 colour
    // schemes. It is filled once and outlives each of the views below.
    FakeExchange exchange;
    exchange.rate = 0.0019;
    exchange.quickAmounts.insert(QStringLiteral("YER"), {{QString(), 1000, QStringLiteral("YER")},
                                                         {QString(), 5000, QStringLiteral("YER")}});
    exchange.prepare({QStringLiteral("YER"), QStringLiteral("0010000000YERCURC"), false},
                     {QStringLiteral("USD"), QStringLiteral("0010000000USDCURC"), false}, true);
    // A quarter of the daily amount and 3 of the 10 transactions are used, so the limits panel has
    // partly used values to draw.
    LimitPeriod daily;
    daily.period = QStringLiteral("DAILY");
    daily.maxAmount = FakeExchange::unit(100000, QStringLiteral("YER"));
    daily.maxCount = 10;
    daily.amount = FakeExchange::unit(25000, QStringLiteral("YER"));
    daily.count = 3;
    exchange.setLimits(ExchangeLimits{FakeExchange::unit(100, QStringLiteral("YER")),
                                      FakeExchange::unit(5000, QStringLiteral("YER")), {daily}});
    // 1250 lies between the limits of 100 and 5,000, so the form is drawn with an ordinary amount
    // filled in.
    exchange.editAmount(QStringLiteral("1250"));
    const QStringList families{QStringLiteral("states"), QStringLiteral("forms"), QStringLiteral("dialogs"),
                               QStringLiteral("tiles"), QStringLiteral("steps"), QStringLiteral("decor")};
    for (const QString &family : families) {
        for (int width : {600, 1280}) {
            for (bool rtl : {false, true}) {
                for (bool dark : {false, true}) {
                    // The palette and the texts are shared instances. They are set before the view
                    // exists, so the scene's first bindings already read the right colours and
                    // language.
                    KitPalette::instance()->setDark(dark);
                    // The two branches of the condition need a common type, so the empty
                    // translator is spelled out as a std::function. The rtl flag goes along with
                    // the Arabic texts.
                    KitText::instance()->setTranslator(rtl ? arabicSample : std::function<QString(const QString &)>(), rtl);
                    // A new window for each picture, destroyed at the end of the round, so no
                    // state of one variant shows up in the next.
                    QQuickView view(&m_engine, nullptr);
                    view.setResizeMode(QQuickView::SizeViewToRootObject);
                    // Has to come before setSource(), which creates the root object; the values
                    // are applied during that creation.
                    view.setInitialProperties({{QStringLiteral("rightToLeft"), rtl},
                                               {QStringLiteral("dark"), dark},
                                               {QStringLiteral("family"), family},
                                               {QStringLiteral("pageWidth"), width},
                                               {QStringLiteral("exchange"), QVariant::fromValue<QObject *>(&exchange)}});
                    view.setSource(QUrl::fromLocalFile(source));
                    QVERIFY2(view.status() == QQuickView::Ready, qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
                    view.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&view));
                    // The event loop keeps running during the wait, so animations and late layout
                    // get 400 ms before the window is grabbed.
                    QTest::qWait(400);
                    // The variant is part of the file name, for example kit_forms_600_ar_dark.png,
                    // so the 48 pictures do not overwrite one another.
                    const QString name = QStringLiteral("%1/kit_%2_%3_%4_%5.png")
                                             .arg(folder, family, QString::number(width),
                                                  rtl ? QStringLiteral("ar") : QStringLiteral("en"),
                                                  dark ? QStringLiteral("dark") : QStringLiteral("light"));
                    // The format follows from the .png ending, and a failed write returns false
                    // and stops the test.
                    QVERIFY(view.grabWindow().save(name));
                    // init() clears the warnings once for the whole gallery and not for each
                    // picture. Checking inside the loop stops at the first variant that warns, so
                    // the last file written tells which one it was.
                    QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
                }
            }
        }
    }
    // init() resets the texts but not the palette, so the light colours are put back here.
    KitPalette::instance()->setDark(false);
}

#include "zivra_test_main.h"
int main(int argc, char **argv)
{
    // A custom main instead of the Qt Test macro, because the style has to be chosen before the
    // first Qt Quick Controls type is loaded; it cannot be changed afterwards.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    // Created after the application and destroyed before it: the object contains the QML engine,
    // which needs a running application around it.
    TstKitViews test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kit_views.moc"
