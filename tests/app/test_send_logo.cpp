// Send to phone on the real window against ulo-sim on a pseudo-terminal:
// no logo, a port that cannot be opened, a silent phone, a refused packet,
// a phone found by the line-speed search, and full uploads, with every
// status text, box, cursor, bar position and line speed shown.
#include "tests/app/app_test_support.hpp"

#include "app/editor/edit_window.hpp"
#include "app/import/import_dialog.hpp"
#include "logo/bmp_reader.hpp"
#include "logo/logo_codes.hpp"
#include "logo/logo.hpp"
#include "port/port_rs232.hpp"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// How many AT+LOGO commands for packet n the phone heard (its log names them).
int PacketCommandsHeard(const QString& simLog, int sequence) {
    return int(simLog.count(QString("(packet %1)").arg(sequence)));
}

// The boxes Send shows and how the window looks while each is up, one row a
// failure.
const BoxSeen kNoLogoBox{.title = "Error",
                         .text = "No logo file open.",
                         .reason = "",
                         .details = "",
                         .icon = QMessageBox::Warning,
                         .statusText = "No logo file open.",
                         .progressVisible = false,
                         .cursor = Qt::ArrowCursor};
const BoxSeen kPortNotOpenedBox{.title = "Error",
                                .text = "Cannot open communication port.\nPlease check cable and communication port.",
                                .reason = "",
                                .details = "",
                                .icon = QMessageBox::Critical,
                                .statusText = "Connection error.",
                                .progressVisible = false,
                                .cursor = Qt::ArrowCursor};
// The box comes before the cursor and the bar are put back.
const BoxSeen kNoResponseBox{.title = "Error",
                             .text = "Mobile phone does not respond.\nPlease check cable and communication port.",
                             .reason = "",
                             .details = "",
                             .icon = QMessageBox::Critical,
                             .statusText = "Connection error.",
                             .progressVisible = true,
                             .cursor = Qt::WaitCursor};
const BoxSeen kPacketRefusedBox{.title = "Error",
                                .text = "Transmission error. Please try again.",
                                .reason = "",
                                .details = "",
                                .icon = QMessageBox::Critical,
                                .statusText = "Saving error.",
                                .progressVisible = true,
                                .progressValue = 30,
                                .cursor = Qt::ArrowCursor};

// The one box seen is the expected one (its bar position only where given).
void ExpectOneBox(const std::vector<BoxSeen>& seen, const BoxSeen& expected) {
    QCOMPARE(seen.size(), size_t(1));
    const BoxSeen& box = seen[0];
    QCOMPARE(box.title, expected.title);
    QCOMPARE(box.text, expected.text);
    QCOMPARE(box.icon, expected.icon);
    QCOMPARE(box.statusText, expected.statusText);
    QCOMPARE(box.progressVisible, expected.progressVisible);
    if (expected.progressValue >= 0)
        QCOMPARE(box.progressValue, expected.progressValue);
    QCOMPARE(box.cursor, expected.cursor);
}

// Whether the phone heard "ATZ" after it last refused packet n, and only
// then did the host close the line.
bool ResetHeardAfterRefusal(const QString& simLog, int sequence) {
    const qsizetype refused = simLog.lastIndexOf(QString("(packet %1) -> ERROR").arg(sequence));
    const qsizetype reset = simLog.indexOf("heard ATZ -> OK", refused);
    const qsizetype closed = simLog.indexOf("the host closed the line", reset);
    return refused >= 0 && reset > refused && closed > reset;
}

// Whether another program could open the device now.
bool PortIsFree(const QString& device) {
    cPortRS232 other;
    return other.Open(device.toLocal8Bit().constData());
}

}  // namespace

class SendLogoTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        windows = std::make_unique<TestWindows>();
        QVERIFY(QTest::qWaitForWindowActive(windows->form.get()));
    }
    void cleanup() { windows.reset(); }

    void withoutLogoNothingIsOpened();
    void portThatCannotBeOpened_data();
    void portThatCannotBeOpened();
    void silentPhone();
    void refusedPacketStopsTheUpload();
    void escapeOnTheFailureBoxStillResetsThePhone();
    void speedSearchIsShownWhileConnecting();
    void uploadsTwiceInARowOnTheCheckedPort();
    void windowStaysAliveDuringTheSearch();
    void escapeCancelsAtOnce();
    void cancelShowsOnTheWindowWithItsKey();
    void closingTheWindowCancelsAndFreesThePort();
    void boxesExplainWhyInTheirDetails();
    void importedAndEditedLogosAreUploadedAsShown();

private:
    TForm1& Form() { return *windows->form; }
    void OpenSample() { OpenSampleLogo(Form()); }

    std::unique_ptr<TestWindows> windows;
};

void SendLogoTest::withoutLogoNothingIsOpened() {
    PhoneSim phone({});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    BoxWatcher watcher(&form);
    form.UploadBtn->click();
    ExpectOneBox(watcher.seen, kNoLogoBox);
    QVERIFY(!phone.StopAndLog().contains("AT"));
}

void SendLogoTest::portThatCannotBeOpened_data() {
    QTest::addColumn<bool>("missing");
    QTest::newRow("missing device") << true;
    QTest::newRow("device in use") << false;
}

void SendLogoTest::portThatCannotBeOpened() {
    QFETCH(bool, missing);
    PhoneSim phone({});
    QVERIFY(phone.Started());
    cPortRS232 otherProgram;
    if (missing)
        qputenv("ZEDOVUDE_COM1", "/nonexistent/zedovude-port");
    else
        QVERIFY(otherProgram.Open(phone.DevicePath().toLocal8Bit().constData()));

    TForm1& form = Form();
    OpenSample();
    BoxWatcher watcher(&form);
    form.mniUpload->trigger();
    WaitForTransfer(form);
    ExpectOneBox(watcher.seen, kPortNotOpenedBox);
    QCOMPARE(StatusOf(form), QString("Connection error."));
    QVERIFY(form.ProgressBar->isHidden());
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!form.LogoBMP->isHidden());
}

void SendLogoTest::silentPhone() {
    PhoneSim phone({"--silent"});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    OpenSample();
    BoxWatcher watcher(&form);
    form.SendLogo();
    WaitForTransfer(form);
    ExpectOneBox(watcher.seen, kNoResponseBox);
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(form.ProgressBar->isHidden());
    QCOMPARE(StatusOf(form), QString("Connection error."));

    // The port was closed: another program can open it. (The simulator lifts
    // the terminal's exclusive flag when it sees the close, a moment later.)
    cPortRS232 otherProgram;
    QTRY_VERIFY_WITH_TIMEOUT(otherProgram.Open(phone.DevicePath().toLocal8Bit().constData()), 2000);
    QCOMPARE(PacketCommandsHeard(phone.StopAndLog(), 1), 0);
}

void SendLogoTest::refusedPacketStopsTheUpload() {
    PhoneSim phone({"--refuse", "4"});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    OpenSample();
    BoxWatcher watcher(&form);
    // The phone hears "ATZ" and the port is released only after the box.
    bool heldWhileBoxIsUp = false;
    watcher.whileBoxIsUp = [&](QMessageBox&) {
        QTest::qWait(600);
        heldWhileBoxIsUp = !PortIsFree(phone.DevicePath());
    };
    form.SendLogo();
    WaitForTransfer(form);
    ExpectOneBox(watcher.seen, kPacketRefusedBox);
    QVERIFY(heldWhileBoxIsUp);
    QVERIFY(PortIsFree(phone.DevicePath()));
    QCOMPARE(form.ProgressBar->value(), 0);
    QVERIFY(form.ProgressBar->isHidden());
    QCOMPARE(StatusOf(form), QString("Saving error."));
    QVERIFY(!form.LogoBMP->isHidden());

    const QString log = phone.StopAndLog();
    for (int sequence = 1; sequence <= 3; ++sequence)
        QCOMPARE(PacketCommandsHeard(log, sequence), 1);
    QCOMPARE(PacketCommandsHeard(log, 4), 2);  // both attempts
    for (int sequence = 5; sequence <= 10; ++sequence)
        QCOMPARE(PacketCommandsHeard(log, sequence), 0);
    // The focus is back on Send, not on Help, where a Space would land.
    QTRY_COMPARE(form.focusWidget(), form.UploadBtn);
    QVERIFY(!Named<QLabel>(form, "PortLabel").text().contains("has the logo"));
}

