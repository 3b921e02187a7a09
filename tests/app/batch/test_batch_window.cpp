// File > Send to several phones... against one ulo-sim per port: the rows,
// a run where one phone refuses a packet, Send again, Escape stopping a run
// and freeing every port, and the checks remembered. Its production line
// against ulo-sim phones plugged in as links into a folder of the test's
// own: a row per phone as it comes, the count, the log, Escape and closing.
#include "tests/app/app_test_support.hpp"

#include "app/batch/batch_window.hpp"
#include "app/remembered.hpp"
#include "logo/bmp_reader.hpp"
#include "logo/logo_codes.hpp"
#include "port/com_ports.hpp"
#include "port/port_rs232.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/sim_process.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(ZEDOVUDE_SOURCE_DIR) + "/assets/sample-logo.bmp";

// Counts matches that do not overlap, since each search starts after the last match: "aa" is in
// "aaaa" twice. The part must not be empty, or the search would stay at one place for ever.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Splits at line feeds only, so a carriage return before one stays at the end of its line, where
// the log's checks look for it. A file that cannot be opened gives no lines.
std::vector<std::string> LinesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

// Qt Test calls init before and cleanup after each of the other slots, so each test gets its own
// folder, phones and remembered choices. The line's tests plug a phone in by making a link in
// Folder(); the others name their phones through environment variables.
class BatchWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsThePortsWithTheirComNumbers();
    void sendsToTheCheckedPortsAtOnce();
    void escapeStopsEveryTransferAndFreesThePorts();
    void menuItemOpensTheWindow();
    void lineSendsToEachPhoneAsItIsPluggedIn();
    void lineKeepsItsLogChoiceAndALogThatFailsKeepsItFromStarting();
    void escapeStopsTheLinesUploadsThenTheLine();

private:
    // Starts the phones and names them ZEDOVUDE_COM1.. in their order.
    void StartPhones(const std::vector<std::vector<std::string>>& switches);
    const TBatchWindow::Row* RowOf(const TBatchWindow& window, const std::string& device) const;
    bool HoldsTheSample(std::size_t phone) const;

    // A phone for the line, reached only through a link the test makes.
    SimProcess& LinePhone(std::vector<std::string> options = {});
    fs::path Folder() const { return *dir / "by-id"; }

    std::unique_ptr<TempDir> dir;
    std::vector<std::unique_ptr<SimProcess>> phones;
    // Goes side by side with phones: saved[i] is the file in which phone i stores the logo it
    // receives.
    std::vector<std::string> saved;
    // The one object that serves every test; init opens the sample in it again each time.
    TLogoDocumentModel document;
};

void BatchWindowTest::init() {
    dir = std::make_unique<TempDir>();
    fs::create_directory(Folder());
    // The line watches the test's folder, never this machine's adapters.
    qputenv("ZEDOVUDE_WATCH_DIR", QByteArray::fromStdString(Folder().string()));
    // Cleared because the window reads these when it is made, and one test's checks and log choice
    // would otherwise show in the next.
    remembered::RememberBatchPorts({});
    remembered::RememberLineLogFile({});
    remembered::RememberLineLogKept(false);
    QVERIFY(document.Open(CodesOf(LoadBmpFile(kSample)), QString::fromStdString(kSample)) == DocumentRefusal::None);
}

void BatchWindowTest::cleanup() {
    phones.clear();
    saved.clear();
    // Clears every number, not just those this test used, so no later window lists a simulator
    // that has gone.
    for (int n = 1; n <= kComPortCount; ++n)
        qunsetenv(("ZEDOVUDE_COM" + std::to_string(n)).c_str());
    // Pointed elsewhere rather than left on the finished test's folder.
    qputenv("ZEDOVUDE_WATCH_DIR", "/nonexistent/zedovude-test/adapters");
}

// The reference stays good when more phones are added: the list holds pointers, and growing it
// moves those, not the processes.
SimProcess& BatchWindowTest::LinePhone(std::vector<std::string> options) {
    // The number is taken before the list grows, so the first file is phone0.bmp and matches the
    // phone's index.
    saved.push_back((*dir / ("phone" + std::to_string(saved.size()) + ".bmp")).string());
    options.insert(options.end(), {"--save", saved.back()});
    phones.push_back(std::make_unique<SimProcess>(ULO_SIM, options));
    return *phones.back();
}

