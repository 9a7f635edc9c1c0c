// The real host executable on the offscreen platform: it loads data/app.so,
// draws its first frame, ends with 0 when its window is closed and with 1
// when the application library is missing.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    bool finished = false;
    QString out;
    QString err;
};

Run runHost(const QString &program, const QStringList &arguments, const QTemporaryDir &home, bool closeAfterFrame,
            const QStringList &extraEnvironment = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : extraEnvironment)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
    environment.insert("HOME", home.path());
    if (closeAfterFrame)
        environment.insert("ZIVRA_APP_CLOSE_AFTER_FIRST_FRAME", "1");
    process.setProcessEnvironment(environment);
    // One stream, so that what the process says keeps its order.
    if (!extraEnvironment.isEmpty())
        process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run run;
    run.finished = process.waitForFinished(60000);
    if (!run.finished)
        process.kill();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString host()
{
    return qEnvironmentVariable("ZIVRA_HOST_EXECUTABLE");
}

} // namespace

class TestHostProcess : public QObject
{
    Q_OBJECT

private slots:
    void runsAndExitsWhenClosed()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const Run run = runHost(host(), {"zivralite://pay?id=7"}, home, true);
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("Command line string: zivralite://pay?id=7\n"), qPrintable(run.out));
        QVERIFY2(run.out.contains("Custom URL scheme registered successfully!\n"), qPrintable(run.out));
        QVERIFY2(run.out.contains("first frame drawn\n"), qPrintable(run.out + run.err));
        // A first run's registration (registry and desktop entry written)
        // waits for the window's first frame.
        QVERIFY2(run.out.indexOf("first frame drawn\n") < run.out.indexOf("Custom URL scheme registered"),
                 qPrintable(run.out));

        QFile registry(home.filePath("config/zivralite/registry.json"));
        QVERIFY(registry.open(QIODevice::ReadOnly));
        const QJsonObject keys = QJsonDocument::fromJson(registry.readAll()).object().value("keys").toObject();
        const QJsonObject firstRun =
            keys.value("software\\zivralite").toObject().value("values").toObject().value("firstrun").toObject();
        QCOMPARE(firstRun.value("type").toInt(), 4);
        QCOMPARE(QByteArray::fromBase64(firstRun.value("data").toString().toLatin1()), QByteArray("\x01\0\0\0", 4));

        QFile desktop(home.filePath("data/applications/zivralite-url-handler.desktop"));
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(desktop.readAll());
        QVERIFY2(entry.contains("Exec=\"" + QFileInfo(host()).canonicalFilePath() + "\" %u")
                     || entry.contains("Exec=\"" + host() + "\" %u"),
                 qPrintable(entry));

        // The second start finds FirstRun and registers nothing.
        const Run again = runHost(host(), {}, home, true);
        QCOMPARE(again.exitCode, 0);
        QVERIFY(!again.out.contains("registered"));
    }

    // The plug-in libraries beside the host are opened on their channels'
    // first messages, which come after the window's first frame: none of
    // them is loaded before it (the loader reports every file it opens),
    // and neither is the QR encoder, nor the camera and Qt Multimedia.
    void noPluginLibraryBeforeTheFirstFrame()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const Run run = runHost(host(), {}, home, true, {QStringLiteral("LD_DEBUG=files")});
        QVERIFY2(run.finished, qPrintable(run.err.right(2000)));
        QCOMPARE(run.exitCode, 0);
        const qsizetype frame = run.out.indexOf(QLatin1String("first frame drawn"));
        QVERIFY2(frame > 0, qPrintable(run.out.right(2000)));
        const QString beforeFrame = run.out.left(frame);
        // The loader's report is there: it names the application library.
        QVERIFY2(beforeFrame.contains(QLatin1String("data/app.so")), qPrintable(beforeFrame.right(2000)));
        QStringList opened = beforeFrame.split(QLatin1Char('\n')).filter(QLatin1String("_plugin.so"));
        // Nor the QR encoder and zxing-cpp: they open with the first code drawn.
        opened += beforeFrame.split(QLatin1Char('\n')).filter(QLatin1String("ZXing"));
        opened += beforeFrame.split(QLatin1Char('\n')).filter(QLatin1String("zivra_qr_encoder"));
        // Nor the camera: Qt Multimedia and its media framework open with the scanner.
        opened += beforeFrame.split(QLatin1Char('\n')).filter(QLatin1String("Multimedia"));
        opened += beforeFrame.split(QLatin1Char('\n')).filter(QLatin1String("gstreamer"));
        opened += beforeFrame.split(QLatin1Char('\n')).filter(QLatin1String("zivra_camera"));
        QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QLatin1Char('\n'))));
    }

    void missingApplicationExitsWithOne()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // A copy of the host without a data folder beside it.
        const QString copy = home.filePath("zivra_ruza_qvz");
        QVERIFY(QFile::copy(host(), copy));
        QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const Run run = runHost(copy, {}, home, true);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!run.out.contains("first frame drawn"));
    }
};

QTEST_GUILESS_MAIN(TestHostProcess)
#include "tst_host_process.moc"
