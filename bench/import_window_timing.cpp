// Time of a crop frame move in the real Import window on a picture decoded
// whole at 6000 x 4000 (a PNG that ImageMagick writes): the arrow key, the
// re-render of the logo, the phone view, the enlarged logo and the repaint
// of the picture with its frame. The aim is under 5 ms a move. A program
// that prints figures, not a test.
// Usage: import_window_timing
#include "app/import/crop_view.hpp"
#include "app/import/import_dialog.hpp"
#include "picture/picture_reader.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString picture = dir.filePath("big.png");
    // A colour ramp with a few discs, 8 bits a sample: quick to make.
    if (QProcess::execute("/usr/bin/convert", {"-size", "6000x4000", "gradient:#6FA8DC-#3B5E2B", "-fill", "#E2B696",
                                               "-draw", "circle 1500,1200 1500,500", "-fill", "#3050A0", "-draw",
                                               "circle 4200,2600 4200,1500", "-depth", "8", picture}) != 0) {
        std::fprintf(stderr, "import_window_timing: ImageMagick could not make the picture\n");
        return 1;
    }
    QElapsedTimer opening;
    opening.start();
    const bool read = ReadPicture(picture.toStdString()).grey.has_value();
    const double reading = static_cast<double>(opening.nsecsElapsed()) / 1e6;
    opening.restart();
    QString error;
    const auto dialog = TImportDialog::ForPicture(picture, error);
    if (!dialog) {
        std::fprintf(stderr, "import_window_timing: %s\n", qPrintable(error));
        return 1;
    }
    dialog->show();
    QApplication::processEvents();
    const double opened = static_cast<double>(opening.nsecsElapsed()) / 1e6;
    if (!read)
        return 1;
    auto* view = dialog->findChild<TCropView*>("picture");
    // A move: the key, then the event loop's pass that paints what changed.
    std::vector<double> moves;
    std::vector<double> renders;
    std::vector<double> cpu;  // the machine may be shared: the processor time spent, beside the wall clock
    for (int i = 0; i < 200; ++i) {
        QKeyEvent key(QEvent::KeyPress, i % 40 < 20 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QElapsedTimer timer;
        timer.start();
        const std::clock_t started = std::clock();
        QApplication::sendEvent(view, &key);
        renders.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
        moves.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(1e3 * static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC);
    }
    std::sort(moves.begin(), moves.end());
    std::sort(renders.begin(), renders.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf(
        "Import window, 6000 x 4000 PNG: the picture read in %.0f ms; the window opened (read again, attention\n"
        "  crop, working copy, first render) in %.0f ms\n",
        reading, opened);
    std::printf("  frame move, logo re-rendered and phone view set: median %.2f ms, worst %.2f ms\n",
                renders[renders.size() / 2], renders.back());
    std::printf("  frame move with repaint: median %.2f ms, 90th percentile %.2f ms, worst %.2f ms (aim: under 5 ms)\n",
                moves[moves.size() / 2], moves[moves.size() * 9 / 10], moves.back());
    std::printf("  processor time of a move with repaint: median %.2f ms, 90th percentile %.2f ms\n",
                cpu[cpu.size() / 2], cpu[cpu.size() * 9 / 10]);
    return 0;
}
