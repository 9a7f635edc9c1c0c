// The form views in a real window: a form with every element kind builds
// without a QML warning, in both directions, and a user's typing, dropdown
// pick, calendar day and time reach the form's values.
#include "date_time_elements.h"
#include "dynamic_form.h"
#include "forms_test_data.h"
#include "kit_text.h"
#include "remote_image.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtGui/QImage>

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>

using namespace zivra;
using namespace zivra::forms;

namespace {
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

// Warnings and errors from our own QML (the engine names the qrc file).
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        const QString file = QString::fromUtf8(context.file ? context.file : "");
        if (file.startsWith(QLatin1String("qrc:/")) || message.contains(QLatin1String("qrc:/")))
            g_warnings.append(message);
    }
    if (g_previous)
        g_previous(type, context, message);
}

const char *kScene = R"(
import QtQuick
import QtQuick.Controls.Material
import Zivra.Forms
ApplicationWindow {
    required property DynamicForm hostForm
    required property var hostDefinition
    property bool mirrored: false
    visible: true
    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true
    DynamicFormView {
        objectName: "formView"
        anchors.fill: parent
        form: hostForm
        definition: hostDefinition
    }
}
)";

// Types Latin text into the window's focused item, key by key.
void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// The last item of that name in drawing order (popups come last, on the
// overlay), walking the visual tree; with onlyVisible, shown ones only.
QQuickItem *findNamed(QQuickItem *root, const QString &name, bool onlyVisible)
{
    QQuickItem *found = nullptr;
    if (onlyVisible && (!root->isVisible() || root->opacity() == 0))
        return nullptr;
    if (root->objectName() == name && (!onlyVisible || root->width() > 0))
        found = root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *hit = findNamed(child, name, onlyVisible))
            found = hit;
    }
    return found;
}

} // namespace

// Pictures from a server that has only "images/books.png".
class BankPictures final : public PictureSource
{
public:
    QString baseUrl() const override { return QStringLiteral("https://bank.test"); }
    http::Headers headers() const override { return {}; }
    QCoro::Task<http::Result> fetch(http::RequestOptions options) override
    {
        http::Response reply;
        reply.request = options;
        if (options.url.toString() == QLatin1String("https://bank.test/images/books.png")) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            reply.statusCode = 200;
            reply.data = png;
        } else {
            reply.statusCode = 404;
        }
        co_return http::Result(reply);
    }
};

class TstFormViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void everyKindBuildsWithoutWarnings_data();
    void everyKindBuildsWithoutWarnings();
    void typedDigitsStartWhereTheLabelIs_data();
    void typedDigitsStartWhereTheLabelIs();
    void userEntriesReachTheValues();
    void refusedDescriptionShowsTheErrorState();
    void chosenOptionShowsItsNestedForm();
    void onlyTheChosenChipLooksChosen();
    void datePickerKeepsToItsBounds();
    void cancelledPickersChangeNothing();
    void timeWheelsTakeTheFirstDrag();

private:
    // Opens the scene on the description; null (and a test failure) when it does not load.
    QQuickWindow *open(const QJsonValue &description, int width = 600, bool mirrored = false);
    QQuickItem *item(const QString &name) const;
    // The topmost visible item of that name, in a window or in a popup.
    QQuickItem *visibleItem(const QString &name) const;
    void click(QQuickItem *target);
    // For a look at the form: with ZIVRA_FORM_RENDER_DIR=<folder> set, the
    // window is saved there as form_<name>.png.
    void saveForLook(QString name) const;
    // Drags the item's middle by dy, in small steps as a finger would.
    void drag(QQuickItem *target, int dy);
    // Waits until the dialog of that name has finished opening or closing.
    bool waitOpened(const char *name, bool opened);
    // The visible day cell of the calendar with that number.
    QQuickItem *dayCell(int day) const;

    BankPictures m_pictures;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QObject> m_root;
    std::unique_ptr<DynamicForm> m_form;
    QHash<QByteArray, QPointer<QObject>> m_dialogs;
};