// Escape closes the failure box like Return, and no more: the transfer has
// already failed, so it must not be cancelled, which would cut off the
// phone's closing "ATZ". The port is released after it.
void SendLogoTest::escapeOnTheFailureBoxStillResetsThePhone() {
    PhoneSim phone({"--refuse", "4"});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    OpenSample();
    BoxWatcher watcher(&form);
    bool cancelOffered = true;
    bool closedByEscape = false;
    watcher.whileBoxIsUp = [&](QMessageBox& box) {
        cancelOffered = Named(form, "mniCancelUpload").isEnabled() || form.CancelBtn->isVisible();
        QWidget* focus = box.focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &box, Qt::Key_Escape);
        closedByEscape = !box.isVisible();
    };
    form.SendLogo();
    WaitForTransfer(form);
    ExpectOneBox(watcher.seen, kPacketRefusedBox);
    QVERIFY(closedByEscape);
    QVERIFY(!cancelOffered);
    QCOMPARE(StatusOf(form), QString("Saving error."));
    QTRY_VERIFY_WITH_TIMEOUT(ResetHeardAfterRefusal(phone.Log(), 4), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(PortIsFree(phone.DevicePath()), 2000);
    QVERIFY(form.UploadBtn->isEnabled());
}

// A phone that answers only at 1200 baud: while "Connecting..." the bar is
// busy and the status bar's right names each speed as it is tried (19200
// first, then the search's 57600, 19200 and 1200); while saving it names the
// speed found, and nothing once the upload is done. The disabled buttons say
// why in their tips meanwhile.
void SendLogoTest::speedSearchIsShownWhileConnecting() {
    PhoneSim phone({"--speed", "1200"});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    OpenSample();
    BoxWatcher watcher(&form);

    struct Shown {
        QString speed;
        QString status;
        bool busy;
        QString description;
    };
    std::vector<Shown> shown;
    bool busyWhileConnecting = true;
    QStringList tips;
    QString lastChecked;
    QStringList cutOff;
    const QLabel& speedLabel = Named<QLabel>(form, "SpeedLabel");
    QTimer looker;
    connect(&looker, &QTimer::timeout, [&] {
        if (!TransferRunning(form))
            return;
        QProgressBar& bar = *form.ProgressBar;
        const bool busy = bar.isVisible() && bar.minimum() == 0 && bar.maximum() == 0;
        if (StatusOf(form) == "Connecting...")
            busyWhileConnecting = busyWhileConnecting && busy;
        const QString speed = speedLabel.text();
        if (speed != (shown.empty() ? QString() : shown.back().speed))
            shown.push_back({speed, StatusOf(form), busy, bar.accessibleDescription()});
        // Each new speed, once the status bar has laid it out.
        if (!speed.isEmpty() && speed != lastChecked && speedLabel.width() >= speedLabel.sizeHint().width()) {
            lastChecked = speed;
            if (QString why; !StatusBarShowsWhole(form, why))
                cutOff << speed + ": " + why;
        }
        if (!form.UploadBtn->isEnabled())
            tips = QStringList{form.BrowseBtn->toolTip(), form.UploadBtn->toolTip()};
    });
    looker.start(5);
    form.SendLogo();
    WaitForTransfer(form);
    looker.stop();
    QVERIFY(watcher.seen.empty());
    QCOMPARE(StatusOf(form), QString("Ready."));

    QVERIFY(busyWhileConnecting);
    QStringList speeds;
    for (const Shown& entry : shown)
        speeds << entry.speed;
    QCOMPARE(speeds, QStringList({"Trying 19200 baud", "Trying 57600 baud", "Trying 19200 baud", "Trying 1200 baud",
                                  "1200 baud"}));
    for (std::size_t i = 0; i < 4; ++i) {
        QCOMPARE(shown[i].status, QString("Connecting..."));
        QVERIFY(shown[i].busy);
        QCOMPARE(shown[i].description, shown[i].speed);
    }
    QCOMPARE(shown[4].status, QString("Saving to phone."));
    QVERIFY(!shown[4].busy);
    QVERIFY(speedLabel.text().isEmpty());
    QCOMPARE(form.ProgressBar->maximum(), 100);
    // The status bar is low and narrow: nothing of either text is cut off.
    QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join('\n')));
    QCOMPARE(tips, QStringList(2, "Not while the logo is being sent to the phone."));
    // Afterwards the status bar's right says which phone has the logo, and
    // Send says again where it sends.
    QCOMPARE(Named<QLabel>(form, "PortLabel").accessibleName(), QString("The phone on COM 1 has the logo."));
    QVERIFY2(form.UploadBtn->toolTip().contains("on COM 1 ("), qPrintable(form.UploadBtn->toolTip()));
}

