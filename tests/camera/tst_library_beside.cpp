// Where a library the build puts beside the executable is found: the
// executable's folder first, and only a file that is there.
#include "loader/library_beside.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

class TestLibraryBeside : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The executable itself stands in its folder.
    void aFileBesideTheExecutableIsFound()
    {
        const QFileInfo self(QCoreApplication::applicationFilePath());
        const loader::LibraryBeside found = loader::findLibraryBeside(self.fileName());
        QCOMPARE(QFileInfo(found.path).canonicalFilePath(), self.canonicalFilePath());
        QCOMPARE(found.folders.value(0), QCoreApplication::applicationDirPath());
    }

    void aMissingFileIsNoPath()
    {
        const loader::LibraryBeside found = loader::findLibraryBeside(QStringLiteral("libzivra_not_built_here.so"));
        QVERIFY(found.path.isEmpty());
        QCOMPARE(found.folders.value(0), QCoreApplication::applicationDirPath());
        // Each folder once: the message that lists them repeats none.
        QCOMPARE(found.folders.size(), QSet<QString>(found.folders.cbegin(), found.folders.cend()).size());
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestLibraryBeside)
#include "tst_library_beside.moc"
