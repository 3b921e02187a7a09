/*
 * Lets a test work the program's real windows as a user would and judge them by what they show. A
 * modal box or dialog holds the test inside an event loop, so the helpers that answer one run from
 * 10 ms timers that go on firing there, and they must exist before the call that opens it. What a
 * window shows is read back from a grabbed picture, whose device pixels are converted by its pixel
 * ratio. The document, the file service and the transfer presenter are looked up among the main
 * window's children, and a missing one ends the program.
 */
#include "tests/app/app_test_support.hpp"

#include "app/QLMain.hpp"
#include "app/main_window/transfer_presenter.hpp"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QtMath>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <cstdlib>
#include <map>

bool MakeBmp(const QString& path, int width, int height, int bitsPerPixel, const QStringList& draw) {
    QProcess convert;
    QProcess ppmtobmp;
    // Joined before either program starts, as QProcess needs: the picture passes as PPM from one
    // to the other with no file between.
    convert.setStandardOutputProcess(&ppmtobmp);
    ppmtobmp.setStandardOutputFile(path);
    // ImageMagick's settings act on the operators after them, so +antialias stands ahead of the
    // drawing arguments and keeps their edges free of in-between colours.
    QStringList arguments{"-size", QString("%1x%2").arg(width).arg(height), "xc:white", "+antialias"};
    arguments += draw;
    arguments += {"-depth", "8", "ppm:-"};
    ppmtobmp.start("ppmtobmp", {"-quiet", "-bpp", QString::number(bitsPerPixel)});
    convert.start("convert", arguments);
    const bool drawn = convert.waitForFinished(20000) && convert.exitCode() == 0;
    // An exit code means something only after a normal exit, so a crash is looked for first.
    return drawn && ppmtobmp.waitForFinished(20000) && ppmtobmp.exitStatus() == QProcess::NormalExit &&
           ppmtobmp.exitCode() == 0;
}

// The length is passed along because the bytes hold zeros, at which a plain C string would end. A
// short write counts as failure.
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
        // The timer keeps running here, so the callback is called again at each poll for as long
        // as that window stays up.
        if (onOtherModal)
            onOtherModal(modal);
        return;
    }
    BoxSeen entry;
    entry.title = box->windowTitle();
    entry.text = box->text();
    entry.reason = box->informativeText();
    entry.details = box->detailedText();
    entry.icon = box->icon();
    // Read while the box is still up, since the window may change as soon as it is answered.
    if (form != nullptr) {
        entry.statusText = StatusOf(*form);
        entry.progressVisible = !form->ProgressBar->isHidden();
        entry.progressValue = form->ProgressBar->value();
        entry.cursor = form->cursor().shape();
    }
    // Recorded before the callback runs, so the callback finds its own box as the last entry.
    seen.push_back(entry);
    if (whileBoxIsUp) {
        timer.stop();  // no second look at the same box from a nested loop
        whileBoxIsUp(*box);
        timer.start(10);
        // The box is still used after the callback, which may answer it but must not destroy it.
        if (!box->isVisible())
            return;  // answered there
    }
    // A box without an OK button is rejected instead, so that its modal loop ends in either case.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

// Needs at least one answer, since Poll always picks an element of the list.
FileDialogAnswer::FileDialogAnswer(std::vector<std::optional<QString>> answers) : answers(std::move(answers)) {
    connect(&timer, &QTimer::timeout, this, &FileDialogAnswer::Poll);
    timer.start(10);
}

void FileDialogAnswer::Poll() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->property("answered").toBool())
        return;
    // Marked before anything else happens: the dialog stays up over several polls, and whileUp may
    // turn the event loop, yet it must be recorded and answered once.
    dialog->setProperty("answered", true);
    const QString folder = dialog->directory().absolutePath();
    const QStringList offered = dialog->selectedFiles();
    seen.push_back({dialog->objectName(), dialog->windowTitle(), folder, offered.value(0)});
    if (whileUp)
        whileUp(*dialog);
    // The new entry is already counted. With two answers the first dialog takes index min(1, 2) -
    // 1 = 0, and a third takes min(3, 2) - 1 = 1, the last answer again.
    const std::optional<QString> answer = answers[std::min(seen.size(), answers.size()) - 1];
    if (!answer) {
        dialog->reject();
        return;
    }
    // This is the object name of the line edit in Qt's own file dialog; a native dialog has none.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr)
        qFatal("the file dialog has no file name box");
    name->setFocus();
    name->setText(*answer);
    // Queued: a question the dialog asks then finds this poll done.
    QMetaObject::invokeMethod(
        name, [name] { QTest::keyClick(name, Qt::Key_Return); }, Qt::QueuedConnection);
}