void SendLogoTest::uploadsTwiceInARowOnTheCheckedPort() {
    QTemporaryDir dir;
    const QString received = dir.filePath("received.bmp");
    PhoneSim phone({"--save", received}, "com3");
    QVERIFY(phone.Started());
    qputenv("ZEDOVUDE_COM1", "/nonexistent/zedovude-port");
    TForm1& form = Form();
    form.COM3->trigger();
    OpenSample();

    struct Step {
        int value;
        bool waitCursor;
        QString status;
    };
    std::vector<Step> steps;
    connect(form.ProgressBar, &QProgressBar::valueChanged, &form, [&](int value) {
        steps.push_back({value, form.cursor().shape() == Qt::WaitCursor, StatusOf(form)});
    });
    BoxWatcher watcher(&form);
    for (int run = 0; run < 2; ++run) {
        steps.clear();
        QFile::remove(received);
        form.SendLogo();
        WaitForTransfer(form);
        QVERIFY(watcher.seen.empty());
        QCOMPARE(StatusOf(form), QString("Ready."));
        QVERIFY(form.ProgressBar->isHidden());
        QCOMPARE(form.ProgressBar->value(), 0);
        QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
        // 10 to 100 under the hourglass while saving, then back to 0.
        QCOMPARE(steps.size(), size_t(11));
        for (int packet = 1; packet <= 10; ++packet) {
            QCOMPARE(steps[packet - 1].value, packet * 10);
            QVERIFY(steps[packet - 1].waitCursor);
            QCOMPARE(steps[packet - 1].status, QString("Saving to phone."));
        }
        QCOMPARE(steps[10].value, 0);
        QCOMPARE(steps[10].status, QString("Ready."));
        // The words are those of any "Ready."; beside them, on screen and to
        // a screen reader, which phone has the logo, and no count of packets
        // is left for the next time.
        QCOMPARE(form.StatusBar->accessibleName(), QString("Ready."));
        QCOMPARE(form.StatusBar->accessibleDescription(), QString("The phone on COM 3 has the logo."));
        QCOMPARE(Named<QLabel>(form, "PortLabel").text(), QString("The phone on COM 3 has the logo."));
        QVERIFY(Named<QLabel>(form, "PortLabel").isVisible());
        QCOMPARE(form.ProgressBar->accessibleDescription(), QString());
        // Send again is one key away.
        QTRY_COMPARE(form.focusWidget(), form.UploadBtn);
        // The phone holds what the window shows.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(received).size() > 0, 5000);
        QCOMPARE(LoadBmpFile(received.toStdString()).Pixels(), form.LogoBMP->Picture().Pixels());
    }
    // A "Ready." after Open claims no upload: the port is back beside it.
    OpenSample();
    QCOMPARE(StatusOf(form), QString("Ready."));
    QCOMPARE(form.StatusBar->accessibleDescription(), QString());
    QVERIFY(Named<QLabel>(form, "PortLabel").text().startsWith("COM 3 ("));
}

