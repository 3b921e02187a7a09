// What the decoder process costs a window over decoding in the window's own
// process, which has Qt loaded already: the same pictures read both ways,
// alternately, and the medians side by side. The difference is the spawn,
// the child's start with its libraries, the lock-down and the transfer.
// Usage: sandbox_cost PICTURE... (prints a line per picture)
#include "picture/picture_file.hpp"
#include "picture/picture_reader.hpp"

#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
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
    std::printf("%-28s %12s %12s %12s\n", "picture", "in-process", "sandboxed", "cost");
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        const QByteArray bytes = file.readAll();
        const std::string copy(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        const QString name = file.fileName();
        std::vector<double> inside, outside;
        for (int run = 0; run < kRuns; ++run) {
            inside.push_back(Milliseconds([&] { return DecodePicture(bytes, name); }));
            outside.push_back(Milliseconds([&] { return ReadPictureBytes(copy, argv[i]); }));
        }
        if (Median(inside) < 0 || Median(outside) < 0)
            return 1;
        const std::string shown = std::filesystem::path(argv[i]).filename().string();
        std::printf("%-28s %9.1f ms %9.1f ms %9.1f ms\n", shown.c_str(), Median(inside), Median(outside),
                    Median(outside) - Median(inside));
    }
    return 0;
}