void TstFormViews::initTestCase()
{
    g_previous = qInstallMessageHandler(collectWarnings);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    setFormClock([] { return QDateTime(QDate(2024, 3, 14), QTime(16, 45)); });
}

void TstFormViews::init()
{
    g_warnings.clear();
    KitText::instance()->setTranslator({}, false);
    m_engine = new QQmlEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    installRemoteImages(*m_engine, m_pictures);
    m_form = std::make_unique<DynamicForm>([](const QString &t) { return t; });
}

void TstFormViews::cleanup()
{
    m_dialogs.clear();
    m_root.reset();
    m_form.reset();
    delete m_engine;
    m_engine = nullptr;
}

QQuickWindow *TstFormViews::open(const QJsonValue &description, int width, bool mirrored)
{
    QQmlComponent component(m_engine);
    component.setData(kScene, QUrl(QStringLiteral("qrc:/test/FormScene.qml")));
    QVariantMap props{{QStringLiteral("hostForm"), QVariant::fromValue(m_form.get())},
                      {QStringLiteral("hostDefinition"), description.toVariant()},
                      {QStringLiteral("mirrored"), mirrored}};
    m_root.reset(component.createWithInitialProperties(props));
    if (!m_root) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    auto *window = qobject_cast<QQuickWindow *>(m_root.get());
    if (!window)
        return nullptr;
    window->resize(width, 900);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    QTest::qWait(50);
    return window;
}

QQuickItem *TstFormViews::item(const QString &name) const
{
    auto *window = qobject_cast<QQuickWindow *>(m_root.get());
    return window ? findNamed(window->contentItem(), name, false) : nullptr;
}

QQuickItem *TstFormViews::visibleItem(const QString &name) const
{
    auto *window = qobject_cast<QQuickWindow *>(m_root.get());
    return window ? findNamed(window->contentItem(), name, true) : nullptr;
}

void TstFormViews::click(QQuickItem *target)
{
    QVERIFY(target);
    // Scrolls the form, as a user would, until the target is inside the window.
    QQuickItem *view = item(QStringLiteral("formView"));
    const qreal windowHeight = target->window()->height();
    const qreal y = target->mapToScene(QPointF(0, 0)).y();
    if (view && target->isAncestorOf(view) == false && view->isAncestorOf(target)
        && (y < 0 || y + target->height() > windowHeight)) {
        const qreal contentY = view->property("contentY").toReal() + y - windowHeight / 3;
        const qreal maxY = std::max(0.0, view->property("contentHeight").toReal() - view->height());
        view->setProperty("contentY", std::clamp(contentY, 0.0, maxY));
        QTest::qWait(30);
    }
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(target->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QTest::qWait(30);
}

void TstFormViews::saveForLook(QString name) const
{
    const QString folder = qEnvironmentVariable("ZIVRA_FORM_RENDER_DIR");
    auto *window = qobject_cast<QQuickWindow *>(m_root.get());
    if (folder.isEmpty() || !window)
        return;
    const QString file = folder + QStringLiteral("/form_") + name.replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".png");
    // The whole form in one picture: the window grows to the form's height.
    const int height = window->height();
    if (QQuickItem *view = item(QStringLiteral("formView")))
        window->resize(window->width(), std::max(height, int(view->property("contentHeight").toReal()) + 40));
    QTest::qWait(100);
    QVERIFY2(window->grabWindow().save(file), qPrintable(file));
    window->resize(window->width(), height);
    QTest::qWait(50);
}

void TstFormViews::drag(QQuickItem *target, int dy)
{
    QVERIFY(target);
    QWindow *window = target->window();
    const QPoint from = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(16);
        QTest::mouseMove(window, from + QPoint(0, dy * i / steps));
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, dy), 16);
}

