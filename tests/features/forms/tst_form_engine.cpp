// The form builder: what a description builds, the flat and nested value
// maps after the user's actions, the gaps, rebuilding, nested forms and
// refused descriptions.
#include "choice_elements.h"
#include "dynamic_form.h"
#include "forms_test_data.h"
#include "text_elements.h"

#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::forms;

namespace {

// Marks a text as translated, so an expected message such as "tr:Required" also proves that the
// hook was asked.
QString marked(const QString &key) { return QStringLiteral("tr:") + key; }

// Runs the actions of a fixture row on a built form.
void act(DynamicForm &form, const QJsonArray &actions)
{
    // Actions run in their written order. The element is looked up anew for each one, so an index
    // means the builder's list at that moment.
    for (const QJsonValue &a : actions) {
        const QJsonObject action = a.toObject();
        // A choose or toggle holds two positions: {"choose": [0, 2]} picks the third option of the
        // first element. This helper reads the first number, and the branches below read the
        // second.
        const auto element = [&form](const char *key, const QJsonObject &o) {
            return form.builder()->elements().at(o.value(QLatin1String(key)).toArray().at(0).toInt());
        };
        // For save the key alone is enough; its value is not read.
        if (action.contains("save")) {
            form.save();
        } else if (action.contains("choose")) {
            auto *e = qobject_cast<OptionElement *>(element("choose", action));
            QVERIFY(e);
            e->choose(action.value("choose").toArray().at(1).toInt());
        } else if (action.contains("toggle")) {
            auto *e = qobject_cast<CheckboxElement *>(element("toggle", action));
            QVERIFY(e);
            e->toggle(action.value("toggle").toArray().at(1).toInt());
        }
    }
}

} // namespace

class TestFormEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueMaps_data()
    {
        // The streamed types must match these columns exactly, hence the toArray and toObject
        // calls in the rows. The description and the values stay QJsonValue, so they can hold more
        // than one shape.
        QTest::addColumn<QJsonValue>("description");
        QTest::addColumn<QJsonArray>("actions");
        QTest::addColumn<QJsonObject>("submit");
        QTest::addColumn<QJsonValue>("values");
        // An entry of the fixture becomes a row named by its case text, so a new case needs no
        // code as long as it keeps to the actions that act knows.
        for (const QJsonValue &c : test::fixtureList("value_maps.json")) {
            const QJsonObject row = c.toObject();
            QTest::newRow(qPrintable(row.value("case").toString()))
                << row.value("description") << row.value("actions").toArray() << row.value("submit").toObject()
                << row.value("values");
        }
    }

    void valueMaps()
    {
        QFETCH(QJsonValue, description);
        QFETCH(QJsonArray, actions);
        QFETCH(QJsonObject, submit);
        QFETCH(QJsonValue, values);
        DynamicForm form(marked);
        QVERIFY(form.build(description));
        act(form, actions);
        // Both sides are compared as compact text, so a failure prints the JSON itself.
        QCOMPARE(test::compact(form.submitValues()), test::compact(submit));
        // A row may leave the values out. The column then holds no object, and only the submit map
        // is checked.
        if (values.isObject())
            QCOMPARE(test::compact(form.values()), test::compact(values.toObject()));
    }

    void buildsEachKindOnceAndKeepsItsElements()
    {
        DynamicForm form(marked);
        const QJsonValue description = test::value(R"([{"element": "header", "name": "Title"},
            {"element": "input", "id": "1"}, {"element": "image", "type": "camera"}, {"label": "no kind"},
            null, {"element": "hidden", "value": 1}])");
        QVERIFY(form.build(description));
        const auto &elements = form.builder()->elements();
        // Six entries make three elements: image builds nothing, the fourth entry has no element
        // key, and null is no object. The others close up, so hidden sits at index 2.
        QCOMPARE(elements.size(), 3);
        QCOMPARE(elements.at(0)->kind(), QStringLiteral("header"));
        QCOMPARE(elements.at(1)->kind(), QStringLiteral("input"));
        QCOMPARE(elements.at(2)->kind(), QStringLiteral("hidden"));

        // A second build with another description lays the first form out again.
        QVERIFY(form.build(test::value(R"([{"element": "input"}])")));
        // The new description is passed over while elements stand: build still returns true, but
        // the count is 3 and not 1. A caller that wants another form has to call clear first.
        QCOMPARE(form.builder()->elements().size(), 3);
        // Until the builder is cleared.
        form.clear();
        QVERIFY(form.build(test::value(R"([{"element": "input"}])")));
        QCOMPARE(form.builder()->elements().size(), 1);
    }

    void buildsFromTextsAndRecords()
    {
        DynamicForm form(marked);
        // A description may also come as JSON text inside a string value, and a lone object counts
        // as a list of one.
        QVERIFY(form.build(QJsonValue(QStringLiteral(R"({"element": "input", "id": "solo"})"))));
        QCOMPARE(form.builder()->elements().size(), 1);
        QCOMPARE(form.builder()->elements().first()->itemId(), QStringLiteral("solo"));

        FormItem item;
        item.id = QStringLiteral("rec");
        item.element = FormElementKind::Select;
        item.options = QList<FormOption>{FormOption{QStringLiteral("1"), QStringLiteral("One"), {}, {}, {}, {}, false}};
        item.value = QJsonValue(QStringLiteral("1"));
        DynamicForm fromRecords(marked);
        QVERIFY(fromRecords.build(QList<FormItem>{item}));
        // The record's preset value is in the values straight after the build, with no choose and
        // no save.
        QCOMPARE(test::compact(fromRecords.values()), QStringLiteral(R"({"rec":"1"})"));
    }

    void emptyListBuildsNothing()
    {
        DynamicForm form(marked);
        // ignoreMessage has to stand before the call that logs. It also fails the test when the
        // message does not come, so it checks the log as well as keeping it quiet.
        QTest::ignoreMessage(QtInfoMsg, "buildFromList => Not support parser list: []");
        QVERIFY(form.build(QJsonValue(QJsonArray())));
        QVERIFY(form.builder()->elements().isEmpty());
        // Having nothing to show is not the same as being refused: build returns true and the
        // error state stays off.
        QVERIFY(!form.refused());
    }

    void unsupportedKindIsLogged()
    {
        DynamicForm form(marked);
        QTest::ignoreMessage(QtInfoMsg, "buildFromMap => Not support parser type : image");
        // An unsupported kind costs only its own element and a log note, and the build as a whole
        // still succeeds.
        QVERIFY(form.build(test::value(R"([{"element": "image"}])")));
        QVERIFY(form.builder()->elements().isEmpty());
    }

    // The gap depends on the options as well as on the kind: a select with one option and a filter
    // with none go without, while a chip with no options keeps its gap. Compact turns the gaps off
    // even for kinds that have them.
    void gapsBeforeElements_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QList<bool>>("gaps");
        QTest::newRow("inputs get gaps") << R"([{"element": "input"}, {"element": "date"}])" << false
                                         << QList<bool>{true, true};
        QTest::newRow("hidden gets none") << R"([{"element": "hidden"}, {"element": "input"}])" << false
                                          << QList<bool>{false, true};
        QTest::newRow("select with one option gets none")
            << R"([{"element": "select", "options": [{"id": 1, "name": "a"}]},
                  {"element": "select", "options": [{"id": 1, "name": "a"}, {"id": 2, "name": "b"}]}])"
            << false << QList<bool>{false, true};
        QTest::newRow("filter without options gets none") << R"([{"element": "filter"}, {"element": "chip"}])" << false
                                                          << QList<bool>{false, true};
        QTest::newRow("compact: none at all") << R"([{"element": "input"}, {"element": "date"}])" << true
                                              << QList<bool>{false, false};
    }

    void gapsBeforeElements()
    {
        QFETCH(QString, description);
        QFETCH(bool, compact);
        QFETCH(QList<bool>, gaps);
        DynamicForm form(marked);
        QVERIFY(form.build(test::value(description), compact));
        QList<bool> got;
        // The flags are gathered in the builder's order, so the comparison also catches a missing
        // or misplaced element.
        for (const FormElement *e : form.builder()->elements())
            got.append(e->gapBefore());
        QCOMPARE(got, gaps);
    }

    void refusedDescriptionShowsNothing()
    {
        DynamicForm form(marked);
        QSignalSpy refused(&form, &DynamicForm::refusedChanged);
        QTest::ignoreMessage(QtWarningMsg, "form description refused at key regex");
        // The second input's validation has no regex key. That refuses the whole description, so
        // the readable first input is not kept either.
        QVERIFY(!form.build(test::value(R"([{"element": "input"}, {"element": "input", "validations": [{"message": "m"}]}])")));
        QVERIFY(form.refused());
        QVERIFY(form.builder()->elements().isEmpty());
        QCOMPARE(refused.count(), 1);
        // A readable description afterwards clears the error state.
        QVERIFY(form.build(test::value(R"([{"element": "input"}])")));
        // No clear was needed before this build, because the refused description left no elements
        // standing.
        QVERIFY(!form.refused());
        QCOMPARE(form.builder()->elements().size(), 1);
    }

    // The rules are tried in order, and the first that fails gives the message. The empty text
    // fails both and shows Required, 12a passes .+ but fails on its letter, and 123 passes both
    // and empties the error.
    void validationShowsTheFirstFailingMessage()
    {
        DynamicForm form(marked);
        QVERIFY(form.build(test::value(R"([{"element": "input", "validations": [
            {"regex": ".+", "message": "Required"}, {"regex": "^[0-9]+$", "message": "Digits only"}]}])")));
        auto *input = form.builder()->elements().first();
        QVERIFY(!form.validate());
        QCOMPARE(input->error(), QStringLiteral("tr:Required"));
        input->setText(QStringLiteral("12a"));
        QVERIFY(!form.validate());
        QCOMPARE(input->error(), QStringLiteral("tr:Digits only"));
        input->setText(QStringLiteral("123"));
        QVERIFY(form.validate());
        QVERIFY(input->error().isEmpty());
        // The input takes its value only when the form is saved.
        QCOMPARE(test::compact(form.submitValues()), QStringLiteral("{}"));
        form.save();
        // The description gives the input neither an id nor a name, so its value is filed under
        // the key null.
        QCOMPARE(test::compact(form.submitValues()), QStringLiteral(R"({"null":"123"})"));
    }

    void nestedFormFollowsTheChoice()
    {
        DynamicForm form(marked);
        QVERIFY(form.build(test::value(R"([{"element": "chip", "id": "c", "name": "op", "options": [
            {"id": "a", "name": "A", "fields": [{"element": "input", "id": "x", "name": "x", "value": "1",
                                                 "validations": [{"regex": "^2$", "message": "Two"}]}]},
            {"id": "b", "name": "B", "fields": [{"element": "hidden", "id": "y", "name": "y", "value": "2"}]},
            {"id": "c", "name": "C"}]}])")));
        auto *chip = qobject_cast<ChipElement *>(form.builder()->elements().first());
        QVERIFY(chip);
        QSignalSpy changed(&form, &DynamicForm::changed);
        chip->choose(0);
        QCOMPARE(changed.count(), 1);
        // The signal carries a map for the chosen option: its id is a, while the chip's own id is
        // c.
        QCOMPARE(changed.first().first().toMap().value("id").toString(), QStringLiteral("a"));
        QCOMPARE(chip->childBuilder()->elements().size(), 1);
        QCOMPARE(chip->childBuilder()->elements().first()->kind(), QStringLiteral("input"));
        // The nested form's checks count for the whole form.
        QVERIFY(!form.validate());
        QCOMPARE(chip->childBuilder()->elements().first()->error(), QStringLiteral("tr:Two"));

        chip->choose(1);
        // A new choice replaces the nested form and does not add to it: there is still one
        // element, now the hidden one.
        QCOMPARE(chip->childBuilder()->elements().size(), 1);
        QCOMPARE(chip->childBuilder()->elements().first()->kind(), QStringLiteral("hidden"));
        // The chip is filed under its name, op, and not under its id. The nested y stands beside
        // it at the same level, not inside it.
        QCOMPARE(test::compact(form.submitValues()), QStringLiteral(R"({"op":"b","y":"2"})"));
        // The failing input went away with the first choice, so nothing is left to hold the form
        // back.
        QVERIFY(form.validate());

        chip->choose(2);
        // Option c has no fields, so the nested form is emptied, and y leaves the submit map with
        // it.
        QVERIFY(chip->childBuilder()->elements().isEmpty());
        QCOMPARE(test::compact(form.submitValues()), QStringLiteral(R"({"op":"c"})"));
    }

    void nestedChangesReachTheListener()
    {
        DynamicForm form(marked);
        QVERIFY(form.build(test::value(R"([{"element": "radio", "value": "a", "options": [
            {"id": "a", "name": "A", "fields": [{"element": "checkbox", "id": "k", "options": [{"id": "t", "name": "T"}]}]},
            {"id": "b", "name": "B"}]}])")));
        auto *radio = qobject_cast<RadioElement *>(form.builder()->elements().first());
        QVERIFY(radio);
        // The starting value a opens its nested form during the build, before anything is chosen.
        QCOMPARE(radio->childBuilder()->elements().size(), 1);
        auto *box = qobject_cast<CheckboxElement *>(radio->childBuilder()->elements().first());
        QVERIFY(box);
        QSignalSpy changed(&form, &DynamicForm::changed);
        box->toggle(0);
        QCOMPARE(changed.count(), 1);
        // One toggle gives one signal on the outer form. It names the nested checkbox, k, and
        // neither the radio nor the ticked option t.
        QCOMPARE(changed.first().first().toMap().value("id").toString(), QStringLiteral("k"));
    }

    void translationHookIsTheLatestForms()
    {
        DynamicForm first([](const QString &k) { return QStringLiteral("one:") + k; });
        DynamicForm second([](const QString &k) { return QStringLiteral("two:") + k; });
        // formTranslate takes no form, so the forms share one hook and constructing a form
        // replaces it. The first form is still alive here, yet its prefix is no longer used.
        QCOMPARE(formTranslate(QStringLiteral("x")), QStringLiteral("two:x"));
    }

    void deepMergeRules()
    {
        QJsonObject target = test::object(R"({"a": {"b": 1, "c": {"d": 2}}, "e": 3})");
        // Maps are merged level by level: c keeps d and gains f. A value that is not a map is
        // replaced, so null takes the place of 1 in b, and a map takes the place of 3 in e.
        deepMergeMaps(target, test::object(R"({"a": {"c": {"f": 4}, "b": null}, "e": {"g": 5}})"));
        QCOMPARE(test::compact(target), QStringLiteral(R"({"a":{"b":null,"c":{"d":2,"f":4}},"e":{"g":5}})"));
        deepMergeMaps(target, test::object(R"({"a": null})"));
        // Null does not wipe out a map, though it did replace the plain number in b.
        QVERIFY(target.value("a").isObject());
        deepMergeMaps(target, test::object(R"({"a": "plain"})"));
        // A plain value, unlike null, does replace a whole map.
        QCOMPARE(target.value("a").toString(), QStringLiteral("plain"));
        // Three keys give three levels, with the 7 under the last of them.
        QCOMPARE(test::compact(nestedPathMap({"a", "b", "c"}, 7)), QStringLiteral(R"({"a":{"b":{"c":7}}})"));
    }
};

#include "zivra_test_main.h"
// The moc include has to follow the class definition, because the Q_OBJECT class lives in this
// .cpp and not in a header.
QTEST_GUILESS_MAIN(TestFormEngine)
#include "tst_form_engine.moc"