PhoneSim::PhoneSim(const QStringList& options, const char* port)
    : variable(QByteArray("ZEDOVUDE_") + QByteArray(port).toUpper()) {
    // An unset variable and one set to nothing are kept apart, so each can be put back as it was.
    if (qEnvironmentVariableIsSet(variable.constData()))
        before = qgetenv(variable.constData());
    process.setProgram(ULO_SIM);
    process.setArguments(options);
    process.start();
    // When the simulator does not start, the device path stays empty, which Started() reports, and
    // the variable is left alone.
    if (!process.waitForStarted(5000))
        return;
    // The first line of output is the device path. It may come in pieces, so this waits for the
    // whole line, at most 5 seconds for each piece.
    while (!process.canReadLine() && process.waitForReadyRead(5000)) {
    }
    devicePath = QString::fromLocal8Bit(process.readLine()).trimmed();
    qputenv(variable.constData(), devicePath.toLocal8Bit());
}

PhoneSim::~PhoneSim() {
    StopAndLog();
}

QString PhoneSim::Log() {
    // Reading empties the process's buffer, so the text is gathered in a member and each call
    // returns everything since the start.
    log += QString::fromLocal8Bit(process.readAllStandardError());
    return log;
}

// May be called by a test and then again by the destructor: the second time the process is no
// longer running, and the log gathered so far is kept.
QString PhoneSim::StopAndLog() {
    if (before)
        qputenv(variable.constData(), *before);
    else
        qunsetenv(variable.constData());
    if (process.state() != QProcess::NotRunning) {
        // Asked to end first, and killed only when it has not gone after 5 seconds.
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    return Log();
}

namespace {

// Returns true whatever the choice, so that the call can initialise `forgotten`. That member is
// declared ahead of the form, so the clearing is done before the form's constructor runs.
bool Forget(TestWindows::Settings settings) {
    if (settings == TestWindows::ForgetSettings)
        QSettings().clear();
    return true;
}

}  // namespace

LogoCodes CanvasCodes(TCanvasView& canvas) {
    const QImage shown = canvas.grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    LogoCodes codes{};
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x) {
            // The canvas gives the centre in logical pixels and the picture is in device pixels:
            // at a ratio of 2, the centre (10, 6) is read at (20, 12).
            const QPoint centre = canvas.CentreOf({x, y}) * ratio;
            std::uint8_t code = 255;
            // The mask drops the alpha byte, leaving the plain colour.
            switch (shown.pixel(centre) & 0xFFFFFF) {
            case 0xFFFFFF: code = 0; break;
            case 0xC0C0C0: code = 1; break;
            case 0x808080: code = 2; break;
            case 0x000000: code = 3; break;
            default: break;
            }
            codes[static_cast<std::size_t>(y * kLogoWidth + x)] = code;
        }
    return codes;
}

std::optional<Rect> CanvasSelection(TCanvasView& canvas) {
    // The frame's blue dashes lie on all four of its edges.
    const QImage shown = canvas.grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    // A null rectangle united with another gives the other, so the first blue pixel sets the box
    // and later ones widen it.
    QRect dashes;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) == 0x2060E0)
                dashes |= QRect(x, y, 1, 1);
    if (dashes.isEmpty())
        return std::nullopt;
    const int zoom = canvas.Zoom();
    // Device pixels become logical ones by the ratio, then squares by the zoom. With ratio 2 and
    // zoom 8, dashes from 32 to 79 give left 16 / 8 = 2 and right (39 + 1) / 8 = 5, three squares
    // wide. The 1 is added because QRect's right and bottom are the last pixel inside.
    const int left = qFloor(dashes.left() / ratio) / zoom;
    const int top = qFloor(dashes.top() / ratio) / zoom;
    const int right = (qFloor(dashes.right() / ratio) + 1) / zoom;
    const int bottom = (qFloor(dashes.bottom() / ratio) + 1) / zoom;
    return Rect{left, top, right - left, bottom - top};
}

TLogoDocumentModel& DocumentOf(const TForm1& form) {
    // findChild on a const form still gives a child that can be changed, so callers may edit the
    // document through it.
    auto* document = form.findChild<TLogoDocumentModel*>();
    if (document == nullptr)
        qFatal("the main window has no logo document");
    return *document;
}

TLogoFiles& FilesOf(const TForm1& form) {
    auto* files = form.findChild<TLogoFiles*>();
    if (files == nullptr)
        qFatal("the main window has no file service");
    return *files;
}

bool TransferRunning(const TForm1& form) {
    const auto* transfer = form.findChild<TTransferPresenter*>();
    if (transfer == nullptr)
        qFatal("the main window has no transfer presenter");
    return transfer->Running();
}

QString StatusOf(const TForm1& form) {
    return form.StatusBar->currentMessage();
}

