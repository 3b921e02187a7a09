// The main window's phone, its word buttons and the About window's artwork at
// the display scale the test runs under (QT_SCALE_FACTOR 1 and 2). At 2x each
// is really drawn at 2x, not a 1x picture enlarged: the grab has sharp steps
// inside its 2 x 2 device-pixel blocks, and the display keeps a crisp edge.
// The buttons' words are the button's own text, drawn like ImageMagick draws
// them (the look the bitmaps had), and a longer text stays within the button.
#include "tests/app/app_test_support.hpp"

#include "app/editor/edit_window.hpp"
#include "app/import/import_dialog.hpp"

#include "widgets/phone_display.hpp"
#include "widgets/speed_button.hpp"

#include <QAccessible>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kWordsFont = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");

qreal Ratio(const QWidget& widget) {
    return widget.devicePixelRatioF();
}

QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Steps of more than a quarter of the grey range between neighbouring device
// pixels inside one aligned 2 x 2 block. A 1x picture enlarged by doubling
// its pixels has none, and enlarged smoothly it has none either: a step
// between two pixels is then spread over four device pixels, a quarter of it
// inside each block. Drawn at 2x, every sharp edge that falls inside a block
// makes one.
int SharpStepsWithinBlocks(const QImage& image) {
    const auto steep = [&](QPoint a, QPoint b) { return std::abs(qGray(image.pixel(a)) - qGray(image.pixel(b))) > 64; };
    int steps = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QPoint topLeft(x, y), topRight(x + 1, y), bottomLeft(x, y + 1), bottomRight(x + 1, y + 1);
            steps += steep(topLeft, topRight) + steep(bottomLeft, bottomRight) + steep(topLeft, bottomLeft) +
                     steep(topRight, bottomRight);
        }
    return steps;
}

// The smallest rectangle holding every pixel lighter than mid-grey: the
// words' ink on the black panel.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The words as ImageMagick draws them on a band of the given device size:
// white on black, right-aligned with the margin, centred up and down.
QImage DrawnByImageMagick(const QString& words, QSize band, int pixels, int margin) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("words.png"));
    const int status = QProcess::execute(
        QStringLiteral("convert"),
        {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(band.width()).arg(band.height()),
         QStringLiteral("xc:black"), QStringLiteral("-font"), kWordsFont, QStringLiteral("-pointsize"),
         QString::number(pixels), QStringLiteral("-fill"), QStringLiteral("white"), QStringLiteral("-gravity"),
         QStringLiteral("East"), QStringLiteral("-annotate"), QStringLiteral("+%1+0").arg(margin), words, file});
    if (status != 0)
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// The brightest grey of the picture.
int Brightest(const QImage& image) {
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            brightest = std::max(brightest, qGray(image.pixel(x, y)));
    return brightest;
}

// Device pixels with any ink at all on the black.
QList<QPoint> Lit(const QImage& image) {
    QList<QPoint> lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 16)
                lit << QPoint(x, y);
    return lit;
}

// The same box, allowing some device pixels either way on each side.
bool NearlyEqual(const QRect& a, const QRect& b, int slack) {
    return std::abs(a.left() - b.left()) <= slack && std::abs(a.right() - b.right()) <= slack &&
           std::abs(a.top() - b.top()) <= slack && std::abs(a.bottom() - b.bottom()) <= slack;
}

}  // namespace

class ArtworkScaleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWindows> windows;

    TForm1& Form() { return *windows->form; }

