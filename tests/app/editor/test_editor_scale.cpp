// The editor's canvas at fractional display scales (the test runs under
// QT_SCALE_FACTOR 1.25, 1.5 and 2), read back from what it paints in device
// pixels: every grid line the same whole number of device pixels wide (1 at
// 1.25 and 1.5, 2 at 2).
#include "app/editor/edit_widgets.hpp"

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

int WholeScale(qreal ratio) {
    return std::max(1, static_cast<int>(std::floor(ratio + 1e-6)));
}

}  // namespace

class EditorScaleTest : public QObject {
    Q_OBJECT

private slots:
    void gridLinesAreEvenWholeDevicePixels();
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

QTEST_MAIN(EditorScaleTest)
#include "test_editor_scale.moc"
