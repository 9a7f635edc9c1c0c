// The elements one by one: card number and brands, phone look-up, amount
// fee and minimum, checkbox, choices, date and time, the layout numbers.
#include "choice_elements.h"
#include "credit_card_element.h"
#include "date_time_elements.h"
#include "dynamic_form.h"
#include "form_layout.h"
#include "forms_test_data.h"
#include "text_elements.h"

#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::forms;

namespace {

// Serves as the form's translator. The prefix shows in a compared message that the text went
// through the hook, as in "tr:Visa only".
QString marked(const QString &key) { return QStringLiteral("tr:") + key; }

// Builds the form from a description and hands back its single element as T. The null result
// covers a refused description, a count other than one and an element of another class, so callers
// check it with QVERIFY before the first use. The pointer comes from the form's builder, so the
// form has to stay alive while it is used.
template <typename T>
T *only(DynamicForm &form, const QString &description)
{
    if (!form.build(test::value(description)) || form.builder()->elements().size() != 1)
        return nullptr;
    return qobject_cast<T *>(form.builder()->elements().first());
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data twin once per row of the
// twin's table. Tests that need a form build their own on the stack, so no element state passes
// from one row to the next.
class TestFormElements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Several rows sit on the edges between brands: 6500 and 5061 part Discover from VERVE, and
    // 2720 is still MasterCard while 2721 is already unknown. Brand and logo are separate answers,
    // for the Amex row has a brand with an empty logo path.
    void cardBrands_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("logo");
        QTest::newRow("visa") << "4111111111111111" << "Visa" << "assets/images/cards/visa.svg";
        QTest::newRow("6500 is Discover, not VERVE") << "6500111111111111" << "Discover" << "assets/images/cards/discover.svg";
        QTest::newRow("5061 is VERVE") << "5061111111111111" << "VERVE" << "assets/images/cards/verve.svg";
        QTest::newRow("35 is JCB whatever follows") << "3591111111111111" << "JCB" << "assets/images/cards/jcb.svg";
        QTest::newRow("2720 is MasterCard") << "2720111111111111" << "MasterCard" << "assets/images/cards/mastercard.svg";
        QTest::newRow("2721 is unknown") << "2721111111111111" << "Unknown" << "";
        QTest::newRow("15-digit Amex has no logo") << "378282246310005" << "American Express" << "";
        QTest::newRow("empty") << "" << "Unknown" << "";
        // The four letters NULL count as no number, with the same result as the empty text above.
        QTest::newRow("NULL") << "NULL" << "Unknown" << "";
    }

    void cardBrands()
    {
        QFETCH(QString, digits);
        QFETCH(QString, brand);
        QFETCH(QString, logo);
        QCOMPARE(detectCardBrand(digits), brand);
        QCOMPARE(cardBrandLogo(digits), logo);
    }