// While the line-speed search runs against a silent phone, the event loop
// keeps turning: timers fire on time and Help works.
void SendLogoTest::windowStaysAliveDuringTheSearch() {
    PhoneSim phone({"--silent"});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    OpenSample();
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 largestGap = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        largestGap = std::max(largestGap, now - last);
        last = now;
    });
    form.SendLogo();
    QVERIFY(TransferRunning(form));
    QVERIFY(!form.UploadBtn->isEnabled());
    QVERIFY(!form.mniOpen->isEnabled());
    QVERIFY(!form.COM2->isEnabled());
    clock.start();
    ticker.start(10);
    // Watched until the silent phone has let one answer time run out and the
    // search has moved on to the next speed.
    QTRY_VERIFY_WITH_TIMEOUT(phone.Log().contains("speed mismatch"), 30000);
    // Only a freeze fails here; make bench prints the real gap.
    QVERIFY2(largestGap < 1000, qPrintable(QString("largest gap %1 ms").arg(largestGap)));
    form.HelpBtn->click();
    QVERIFY(windows->guidelines->isVisible());
    QVERIFY(TransferRunning(form));
    Named(form, "mniCancelUpload").trigger();
    WaitForTransfer(form);
    QVERIFY(form.UploadBtn->isEnabled());
}

// While the upload may be cancelled, the window shows how, with the key,
// where no control of the window stands; the button cancels as Escape does
// and goes with the upload.
void SendLogoTest::cancelShowsOnTheWindowWithItsKey() {
    PhoneSim phone({"--silent"});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    OpenSample();
    QVERIFY(form.CancelBtn->isHidden());
    form.SendLogo();
    QTRY_VERIFY_WITH_TIMEOUT(phone.Log().contains("heard "), 30000);
    QVERIFY(form.CancelBtn->isVisible());
    QCOMPARE(form.CancelBtn->text(), QString("Cancel (Esc)"));
    QCOMPARE(form.CancelBtn->accessibleName(), QString("Cancel upload"));
    // Within the phone's black, clear of the buttons, the file name and the bar.
    const QRect cancel = form.CancelBtn->geometry();
    QVERIFY(QRect(0, 0, 400, 255).contains(cancel));
    for (const QWidget* control : std::initializer_list<const QWidget*>{form.BrowseBtn, form.UploadBtn, form.HelpBtn,
                                                                        form.LogoName, form.ProgressBar, form.LogoBMP})
        QVERIFY2(!cancel.intersects(control->geometry()), qPrintable(control->objectName()));
    form.CancelBtn->click();
    WaitForTransfer(form);
    QCOMPARE(StatusOf(form), QString("Cancelled."));
    QVERIFY(form.CancelBtn->isHidden());
    QVERIFY(!phone.StopAndLog().contains("(packet"));
}

void SendLogoTest::escapeCancelsAtOnce() {
    PhoneSim phone({"--silent"});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    OpenSample();
    BoxWatcher watcher(&form);
    form.SendLogo();
    // Inside the search, waiting for an answer that never comes.
    QTRY_VERIFY_WITH_TIMEOUT(phone.Log().contains("heard "), 30000);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(&form, Qt::Key_Escape);
    // Loose bounds that catch a wait for the line; make bench prints the real time.
    QTRY_VERIFY_WITH_TIMEOUT(PortIsFree(phone.DevicePath()), 2000);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString("%1 ms").arg(clock.elapsed())));
    WaitForTransfer(form);
    QCOMPARE(StatusOf(form), QString("Cancelled."));
    QVERIFY(watcher.seen.empty());
    QVERIFY(form.ProgressBar->isHidden());
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    // Nothing more went to the phone after the cancel.
    const QString log = phone.StopAndLog();
    QVERIFY(!log.contains("(packet"));
}