// Phone 0 becomes ZEDOVUDE_COM1, phone 1 ZEDOVUDE_COM2, and so on. The files are numbered from 0
// on each call, so a test calls this once, and before it makes its window.
void BatchWindowTest::StartPhones(const std::vector<std::vector<std::string>>& switches) {
    for (std::size_t i = 0; i < switches.size(); ++i) {
        saved.push_back((*dir / ("phone" + std::to_string(i) + ".bmp")).string());
        std::vector<std::string> options = switches[i];
        options.insert(options.end(), {"--save", saved.back()});
        phones.push_back(std::make_unique<SimProcess>(ULO_SIM, options));
        QVERIFY(!phones.back()->Device().empty());
        qputenv(("ZEDOVUDE_COM" + std::to_string(i + 1)).c_str(), QByteArray::fromStdString(phones.back()->Device()));
    }
}

// Null when no row has that device. The tests look a row up again after each run instead of
// keeping the pointer across it.
const TBatchWindow::Row* BatchWindowTest::RowOf(const TBatchWindow& window, const std::string& device) const {
    for (const auto& row : window.Rows())
        if (row.device == device)
            return &row;
    return nullptr;
}

bool BatchWindowTest::HoldsTheSample(std::size_t phone) const {
    std::error_code error;
    // The error code makes a file that was never written a plain false. Decoded pixels are
    // compared, not bytes, so a different BMP layout of the same picture still counts as the
    // sample.
    return std::filesystem::exists(saved[phone], error) &&
           LoadBmpFile(saved[phone]).Pixels() == LoadBmpFile(kSample).Pixels();
}

void BatchWindowTest::listsThePortsWithTheirComNumbers() {
    StartPhones({{}, {}});
    const TBatchWindow window(document);
    for (std::size_t i = 0; i < phones.size(); ++i) {
        const auto* row = RowOf(window, phones[i]->Device());
        QVERIFY(row != nullptr);
        QCOMPARE(row->com->text(), QString("COM %1").arg(i + 1));
        QCOMPARE(row->what->text(), QString("set by ZEDOVUDE_COM%1").arg(i + 1));
        QVERIFY(!row->check->isChecked());
    }
    QVERIFY(!window.SendButton->isEnabled());  // nothing checked yet
}

void BatchWindowTest::sendsToTheCheckedPortsAtOnce() {
    StartPhones({{}, {"--refuse", "4"}, {}});
    TBatchWindow window(document);
    // Made before the click, so that the signal cannot come unnoticed.
    QSignalSpy finished(&window, &TBatchWindow::Finished);
    // The third phone stays unchecked: it gets nothing.
    for (std::size_t i = 0; i < 2; ++i)
        RowOf(window, phones[i]->Device())->check->setChecked(true);
    // Checked before anything is sent: ticking a row is enough to have its port remembered, in the
    // order of the rows.
    QCOMPARE(remembered::BatchPorts(),
             (QStringList{QString::fromStdString(phones[0]->Device()), QString::fromStdString(phones[1]->Device())}));
    // The second round goes through the same button, by then labelled Send again, and has to end
    // just like the first.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(window.SendButton, Qt::LeftButton);
        // The document is locked by the time the click returns and until the run has finished, so
        // the logo cannot change between phones.
        QVERIFY(document.Locked());
        QVERIFY(finished.wait(60000));
        QVERIFY(!document.Locked());
        const auto* ready = RowOf(window, phones[0]->Device());
        const auto* refused = RowOf(window, phones[1]->Device());
        QCOMPARE(ready->result->text(), QString("Ready."));
        QCOMPARE(ready->bar->value(), 100);
        QVERIFY2(refused->result->text().startsWith("Saving error.\npacket 4: the phone answered \"ERROR\""),
                 qPrintable(refused->result->text()));
        // The bar stays where the refusal stopped it; it is neither filled nor set back to
        // nothing.
        QCOMPARE(refused->bar->value(), 30);
        QCOMPARE(RowOf(window, phones[2]->Device())->result->text(), QString());
        // Counts the checked phones only: the third is neither among those sent to nor among the
        // failures.
        QCOMPARE(window.Status->text(), QString("1 of 2 phones have the logo."));
        QCOMPARE(window.SendButton->text(), QString("Send &again"));
        QVERIFY(HoldsTheSample(0));
        QVERIFY(!HoldsTheSample(1));
        QVERIFY(!HoldsTheSample(2));
        // Removed so that the next round's check can pass only on a file written in that round.
        std::filesystem::remove(saved[0]);
    }
}