// The two other windows are children of the form and also owned here. Members are destroyed in
// reverse order, so both go before the form; declared the other way round, the form would delete
// them first and they would be deleted twice.
TestWindows::TestWindows(Settings settings)
    : forgotten(Forget(settings)), form(std::make_unique<TForm1>()), about(std::make_unique<TAboutBox>(form.get())),
      guidelines(std::make_unique<TQLGuidelines>(form.get())) {
    Form1 = form.get();
    AboutBox = about.get();
    QLGuidelines = guidelines.get();
    form->show();
    form->activateWindow();
    strayBoxes.setInterval(500);
    QObject::connect(&strayBoxes, &QTimer::timeout, [seen = std::map<QMessageBox*, int>()]() mutable {
        constexpr int kPatience = 60;  // looks, half a second apart
        // Built anew at each look from the boxes visible now, so one seen to be gone starts again
        // from 1 when it comes back.
        std::map<QMessageBox*, int> now;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible())
                continue;
            now[box] = seen.count(box) ? seen[box] + 1 : 1;
            if (now[box] == kPatience) {
                qWarning("A box stayed up unanswered and was closed: %s %s", qPrintable(box->text()),
                         qPrintable(box->informativeText()));
                box->reject();
            }
        }
        seen = std::move(now);
    });
    strayBoxes.start();
}

TestWindows::~TestWindows() {
    // The globals are cleared before the members are destroyed, so they never point at a window
    // that is gone.
    QLGuidelines = nullptr;
    AboutBox = nullptr;
    Form1 = nullptr;
}

namespace {

// The smallest rectangle holding every pixel darker than mid-grey: dark
// text's ink on a light ground.
QRect InkBox(const QImage& picture) {
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The text's ink in the font, drawn at the given device pixel ratio with room
// all round.
QSize InkWithRoom(const QString& text, const QFont& font, qreal ratio) {
    const QFontMetrics metrics(font);
    // The image is sized in device pixels, while painting is in logical ones once the ratio is
    // set. Text 100 wide and 15 high at ratio 2 gets 120 x 45 logical, 240 x 90 device pixels.
    QImage room(QSize(metrics.horizontalAdvance(text) + 20, 3 * metrics.height()) * ratio, QImage::Format_RGB32);
    room.setDevicePixelRatio(ratio);
    room.fill(Qt::white);
    QPainter painter(&room);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(), room.deviceIndependentSize().toSize()), Qt::AlignCenter, text);
    // Painting has to be finished before the image's pixels are read.
    painter.end();
    return InkBox(room).size();
}

bool SameInk(QSize shown, QSize drawn) {
    // Compares sizes only, so the text may lie anywhere in its part of the bar.
    return std::abs(shown.width() - drawn.width()) <= 1 && std::abs(shown.height() - drawn.height()) <= 1;
}

}  // namespace

bool StatusBarShowsWhole(const TForm1& form, QString& why) {
    const QImage bar = form.StatusBar->grab().toImage();
    const qreal ratio = bar.devicePixelRatio();
    const QLabel& speedLabel = Named<QLabel>(form, "SpeedLabel");
    // The bar is cut at the label's left edge: dark pixels left of it count as message, the rest
    // as speed. x() counts from the label's parent, so the label has to sit directly in the bar.
    const int split = qRound(speedLabel.x() * ratio);
    const QSize message = InkBox(bar.copy(0, 0, split, bar.height())).size();
    const QSize speed = InkBox(bar.copy(split, 0, bar.width() - split, bar.height())).size();
    const QSize messageDrawn = InkWithRoom(StatusOf(form), form.StatusBar->font(), ratio);
    const QSize speedDrawn = InkWithRoom(speedLabel.text(), speedLabel.font(), ratio);
    why = QStringLiteral("message ink %1x%2 of %3x%4, speed ink %5x%6 of %7x%8")
              .arg(message.width())
              .arg(message.height())
              .arg(messageDrawn.width())
              .arg(messageDrawn.height())
              .arg(speed.width())
              .arg(speed.height())
              .arg(speedDrawn.width())
              .arg(speedDrawn.height());
    return SameInk(message, messageDrawn) && SameInk(speed, speedDrawn);
}

void OpenSampleLogo(TForm1& form) {
    // Made before the command, which returns only once its dialog has been answered.
    const FileDialogAnswer answer(kSampleLogo);
    form.OpenLogo();
    // A failed check in a helper leaves only the helper; the calling test goes on unless it looks
    // for the failure itself.
    QCOMPARE(answer.seen.size(), std::size_t{1});
    QVERIFY(!form.LogoBMP->isHidden());
    // The window has the keyboard again, as a desktop gives it back once
    // the dialog has gone.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

void WaitForTransfer(const TForm1& form) {
    // Returns at once when no transfer runs, so it belongs after the step that starts one.
    QTRY_VERIFY_WITH_TIMEOUT(!TransferRunning(form), 60000);
}
