// The editor's canvas and phone at fractional display scales (the test runs
// under QT_SCALE_FACTOR 1.25, 1.5 and 2), read back from what they paint in
// device pixels: every grid line and every logo pixel in the phone the same
// whole number of device pixels wide (1 at 1.25 and 1.5, 2 at 2).
#include "app/editor/edit_widgets.hpp"
#include "widgets/artwork.hpp"
#include "widgets/code_image.hpp"

#include <QTest>

#include <cmath>
#include <set>
#include <vector>

namespace {

struct Run {
    QRgb colour;
    int length;
};

// The runs of equal colour along a row (or column) of the image, from `from`
// up to but not including `to`.
std::vector<Run> Runs(const QImage& image, bool alongRow, int at, int from, int to) {
    std::vector<Run> runs;
    for (int i = from; i < to; ++i) {
        const QRgb here = alongRow ? image.pixel(i, at) : image.pixel(at, i);
        if (runs.empty() || runs.back().colour != here)
            runs.push_back({here, 0});
        ++runs.back().length;
    }
    return runs;
}

LogoCodes Checkerboard() {
    LogoCodes codes{};
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            codes[static_cast<std::size_t>(y * kLogoWidth + x)] = (x + y) % 2 == 0 ? 3 : 0;
    return codes;
}

int WholeScale(qreal ratio) {
    return std::max(1, static_cast<int>(std::floor(ratio + 1e-6)));
}

}  // namespace

class EditorScaleTest : public QObject {
    Q_OBJECT

private slots:
    void gridLinesAreEvenWholeDevicePixels();
    void phoneShowsLogoPixelsInWholeDevicePixels();
};

void EditorScaleTest::gridLinesAreEvenWholeDevicePixels() {
    TCanvasView view;
    view.SetCodes(LogoCodes{});  // all white: only the grid shows
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage grabbed = view.grab().toImage();
    const qreal ratio = view.devicePixelRatioF();
    QVERIFY2(ratio > 1, "run under QT_SCALE_FACTOR");
    const QRgb white = grabbed.pixel(1, 1);
    // Across the middle of a row of squares, and down the middle of a column.
    for (const bool alongRow : {true, false}) {
        const int cells = alongRow ? kLogoWidth : kLogoHeight;
        const int at = static_cast<int>((10.5 * view.Zoom()) * ratio);
        const int length = alongRow ? grabbed.width() : grabbed.height();
        std::set<int> lineWidths;
        int lines = 0;
        for (const Run& run : Runs(grabbed, alongRow, at, 0, length))
            if (run.colour != white)
                lineWidths.insert(run.length), ++lines;
        QCOMPARE(lines, cells - 1);
        QCOMPARE(lineWidths, std::set<int>{WholeScale(ratio)});
    }
}

void EditorScaleTest::phoneShowsLogoPixelsInWholeDevicePixels() {
    TPhonePreview phone;
    phone.SetCodes(Checkerboard());
    phone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&phone));
    const QImage grabbed = phone.grab().toImage();
    const qreal ratio = phone.devicePixelRatioF();
    const QRect display =
        QRectF(QPointF(kPhoneDisplayOrigin) * ratio, QSizeF(kLogoWidth, kLogoHeight) * ratio).toRect();
    const std::set<QRgb> greys{0xFF000000u | CodeColour(0), 0xFF000000u | CodeColour(3)};
    for (const bool alongRow : {true, false}) {
        const int at = alongRow ? display.center().y() : display.center().x();
        std::vector<Run> runs = alongRow ? Runs(grabbed, true, at, display.left(), display.right() + 1)
                                         : Runs(grabbed, false, at, display.top(), display.bottom() + 1);
        // The checkerboard: the longest stretch of runs in its two greys,
        // without its first and last run (which may meet the display's own
        // colour).
        std::vector<Run> board, stretch;
        for (const Run& run : runs) {
            if (greys.contains(run.colour))
                stretch.push_back(run);
            else
                stretch.clear();
            if (stretch.size() > board.size())
                board = stretch;
        }
        const int cells = alongRow ? kLogoWidth : kLogoHeight;
        QVERIFY2(static_cast<int>(board.size()) >= cells - 2, qPrintable(QString::number(board.size())));
        std::set<int> lengths;
        for (auto run = board.begin() + 1; run + 1 != board.end(); ++run)
            lengths.insert(run->length);
        QCOMPARE(lengths, std::set<int>{WholeScale(ratio)});
    }
}

QTEST_MAIN(EditorScaleTest)
#include "test_editor_scale.moc"