void BatchWindowTest::escapeStopsEveryTransferAndFreesThePorts() {
    // Both phones keep an upload waiting, one by never answering and one by taking 5 seconds over
    // each packet, so neither can end by itself before Escape comes.
    StartPhones({{"--silent"}, {"--store-delay", "5000"}});
    TBatchWindow window(document);
    window.show();
    QSignalSpy finished(&window, &TBatchWindow::Finished);
    for (const auto& phone : phones)
        RowOf(window, phone->Device())->check->setChecked(true);
    QTest::mouseClick(window.SendButton, Qt::LeftButton);
    QVERIFY(window.CancelButton->isEnabled());
    // Once the one phone is asked to stop echoing and the other is storing a packet.
    QTRY_VERIFY_WITH_TIMEOUT(phones[0]->Log().find("heard ATE0") != std::string::npos, 30000);
    // Both logs are awaited, so that Escape meets one upload in its opening talk and the other in
    // the middle of its packets.
    QTRY_VERIFY_WITH_TIMEOUT(phones[1]->Log().find("(packet 1)") != std::string::npos, 30000);
    QTest::keyClick(&window, Qt::Key_Escape);
    // One Finished signal stands for the whole run, so both uploads have ended when it comes.
    QVERIFY(finished.wait(5000));  // loose: a cancel takes milliseconds
    QVERIFY(window.isVisible());   // Escape stopped the run, the window stays
    for (const auto& phone : phones) {
        QCOMPARE(RowOf(window, phone->Device())->result->text(), QString("Cancelled."));
        // Opening the port afresh shows that the cancelled upload has let go of it.
        cPortRS232 next;
        QVERIFY2(next.Open(phone->Device().c_str()), "the port is free");
    }
    QVERIFY(!document.Locked());
    QTest::keyClick(&window, Qt::Key_Escape);  // and now closes it
    QVERIFY(!window.isVisible());
}

void BatchWindowTest::menuItemOpensTheWindow() {
    TForm1 form;
    auto* item = form.findChild<QAction*>("mniSendSeveral");
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QString("Send to se&veral phones..."));
    QVERIFY(form.mniFile->actions().contains(item));
    // Triggering runs the command before it returns, so the window can be looked for at once among
    // the form's children.
    item->trigger();
    auto* window = form.findChild<TBatchWindow*>();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    window->close();
}

