// The contact pick: number cleaning, the vCard reader and the consent that
// is asked once.
#include "contact_phone.h"
#include "fakes/core_fakes.h"
#include "task_wait.h"

#include <QTest>

using namespace zivra::flow;

namespace {

// Counts openings and returns next, which is not consumed: two picks in a row give the same
// contact. Left empty, it acts as a cancelled pick.
class FakePicker : public ContactPicker
{
public:
    std::optional<ContactPick> next;
    int opened = 0;
    QCoro::Task<std::optional<ContactPick>> pickOne() override
    {
        ++opened;
        co_return next;
    }
};

// Bundles the consent with the popups and picker used in one pick. given() reads what store()
// wrote, so consent lasts as long as this object.
struct Consent final : ContactConsent
{
    bool stored = false;
    int asked = 0;
    bool answer = true;
    zivra::fakes::FakePopups popups;
    FakePicker picker;

    bool given() const override { return stored; }
    void store() override { stored = true; }
    QCoro::Task<bool> ask() override
    {
        ++asked;
        co_return answer;
    }
    // Counts the recorded "close" calls, which shows whether the consent prompt was taken down.
    int closes() const { return int(popups.calls.count(QStringLiteral("close"))); }
};

// Passes the three parts of one Consent to the real function. The returned task may still refer to
// them, so the Consent must outlive it.
QCoro::Task<std::optional<ContactPick>> pickContactPhone(Consent &c)
{
    return zivra::flow::pickContactPhone(c, c.popups, c.picker);
}

} // namespace

class TestContactPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a raw number with its cleaned form: separators go first, then one leading
    // country prefix. "+967 77 123 4567" ends as "771234567".
    void cleaning_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plus prefix and blanks") << "+967 77 123 4567" << "771234567";
        QTest::newRow("double zero prefix") << "00967771234567" << "771234567";
        // The blanks split the prefix itself, so it can only be recognised once they are gone.
        QTest::newRow("blanks before the prefix") << " 00 967 77 1234567" << "771234567";
        QTest::newRow("dashes and brackets") << "(77) 123-4567" << "771234567";
        QTest::newRow("an inner 00967 stays") << "771009675" << "771009675";
        // After "+967" is removed the rest starts with 00967 again, and that second prefix must
        // stay.
        QTest::newRow("only one prefix goes") << "+96700967123" << "00967123";
        // The digits must come out as ASCII, not merely be accepted as digits.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0667\u0667\u0661\u0662\u0663\u0664\u0665\u0666\u0667") << "771234567";
        QTest::newRow("nothing usable") << "+967" << "";
    }
    void cleaning()
    {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(cleanContactNumber(raw), clean);
    }

    // The expected numbers keep their blanks and prefix: the vCard reader returns the number as
    // written and leaves cleaning to cleanContactNumber.
    void vcard_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::newRow("full name and phone")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mona Ali\r\nTEL;TYPE=CELL:+967 77 123 4567\r\nEND:VCARD\r\n")
            << "Mona Ali" << "+967 77 123 4567";
        // The second card has no FN, so its name is built from N as given name then family name:
        // "Saleh;Omar" becomes "Omar Saleh". The "item1." group and the "tel:" scheme must not get
        // in the way of the number.
        QTest::newRow("first card without a phone is skipped")
            << QByteArray("BEGIN:VCARD\nFN:No Phone\nEND:VCARD\nBEGIN:VCARD\nN:Saleh;Omar;;;\nitem1.TEL:tel:773334444\nEND:VCARD\n")
            << "Omar Saleh" << "773334444";
        // A line starting with a space continues the one before, and that space is dropped, giving
        // "Abdulrahman". Of two numbers the first is taken.
        QTest::newRow("folded name line")
            << QByteArray("BEGIN:VCARD\nFN:Abdul\n rahman\nTEL:771111111\nTEL:772222222\nEND:VCARD\n")
            << "Abdulrahman" << "771111111";
        QTest::newRow("Arabic name") << QString::fromUtf8("BEGIN:VCARD\nFN:\u0645\u0646\u0649\nTEL:771234567\nEND:VCARD").toUtf8()
                                     << QString::fromUtf8("\u0645\u0646\u0649") << "771234567";
    }
    void vcard()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, name);
        QFETCH(QString, number);
        const auto contact = firstVCardContact(text);
        QVERIFY(contact);
        QCOMPARE(contact->name, name);
        QCOMPARE(contact->number, number);
    }

    void vcardWithoutAPhoneIsNone()
    {
        QVERIFY(!firstVCardContact("BEGIN:VCARD\nFN:Nobody\nEND:VCARD\n"));
        QVERIFY(!firstVCardContact("not a card at all"));
        QVERIFY(!firstVCardContact("TEL:771234567\n")); // outside any card
    }

    // Runs the pick twice on one Consent. The second run finds the stored consent and opens the
    // picker directly, so asked stays at 1 while opened reaches 2.
    void consentIsAskedOnceAndStored()
    {
        Consent c;
        c.picker.next = ContactPick{QStringLiteral("Mona"), QStringLiteral("+967 771234567")};
        const auto first = run(pickContactPhone(c));
        QVERIFY(first);
        QCOMPARE(first->number, QStringLiteral("771234567"));
        QCOMPARE(first->name, QStringLiteral("Mona"));
        QCOMPARE(c.asked, 1);
        QVERIFY(c.stored);
        QCOMPARE(c.closes(), 1); // the prompt closes before the picker opens
        run(pickContactPhone(c));
        QCOMPARE(c.asked, 1);
        QCOMPARE(c.picker.opened, 2);
    }

    void refusedConsentPicksNothingAndAsksAgain()
    {
        Consent c;
        c.answer = false;
        c.picker.next = ContactPick{QStringLiteral("Mona"), QStringLiteral("771234567")};
        QVERIFY(!run(pickContactPhone(c)));
        QVERIFY(!c.stored);
        QCOMPARE(c.picker.opened, 0);
        // A refusal is not stored, so asking directly prompts again and asked goes from 1 to 2.
        QVERIFY(!run(askContactListConsent(c)));
        QCOMPARE(c.asked, 2);
    }

    // Consent is stored beforehand, so both empty results come from the pick itself. The first run
    // leaves next unset, as when the user cancels.
    void cancelledOrNumberlessPickIsNone()
    {
        Consent c;
        c.stored = true;
        QVERIFY(!run(pickContactPhone(c)));
        // "n/a" holds no digits, so nothing is left after cleaning and the contact is dropped
        // despite its name.
        c.picker.next = ContactPick{QStringLiteral("Mona"), QStringLiteral("n/a")};
        QVERIFY(!run(pickContactPhone(c)));
        QCOMPARE(c.asked, 0);
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestContactPicker)
#include "tst_contact_picker.moc"
