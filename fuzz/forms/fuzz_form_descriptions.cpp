// Feeds arbitrary bytes to the form engine as a server's form description:
// the reader and the builder, then what a user does with the elements
// (typing, choosing, ticking, picking), validation, saving and both value maps.

#include "choice_elements.h"
#include "credit_card_element.h"
#include "date_time_elements.h"
#include "dynamic_form.h"
#include "text_elements.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

using namespace zivra::forms;

namespace {

// Builds a form from the input twice, once with the description as plain text and once as decoded
// JSON, and drives each form that accepts it through a user's whole path. useElements gives every
// element the same text, then uses casts to reach the actions particular to its type, and calls
// itself on the builder of a choice's nested form. Results are thrown away, since no value is
// compared.
void useElements(DynamicFormBuilder *builder, const QString &text, int depth)
{
    // Bounds the recursion through nested choices: depths 0 to 4 are used, anything deeper is left
    // alone.
    if (depth > 4)
        return;
    for (FormElement *e : builder->elements()) {
        e->setText(text);
        if (auto *input = qobject_cast<InputElement *>(e))
            (void)input->filtered(text);
        if (auto *amount = qobject_cast<AmountElement *>(e)) {
            amount->edit(amount->filtered(text));
            amount->chooseOption(1);
            (void)amount->totalText();
        }
        if (auto *phone = qobject_cast<PhoneElement *>(e))
            phone->edit(phone->filtered(text));
        if (auto *card = qobject_cast<CreditCardElement *>(e))
            card->edit(card->format(text, int(text.size())).value(QStringLiteral("text")).toString());
        if (auto *check = qobject_cast<CheckboxElement *>(e))
            check->toggle(0);
        if (auto *date = qobject_cast<DateElement *>(e))
            date->pick(date->pickerStart());
        if (auto *time = qobject_cast<TimeElement *>(e)) {
            const QVariantMap start = time->pickerStart();
            time->pick(start.value(QStringLiteral("hour")).toInt(), start.value(QStringLiteral("minute")).toInt());
        }
        if (auto *choice = qobject_cast<OptionElement *>(e)) {
            // Picks 0, 1 or 2 by the length of the text, so 7 characters give 7 % 3 = 1 and inputs
            // of other lengths try other options.
            choice->choose(int(text.size()) % 3);
            if (choice->showsNested())
                useElements(choice->childBuilder(), text, depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // QCoreApplication keeps a reference to argc and needs argv later, so both must live as long
    // as the application, which is made once per process.
    static int argc = 1;
    static char name[] = "fuzz_form_descriptions";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // A refused description is logged; here that is every other input.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("zivra.forms*=false"));
        return true;
    }();
    (void)quiet;

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes.left(64));
    // As the server's text, and as its decoded JSON.
    for (int round = 0; round < 2; ++round) {
        DynamicForm form([](const QString &t) { return t; });
        QJsonValue description = QJsonValue(QString::fromUtf8(bytes));
        if (round == 1) {
            const QJsonDocument doc = QJsonDocument::fromJson(bytes);
            // Bytes that are not JSON give a null document whose object() is empty, so this round
            // then tries an empty object.
            description = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        }
        if (!form.build(description))
            continue;
        useElements(form.builder(), text, 0);
        (void)form.validate();
        form.save();
        (void)form.values();
        (void)form.submitValues();
        // Builds again over a form that has already been filled in and saved, a state the first
        // build never meets.
        form.build(description, true);
    }
    return 0;
}