    // A row gives the text and caret just after an edit, then the text and caret that format has
    // to return. Digits are shown in groups of four with two blanks between, so sixteen digits
    // take 16 + 3 * 2 = 22 characters.
    void cardInputSteps_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("newCaret");
        // Ten digits shown, a digit typed after the fifth.
        QTest::newRow("typed inside") << "1234  58678  90" << 8 << "1234  5867  890" << 8;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٤١١١") << 4 << "4111" << 4;
        // Both rows with a seventeenth digit keep the first sixteen. At the end that drops the new
        // 5, and the caret falls from 23 to 22. In the middle the typed 9 stays and the last
        // digit, 6, is pushed out instead.
        QTest::newRow("seventeenth at the end dropped") << "1234  5678  9012  34565" << 23 << "1234  5678  9012  3456" << 22;
        QTest::newRow("seventeenth inside stays") << "1234  95678  9012  3456" << 7 << "1234  9567  8901  2345" << 7;
        QTest::newRow("caret at the start passes on") << "12345" << 0 << "12345" << 0;
        // Four of the six characters are digits, so the caret goes from 6 to 4 with them.
        QTest::newRow("letters and blanks dropped") << "12a3 4" << 6 << "1234" << 4;
    }

    void cardInputSteps()
    {
        QFETCH(QString, edited);
        QFETCH(int, caret);
        QFETCH(QString, text);
        QFETCH(int, newCaret);
        DynamicForm form(marked);
        auto *card = only<CreditCardElement>(form, R"([{"element": "creditCard", "value": ""}])");
        QVERIFY(card);
        // The caret has to stay behind the same digit, not at the same position by chance. In the
        // first row six digits stand before position 8, and after the regrouping the sixth digit
        // ends at 4 + 2 + 2 = 8 again.
        const QVariantMap shaped = card->format(edited, caret);
        QCOMPARE(shaped.value("text").toString(), text);
        QCOMPARE(shaped.value("cursorPosition").toInt(), newCaret);
    }

    void cardNumberCompletes()
    {
        DynamicForm form(marked);
        auto *card = only<CreditCardElement>(
            form, R"([{"element": "creditCard", "id": "7", "value": "", "validations": [{"regex": "4", "message": "Visa only", "type": "start"}]}])");
        QVERIFY(card);
        QSignalSpy changed(&form, &DynamicForm::changed);
        QString typed;
        // Each digit is added to the grouped text, shaped by format and then passed to edit. The
        // caret handed in lies two places past the end of the text, which format has to bear.
        // Fifteen digits are not a complete number, so none of these edits may emit changed.
        for (const QChar d : QStringLiteral("411111111111111")) {
            typed = card->format(typed + d, int(typed.size()) + 3).value("text").toString();
            card->edit(typed);
        }
        QCOMPARE(changed.count(), 0);
        QVERIFY(card->logo().isEmpty());
        typed = card->format(typed + QLatin1Char('1'), int(typed.size()) + 1).value("text").toString();
        QCOMPARE(typed, QStringLiteral("4111  1111  1111  1111"));
        card->edit(typed);
        // The sixteenth digit completes the number. The signal fires once and carries the grouped
        // text, blanks included, not the bare digits.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), typed);
        // The whole form was checked at once, then rebuilt with the logo.
        QVERIFY(card->error().isEmpty());
        QCOMPARE(card->logo(), QStringLiteral("assets/images/cards/visa.svg"));
        // Breaking a number that showed a logo tells the listener once more.
        card->edit(QStringLiteral("4111  1111  1111  111"));
        QCOMPARE(changed.count(), 2);
        QVERIFY(card->logo().isEmpty());
        // The number was already broken by the edit before, so going from fifteen digits to
        // fourteen stays silent.
        card->edit(QStringLiteral("4111  1111  1111  11"));
        QCOMPARE(changed.count(), 2);
        // The scope "start" refuses a number beginning with 5.
        card->edit(QStringLiteral("5111  1111  1111  1111"));
        QCOMPARE(card->error(), QStringLiteral("tr:Visa only"));
        card->edit(QStringLiteral("4111  1111  1111  1111"));
        // Saving strips the blanks: the grouped text goes into the values as sixteen bare digits,
        // under the element's id 7.
        form.save();
        QCOMPARE(test::compact(form.values()), QStringLiteral(R"({"7":"4111111111111111"})"));
    }

    // The extra flag in the helper turns the look-up on, and maxLength, given here as text, sets
    // how many digits make a complete number. The signal fires on reaching a valid complete number
    // and once more on leaving it, not on every keystroke.
    void phoneTellsOfCompleteNumbers()
    {
        DynamicForm form(marked);
        auto *phone = only<PhoneElement>(form, R"([{"element": "phone", "id": "p", "helper": {"maxLength": "9", "extra": true},
            "validations": [{"regex": "^7", "message": "Starts with 7"}]}])");
        QVERIFY(phone);
        QCOMPARE(phone->maxLength(), 9);
        QSignalSpy changed(&form, &DynamicForm::changed);
        QString text;
        for (const QChar d : QStringLiteral("77712345")) {
            text += d;
            phone->edit(text);
        }
        QCOMPARE(changed.count(), 0);
        QVERIFY(!phone->busy());
        // 77712345 with a 6 added has nine digits and begins with 7, so the look-up starts and the
        // element turns busy.
        phone->edit(text + QLatin1Char('6'));
        QCOMPARE(changed.count(), 1);
        QVERIFY(phone->busy());
        phone->setResult(QStringLiteral("Rania"));
        // Deleting a digit of the complete number: once more, the result cleared.
        phone->edit(text);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!phone->result().isValid());
        // Going from eight digits to seven loses no complete number, so the count stays at 2.
        phone->edit(text.left(7));
        QCOMPARE(changed.count(), 2);
        // A complete number failing a validation is not looked up.
        phone->edit(QStringLiteral("612345678"));
        QCOMPARE(changed.count(), 2);
        // The letter and the dash go, and the digits keep their order.
        QCOMPARE(phone->filtered(QStringLiteral("77a7-1")), QStringLiteral("7771"));
    }

    // Without the extra flag the same steps stay silent: 123 reaches the maximum of 3 and 12
    // leaves it again, yet neither edit reaches the listener.
    void phoneWithoutExtraNeverCalls()
    {
        DynamicForm form(marked);
        auto *phone = only<PhoneElement>(form, R"([{"element": "phone", "helper": {"maxLength": "3"}}])");
        QVERIFY(phone);
        QSignalSpy changed(&form, &DynamicForm::changed);
        phone->edit(QStringLiteral("123"));
        phone->edit(QStringLiteral("12"));
        QCOMPARE(changed.count(), 0);
    }

    // The form in amountMinimum has a fixed fee of 10, no extra share and the option with id 2
    // selected. The bound is inclusive: 5 fails and 10 passes. Text that is no number is judged as
    // 0 and gets the ordinary minimum message, not one of its own.
    void amountMinimum_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("error");
        QTest::newRow("below the fee") << "5" << "tr:Min amount 10";
        QTest::newRow("at the fee") << "10" << "";
        QTest::newRow("unreadable counts as 0") << "abc" << "tr:Min amount 10";
    }

    void amountMinimum()
    {
        QFETCH(QString, entered);
        QFETCH(QString, error);
        DynamicForm form(marked);
        auto *amount = only<AmountElement>(form, R"([{"element": "amount", "value": "200",
            "helper": {"label": "Fee", "value": 10, "extra": 0, "leading": {"value": "YER"}},
            "options": [{"id": "1", "name": "Add"}, {"id": "2", "name": "Minimum", "selected": true}]}])");
        QVERIFY(amount);
        QCOMPARE(amount->fee(), 10.0);
        // The description starts the field at 200. The row's text has to replace it before
        // validate runs, or the check would judge the wrong amount.
        amount->edit(entered);
        // validate returns the verdict and leaves the message in error(), which is empty when the
        // amount passes, so one column serves both comparisons.
        QCOMPARE(amount->validate(), error.isEmpty());
        QCOMPARE(amount->error(), error);
    }

    // The extra number is a share of the amount: 20000 * 0.05 gives a fee of 1,000, with a fixed
    // part of 0. With the first option chosen the total is 20000 + 1000. The two texts are written
    // differently, the fee with grouping and two decimals, the total as a plain 21000.
    void amountSummary()
    {
        DynamicForm form(marked);
        auto *amount = only<AmountElement>(form, R"([{"element": "amount", "value": "20000",
            "helper": {"label": "Fee", "value": 0, "extra": 0.05, "minValue": "1", "leading": {"value": "YER"}},
            "options": [{"id": "1", "name": "Add", "selected": true}, {"id": "0", "name": "Included"}]}])");
        QVERIFY(amount);
        QVERIFY(amount->showsSummary());
        QCOMPARE(amount->currency(), QStringLiteral("YER"));
        QCOMPARE(amount->feeText(), QStringLiteral("1,000.00 YER"));
        QCOMPARE(amount->totalText(), QStringLiteral("21000 YER"));
        QSignalSpy changed(&form, &DynamicForm::changed);
        // The argument is a position in the list, not an id: position 1 holds the option whose id
        // is 0. A choice emits the signal just as a text edit does.
        amount->chooseOption(1);
        QCOMPARE(amount->chosenIndex(), 1);
        QCOMPARE(changed.count(), 1);
        amount->edit(QStringLiteral("100"));
        QCOMPARE(changed.last().first().toString(), QStringLiteral("100"));
        // The fee follows the text at once, with no save between: 100 * 0.05 is 5.00.
        QCOMPARE(amount->feeText(), QStringLiteral("5.00 YER"));
        QCOMPARE(amount->filtered(QString::fromUtf8("١٢٣")), QStringLiteral("123"));

        DynamicForm plain(marked);
        // This helper has no label and no fee, so the summary stays hidden even though there is an
        // option to choose.
        auto *noFee = only<AmountElement>(plain, R"([{"element": "amount", "helper": {"name": "mode"}, "options": [{"id": "1", "name": "One"}]}])");
        QVERIFY(noFee);
        QVERIFY(!noFee->showsSummary());
    }

    // The formatter works on the starting value as well as on text passed to filtered: of a1b2c3
    // the characters matching [0-9] remain. The multiline state comes from the type key.
    void inputFiltersItsStartingText()
    {
        DynamicForm form(marked);
        auto *input = only<InputElement>(form, R"([{"element": "input", "value": "a1b2c3", "formatters": ["[0-9]"], "type": "multiline"}])");
        QVERIFY(input);
        QCOMPARE(input->text(), QStringLiteral("123"));
        QVERIFY(input->multiline());
        QCOMPARE(input->filtered(QStringLiteral("x9y")), QStringLiteral("9"));
    }

    // Boxes are independent of each other, unlike the single choice of the option elements. The
    // first option is ticked and then cleared again, which leaves b alone.
    void checkboxTicksAndClears()
    {
        DynamicForm form(marked);
        auto *box = only<CheckboxElement>(form, R"([{"element": "checkbox", "id": "c", "options": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"}]}])");
        QVERIFY(box);
        box->toggle(0);
        box->toggle(1);
        box->toggle(0);
        // The value is a text that spells a JSON array, ["b"], rather than a real array. The %1
        // marks put in its quotes.
        const QJsonObject expected{{QStringLiteral("c"), QStringLiteral("[%1b%1]").arg(QLatin1Char('"'))}};
        QCOMPARE(form.values(), expected);
        QCOMPARE(box->item().options->at(0).selected, false);
        QCOMPARE(box->item().options->at(1).selected, true);

        DynamicForm locked(marked);
        auto *disabled = only<CheckboxElement>(locked, R"([{"element": "checkbox", "enabled": false, "options": [{"id": "a", "name": "A"}]}])");
        QVERIFY(disabled);
        disabled->toggle(0);
        // The tap on a disabled box is dropped before a value is made, so the item's value stays
        // unset and is not an empty list.
        QVERIFY(!disabled->item().value);
    }

    void selectValidatesTheChosenOptionsText()
    {
        DynamicForm form(marked);
        // The regex is matched against the chosen option written out as text, not against its id
        // alone. A dot takes exactly one character, so 7 must have one character between it and
        // the colon and another behind it. With no choice, or with the option of id 3, nothing
        // matches and the message shows.
        auto *select = only<SelectElement>(form, R"([{"element": "select", "validations": [{"regex": ".id.:.7.", "message": "Pick seven"}],
            "options": [{"id": 3, "name": "Three"}, {"id": 7, "name": "Seven"}]}])");
        QVERIFY(select);
        QVERIFY(!select->validate());
        QCOMPARE(select->error(), QStringLiteral("tr:Pick seven"));
        select->choose(0);
        QVERIFY(!select->validate());
        select->choose(1);
        QVERIFY(select->validate());
        // checkChoice judges a position without making it the choice: option 1 is chosen and
        // valid, yet asking about 0 gives the message.
        QCOMPARE(select->checkChoice(0), QStringLiteral("tr:Pick seven"));
    }

    // Being disabled does not mean the same for these kinds: filter and radio drop the tap, while
    // chip, list and grid still take it.
    void disabledChoices_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("reacts");
        QTest::newRow("filter ignores taps") << "filter" << false;
        QTest::newRow("radio ignores taps") << "radio" << false;
        QTest::newRow("chip still reacts") << "chip" << true;
        QTest::newRow("list still reacts") << "list" << true;
        QTest::newRow("grid still reacts") << "grid" << true;
    }

    void disabledChoices()
    {
        QFETCH(QString, kind);
        QFETCH(bool, reacts);
        DynamicForm form(marked);
        // OptionElement is a common base of the five kinds in the table, so a single cast serves
        // every row.
        auto *e = only<OptionElement>(form, QStringLiteral(R"([{"element": "%1", "enabled": false,
            "options": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"}]}])").arg(kind));
        QVERIFY(e);
        e->choose(1);
        // A chosen index of -1 means that nothing is chosen.
        QCOMPARE(e->chosenIndex(), reacts ? 1 : -1);
    }

    void filterMarksTheChosenOption()
    {
        DynamicForm form(marked);
        auto *filter = only<FilterElement>(form, R"([{"element": "filter", "options": [{"id": "a", "name": "A", "selected": true}, {"id": "b", "name": "B"}]}])");
        QVERIFY(filter);
        // A filter holds one choice, so choosing b also has to clear the mark that the description
        // put on a.
        filter->choose(1);
        QCOMPARE(filter->item().options->at(0).selected, false);
        QCOMPARE(filter->item().options->at(1).selected, true);
    }

    // The signal carries the option's url, while the form's values hold its id. An option without
    // a url sends an invalid QVariant. The description gives the grid no id, so its value is filed
    // under the key null.
    void gridTellsTheOptionsAddress()
    {
        DynamicForm form(marked);
        auto *grid = only<GridElement>(form, R"([{"element": "grid", "options": [{"id": "a", "name": "A", "url": "shop:a"}, {"id": "b", "name": "B"}]}])");
        QVERIFY(grid);
        QSignalSpy changed(&form, &DynamicForm::changed);
        grid->choose(0);
        QCOMPARE(changed.last().first().toString(), QStringLiteral("shop:a"));
        grid->choose(1);
        QVERIFY(!changed.last().first().isValid());
        QCOMPARE(test::compact(form.values()), QStringLiteral(R"({"null":"b"})"));
    }

    void chipNames()
    {
        // The name is split at the # into a main and a side text. Without a # the whole name
        // serves as both, as the Daily option shows.
        const QVariantMap split = optionView(FormOption{QStringLiteral("1"), QStringLiteral("1 GB#500"), {}, {}, {}, {}, false}, 0);
        QCOMPARE(split.value("mainText").toString(), QStringLiteral("1 GB"));
        QCOMPARE(split.value("sideText").toString(), QStringLiteral("500"));
        const QVariantMap plain = optionView(FormOption{QStringLiteral("2"), QStringLiteral("Daily"), {}, {}, {}, {}, false}, 1);
        QCOMPARE(plain.value("mainText").toString(), QStringLiteral("Daily"));
        QCOMPARE(plain.value("sideText").toString(), QStringLiteral("Daily"));
        QVERIFY(plain.value("sideCurrency").toString().isEmpty());
        // A priced offer: its currency apart, for the view to name it in
        // the customer's language.
        const QVariantMap priced = optionView(FormOption{QStringLiteral("3"), QStringLiteral("Weekly#1,000 YER"), {}, {}, {}, {}, false}, 2);
        QCOMPARE(priced.value("sideAmount").toString(), QStringLiteral("1,000"));
        QCOMPARE(priced.value("sideCurrency").toString(), QStringLiteral("YER"));
        // Two words after the # are not enough for a price: "Two" is no amount, so no currency is
        // split off.
        const QVariantMap words = optionView(FormOption{QStringLiteral("4"), QStringLiteral("Net#Two days"), {}, {}, {}, {}, false}, 3);
        QVERIFY(words.value("sideCurrency").toString().isEmpty());
    }

    // The picker takes the day from a date with or without a time behind it. An empty or
    // unreadable value falls back to the day of the form clock.
    void datePicker_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDate>("start");
        QTest::newRow("date") << "2024-03-05" << QDate(2024, 3, 5);
        QTest::newRow("date with time") << "2024-03-05 10:20:30" << QDate(2024, 3, 5);
        QTest::newRow("none: today") << "" << QDate(2025, 6, 15);
        QTest::newRow("unreadable: today") << "05/03/2024" << QDate(2025, 6, 15);
    }

    void datePicker()
    {
        QFETCH(QString, value);
        QFETCH(QDate, start);
        // The clock is not tied to one form, so it is fixed before the form is built and given
        // back with an empty function at the end. Today is then 15 June 2025, whatever day the
        // tests run on.
        setFormClock([] { return QDateTime(QDate(2025, 6, 15), QTime(14, 5)); });
        DynamicForm form(marked);
        auto *date = only<DateElement>(form, QStringLiteral(R"([{"element": "date", "id": "d", "value": "%1"}])").arg(value));
        QVERIFY(date);
        // The field shows the value as given, even where the picker cannot read it.
        QCOMPARE(date->text(), value);
        QCOMPARE(date->pickerStart(), start);
        // The range is counted in whole years from the clock and starts and ends on 1 January:
        // 2025 - 100 = 1925 and 2025 + 10 = 2035.
        QCOMPARE(date->firstDate(), QDate(1925, 1, 1));
        QCOMPARE(date->lastDate(), QDate(2035, 1, 1));
        QSignalSpy changed(&form, &DynamicForm::changed);
        date->pick(QDate(2025, 2, 1));
        QCOMPARE(date->text(), QStringLiteral("2025-02-01"));
        QCOMPARE(changed.first().first().toString(), QStringLiteral("2025-02-01"));
        // The item keeps its value until the form is saved.
        QCOMPARE(date->item().valueText(), value);
        form.save();
        // A saved date is written differently from the shown one, as day, month and year without
        // separators: 2025-02-01 becomes 01022025.
        QCOMPARE(test::compact(form.values()), QStringLiteral(R"({"d":"01022025"})"));
        setFormClock({});
    }

    // Latin and Arabic-Indic digits read alike. The empty value and 9h15, which has no colon, both
    // start the picker at the clock's 14:05.
    void timePicker_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::newRow("quarter past nine") << "09:15" << 9 << 15;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٠٩:١٥") << 9 << 15;
        QTest::newRow("none: now") << "" << 14 << 5;
        QTest::newRow("unreadable: now") << "9h15" << 14 << 5;
    }

    void timePicker()
    {
        QFETCH(QString, value);
        QFETCH(int, hour);
        QFETCH(int, minute);
        setFormClock([] { return QDateTime(QDate(2025, 6, 15), QTime(14, 5)); });
        DynamicForm form(marked);
        auto *time = only<TimeElement>(form, QStringLiteral(R"([{"element": "time", "id": "t", "value": "%1"}])").arg(value));
        QVERIFY(time);
        // The field starts empty whatever the value.
        QVERIFY(time->text().isEmpty());
        // The value still counts although the field is empty: a readable 09:15 decides where the
        // picker opens.
        const QVariantMap start = time->pickerStart();
        QCOMPARE(start.value("hour").toInt(), hour);
        QCOMPARE(start.value("minute").toInt(), minute);
        QSignalSpy changed(&form, &DynamicForm::changed);
        time->pick(14, 5);
        // The picked minute 5 is padded, so the text reads 14:05 and not 14:5.
        QCOMPARE(time->text(), QStringLiteral("14:05"));
        QCOMPARE(changed.first().first().toString(), QStringLiteral("14:05"));
        setFormClock({});
    }

    // Saving takes the field's text, not the starting value. The field was never filled, so an
    // empty text replaces 09:15.
    void timeSavedWithoutPickingIsEmpty()
    {
        DynamicForm form(marked);
        auto *time = only<TimeElement>(form, R"([{"element": "time", "id": "t", "value": "09:15"}])");
        QVERIFY(time);
        form.save();
        QCOMPARE(test::compact(form.values()), QStringLiteral(R"({"t":""})"));
    }

    void timeIsWrittenInLatinDigits()
    {
        QCOMPARE(writeFormTime(QTime(7, 3)), QStringLiteral("07:03"));
        // What is written must read back as the same time, here the last minute of the day.
        QCOMPARE(readFormTime(writeFormTime(QTime(23, 59))), QTime(23, 59));
    }

    // At these four chip widths the count equals the width divided by 200 and rounded: 450 gives
    // 2.25 and so 2, 500 gives 2.5 and so 3. The list falls to a single column at 450. The grid
    // has one column per 100 in its three cases.
    void layoutNumbers()
    {
        QCOMPARE(chipColumns(800), 4);
        QCOMPARE(chipColumns(1200), 6);
        QCOMPARE(chipColumns(450), 2);
        QCOMPARE(chipColumns(500), 3);
        QCOMPARE(listColumns(450), 1);
        QCOMPARE(listColumns(700), 4);
        QCOMPARE(gridColumns(400, 0), 4);
        QCOMPARE(gridColumns(600, 0), 6);
        QCOMPARE(gridColumns(700, 3), 7);
        // Four segments of 87 take 348 of the 400, which leaves 52 outside them.
        QCOMPARE(filterSegmentWidth(400, 4), 87.0);
    }
};

#include "zivra_test_main.h"
// The class has Q_OBJECT inside a .cpp, so its moc output must be included here, after the class
// definition, or the test would not link.
QTEST_GUILESS_MAIN(TestFormElements)
#include "tst_form_elements.moc"