// Phones plugged in one after another, one refusing packet 4, an entry
// that is no phone, a phone pulled out and plugged in again: each row as it
// came, the results kept, the count and the log as each phone ended.
void BatchWindowTest::lineSendsToEachPhoneAsItIsPluggedIn() {
    const fs::path log = *dir / "line.csv";
    // Stored before the window is made, which takes its log name and check mark from here.
    remembered::RememberLineLogFile(QString::fromStdString(log.string()));
    remembered::RememberLineLogKept(true);
    SimProcess& first = LinePhone();
    SimProcess& refusing = LinePhone({"--refuse", "4"});
    TBatchWindow window(document);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.LogCheck->isChecked());
    QCOMPARE(window.LogFile->text(), QString::fromStdString(log.string()));
    QCOMPARE(window.LineSwitch->text(), QString("Send to each phone as it is &plugged in"));

    QTest::mouseClick(window.LineSwitch, Qt::LeftButton);
    QVERIFY(window.LineOn());
    QVERIFY(document.Locked());
    // The log choice is fixed while the line runs, and can be changed again once it is off.
    QVERIFY(!window.LogCheck->isEnabled());
    QCOMPARE(window.Status->text(), QString("Waiting for phones in %1: plug in their adapters one after another.")
                                        .arg(QString::fromStdString(Folder().string())));
    QCOMPARE(window.LineCount->text(), QString("Phones done: 0, failed: 0"));

    const auto plug = [&](const std::string& name, const SimProcess& phone) {
        // The link's name plays the adapter: the row shows it in `what`, and the device it leads
        // to in `port`.
        fs::create_symlink(phone.Device(), Folder() / name);
    };
    // Rows are in the order in which the phones came. The index must exist, so the tests wait for
    // the row count before they ask for a result.
    const auto result = [&](std::size_t row) { return window.LineRows()[row]->result->text(); };
    plug("usb-first", first);
    QTRY_COMPARE_WITH_TIMEOUT(window.LineRows().size(), std::size_t{1}, 5000);
    QCOMPARE(window.LineRows()[0]->port->text(), QString::fromStdString(first.Device()));
    QCOMPARE(window.LineRows()[0]->what->text(), QString("usb-first"));
    QTRY_COMPARE_WITH_TIMEOUT(result(0), QString("Ready."), 60000);
    QCOMPARE(window.LineRows()[0]->bar->value(), 100);
    QCOMPARE(window.LineCount->text(), QString("Phones done: 1, failed: 0"));
    // The heading and one record: a phone's record is in the file by the time its result shows.
    QCOMPARE(LinesOf(log).size(), std::size_t{2});

    plug("usb-refusing", refusing);
    QTRY_COMPARE_WITH_TIMEOUT(window.LineRows().size(), std::size_t{2}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(result(1).startsWith("Saving error.\npacket 4: the phone answered \"ERROR\""), 60000);
    QCOMPARE(window.LineCount->text(), QString("Phones done: 1, failed: 1"));

    // A plain file gets a row that says why it is passed over, but no bar, no place in the count
    // and no record in the log.
    std::ofstream(Folder() / "notes.txt") << "no adapter";
    QTRY_COMPARE_WITH_TIMEOUT(window.LineRows().size(), std::size_t{3}, 5000);
    QCOMPARE(result(2), QString("notes.txt is a file, not a serial device: nothing is sent to it"));
    QVERIFY(!window.LineRows()[2]->bar->isVisibleTo(&window));

    fs::remove(Folder() / "usb-first");
    // Leaves the line time to notice that the link has gone; put back at once, it might look as if
    // it had never been away.
    QTest::qWait(200);
    plug("usb-first", first);
    // Plugging in again adds a row and sends again; the first row keeps its result.
    QTRY_COMPARE_WITH_TIMEOUT(window.LineRows().size(), std::size_t{4}, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(result(3), QString("Ready."), 60000);
    QCOMPARE(window.LineCount->text(), QString("Phones done: 2, failed: 1"));
    QTest::qWait(500);  // left plugged, none is sent to again
    // Two openings for the phone plugged in twice and one for the other, so a phone that stays in
    // the folder, even after a refusal, is not tried again.
    QCOMPARE(Count(first.Log(), "the host opened the line"), std::size_t{2});
    QCOMPARE(Count(refusing.Log(), "the host opened the line"), std::size_t{1});
    QVERIFY(HoldsTheSample(0));
    QVERIFY(!HoldsTheSample(1));

    const auto records = LinesOf(log);
    // The heading and three uploads: first, refusing, and first again.
    QCOMPARE(records.size(), std::size_t{4});
    // The carriage return shows that the log's lines end in CR and LF, as LinesOf strips only the
    // LF.
    QCOMPARE(records[0], std::string("time,adapter,device,logo,packets_sha256,result,cause\r"));
    QVERIFY(records[1].find(",usb-first," + first.Device() + "," + kSample + ",") != std::string::npos);
    QVERIFY(records[1].ends_with(",Ready.,\r"));
    // The cause holds quotation marks, so the field stands in quotes with each inner one doubled,
    // as CSV has it. The shown results have no such marks and stay bare.
    QVERIFY(records[2].ends_with(",Saving error.,\"packet 4: the phone answered \"\"ERROR\"\" to both copies\"\r"));
    QVERIFY(records[3].ends_with(",Ready.,\r"));

    QTest::mouseClick(window.LineSwitch, Qt::LeftButton);
    QVERIFY(!window.LineOn());
    QVERIFY(!document.Locked());
    QCOMPARE(window.LineRows().size(), std::size_t{4});  // the results stay listed
    QCOMPARE(result(0), QString("Ready."));
    QVERIFY(window.LogCheck->isEnabled());
}

void BatchWindowTest::lineKeepsItsLogChoiceAndALogThatFailsKeepsItFromStarting() {
    // The folder `missing` is never made, so opening the log fails whatever rights the test runs
    // with.
    const fs::path log = *dir / "missing" / "line.csv";
    remembered::RememberLineLogFile(QString::fromStdString(log.string()));
    remembered::RememberLineLogKept(true);
    SimProcess& phone = LinePhone();
    // Plugged in before the line is switched on, so a line that started in spite of the log would
    // have a phone to send to at once.
    fs::create_symlink(phone.Device(), Folder() / "usb-phone");
    TBatchWindow window(document);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.LineSwitch, Qt::LeftButton);
    QVERIFY(!window.LineOn());
    // The switch springs back, so it does not show a line that is not running.
    QVERIFY(!window.LineSwitch->isChecked());
    QVERIFY(!document.Locked());
    QCOMPARE(window.Status->text(),
             QString("cannot write the log %1: No such file or directory").arg(QString::fromStdString(log.string())));
    // Time enough for a wrongly started line to open the port, before the phone's log is asked
    // whether that happened.
    QTest::qWait(300);
    QCOMPARE(Count(phone.Log(), "the host opened the line"), std::size_t{0});

    // Without the log the line starts; the choice is kept for the next time.
    QTest::mouseClick(window.LogCheck, Qt::LeftButton);
    QVERIFY(!remembered::LineLogKept());
    // Unticking drops only the wish to keep a log; the file's name stays for when it is ticked
    // again.
    QCOMPARE(remembered::LineLogFile(), QString::fromStdString(log.string()));
    QTest::mouseClick(window.LineSwitch, Qt::LeftButton);
    QVERIFY(window.LineOn());
    // A phone that was in the folder before the start gets its row too, not just those that come
    // later.
    QTRY_COMPARE_WITH_TIMEOUT(window.LineRows().size(), std::size_t{1}, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(window.LineRows()[0]->result->text(), QString("Ready."), 60000);
    QVERIFY(!fs::exists(log));
    QTest::mouseClick(window.LineSwitch, Qt::LeftButton);
    // A second window shows what was remembered, not what the first one still holds.
    const TBatchWindow again(document);
    QVERIFY(!again.LogCheck->isChecked());
    QCOMPARE(again.LogFile->text(), QString::fromStdString(log.string()));
}

// Escape ends the uploads under way, then the line; closing the window
// while it waits stops it too and lets the document go.
void BatchWindowTest::escapeStopsTheLinesUploadsThenTheLine() {
    SimProcess& slow = LinePhone({"--store-delay", "5000"});
    TBatchWindow window(document);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.LineSwitch, Qt::LeftButton);
    fs::create_symlink(slow.Device(), Folder() / "usb-slow");
    // Waits until a packet is being stored, so Escape meets an upload under way and not an idle
    // line, which it would switch off.
    QTRY_VERIFY_WITH_TIMEOUT(slow.Log().find("(packet 1)") != std::string::npos, 30000);
    QVERIFY(window.CancelButton->isEnabled());
    QTest::keyClick(&window, Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(window.LineRows()[0]->result->text(), QString("Cancelled."), 5000);
    cPortRS232 next;
    QVERIFY2(next.Open(slow.Device().c_str()), "the port is free");
    // Closed again, so that the test itself does not hold the phone's port for the rest of the
    // run.
    next.Close();
    QVERIFY(window.LineOn());
    // A cancelled upload counts as failed, and the line goes on waiting for phones.
    QCOMPARE(window.LineCount->text(), QString("Phones done: 0, failed: 1"));

    // With no upload left, the same key now ends the line, and the window stays open.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.LineOn());
    QVERIFY(window.isVisible());
    QVERIFY(!document.Locked());

    QTest::mouseClick(window.LineSwitch, Qt::LeftButton);
    QVERIFY(window.LineOn());
    QVERIFY(document.Locked());
    // Closing has to end the line by itself and before it returns: the checks follow at once, with
    // no wait for the event loop.
    window.close();
    QVERIFY(!window.isVisible());
    QVERIFY(!window.LineOn());
    QVERIFY(!document.Locked());
}

// The moc output comes after the class because Q_OBJECT stands in a .cpp file, and that code needs
// the class's full definition.
ZEDOVUDE_TEST_MAIN(BatchWindowTest)
#include "test_batch_window.moc"