bool TstFormViews::waitOpened(const char *name, bool opened)
{
    // The dialog is found through its OK button, on the overlay once shown.
    QPointer<QObject> &dialog = m_dialogs[QByteArray(name)];
    if (!dialog) {
        const QString button = QString::fromLatin1(name) + QStringLiteral("Ok");
        QQuickItem *ok = nullptr;
        QTest::qWaitFor([&] { return (ok = visibleItem(button)) != nullptr; }, 3000);
        for (QQuickItem *i = ok; i && !dialog; i = i->parentItem()) {
            if (i->inherits("QQuickPopupItem"))
                dialog = i->parent();
        }
    }
    if (!dialog)
        return false;
    const char *state = opened ? "opened" : "visible";
    return QTest::qWaitFor([&] { return dialog->property(state).toBool() == opened; }, 3000);
}

QQuickItem *TstFormViews::dayCell(int day) const
{
    QQuickItem *grid = visibleItem(QStringLiteral("monthGrid"));
    if (!grid)
        return nullptr;
    QList<QQuickItem *> pending = grid->childItems();
    while (!pending.isEmpty()) {
        QQuickItem *cell = pending.takeFirst();
        if (cell->property("text").toString() == QString::number(day) && cell->opacity() == 1.0 && cell->isVisible())
            return cell;
        pending.append(cell->childItems());
    }
    return nullptr;
}

// A field holding digits (a station's number, a phone number) starts its
// text at the reading side, where its label is: on the right in Arabic,
// though digits by themselves read left to right.
void TstFormViews::typedDigitsStartWhereTheLabelIs_data()
{
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QString>("text");
    QTest::newRow("left to right") << false << "771234567";
    QTest::newRow("right to left, digits") << true << "771234567";
    QTest::newRow("right to left, empty") << true << "";
}

void TstFormViews::typedDigitsStartWhereTheLabelIs()
{
    QFETCH(bool, mirrored);
    QFETCH(QString, text);
    QVERIFY(open(test::fixtureList("every_kind_form.json"), 600, mirrored));
    const int start = mirrored ? Qt::AlignRight : Qt::AlignLeft;
    for (const char *name : {"formInput_name", "phone_key_mobile"}) {
        QQuickItem *field = visibleItem(QString::fromLatin1(name));
        QVERIFY2(field, name);
        field->setProperty("text", text);
        QCOMPARE(field->property("text").toString(), text);
        QVERIFY2(field->property("effectiveHorizontalAlignment").toInt() == start, name);
    }
}

void TstFormViews::everyKindBuildsWithoutWarnings_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("narrow") << 600 << false;
    QTest::newRow("wide") << 1280 << false;
    QTest::newRow("narrow mirrored") << 600 << true;
    QTest::newRow("wide mirrored") << 1280 << true;
}

void TstFormViews::everyKindBuildsWithoutWarnings()
{
    QFETCH(int, width);
    QFETCH(bool, mirrored);
    const QJsonArray description = test::fixtureList("every_kind_form.json");
    QVERIFY(open(description, width, mirrored));
    QCOMPARE(m_form->builder()->elements().size(), description.size());
    QVERIFY(!m_form->refused());
    // One view per kind, each the element's own view.
    QStringList kinds;
    for (const QJsonValue &v : description)
        kinds.append(v[QStringLiteral("element")].toString());
    QCOMPARE(kinds.size(), FormElementRegistry::kinds().size());
    for (const QString &kind : FormElementRegistry::kinds())
        QVERIFY2(kinds.contains(kind), qPrintable(kind));
    for (const char *name : {"formHeader", "formInput_name", "amount_key_amt", "phone_key_mobile", "card_key_card",
                             "formDate_birth", "formTime_at", "formCheck_extras_1", "formRadio_kind_1",
                             "formSelect_city_dropdown", "formChip_operator_1", "formFilter_period_2",
                             "formTile_shop_1", "formListChip_plan_1"})
        QVERIFY2(visibleItem(QString::fromLatin1(name)), name);
    // The grid's picture came through the pictures' connection.
    QQuickItem *tile = visibleItem(QStringLiteral("formTile_shop_0"));
    QVERIFY(tile);
    QQuickItem *picture = nullptr;
    QList<QQuickItem *> pending = tile->childItems();
    while (!pending.isEmpty() && !picture) {
        QQuickItem *candidate = pending.takeFirst();
        if (candidate->property("path").toString() == QLatin1String("images/books.png"))
            picture = candidate;
        pending.append(candidate->childItems());
    }
    QVERIFY(picture);
    QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    saveForLook(QString::fromLatin1(QTest::currentDataTag()));
}

