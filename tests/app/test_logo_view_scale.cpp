// The main window's logo preview at fractional display scales (the test runs
// under QT_SCALE_FACTOR 1.25, 1.5 and 2): every logo pixel comes out the same
// whole number of screen pixels wide and high.
#include "widgets/logo_view.hpp"
#include "logo/logo_codes.hpp"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <set>

namespace {

// Lengths of the runs of equal colour along a line of the grabbed image,
// without the first and last (the margins around the logo).
std::set<int> InnerRuns(const QImage& image, bool alongRow, int at) {
    const int length = alongRow ? image.width() : image.height();
    std::vector<int> runs;
    QRgb last = 0;
    for (int i = 0; i < length; ++i) {
        const QRgb here = alongRow ? image.pixel(i, at) : image.pixel(at, i);
        if (i == 0 || here != last)
            runs.push_back(0);
        ++runs.back();
        last = here;
    }
    if (runs.size() > 2)
        return {runs.begin() + 1, runs.end() - 1};
    return {};
}

}  // namespace

class LogoViewScaleTest : public QObject {
    Q_OBJECT

private slots:
    void logoPixelsAreEqualWholeScreenPixels() {
        // Black and white in a checkerboard of single logo pixels.
        LogoCodes codes{};
        for (int y = 0; y < kLogoHeight; ++y)
            for (int x = 0; x < kLogoWidth; ++x)
                codes[static_cast<std::size_t>(y * kLogoWidth + x)] = (x + y) % 2 == 0 ? 3 : 0;
        QWidget window;
        window.setStyleSheet("background: #FF0000");  // margins unlike either grey
        TLogoView view(&window);
        view.setGeometry(33, 131, kLogoWidth, kLogoHeight);
        view.SetPicture(ImageOf(codes));
        window.resize(200, 250);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage grabbed = view.grab().toImage();
        const qreal ratio = view.devicePixelRatioF();
        const int scale = std::max(1, static_cast<int>(std::floor(ratio + 1e-6)));
        const int middleRow = grabbed.height() / 2, middleColumn = grabbed.width() / 2;
        QCOMPARE(InnerRuns(grabbed, true, middleRow), std::set<int>{scale});
        QCOMPARE(InnerRuns(grabbed, false, middleColumn), std::set<int>{scale});
    }
};

QTEST_MAIN(LogoViewScaleTest)
#include "test_logo_view_scale.moc"
