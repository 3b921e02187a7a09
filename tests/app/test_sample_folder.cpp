// Where the Open dialog starts. This program is built into a folder of its
// own, <prefix>/bin, so it can lay out <prefix>/share/zedovude as an install
// would, and take it away again, without touching any other test.
#include "app/open/open_picture_dialog.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

class SampleFolderTest : public QObject {
    Q_OBJECT

private slots:
    void startsAtTheInstalledSampleLogo_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("startsThere");
        QTest::newRow("installed sample logo") << true << true << true;
        QTest::newRow("folder without the logo") << true << false << false;
        QTest::newRow("no folder, as in a build tree") << false << false << false;
    }

    void startsAtTheInstalledSampleLogo() {
        QFETCH(bool, folder);
        QFETCH(bool, logo);
        QFETCH(bool, startsThere);
        QDir share(QCoreApplication::applicationDirPath() + "/../share/zedovude");
        QVERIFY(share.removeRecursively());
        if (folder)
            QVERIFY(share.mkpath("."));
        if (logo)
            QVERIFY(QFile::copy(ZEDOVUDE_SOURCE_DIR "/assets/sample-logo.bmp", share.filePath("sample-logo.bmp")));

        // Where Qt's own dialog would start is the oracle for "elsewhere".
        QFileDialog plain;
        plain.setOption(QFileDialog::DontUseNativeDialog);
        const QString expected = startsThere ? share.canonicalPath() : plain.directory().absolutePath();
        TOpenPictureDialog dialog;
        QCOMPARE(dialog.directory().absolutePath(), expected);
        if (startsThere)
            QVERIFY(dialog.directory().exists("sample-logo.bmp"));
        QVERIFY(share.removeRecursively());
    }
};

QTEST_MAIN(SampleFolderTest)
#include "test_sample_folder.moc"