void TstFormViews::userEntriesReachTheValues()
{
    QQuickWindow *window = open(test::fixtureList("every_kind_form.json"));
    QVERIFY(window);

    // Typing into the text element.
    click(visibleItem(QStringLiteral("formInput_name")));
    typeText(window, QStringLiteral("Rania Saleh"));

    // A complete card number shows the brand's mark at the field's end.
    QVERIFY(!visibleItem(QStringLiteral("IssuerIcon")));
    click(visibleItem(QStringLiteral("card_key_card")));
    typeText(window, QStringLiteral("4111111111111111"));
    QTRY_VERIFY(visibleItem(QStringLiteral("IssuerIcon")));
    QQuickItem *mark = visibleItem(QStringLiteral("IssuerIcon"));
    QCOMPARE(mark->property("source").toUrl(), QUrl(QStringLiteral("qrc:/assets/images/cards/visa.svg")));
    QTRY_COMPARE(mark->property("status").toInt(), 1); // Image.Ready
    QCOMPARE(mark->width(), 30.0);
    saveForLook(QStringLiteral("card mark"));

    // Picking the second city from the dropdown's list.
    click(visibleItem(QStringLiteral("formSelect_city_dropdown")));
    QTRY_VERIFY(visibleItem(QStringLiteral("dropdownItem_1")));
    click(visibleItem(QStringLiteral("dropdownItem_1")));
    QTRY_VERIFY(!visibleItem(QStringLiteral("dropdownItem_1")));
    // The list opens over the fields below its selector: the next click
    // waits until it has faded out.
    QTest::qWait(400);

    // The calendar opens on the field's date; a day and OK write it.
    click(visibleItem(QStringLiteral("formDate_birth")));
    QVERIFY(waitOpened("datePicker", true));
    QQuickItem *day = dayCell(23);
    QVERIFY(day);
    click(day);
    click(visibleItem(QStringLiteral("datePickerOk")));
    QVERIFY(waitOpened("datePicker", false));
    QCOMPARE(item(QStringLiteral("formDate_birth"))->property("text").toString(), QStringLiteral("1990-05-23"));

    // The time field starts empty; its dialog opens on the value's 09:30 (the
    // wheels show it in their middle: a tap there keeps it) and OK writes it.
    click(visibleItem(QStringLiteral("formTime_at")));
    QVERIFY(waitOpened("timePicker", true));
    click(visibleItem(QStringLiteral("hourWheel")));
    QCOMPARE(visibleItem(QStringLiteral("hourWheel"))->property("currentIndex").toInt(), 9);
    click(visibleItem(QStringLiteral("timePickerOk")));
    QVERIFY(waitOpened("timePicker", false));
    QCOMPARE(item(QStringLiteral("formTime_at"))->property("text").toString(), QStringLiteral("09:30"));

    QVERIFY(m_form->validate());
    m_form->save();
    const QJsonObject values = m_form->values();
    QCOMPARE(values.value(QStringLiteral("name")).toString(), QStringLiteral("Rania Saleh"));
    QCOMPARE(values.value(QStringLiteral("city")).toString(), QStringLiteral("aden"));
    QCOMPARE(values.value(QStringLiteral("birth")).toString(), QStringLiteral("23051990"));
    QCOMPARE(values.value(QStringLiteral("at")).toString(), QStringLiteral("09:30"));
    const QJsonObject submitted = m_form->submitValues();
    QCOMPARE(submitted[QStringLiteral("customer")][QStringLiteral("name")].toString(), QStringLiteral("Rania Saleh"));
    QCOMPARE(submitted[QStringLiteral("customer")][QStringLiteral("city")].toString(), QStringLiteral("aden"));
    QCOMPARE(submitted[QStringLiteral("schedule")][QStringLiteral("time")].toString(), QStringLiteral("09:30"));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
}

