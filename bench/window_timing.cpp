// How the real main window fares during uploads to ulo-sim, offscreen: the
// largest gap between the ticks of a 10 ms timer while a whole upload runs,
// and the time from Escape to a port that another program can open, during
// the line-speed search of a silent phone. A program that prints figures,
// not a test. Usage: window_timing [RUNS]
#include "tests/app/app_test_support.hpp"

#include "port/port_rs232.hpp"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace {

const QString kSample = QStringLiteral(ZEDOVUDE_SOURCE_DIR "/assets/sample-logo.bmp");

// The Open command, the sample's path typed into its dialog.
bool OpenSample(TForm1& form) {
    const FileDialogAnswer answer(kSample);
    form.OpenLogo();
    return DocumentOf(form).Loaded();
}

bool PortIsFree(const QString& device) {
    cPortRS232 other;
    return other.Open(device.toLocal8Bit().constData());
}

// The largest gap, in ms, between ticks of a 10 ms timer during one upload;
// -1 when the upload could not be run.
qint64 LargestGapDuringUpload() {
    PhoneSim phone({});
    TestWindows windows;
    TForm1& form = *windows.form;
    if (!phone.Started() || !QTest::qWaitForWindowActive(&form) || !OpenSample(form))
        return -1;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 largest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        largest = std::max(largest, now - last);
        last = now;
    });
    clock.start();
    ticker.start(10);
    form.SendLogo();
    while (TransferRunning(form) && clock.elapsed() < 60000)
        QTest::qWait(10);
    ticker.stop();
    return StatusOf(form) == QStringLiteral("Ready.") ? largest : -1;
}

// Milliseconds from Escape, during the search for a silent phone, until the
// port opens for another program; -1 when it did not within 5 s.
double EscapeToFreePort() {
    PhoneSim phone({"--silent"});
    TestWindows windows;
    TForm1& form = *windows.form;
    if (!phone.Started() || !QTest::qWaitForWindowActive(&form) || !OpenSample(form))
        return -1;
    form.SendLogo();
    QTest::qWait(1500);  // inside the search, waiting for an answer
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(&form, Qt::Key_Escape);
    const auto deadline = start + std::chrono::seconds(5);
    bool free = false;
    while (!(free = PortIsFree(phone.DevicePath())) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    while (TransferRunning(form))
        QTest::qWait(10);
    return free ? took.count() : -1;
}

void Print(const char* what, std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    std::printf("%-48s", what);
    for (const double figure : figures)
        std::printf(" %7.1f", figure);
    std::printf("  (ms, sorted)\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);  // the settings stay away from the user's
    ZedovudeApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    std::vector<double> gaps;
    std::vector<double> escapes;
    for (int run = 0; run < runs; ++run) {
        gaps.push_back(static_cast<double>(LargestGapDuringUpload()));
        escapes.push_back(EscapeToFreePort());
    }
    Print("window: largest gap of a 10 ms timer, upload", gaps);
    Print("window: Escape to a free port", escapes);
    const bool failed = std::any_of(gaps.begin(), gaps.end(), [](double g) { return g < 0; }) ||
                        std::any_of(escapes.begin(), escapes.end(), [](double e) { return e < 0; });
    if (failed)
        std::printf("window: some runs failed (-1)\n");
    return failed ? 1 : 0;
}
