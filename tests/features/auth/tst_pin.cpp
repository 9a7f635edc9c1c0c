// The PIN: its digest, the lock screen, the payment pad and the limit of
// five wrong PINs in a row.
#include "auth_fakes.h"
#include "pin_pad_controller.h"
#include "pin_store.h"
#include "unlock_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace zivra::auth;
using namespace zivra::auth::test;

// Checks PIN handling from the digest up: what counts as a PIN, what the store writes, and how
// UnlockController locks, counts wrong PINs and ends the session. PinPadController is handed that
// same controller, so the lock screen and the payment pad draw on one count. Tests that need state
// build their own Fixture, whose storage, shell, popups and logout counter they then inspect.
// Coroutines are run to their end with QCoro::waitFor; where setCode or keyTyped starts a check by
// itself, the QTRY_ macros keep the event loop turning until the result shows.
class TestPin : public QObject
{
    Q_OBJECT

    static void signedInWithPin(Fixture &f, const QString &pin)
    {
        // The entry under "crtl" is what makes the controllers see a session: without it
        // requireUnlock() leaves the shell unlocked, as the "no session" row of lockStates shows.
        // It is written straight to the fake storage, while the PIN goes through PinStore so that
        // its salt and digest are real.
        f.api->storage.insert(QStringLiteral("crtl"), QStringLiteral("jwt"));
        PinStore store(f.secure);
        QVERIFY(QCoro::waitFor(store.storePin(pin)));
    }

private Q_SLOTS:
    void validPins_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("valid");
        QTest::newRow("four digits") << "0427" << true;
        QTest::newRow("three") << "042" << false;
        QTest::newRow("five") << "04271" << false;
        QTest::newRow("letter") << "04a7" << false;
        // QChar::isDigit() holds for these four characters, so a check built on it would let them
        // through. A PIN has to be ASCII digits.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٠٤٢٧") << false;
        // Four characters long, so a check of the length alone would accept it.
        QTest::newRow("space") << "042 " << false;
        QTest::newRow("empty") << "" << false;
    }
    void validPins()
    {
        QFETCH(QString, pin);
        QFETCH(bool, valid);
        QCOMPARE(isValidPin(pin), valid);
    }

    // RFC 6070-style check of the PBKDF2 primitive with SHA-256.
    void digestIsPbkdf2Sha256()
    {
        // One round is a single HMAC block. With two rounds the result is the first block XORed
        // with the second, so a mistake in the loop shows in the second comparison even when this
        // one passes.
        QCOMPARE(pinDigest(QStringLiteral("password"), QByteArray("salt"), 1),
                 QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"));
        QCOMPARE(pinDigest(QStringLiteral("password"), QByteArray("salt"), 2),
                 QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"));
    }

    void digestDependsOnSalt()
    {
        const QByteArray a = pinDigest(QStringLiteral("1234"), QByteArray("salt-one"), 10);
        // The same PIN, salt and rounds must repeat the digest exactly, since verification
        // compares a fresh digest with the stored one. Changing either the salt or one digit of
        // the PIN must change it.
        QCOMPARE(a, pinDigest(QStringLiteral("1234"), QByteArray("salt-one"), 10));
        QVERIFY(a != pinDigest(QStringLiteral("1234"), QByteArray("salt-two"), 10));
        QVERIFY(a != pinDigest(QStringLiteral("1235"), QByteArray("salt-one"), 10));
        // SHA-256 gives 32 bytes, written as 64 hex characters.
        QCOMPARE(a.size(), 64);
    }

    // The digest's rounds run on a worker thread: with a store that answers
    // at once, storing and checking are still pending when the call returns.
    void digestLeavesTheCallingThread()
    {
        Fixture f;
        PinStore store(f.secure);
        QCoro::Task<bool> stored = store.storePin(QStringLiteral("1234"));
        QVERIFY(!stored.isReady());
        // A Task cannot be copied, so the pending one is moved into waitFor. The store is declared
        // before the task and has to outlive it.
        QVERIFY(QCoro::waitFor(std::move(stored)));
        QCoro::Task<bool> checked = store.verifyPin(QStringLiteral("1234"));
        QVERIFY(!checked.isReady());
        QVERIFY(QCoro::waitFor(std::move(checked)));
    }

    void storeKeepsOnlySaltedDigest()
    {
        Fixture f;
        PinStore store(f.secure);
        // With nothing stored yet, a check answers false instead of accepting the first PIN it is
        // given.
        QVERIFY(!QCoro::waitFor(store.verifyPin(QStringLiteral("1234"))));
        // Five digits are refused before anything is written, which the missing "pin" entry
        // confirms.
        QVERIFY(!QCoro::waitFor(store.storePin(QStringLiteral("12345"))));
        QVERIFY(!f.api->storage.contains(QStringLiteral("pin")));
        QVERIFY(QCoro::waitFor(store.storePin(QStringLiteral("1234"))));
        const QString salt = f.api->storage.value(QStringLiteral("pinSalt"));
        // 32 hex characters are 16 bytes of salt.
        QCOMPARE(salt.size(), 32);
        // The digest is taken over the decoded salt bytes, not over their hex text, and with the
        // default number of rounds. Recomputing it here ties the stored format to pinDigest(), so
        // changing the default would also stop PINs stored earlier from matching.
        QCOMPARE(f.api->storage.value(QStringLiteral("pin")).toLatin1(),
                 pinDigest(QStringLiteral("1234"), QByteArray::fromHex(salt.toLatin1())));
        QVERIFY(QCoro::waitFor(store.verifyPin(QStringLiteral("1234"))));
        QVERIFY(!QCoro::waitFor(store.verifyPin(QStringLiteral("4321"))));
        // A new PIN keeps the installation's salt.
        QVERIFY(QCoro::waitFor(store.storePin(QStringLiteral("9876"))));
        // The salt stays while the digest is replaced, so the old PIN 1234 must fail from here on.
        QCOMPARE(f.api->storage.value(QStringLiteral("pinSalt")), salt);
        QVERIFY(!QCoro::waitFor(store.verifyPin(QStringLiteral("1234"))));
    }

    void saltDiffersPerInstallation()
    {
        Fixture a, b;
        // The temporary PinStore lives until the end of the full expression, so waitFor has
        // finished before it is destroyed.
        QVERIFY(QCoro::waitFor(PinStore(a.secure).storePin(QStringLiteral("1234"))));
        QVERIFY(QCoro::waitFor(PinStore(b.secure).storePin(QStringLiteral("1234"))));
        QVERIFY(a.api->storage.value(QStringLiteral("pinSalt")) != b.api->storage.value(QStringLiteral("pinSalt")));
        // Both fixtures store the same PIN, so the digests can differ through the salt alone.
        QVERIFY(a.api->storage.value(QStringLiteral("pin")) != b.api->storage.value(QStringLiteral("pin")));
    }

    // Locking follows the session, not the PIN: without a session nothing is locked, and a session
    // with no PIN is locked with pinMissing set as well.
    void lockStates_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("pinMissing");
        QTest::newRow("no session") << false << false << false << false;
        QTest::newRow("session and pin") << true << true << true << false;
        // A session whose PIN was never set stays locked, offering only the logout.
        QTest::newRow("session without pin") << true << false << true << true;
    }
    void lockStates()
    {
        QFETCH(bool, session);
        QFETCH(bool, pin);
        QFETCH(bool, locked);
        QFETCH(bool, pinMissing);
        Fixture f;
        if (session)
            f.api->storage.insert(QStringLiteral("crtl"), QStringLiteral("jwt"));
        if (pin)
            QVERIFY(QCoro::waitFor(PinStore(f.secure).storePin(QStringLiteral("2468"))));
        UnlockController u(f.context());
        QCoro::waitFor(u.requireUnlock());
        QCOMPARE(f.shell->locked, locked);
        QCOMPARE(u.pinMissing(), pinMissing);
        // Biometrics were not made available in this fixture, so no prompt may appear in any of
        // the rows.
        QCOMPARE(f.biometrics->prompts, 0);
        if (pinMissing) {
            QCOMPARE(f.popups->alerts.size(), 1);
            const auto alert = f.popups->alerts.first();
            QVERIFY(alert.options.closeText.isEmpty());
            QCOMPARE(alert.options.confirmText, QStringLiteral("Logout"));
            // The fake popups just record the alert, so its confirm action is called by hand to
            // show that it leads to exactly one logout.
            alert.options.onConfirm();
            QCOMPARE(f.api->logouts, 1);
        }
    }

    void correctPinUnlocks()
    {
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        UnlockController u(f.context());
        QCoro::waitFor(u.requireUnlock());
        QVERIFY(f.shell->locked);
        // Three characters are an unfinished PIN: no check starts and the shell stays locked.
        u.setCode(QStringLiteral("246"));
        QVERIFY(f.shell->locked);
        u.setCode(QStringLiteral("2468"));
        // setCode() returns before the check has ended, because the digest runs on another thread,
        // so the unlocking has to be waited for.
        QTRY_VERIFY(!f.shell->locked);
        QVERIFY(u.unlocked());
        QVERIFY(u.code().isEmpty());
        // Unlocking reloads the home page once; a second reload would mean the success path ran
        // twice.
        QCOMPARE(f.shell->homeReloads, 1);
        // The inactivity lock asks again.
        u.lockAgain();
        QTRY_VERIFY(f.shell->locked);
        QVERIFY(!u.unlocked());
    }

    // A wrong PIN empties the cells and gives them the keyboard back: the
    // right one can be typed at once. The screen says how many are left.
    void wrongPinEmptiesTheCells()
    {
        Fixture f;
        // The translated pattern still holds the %s0 placeholder. Getting "PIN? 4" below therefore
        // shows that the text is looked up first and the number filled in afterwards; filling it
        // in first would miss the key.
        f.shell->translator = [](const QString &key) { return key == QLatin1String("Wrong PIN, %s0 attempts left") ? QStringLiteral("PIN? %s0") : key; };
        signedInWithPin(f, QStringLiteral("2468"));
        UnlockController u(f.context());
        QCoro::waitFor(u.requireUnlock());
        // Attached after requireUnlock(), which may itself ask for the focus, so that the single
        // signal counted below comes from the wrong PIN.
        QSignalSpy focus(&u, &UnlockController::focusPinRequested);
        u.setCode(QStringLiteral("1111"));
        QTRY_VERIFY(!u.checking());
        QVERIFY(f.shell->locked);
        QVERIFY(u.code().isEmpty());
        QCOMPARE(focus.size(), 1);
        QCOMPARE(u.pinError(), QStringLiteral("PIN? 4"));
        QCOMPARE(u.attemptsLeft(), kMaxPinAttempts - 1);
        // No alert covers the cells.
        QVERIFY(f.popups->alerts.isEmpty());
        u.setCode(QStringLiteral("2468"));
        QTRY_VERIFY(!f.shell->locked);
        QVERIFY(u.pinError().isEmpty());
        // A correct PIN gives back all the attempts, not just the one lost above.
        QCOMPARE(u.attemptsLeft(), kMaxPinAttempts);
    }

    void biometricsOnlyWhereAvailable()
    {
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        f.biometrics->available = true;
        f.biometrics->accept = true;
        UnlockController u(f.context());
        QCoro::waitFor(u.requireUnlock());
        // One accepted prompt unlocks the shell without any PIN being typed.
        QCOMPARE(f.biometrics->prompts, 1);
        QVERIFY(!f.shell->locked);

        Fixture g;
        signedInWithPin(g, QStringLiteral("2468"));
        g.biometrics->available = false;
        g.biometrics->accept = true;   // a device that is not there never answers
        UnlockController v(g.context());
        // Here the spy is attached before requireUnlock(), since the request for the PIN cells
        // comes out during that call when there is no biometric prompt to show.
        QSignalSpy focus(&v, &UnlockController::focusPinRequested);
        QCoro::waitFor(v.requireUnlock());
        QCOMPARE(g.biometrics->prompts, 0);
        QVERIFY(g.shell->locked);
        QCOMPARE(focus.count(), 1);
    }

    void lockDropsCookiesNotCredential()
    {
        Fixture f;
        f.api->storage.insert(QStringLiteral("crtl"), QStringLiteral("jwt"));
        UnlockController u(f.context());
        u.onLockChanged(true);
        // Locking resets the API's state once but leaves the "crtl" entry, so the session can be
        // taken up again after the unlock.
        QCOMPARE(f.api->resets, 1);
        QVERIFY(f.api->storage.contains(QStringLiteral("crtl")));
        u.onLockChanged(false);
        // Reading the pending unlock also clears it: the first call answers true, the second
        // false, so one unlock is acted on once.
        QVERIFY(u.takeUnlockPending());
        QVERIFY(!u.takeUnlockPending());
    }

    void completePinReleasesTheCellsBeforeTheCheck()
    {
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        UnlockController u(f.context());
        QCoro::waitFor(u.requireUnlock());
        // Slowed reads keep the check pending after setCode() returns, so the order of focus
        // release and unlock can be told apart.
        f.api->readDelayMs = 50;
        QList<bool> lockedAtRelease;
        connect(&u, &UnlockController::releaseFocusRequested, this,
                [&] { lockedAtRelease << f.shell->locked; });
        u.setCode(QStringLiteral("246"));
        QVERIFY(lockedAtRelease.isEmpty());
        // Pasted in one change: the same.
        u.setCode(QStringLiteral("2468"));
        // Compared without waiting: the release must come from within setCode(), exactly once and
        // while the shell is still locked.
        QCOMPARE(lockedAtRelease, QList<bool>{true});
        QTRY_VERIFY(!f.shell->locked);
        // Back to three characters: nothing.
        u.setCode(QStringLiteral("246"));
        QCOMPARE(lockedAtRelease.size(), 1);
    }

    void pinTypedDuringACheckIsCheckedAfterIt()
    {
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        UnlockController u(f.context());
        QCoro::waitFor(u.requireUnlock());
        // The delay leaves time to type a second PIN before the first one has been judged.
        f.api->readDelayMs = 100;
        u.setCode(QStringLiteral("0000"));
        QTRY_VERIFY(u.checking());
        // A second wrong PIN while the first is checked is not dropped.
        u.setCode(QStringLiteral("000"));
        // Passing through three characters and back to four makes this a new complete PIN, which
        // has to be kept until the running check ends and then be checked too. Of 5 attempts, 3
        // are left.
        u.setCode(QStringLiteral("1111"));
        QTRY_COMPARE(u.attemptsLeft(), kMaxPinAttempts - 2);
        QTRY_VERIFY(!u.checking());
        QCOMPARE(u.pinError(), QStringLiteral("Wrong PIN, 3 attempts left"));
        QVERIFY(u.code().isEmpty());
        QVERIFY(f.shell->locked);
        // Both count: three more wrong ones end the session at five.
        f.api->readDelayMs = 0;
        // Two wrong PINs have been counted above and this loop adds 5 - 3 = 2 more, making four,
        // which must not yet log out. The single call after it is the fifth.
        for (int i = 0; i < kMaxPinAttempts - 3; ++i)
            QCoro::waitFor(u.checkUnlockPin(QStringLiteral("0000")));
        QCOMPARE(f.api->logouts, 0);
        QCoro::waitFor(u.checkUnlockPin(QStringLiteral("0000")));
        QCOMPARE(f.api->logouts, 1);
    }

    void fiveWrongPinsEndTheSession()
    {
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        UnlockController u(f.context());
        QCoro::waitFor(u.requireUnlock());
        // Runs for i = 1 to 4, with 4, 3, 2 and then 1 attempts left in the message and no logout
        // so far.
        for (int i = 1; i < kMaxPinAttempts; ++i) {
            QCoro::waitFor(u.checkUnlockPin(QStringLiteral("0000")));
            QCOMPARE(u.pinError(), QStringLiteral("Wrong PIN, %1 attempts left").arg(kMaxPinAttempts - i));
            QCOMPARE(f.api->logouts, 0);
        }
        QCoro::waitFor(u.checkUnlockPin(QStringLiteral("0000")));
        QCOMPARE(f.api->logouts, 1);
        QVERIFY(f.popups->lastAlert().contains(QStringLiteral("Too many wrong PIN")));
        // Ending the session also removes its credential, so a restart finds no session to unlock.
        QVERIFY(!f.api->storage.contains(QStringLiteral("crtl")));
    }

    void correctPinResetsTheCount()
    {
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        UnlockController u(f.context());
        // checkPin() counts without the lock screen having been raised. Four wrong, one right and
        // four wrong again make eight wrong PINs in all, yet not five in a row, so no logout may
        // follow.
        for (int i = 0; i < kMaxPinAttempts - 1; ++i)
            QCoro::waitFor(u.checkPin(QStringLiteral("1111")));
        QCOMPARE(int(QCoro::waitFor(u.checkPin(QStringLiteral("2468")))), int(UnlockController::PinCheck::Accepted));
        for (int i = 0; i < kMaxPinAttempts - 1; ++i)
            QCOMPARE(int(QCoro::waitFor(u.checkPin(QStringLiteral("1111")))), int(UnlockController::PinCheck::Wrong));
        QCOMPARE(f.api->logouts, 0);
    }

    // A restart does not give fresh attempts.
    void countSurvivesRestart()
    {
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        {
            // The inner block destroys the first controller after four wrong PINs. The second one
            // shares just the fixture with it, so the count has to come from what was stored
            // there.
            UnlockController u(f.context());
            for (int i = 0; i < kMaxPinAttempts - 1; ++i)
                QCoro::waitFor(u.checkPin(QStringLiteral("1111")));
        }
        UnlockController again(f.context());
        QCOMPARE(int(QCoro::waitFor(again.checkPin(QStringLiteral("1111")))), int(UnlockController::PinCheck::SessionEnded));
        QCOMPARE(f.api->logouts, 1);
    }

    void padCompletesOnlyWithTheRightPin()
    {
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        UnlockController u(f.context());
        int completions = 0;
        PinPadController pad(f.context(), u, [&completions] { ++completions; });
        QCoro::waitFor(pad.start());
        QVERIFY(pad.visible());
        QVERIFY(!pad.biometricsOffered());
        // 1357 is a complete but wrong PIN: the fourth digit starts the check, which empties the
        // dots and sets the shake without calling the completion callback.
        for (int d : {1, 3, 5, 7})
            QCoro::waitFor(pad.addDigit(d));
        QCOMPARE(completions, 0);
        QCOMPARE(pad.entered(), 0);
        QVERIFY(pad.shake());
        // Deleting from an empty pad must leave the count at 0, not below it.
        pad.deleteDigit();
        QCOMPARE(pad.entered(), 0);
        QCoro::waitFor(pad.addDigit(2));
        pad.deleteDigit();
        QCOMPARE(pad.entered(), 0);
        // With no biometrics available, asking for them must not count as approval.
        QCoro::waitFor(pad.biometric());
        QCOMPARE(completions, 0);
        // The digits deleted above leave nothing behind, so these four form 2468. The callback
        // runs once and the pad hides itself.
        for (int d : {2, 4, 6, 8})
            QCoro::waitFor(pad.addDigit(d));
        QCOMPARE(completions, 1);
        QVERIFY(!pad.visible());
    }

    void padFifthWrongPinEndsSessionWithoutCompleting()
    {
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        UnlockController u(f.context());
        int completions = 0;
        PinPadController pad(f.context(), u, [&completions] { ++completions; });
        QCoro::waitFor(pad.start());
        // Five rounds of 9999. The fifth logs out and hides the pad, and the payment's callback
        // stays uncalled.
        for (int attempt = 0; attempt < kMaxPinAttempts; ++attempt)
            for (int d : {9, 9, 9, 9})
                QCoro::waitFor(pad.addDigit(d));
        QCOMPARE(completions, 0);
        QCOMPARE(f.api->logouts, 1);
        QVERIFY(!pad.visible());
    }

    // The pad takes typed digits of either script and Backspace; anything
    // else is left to others.
    void padTakesTypedDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("completions");
        QTest::newRow("latin") << QStringLiteral("2468") << 1;
        // isValidPin() refuses these characters, so the pad has to turn them into their digit
        // values before the PIN is checked.
        QTest::newRow("arabic-indic") << QStringLiteral("\u0662\u0664\u0666\u0668") << 1;
        // The backspace removes the 6 and leaves 248, three digits, so no check starts.
        QTest::newRow("erased before the fourth") << QStringLiteral("246\b8") << 0;
        // The 5 is erased, leaving 24, and 68 completes 2468.
        QTest::newRow("corrected") << QStringLiteral("245\b68") << 1;
    }
    void padTakesTypedDigits()
    {
        QFETCH(QString, typed);
        QFETCH(int, completions);
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        UnlockController u(f.context());
        int done = 0;
        PinPadController pad(f.context(), u, [&done] { ++done; });
        QCoro::waitFor(pad.start());
        for (const QChar c : typed) {
            if (c == QLatin1Char('\b'))
                QVERIFY(pad.keyTyped(Qt::Key_Backspace, QString()));
            else
                QVERIFY(pad.keyTyped(Qt::Key_unknown, QString(c)));
            // Lets pending events run between keys, as they would between real key presses.
            QTest::qWait(0);
        }
        QTRY_COMPARE(done, completions);
        // False tells the caller that the key was not used, so it can go on to other handlers.
        QVERIFY(!pad.keyTyped(Qt::Key_A, QStringLiteral("a")));
        QVERIFY(!pad.keyTyped(Qt::Key_Return, QStringLiteral("\r")));
    }

    // A wrong PIN empties the dots and says how many tries are left.
    void padSaysWrongPin()
    {
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        UnlockController u(f.context());
        int done = 0;
        PinPadController pad(f.context(), u, [&done] { ++done; });
        QCoro::waitFor(pad.start());
        QVERIFY(pad.error().isEmpty());
        for (const char *key : {"1", "1", "1", "1"})
            pad.keyTyped(Qt::Key_unknown, QString::fromLatin1(key));
        QTRY_COMPARE(pad.entered(), 0);
        QCOMPARE(pad.error(), QStringLiteral("Wrong PIN, 4 attempts left"));
        // The second wrong PIN must replace the message with the lower count, not keep the first
        // one.
        for (int d : {7, 7, 7, 7})
            QCoro::waitFor(pad.addDigit(d));
        QTRY_COMPARE(pad.entered(), 0);
        QCOMPARE(pad.error(), QStringLiteral("Wrong PIN, 3 attempts left"));
        for (int d : {2, 4, 6, 8})
            QCoro::waitFor(pad.addDigit(d));
        QCOMPARE(done, 1);
        QVERIFY(pad.error().isEmpty());
    }

    void padClosedNeverCompletes()
    {
        Fixture f;
        signedInWithPin(f, QStringLiteral("2468"));
        UnlockController u(f.context());
        int completions = 0;
        PinPadController pad(f.context(), u, [&completions] { ++completions; });
        QCoro::waitFor(pad.start());
        QCoro::waitFor(pad.addDigit(2));
        QCoro::waitFor(pad.closePad());
        // Together with the 2 typed before closing these would make 2468, so the callback would
        // run if a closed pad still took digits.
        for (int d : {4, 6, 8})
            QCoro::waitFor(pad.addDigit(d));
        QCOMPARE(completions, 0);
    }
};

#include "zivra_test_main.h"
// No window is opened here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestPin)
#include "tst_pin.moc"