private slots:
    void init() {
        windows = std::make_unique<TestWindows>();
        QVERIFY(QTest::qWaitForWindowExposed(windows->form.get()));
    }

    void cleanup() { windows.reset(); }

    void phoneIsDrawnAtTheScreensScale() {
        QLabel& phone = *Form().bmpBackground;
        const qreal ratio = Ratio(phone);
        const int scale = qRound(ratio);
        const QImage grabbed = Grab(phone);
        QCOMPARE(grabbed.size(), QSize(400, 255) * scale);

        // The same picture in the same place: shrunk back to 1x it is the
        // design-size artwork, give or take the smoothing of its edges.
        const QImage design = QImage(":/artwork/background.bmp").convertToFormat(QImage::Format_RGB32);
        const QImage shrunk = grabbed.scaled(design.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 difference = 0;
        for (int y = 0; y < design.height(); ++y)
            for (int x = 0; x < design.width(); ++x)
                difference += std::abs(qGray(shrunk.pixel(x, y)) - qGray(design.pixel(x, y)));
        QVERIFY2(difference / (design.width() * design.height()) < 4, qPrintable(QString::number(difference)));

        // The bare display lies exactly under the logo preview, and its edge
        // is one device pixel sharp: display green inside, the frame's
        // near-black just outside, on every side.
        const QRect display = QRect(33, 131, 100, 58);
        const QRect device(display.topLeft() * scale, display.size() * scale);
        const QRgb green = qRgb(0xA9, 0xB8, 0x9C);
        for (const QPoint inside : {device.topLeft(), device.topRight(), device.bottomLeft(), device.bottomRight()})
            QCOMPARE(grabbed.pixel(inside), green);
        for (const QPoint outside : {device.topLeft() - QPoint(1, 0), device.topLeft() - QPoint(0, 1),
                                     device.bottomRight() + QPoint(1, 0), device.bottomRight() + QPoint(0, 1)})
            QVERIFY(qGray(grabbed.pixel(outside)) < 40);

        if (scale < 2)
            QSKIP("the 2x drawing shows only on a screen with two device pixels to a pixel");
        const int steps = SharpStepsWithinBlocks(grabbed);
        QVERIFY2(steps > 300, qPrintable(QString::number(steps)));
    }

    void buttonsShowTheirWordsAsImageMagickDrawsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("words");
        QTest::newRow("open") << "BrowseBtn"
                              << "Open file";
        QTest::newRow("send") << "UploadBtn"
                              << "Send to phone";
        QTest::newRow("help") << "HelpBtn"
                              << "Help";
    }

    void buttonsShowTheirWordsAsImageMagickDrawsThem() {
        QFETCH(QString, name);
        QFETCH(QString, words);
        auto* button = Form().findChild<TSpeedButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), words);
        const int scale = qRound(Ratio(*button));
        const QImage grabbed = Grab(*button);
        QCOMPARE(grabbed.size(), QSize(150, 29) * scale);

        // The old bitmaps' look: 13-pixel bold words right-aligned six
        // pixels in, centred in a 23-pixel band three pixels down (the two
        // font engines hint apart by a pixel or two).
        const QImage drawn = DrawnByImageMagick(words, QSize(150, 23) * scale, 13 * scale, 6 * scale);
        QVERIFY(!drawn.isNull());
        const QRect expected = InkBox(drawn).translated(0, 3 * scale);
        const QRect ink = InkBox(grabbed);
        QVERIFY2(NearlyEqual(ink, expected, 2 * scale),
                 qPrintable(QStringLiteral("ink %1,%2 %3x%4, expected %5,%6 %7x%8")
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(expected.x())
                                .arg(expected.y())
                                .arg(expected.width())
                                .arg(expected.height())));

        if (scale < 2)
            QSKIP("the 2x drawing shows only on a screen with two device pixels to a pixel");
        const int steps = SharpStepsWithinBlocks(grabbed);
        QVERIFY2(steps > 100, qPrintable(QString::number(steps)));
    }

    // A disabled button (Open and Send, during a transfer) looks it: its
    // words are far darker than the enabled white yet still there to read,
    // and drawn as sharp: no pixel is inked that the enabled words leave
    // black, so nothing was blurred or enlarged, and at 2x the dimmed words
    // still have their steps inside the 2 x 2 blocks.
    void disabledButtonsLookDimmed_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("open") << "BrowseBtn";
        QTest::newRow("send") << "UploadBtn";
    }

    void disabledButtonsLookDimmed() {
        QFETCH(QString, name);
        auto* button = Form().findChild<TSpeedButton*>(name);
        QVERIFY(button);
        const int scale = qRound(Ratio(*button));
        const QImage enabled = Grab(*button);
        button->setEnabled(false);
        const QImage disabled = Grab(*button);
        QCOMPARE(disabled.size(), enabled.size());

        const int white = Brightest(enabled);
        const int grey = Brightest(disabled);
        QVERIFY2(white > 230, qPrintable(QString::number(white)));
        QVERIFY2(grey < white * 6 / 10 && grey > 64, qPrintable(QString::number(grey)));

        const QList<QPoint> litEnabled = Lit(enabled);
        const QList<QPoint> litDisabled = Lit(disabled);
        for (const QPoint& point : litDisabled)
            QVERIFY2(qGray(enabled.pixel(point)) > 16, qPrintable(QString("%1,%2").arg(point.x()).arg(point.y())));
        // Most of the words' ink is still seen.
        QVERIFY2(litDisabled.size() * 10 > litEnabled.size() * 8,
                 qPrintable(QString("%1 of %2").arg(litDisabled.size()).arg(litEnabled.size())));

        if (scale < 2)
            QSKIP("the 2x drawing shows only on a screen with two device pixels to a pixel");
        const int steps = SharpStepsWithinBlocks(disabled);
        QVERIFY2(steps > 100, qPrintable(QString::number(steps)));
    }

    void longerWordsStayWithinTheButton_data() {
        QTest::addColumn<QString>("words");
        QTest::newRow("open, German") << QStringLiteral("Datei öffnen");
        QTest::newRow("help, German") << QStringLiteral("Hilfe");
        QTest::newRow("send, German") << QStringLiteral("An das Telefon senden");
        QTest::newRow("longer than any floor allows")
            << QStringLiteral("Das Logo über die serielle Leitung an das Telefon senden");
    }

    void longerWordsStayWithinTheButton() {
        QFETCH(QString, words);
        TSpeedButton& button = *Form().UploadBtn;
        const int scale = qRound(Ratio(button));
        const QRect before = InkBox(Grab(button));
        button.setText(words);

        const QImage grabbed = Grab(button);
        const QRect ink = InkBox(grabbed);
        QVERIFY(!ink.isEmpty());
        // Not clipped: clear of both edges, still right-aligned six pixels in.
        QVERIFY2(ink.left() >= 2 * scale, qPrintable(QString::number(ink.left())));
        QVERIFY(std::abs(ink.right() - before.right()) <= scale);
        QVERIFY(ink.top() > 0 && ink.bottom() < grabbed.height() - 1);
        // The words shown are these words: wider than "Send to phone"
        // exactly when they are longer.
        QCOMPARE(ink.width() > before.width(), words.size() > QStringLiteral("Send to phone").size());
        // Still legible: no smaller than the 9-pixel floor's capitals.
        QVERIFY2(ink.height() >= 6 * scale, qPrintable(QString::number(ink.height())));
    }

    void accessibleNameIsTheWords() {
        TSpeedButton button;
        button.setText(QStringLiteral("Datei öffnen"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Datei öffnen"));
    }

    void sizeHintGrowsForLongerWords() {
        TSpeedButton& button = *Form().UploadBtn;
        QCOMPARE(button.sizeHint(), QSize(150, 29));
        button.setText(QStringLiteral("An das Telefon senden"));
        QVERIFY(button.sizeHint().width() > 150);
        QCOMPARE(button.sizeHint().height(), 29);

        // At its hinted width the words are drawn as on a button with room
        // to spare, and not smaller as at the design width.
        button.resize(600, 29);
        const QRect roomy = InkBox(Grab(button));
        button.resize(button.sizeHint());
        const QRect hinted = InkBox(Grab(button));
        QCOMPARE(hinted.size(), roomy.size());
        QVERIFY(hinted.left() > 0);
        button.resize(150, 29);
        QVERIFY(InkBox(Grab(button)).height() < roomy.height());
    }

    void aboutArtworkIsDrawnAtTheScreensScale() {
        TAboutBox& about = *windows->about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* picture = about.findChild<QLabel*>(QStringLiteral("bmpAboutLogo"));
        auto* ok = about.findChild<QToolButton*>(QStringLiteral("btnOpen"));
        QVERIFY(picture && ok);
        const int scale = qRound(Ratio(about));
        const QImage grabbed = Grab(*picture);
        QCOMPARE(grabbed.size(), QSize(113, 137) * scale);

        // The crossing of the red cross, under the hidden spot at picture
        // (85, 52), 2 x 2 pixels, is pure red in every device pixel.
        const QRect crossing(QPoint(85, 52) * scale, QSize(2, 2) * scale);
        for (int y = crossing.top(); y <= crossing.bottom(); ++y)
            for (int x = crossing.left(); x <= crossing.right(); ++x)
                QCOMPARE(grabbed.pixel(x, y), qRgb(0xFF, 0x00, 0x00));

        if (scale < 2)
            QSKIP("the 2x drawing shows only on a screen with two device pixels to a pixel");
        const int steps = SharpStepsWithinBlocks(grabbed);
        QVERIFY2(steps > 200, qPrintable(QString::number(steps)));
        const int okSteps = SharpStepsWithinBlocks(Grab(*ok));
        QVERIFY2(okSteps > 50, qPrintable(QString::number(okSteps)));
    }

    // The Import window and the editor show the phone too, with the logo in
    // its display: drawn from the same artwork, at the screen's scale.
    void otherPhonesAreDrawnAtTheScreensScale() {
        QString error;
        const auto import = TImportDialog::ForPicture(kSampleLogo, error);
        QVERIFY2(import, qPrintable(error));
        import->show();
        OpenSampleLogo(Form());
        Named(Form(), "mniEdit").trigger();
        auto* editor = Form().findChild<TEditWindow*>();
        QVERIFY(editor != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(import.get()) && QTest::qWaitForWindowExposed(editor));
        // The Import window shows the phone alone, the editor the whole artwork.
        const std::pair<QWidget*, QSize> phones[] = {
            {import->findChild<QWidget*>(QStringLiteral("preview")), TPhoneDisplay::kPhoneArea.size()},
            {&Named<TPhoneDisplay>(*editor, "phone"), QSize(400, 255)}};
        for (const auto& [phone, designSize] : phones) {
            QVERIFY(phone != nullptr);
            const int scale = qRound(Ratio(*phone));
            const QImage grabbed = Grab(*phone);
            QCOMPARE(grabbed.size(), designSize * scale);
            if (scale < 2)
                continue;
            const int steps = SharpStepsWithinBlocks(grabbed);
            QVERIFY2(steps > 300,
                     qPrintable(QStringLiteral("%1: %2").arg(phone->metaObject()->className()).arg(steps)));
        }
    }
};

ZEDOVUDE_TEST_MAIN(ArtworkScaleTest)
#include "test_artwork_scale.moc"
