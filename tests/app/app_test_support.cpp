#include "tests/app/app_test_support.hpp"

#include "app/QLMain.hpp"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTest>

bool MakeBmp(const QString& path, int width, int height, int bitsPerPixel, const QStringList& draw) {
    QProcess convert;
    QProcess ppmtobmp;
    convert.setStandardOutputProcess(&ppmtobmp);
    ppmtobmp.setStandardOutputFile(path);
    QStringList arguments{"-size", QString("%1x%2").arg(width).arg(height), "xc:white", "+antialias"};
    arguments += draw;
    arguments += {"-depth", "8", "ppm:-"};
    ppmtobmp.start("ppmtobmp", {"-quiet", "-bpp", QString::number(bitsPerPixel)});
    convert.start("convert", arguments);
    const bool drawn = convert.waitForFinished(20000) && convert.exitCode() == 0;
    return drawn && ppmtobmp.waitForFinished(20000) && ppmtobmp.exitStatus() == QProcess::NormalExit &&
           ppmtobmp.exitCode() == 0;
}

bool MakeBrokenBmp(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A file header whose info header is cut short.
    return file.write(QByteArray("BM\x40\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00", 16)) == 16;
}

BoxWatcher::BoxWatcher(const TForm1* form) : form(form) {
    connect(&timer, &QTimer::timeout, this, &BoxWatcher::Poll);
    timer.start(10);
}

void BoxWatcher::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
        if (onOtherModal)
            onOtherModal(modal);
        return;
    }
    BoxSeen entry;
    entry.title = box->windowTitle();
    entry.text = box->text();
    entry.details = box->detailedText();
    entry.icon = box->icon();
    if (form != nullptr) {
        entry.statusText = form->StatusText();
        entry.progressVisible = !form->ProgressBar->isHidden();
        entry.progressValue = form->ProgressBar->value();
        entry.cursor = form->cursor().shape();
    }
    seen.push_back(entry);
    if (whileBoxIsUp) {
        timer.stop();  // no second look at the same box from a nested loop
        whileBoxIsUp(*box);
        timer.start(10);
        if (!box->isVisible())
            return;  // answered there
    }
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

PhoneSim::PhoneSim(const QStringList& options, const char* port)
    : variable(QByteArray("ZEDOVUDE_") + QByteArray(port).toUpper()) {
    process.setProgram(ULO_SIM);
    process.setArguments(options);
    process.start();
    if (!process.waitForStarted(5000))
        return;
    while (!process.canReadLine() && process.waitForReadyRead(5000)) {
    }
    devicePath = QString::fromLocal8Bit(process.readLine()).trimmed();
    qputenv(variable.constData(), devicePath.toLocal8Bit());
}

PhoneSim::~PhoneSim() {
    StopAndLog();
}

QString PhoneSim::Log() {
    log += QString::fromLocal8Bit(process.readAllStandardError());
    return log;
}

QString PhoneSim::StopAndLog() {
    qunsetenv(variable.constData());
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    return Log();
}

namespace {

bool Forget(TestWindows::Settings settings) {
    if (settings == TestWindows::ForgetSettings)
        QSettings().clear();
    return true;
}

}  // namespace

TestWindows::TestWindows(Settings settings)
    : forgotten(Forget(settings)), form(std::make_unique<TForm1>()), about(std::make_unique<TAboutBox>(form.get())),
      guidelines(std::make_unique<TQLGuidelines>(form.get())) {
    Form1 = form.get();
    AboutBox = about.get();
    QLGuidelines = guidelines.get();
    form->show();
    form->activateWindow();
}

TestWindows::~TestWindows() {
    QLGuidelines = nullptr;
    AboutBox = nullptr;
    Form1 = nullptr;
}

void OpenSampleLogo(TForm1& form) {
    form.SetFileChooser([] { return std::optional<QString>(kSampleLogo); });
    form.OpenLogo();
    QVERIFY(!form.LogoBMP->isHidden());
}

void WaitForTransfer(const TForm1& form) {
    QTRY_VERIFY_WITH_TIMEOUT(!form.TransferRunning(), 60000);
}
