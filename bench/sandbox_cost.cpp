// What the decoder process costs a window over decoding in the window's own
// process, which has Qt loaded already: the same pictures read both ways,
// alternately, and the medians side by side. A window keeps a decoder
// started ahead (KeepDecoderReady) and reads pictures seconds apart, so
// here too a decoder is kept ready and the reads pause between them; the
// difference is then the hand-over, the plugin's load, the lock-down and
// the transfer. The cost of a decoder started for the read is shown beside
// it.
// Usage: sandbox_cost PICTURE... (prints a line per picture)
#include "picture/picture_file.hpp"
#include "picture/picture_reader.hpp"

#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Read>
double Milliseconds(Read read) {
    const auto start = Clock::now();
    const PictureRead result = read();
    const double taken = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return result.grey ? taken : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    constexpr int kRuns = 21;
    constexpr auto kPause = std::chrono::milliseconds(250);  // a user between two pictures
    std::printf("%-28s %12s %12s %12s %20s\n", "picture", "in-process", "sandboxed", "cost", "cost (started now)");
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        const QByteArray bytes = file.readAll();
        const std::string copy(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        const QString name = file.fileName();
        // Started for the read: both ways back to back.
        std::vector<double> inside, cold;
        for (int run = 0; run < kRuns; ++run) {
            inside.push_back(Milliseconds([&] { return DecodePicture(bytes, name); }));
            cold.push_back(Milliseconds([&] { return ReadPictureBytes(copy, argv[i]); }));
        }
        // Started ahead: both ways after the same pause, which leaves the
        // caches as cool for one as for the other.
        std::vector<double> pausedInside, ready;
        for (int run = 0; run < kRuns; ++run) {
            KeepDecoderReady();
            std::this_thread::sleep_for(kPause);
            pausedInside.push_back(Milliseconds([&] { return DecodePicture(bytes, name); }));
            std::this_thread::sleep_for(kPause);
            ready.push_back(Milliseconds([&] { return ReadPictureBytes(copy, argv[i]); }));
        }
        if (Median(inside) < 0 || Median(cold) < 0 || Median(pausedInside) < 0 || Median(ready) < 0)
            return 1;
        const std::string shown = std::filesystem::path(argv[i]).filename().string();
        std::printf("%-28s %9.1f ms %9.1f ms %9.1f ms %17.1f ms\n", shown.c_str(), Median(pausedInside), Median(ready),
                    Median(ready) - Median(pausedInside), Median(cold) - Median(inside));
    }
    return 0;
}
