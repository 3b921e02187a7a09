// Attention crop against the centre crop: for each picture and the box its
// subject lies in (known from how the picture was made), the share of the
// subject that the Cover frame holds, placed by each gravity. A program that
// prints figures, not a test.
// Usage: crop_quality PICTURE X Y W H [PICTURE X Y W H ...]
#include "picture/picture_for_logo.hpp"

#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

double HeldShare(const CropRect& frame, double x, double y, double w, double h) {
    const double across = std::max(0.0, std::min(frame.Right(), x + w) - std::max(frame.x, x));
    const double down = std::max(0.0, std::min(frame.Bottom(), y + h) - std::max(frame.y, y));
    return across * down / (w * h);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    if (argc < 6 || (argc - 1) % 5 != 0) {
        std::fprintf(stderr, "usage: crop_quality PICTURE X Y W H [PICTURE X Y W H ...]\n");
        return 64;
    }
    std::printf("%-28s %12s %12s   subject held by the Cover frame\n", "picture", "centre", "attention");
    double centreSum = 0, attentionSum = 0, worstDrop = 0;
    int count = 0;
    for (int i = 1; i + 4 < argc; i += 5) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        PictureForLogo read = ReadPictureForLogo(path.toStdString());
        if (!read.picture) {
            std::fprintf(stderr, "%s\n", English(read.error).c_str());
            return 1;
        }
        const double x = std::atof(argv[i + 1]), y = std::atof(argv[i + 2]);
        const double w = std::atof(argv[i + 3]), h = std::atof(argv[i + 4]);
        const auto cover = [&](Gravity gravity) {
            return read.picture->Frame({.settings = {.fit = Fit::Cover}, .gravity = gravity});
        };
        const double centre = HeldShare(cover(Gravity::Center), x, y, w, h);
        const double attention = HeldShare(cover(Gravity::Attention), x, y, w, h);
        std::printf("%-28s %11.0f%% %11.0f%%\n", qPrintable(QFileInfo(path).fileName()), 100 * centre, 100 * attention);
        centreSum += centre;
        attentionSum += attention;
        worstDrop = std::max(worstDrop, centre - attention);
        ++count;
    }
    std::printf("%-28s %11.0f%% %11.0f%%   (worst loss against the centre: %.0f%%)\n", "mean", 100 * centreSum / count,
                100 * attentionSum / count, 100 * worstDrop);
    return 0;
}
