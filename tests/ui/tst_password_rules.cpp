/*
 * Drives PasswordRulesState the way a form would: text goes in through the change calls, then the
 * flags, the strength and the validation message are read back. Validation also switches the rule
 * highlight, which the next change call clears, so the order of typing and validating matters.
 * Every test or data row builds its own state, and nothing carries over between rows. The colour
 * lookup is static and is tested without a state.
 */
#include "password_rules_state.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace zivra;

class TstPasswordRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void strengthWhileTyping();
    void rules_data();
    void rules();
    void highlightUntilNextKeystroke();
    void confirmation_data();
    void confirmation();
    void strengthColours_data();
    void strengthColours();
};

void TstPasswordRules::strengthWhileTyping()
{
    PasswordRulesState state;
    QSignalSpy strength(&state, &PasswordRulesState::strengthChanged);
    const QString password = QStringLiteral("Abcdef1#");
    // One entry per prefix: "A" gives 0.25, the sixth letter raises it to 0.5, the digit leaves it
    // there, and the final '#' brings 1.0.
    const double expected[] = {0.25, 0.25, 0.25, 0.25, 0.25, 0.5, 0.5, 1.0};
    for (int i = 1; i <= password.size(); ++i) {
        state.newPasswordChanged(password.left(i));
        QCOMPARE(state.strength(), expected[i - 1]);
    }
    QCOMPARE(strength.size(), password.size()); // told on every keystroke, even when unchanged
    QVERIFY(state.hasUpper() && state.hasLower() && state.hasDigit() && state.hasSpecial());
    QVERIFY(state.minLengthMet() && state.maxLengthMet());
    // An empty message means accepted; QString compares null and empty strings as equal.
    QCOMPARE(state.validateNewPassword(password), QString());
}

void TstPasswordRules::rules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("special");
    QTest::addColumn<bool>("maxMet");
    QTest::addColumn<double>("strength");
    QTest::addColumn<bool>("accepted");
    // maxLengthMet may be false while the password is still accepted with full strength, so
    // acceptance cannot be derived from that flag.
    QTest::newRow("16 characters") << "Abcdefghijklm1#x" << true << false << 1.0 << true;
    // The '#' alone would satisfy the special rule, but one character outside the permitted set,
    // here '$', turns the flag off and costs a quarter of the strength. The inner space in the
    // next row does the same.
    QTest::newRow("dollar sign") << "Abcdef1#$" << false << true << 0.75 << false;
    QTest::newRow("inner space") << "Abc def1#" << false << true << 0.75 << false;
    // All flags checked here hold and the strength is 1.0, yet validation refuses the text: full
    // strength does not imply acceptance.
    QTest::newRow("leading space") << " Abcdef1#" << true << true << 1.0 << false;
    QTest::newRow("no digit") << "Abcdefg#" << true << true << 0.75 << false;
    QTest::newRow("empty") << "" << false << true << 0.0 << false;
}

void TstPasswordRules::rules()
{
    QFETCH(QString, text);
    QFETCH(bool, special);
    QFETCH(bool, maxMet);
    QFETCH(double, strength);
    QFETCH(bool, accepted);
    PasswordRulesState state;
    // Typing comes first because the flags and strength compared below are updated by this call.
    state.newPasswordChanged(text);
    QCOMPARE(state.hasSpecial(), special);
    QCOMPARE(state.maxLengthMet(), maxMet);
    QCOMPARE(state.strength(), strength);
    const QString message = state.validateNewPassword(text);
    QCOMPARE(message.isEmpty(), accepted);
    if (text.isEmpty())
        QCOMPARE(message, QStringLiteral("This field is required"));
    else if (!accepted)
        QCOMPARE(message, QStringLiteral("Please check password is meet security checklist bellow:"));
    // Must be read after validateNewPassword, which sets it. An empty field gets the "required"
    // message without highlighting the rules.
    QCOMPARE(state.highlightRules(), !accepted && !text.isEmpty());
}

void TstPasswordRules::highlightUntilNextKeystroke()
{
    PasswordRulesState state;
    state.newPasswordChanged(QStringLiteral("abc"));
    QVERIFY(!state.validateNewPassword(QStringLiteral("abc")).isEmpty());
    QVERIFY(state.highlightRules());
    // The new text still breaks the rules, so it is the keystroke itself that clears the
    // highlight, not a successful check.
    state.newPasswordChanged(QStringLiteral("abcd"));
    QVERIFY(!state.highlightRules());
}

void TstPasswordRules::confirmation_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::newRow("equal") << "Abcdef1#" << "Abcdef1#" << QString();
    // The confirmation is compared untrimmed, so a single trailing space is a mismatch.
    QTest::newRow("trailing space") << "Abcdef1#" << "Abcdef1# " << "Password confirmation not match!";
    // Empty also differs from the password, but the "required" message takes precedence over the
    // mismatch.
    QTest::newRow("empty") << "Abcdef1#" << "" << "This field is required";
    QTest::newRow("case") << "Abcdef1#" << "abcdef1#" << "Password confirmation not match!";
}

void TstPasswordRules::confirmation()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    PasswordRulesState state;
    state.newPasswordChanged(password);
    state.confirmationChanged(confirmation);
    QCOMPARE(state.validateConfirmation(confirmation), message);
}

void TstPasswordRules::strengthColours_data()
{
    // Qt Test checks each value's type against its column, so the rows need 0.0 and 1.0 rather
    // than plain integers.
    QTest::addColumn<double>("strength");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("0") << 0.0 << 0xFFD32F2Fu;
    // Shares its colour with 0; the colour first changes at 0.5.
    QTest::newRow("0.25") << 0.25 << 0xFFD32F2Fu;
    QTest::newRow("0.5") << 0.5 << 0xFFFFEB3Bu;
    QTest::newRow("0.75") << 0.75 << 0xFF1976D2u;
    QTest::newRow("1") << 1.0 << 0xFF4CAF50u;
}

void TstPasswordRules::strengthColours()
{
    QFETCH(double, strength);
    QFETCH(quint32, colour);
    QCOMPARE(PasswordRulesState::strengthColor(strength), colour);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstPasswordRules)
#include "tst_password_rules.moc"
