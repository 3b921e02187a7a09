// The phone display at the display scale the test runs under (QT_SCALE_FACTOR
// 1, 1.25, 1.5 and 2), the whole artwork and the phone alone, read back from
// what it paints in device pixels: the logo given is there pixel for pixel,
// each logo pixel the same whole number of device pixels (1 at 1.25 and 1.5,
// 2 at 2), on the phone's display: filling it exactly at 1x and 2x, centred
// on it, less than a device pixel off, at the scales between. With the logo
// hidden the bare display shows.
#include "widgets/phone_display.hpp"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

Q_DECLARE_METATYPE(TPhoneDisplay::Shown)

namespace {

// Where the display lies in the artwork, in its design-size pixels, and the
// display's own colour there.
constexpr QRect kDisplay{33, 131, 100, 58};
constexpr QRgb kDisplayGreen = 0xFFA9B89Cu;

// The phone's four greys, by code.
constexpr QRgb kGreys[] = {0xFFFFFFFFu, 0xFFC0C0C0u, 0xFF808080u, 0xFF000000u};

LogoCodes RandomCodes() {
    std::mt19937 random(37);
    std::uniform_int_distribution<int> code(0, 3);
    LogoCodes codes{};
    for (auto& cell : codes)
        cell = static_cast<std::uint8_t>(code(random));
    return codes;
}

// Whether the logo lies in the image with its top-left device pixel at `at`,
// each logo pixel a side x side block of its grey.
bool LogoAt(const QImage& image, QPoint at, int side, const LogoCodes& codes) {
    if (!image.rect().contains(QRect(at, QSize(kLogoWidth, kLogoHeight) * side)))
        return false;
    for (int y = 0; y < kLogoHeight * side; ++y)
        for (int x = 0; x < kLogoWidth * side; ++x)
            if (image.pixel(at + QPoint(x, y)) !=
                kGreys[codes[static_cast<std::size_t>(y / side * kLogoWidth + x / side)]])
                return false;
    return true;
}

// Every top-left device pixel near `around` where the logo lies.
std::vector<QPoint> PlacesOf(const QImage& image, QRect around, int side, const LogoCodes& codes) {
    std::vector<QPoint> places;
    const QRect search = around.adjusted(-2, -2, 2 - kLogoWidth * side, 2 - kLogoHeight * side);
    for (int y = search.top(); y <= search.bottom(); ++y)
        for (int x = search.left(); x <= search.right(); ++x)
            if (LogoAt(image, {x, y}, side, codes))
                places.emplace_back(x, y);
    return places;
}

// The display in the grabbed device pixels, rounded outward.
QRect DeviceDisplay(QPoint origin, qreal ratio) {
    const QRectF exact(QPointF(origin) * ratio, QSizeF(kDisplay.size()) * ratio);
    return QRect(
        QPoint(static_cast<int>(std::floor(exact.left())), static_cast<int>(std::floor(exact.top()))),
        QPoint(static_cast<int>(std::ceil(exact.right())) - 1, static_cast<int>(std::ceil(exact.bottom())) - 1));
}

}  // namespace

class PhoneDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void logoLiesOnTheDisplayInWholeDevicePixels_data();
    void logoLiesOnTheDisplayInWholeDevicePixels();
    void hiddenLogoLeavesTheBareDisplay_data() { logoLiesOnTheDisplayInWholeDevicePixels_data(); }
    void hiddenLogoLeavesTheBareDisplay();
};

void PhoneDisplayTest::logoLiesOnTheDisplayInWholeDevicePixels_data() {
    QTest::addColumn<TPhoneDisplay::Shown>("shown");
    QTest::addColumn<QPoint>("origin");  // of the display in the control
    QTest::newRow("whole artwork") << TPhoneDisplay::Shown::WholeArtwork << kDisplay.topLeft();
    // The phone starts three pixels into the artwork.
    QTest::newRow("phone alone") << TPhoneDisplay::Shown::PhoneAlone << kDisplay.topLeft() - QPoint(3, 0);
}

void PhoneDisplayTest::logoLiesOnTheDisplayInWholeDevicePixels() {
    QFETCH(TPhoneDisplay::Shown, shown);
    QFETCH(QPoint, origin);
    const LogoCodes codes = RandomCodes();
    TPhoneDisplay display(nullptr, shown);
    display.SetCodes(codes);
    display.show();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    const QImage grabbed = display.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = display.devicePixelRatioF();
    // The most device pixels every logo pixel can have alike.
    const int side = std::max(1, static_cast<int>(std::floor(ratio + 1e-6)));
    const QRect device = DeviceDisplay(origin, ratio);

    const std::vector<QPoint> places = PlacesOf(grabbed, device, side, codes);
    QCOMPARE(places.size(), std::size_t{1});
    const QPoint at = places.front();
    if (side == ratio) {
        // The display exactly, its frame's near-black just outside.
        QCOMPARE(at, origin * side);
        for (const QPoint outside :
             {at - QPoint(1, 0), at - QPoint(0, 1), at + QPoint(kLogoWidth * side, kLogoHeight * side - 1),
              at + QPoint(kLogoWidth * side - 1, kLogoHeight * side)})
            QVERIFY2(qGray(grabbed.pixel(outside)) < 40, qPrintable(QString::number(grabbed.pixel(outside), 16)));
        return;
    }
    // Centred on the display, less than a device pixel off; its green all around.
    const QSizeF room = QSizeF(kDisplay.size()) * ratio - QSizeF(kDisplay.size()) * side;
    const QPointF centred = QPointF(origin) * ratio + QPointF(room.width(), room.height()) / 2;
    QVERIFY2(std::abs(at.x() - centred.x()) < 1 && std::abs(at.y() - centred.y()) < 1,
             qPrintable(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y())));
    const QRect logo(at, QSize(kLogoWidth, kLogoHeight) * side);
    for (const QPoint outside :
         {QPoint(logo.left() - 1, logo.center().y()), QPoint(logo.right() + 1, logo.center().y()),
          QPoint(logo.center().x(), logo.top() - 1), QPoint(logo.center().x(), logo.bottom() + 1)})
        QCOMPARE(grabbed.pixel(outside), kDisplayGreen);
}

void PhoneDisplayTest::hiddenLogoLeavesTheBareDisplay() {
    QFETCH(TPhoneDisplay::Shown, shown);
    QFETCH(QPoint, origin);
    TPhoneDisplay display(nullptr, shown);
    LogoCodes black{};
    black.fill(3);
    display.SetCodes(black);
    display.Logo()->hide();
    display.show();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    const QImage grabbed = display.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Inside the edges, which the smoothing between 1x and 2x may soften.
    const QRect inside = DeviceDisplay(origin, display.devicePixelRatioF()).adjusted(2, 2, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            QCOMPARE(grabbed.pixel(x, y), kDisplayGreen);
}

QTEST_MAIN(PhoneDisplayTest)
#include "test_phone_display.moc"