void TstFormViews::refusedDescriptionShowsTheErrorState()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused at key")));
    QVERIFY(open(test::value(QStringLiteral(R"([{"element": "input", "validations": 5}])"))));
    QVERIFY(m_form->refused());
    QVERIFY(visibleItem(QStringLiteral("formRefused")));
    QVERIFY(m_form->builder()->elements().isEmpty());
}

void TstFormViews::chosenOptionShowsItsNestedForm()
{
    QVERIFY(open(test::fixtureList("every_kind_form.json")));
    auto *window = qobject_cast<QWindow *>(m_root.get());
    QVERIFY(!visibleItem(QStringLiteral("formInput_note")));
    click(visibleItem(QStringLiteral("formRadio_kind_1")));
    QTRY_VERIFY(visibleItem(QStringLiteral("formInput_note")));
    click(visibleItem(QStringLiteral("formInput_note")));
    typeText(window, QStringLiteral("rent"));
    m_form->save();
    QJsonObject transfer = m_form->submitValues()[QStringLiteral("transfer")].toObject();
    QCOMPARE(transfer[QStringLiteral("kind")].toString(), QStringLiteral("later"));
    QCOMPARE(transfer[QStringLiteral("note")].toString(), QStringLiteral("rent"));
    // Another option hides the nested form, and its entry is not sent.
    click(visibleItem(QStringLiteral("formRadio_kind_0")));
    QTRY_VERIFY(!visibleItem(QStringLiteral("formInput_note")));
    m_form->save();
    transfer = m_form->submitValues()[QStringLiteral("transfer")].toObject();
    QCOMPARE(transfer[QStringLiteral("kind")].toString(), QStringLiteral("now"));
    QVERIFY(!transfer.contains(QStringLiteral("note")));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
}

