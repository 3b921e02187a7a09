// Qt as built for Windows (scripts/build-qt-windows), run under Wine: the
// application starts on the windows platform plugin and shows a widget, the
// image plugins load, and Qt's BMP decoder reads the sample logo and the
// corpus's pictures as the logo's own reader does, pixel for pixel.
#include "logo/bmp_reader.hpp"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <string>

class QtWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void startsOnTheWindowsPlugin() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
        QLabel label(QStringLiteral("Zedovude"));
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QVERIFY(label.winId() != 0);
    }

    void loadsTheImagePlugins() {
        const auto formats = QImageReader::supportedImageFormats();
        for (const char* format : {"bmp", "png", "jpeg", "gif", "ico"})
            QVERIFY2(formats.contains(format), format);
    }

    void decodesBmpsAsTheLogoReaderDoes_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("sample logo") << QStringLiteral(ZEDOVUDE_SOURCE_DIR "/assets/sample-logo.bmp");
        for (const char* name : {"pal1.bmp", "pal4.bmp", "pal4rle.bmp", "pal8.bmp", "pal8rle.bmp", "pal8topdown.bmp",
                                 "rgb24.bmp", "rgb32.bmp"})
            QTest::newRow(name) << QStringLiteral(ZEDOVUDE_BMPSUITE "/g/") + QLatin1String(name);
    }

    void decodesBmpsAsTheLogoReaderDoes() {
        QFETCH(QString, path);
        const QImage qt(path);
        QVERIFY2(!qt.isNull(), qPrintable(path));
        const LogoImage ours = LoadBmpFile(std::filesystem::path(path.toStdString()));
        QCOMPARE(ours.Width(), qt.width());
        QCOMPARE(ours.Height(), qt.height());
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x)
                if (ours.Pixel(x, y) != (qt.pixel(x, y) & 0xFFFFFFu))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): ours %3, Qt's %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(ours.Pixel(x, y), 6, 16, QLatin1Char('0'))
                                         .arg(qt.pixel(x, y) & 0xFFFFFFu, 6, 16, QLatin1Char('0'))));
    }
};

QTEST_MAIN(QtWindowsTest)
#include "test_qt_windows.moc"