void SendLogoTest::closingTheWindowCancelsAndFreesThePort() {
    PhoneSim phone({"--silent"});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    OpenSample();
    form.SendLogo();
    QTRY_VERIFY_WITH_TIMEOUT(phone.Log().contains("heard "), 30000);
    form.close();
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 1000);
    QVERIFY(!TransferRunning(form));
    QVERIFY(PortIsFree(phone.DevicePath()));
}

// The boxes keep their texts; Show Details tells why.
void SendLogoTest::boxesExplainWhyInTheirDetails() {
    qputenv("ZEDOVUDE_COM1", "/nonexistent/zedovude-port");
    TForm1& form = Form();
    OpenSample();
    QString details;
    QTimer reader;
    connect(&reader, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            details = box->detailedText();
            box->button(QMessageBox::Ok)->click();
        }
    });
    reader.start(10);
    form.SendLogo();
    WaitForTransfer(form);
    qunsetenv("ZEDOVUDE_COM1");
    QVERIFY2(details.startsWith("/nonexistent/zedovude-port: No such file or directory"), qPrintable(details));
    QVERIFY2(details.contains("cable"), qPrintable(details));
}

// "Use" in the Import window loads the logo as an Open does, and the editor
// draws on it; Send then uploads exactly what those windows showed.
void SendLogoTest::importedAndEditedLogosAreUploadedAsShown() {
    QTemporaryDir dir;
    const QString received = dir.filePath("received.bmp");
    PhoneSim phone({"--save", received});
    QVERIFY(phone.Started());
    TForm1& form = Form();
    BoxWatcher watcher(&form);

    const QString picture = dir.filePath("photo.png");
    QVERIFY(QProcess::execute("convert", {"-size", "300x200", "gradient:white-black", "-fill", "black", "-draw",
                                          "circle 150,100 150,40", picture}) == 0);
    // The picture goes through the Import window, its Use pressed.
    LogoCodes imported{};
    watcher.onOtherModal = [&imported](QWidget* modal) {
        if (auto* import = qobject_cast<TImportDialog*>(modal); import && !import->property("pressed").toBool()) {
            import->setProperty("pressed", true);
            imported = import->Codes();
            QTimer::singleShot(0, import, [import] { Named<QPushButton>(*import, "use").click(); });
        }
    };
    form.OpenOrImport(picture);
    QCOMPARE(form.LogoName->text(), QString("photo.bmp"));

    LogoCodes drawn{};
    for (int x = 0; x < 100; ++x)
        drawn[static_cast<std::size_t>(20 * 100 + x)] = 3;

    for (int round = 0; round < 2; ++round) {
        const LogoCodes shown = round == 0 ? imported : drawn;
        if (round == 1) {
            // The imported logo cleared in the editor, and a black line drawn across it.
            Named(form, "mniEdit").trigger();
            auto* editor = form.findChild<TEditWindow*>();
            QVERIFY(editor != nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(editor));
            Named(*editor, "clear").trigger();
            Named(*editor, "toolLine").trigger();
            TCanvasView& canvas = Named<TCanvasView>(*editor, "canvas");
            QTest::mousePress(&canvas, Qt::LeftButton, {}, canvas.CentreOf({0, 20}));
            QTest::mouseMove(&canvas, canvas.CentreOf({99, 20}));
            QTest::mouseRelease(&canvas, Qt::LeftButton, {}, canvas.CentreOf({99, 20}));
            QVERIFY(CanvasCodes(canvas) == drawn);
        }
        QFile::remove(received);
        form.SendLogo();
        WaitForTransfer(form);
        QVERIFY(watcher.seen.empty());
        QCOMPARE(StatusOf(form), QString("Ready."));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(received).size() > 0, 5000);
        QVERIFY(CodesOf(LoadBmpFile(received.toStdString())) == shown);
    }
}

ZEDOVUDE_TEST_MAIN(SendLogoTest)
#include "test_send_logo.moc"