// Two offers, the first marked selected by the server and chosen; choosing
// the second leaves it the only one that looks chosen: no check mark stays
// on the first.
void TstFormViews::onlyTheChosenChipLooksChosen()
{
    QVERIFY(open(test::value(QStringLiteral(
        R"([{"element": "chip", "id": "offer", "name": "offer", "value": "m",)"
        R"( "options": [{"id": "m", "name": "Monthly#3200", "selected": true}, {"id": "s", "name": "Specific"}]}])"))));
    const auto checked = [this](int index) {
        QQuickItem *chip = visibleItem(QStringLiteral("formChip_offer_") + QString::number(index));
        if (!chip)
            return false;
        QList<QQuickItem *> pending = chip->childItems();
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == QLatin1String("optionChipCheck") && item->isVisible())
                return true;
            pending.append(item->childItems());
        }
        return false;
    };
    const auto chosen = [this](int index) {
        QQuickItem *chip = visibleItem(QStringLiteral("formChip_offer_") + QString::number(index));
        return chip && chip->property("chosen").toBool();
    };
    QTRY_VERIFY(chosen(0));
    QVERIFY(checked(0));
    QVERIFY(!chosen(1));
    click(visibleItem(QStringLiteral("formChip_offer_1")));
    QTRY_VERIFY(chosen(1));
    QVERIFY(!chosen(0));
    QVERIFY2(!checked(0), "the first offer still looks chosen");
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
}

void TstFormViews::datePickerKeepsToItsBounds()
{
    // No value: the calendar opens on today (the form clock's 14 March 2024).
    QVERIFY(open(test::value(QStringLiteral(R"([{"element": "date", "id": "d", "name": "d"}])"))));
    click(visibleItem(QStringLiteral("formDate_d")));
    QVERIFY(waitOpened("datePicker", true));
    QQuickItem *grid = visibleItem(QStringLiteral("monthGrid"));
    QCOMPARE(grid->property("month").toInt(), 2);
    QCOMPARE(grid->property("year").toInt(), 2024);
    // The last day is 1 January 2034: no step past that month.
    for (int i = 0; i < 12 * 11; ++i)
        click(visibleItem(QStringLiteral("nextMonth")));
    QCOMPARE(grid->property("year").toInt(), 2034);
    QCOMPARE(grid->property("month").toInt(), 0);
    // A day after the last one cannot be chosen.
    QVERIFY(!dayCell(2));
    click(visibleItem(QStringLiteral("datePickerOk")));
    QVERIFY(waitOpened("datePicker", false));
    QCOMPARE(item(QStringLiteral("formDate_d"))->property("text").toString(), QStringLiteral("2024-03-14"));
}

void TstFormViews::cancelledPickersChangeNothing()
{
    QVERIFY(open(test::fixtureList("every_kind_form.json")));
    click(visibleItem(QStringLiteral("formDate_birth")));
    QVERIFY(waitOpened("datePicker", true));
    click(dayCell(3));
    click(visibleItem(QStringLiteral("datePickerCancel")));
    QVERIFY(waitOpened("datePicker", false));
    QCOMPARE(item(QStringLiteral("formDate_birth"))->property("text").toString(), QStringLiteral("1990-05-17"));

    click(visibleItem(QStringLiteral("formTime_at")));
    QVERIFY(waitOpened("timePicker", true));
    // The wheels show the start (the value's 09:30) in their middle: a tap there keeps it.
    click(visibleItem(QStringLiteral("hourWheel")));
    QCOMPARE(visibleItem(QStringLiteral("hourWheel"))->property("currentIndex").toInt(), 9);
    click(visibleItem(QStringLiteral("minuteWheel")));
    QCOMPARE(visibleItem(QStringLiteral("minuteWheel"))->property("currentIndex").toInt(), 30);
    click(visibleItem(QStringLiteral("timePickerCancel")));
    QVERIFY(waitOpened("timePicker", false));
    QCOMPARE(item(QStringLiteral("formTime_at"))->property("text").toString(), QString());
}

void TstFormViews::timeWheelsTakeTheFirstDrag()
{
    QVERIFY(open(test::fixtureList("every_kind_form.json")));
    const auto settledIndex = [this](const char *wheel) {
        QTest::qWait(100);
        QTest::qWaitFor([&] { return !visibleItem(QLatin1String(wheel))->property("moving").toBool(); }, 3000);
        QTest::qWait(200);
        return visibleItem(QLatin1String(wheel))->property("currentIndex").toInt();
    };
    // A customer who drags at once, while the new dialog is still opening,
    // keeps what the drag turned (the wheel starts on the value's 09).
    click(visibleItem(QStringLiteral("formTime_at")));
    QTRY_VERIFY(visibleItem(QStringLiteral("hourWheel")));
    QQuickItem *hours = visibleItem(QStringLiteral("hourWheel"));
    const int row = int(hours->height() / hours->property("visibleItemCount").toInt());
    drag(hours, -3 * row);
    QVERIFY(waitOpened("timePicker", true));
    const int hour = settledIndex("hourWheel");
    QVERIFY2(hour > 9, qPrintable(QString::number(hour)));
    // Once open, a drag down turns the minutes back from 30.
    drag(visibleItem(QStringLiteral("minuteWheel")), 3 * row);
    const int minute = settledIndex("minuteWheel");
    QVERIFY2(minute < 30, qPrintable(QString::number(minute)));
    QCOMPARE(settledIndex("hourWheel"), hour);
    click(visibleItem(QStringLiteral("timePickerOk")));
    QVERIFY(waitOpened("timePicker", false));
    const QString written = QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
    QCOMPARE(item(QStringLiteral("formTime_at"))->property("text").toString(), written);

    // Opened again, the dialog starts on the new value.
    click(visibleItem(QStringLiteral("formTime_at")));
    QVERIFY(waitOpened("timePicker", true));
    QCOMPARE(settledIndex("hourWheel"), hour);
    QCOMPARE(settledIndex("minuteWheel"), minute);
    click(visibleItem(QStringLiteral("timePickerCancel")));
    QVERIFY(waitOpened("timePicker", false));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
}

#include "zivra_test_main.h"
QTEST_MAIN(TstFormViews)
#include "tst_form_views.moc"
