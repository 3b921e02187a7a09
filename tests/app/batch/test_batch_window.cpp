// File > Send to several phones... against one ulo-sim per port: the rows,
// a run where one phone refuses a packet, Send again, Escape stopping a run
// and freeing every port, and the checks remembered.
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

#include <memory>

namespace {

const std::string kSample = std::string(ZEDOVUDE_SOURCE_DIR) + "/assets/sample-logo.bmp";

}  // namespace

// QTest calls init and cleanup around each test slot, but on one object, so document lives through
// all tests and is opened anew for each.
class BatchWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsThePortsWithTheirComNumbers();
    void sendsToTheCheckedPortsAtOnce();
    void escapeStopsEveryTransferAndFreesThePorts();
    void menuItemOpensTheWindow();

private:
    // Starts the phones and names them ZEDOVUDE_COM1.. in their order.
    void StartPhones(const std::vector<std::vector<std::string>>& switches);
    const TBatchWindow::Row* RowOf(const TBatchWindow& window, const std::string& device) const;
    bool HoldsTheSample(std::size_t phone) const;

    std::unique_ptr<TempDir> dir;
    std::vector<std::unique_ptr<SimProcess>> phones;
    // Runs parallel to phones: saved[i] is the file phones[i] stores its logo in, and both belong
    // to ZEDOVUDE_COM(i + 1).
    std::vector<std::string> saved;
    TLogoDocumentModel document;
};

void BatchWindowTest::init() {
    dir = std::make_unique<TempDir>();
    // The remembered checks outlive a window, so without this a row could start out checked from
    // the test before.
    remembered::RememberBatchPorts({});
    QVERIFY(document.Open(CodesOf(LoadBmpFile(kSample)), QString::fromStdString(kSample)) == DocumentRefusal::None);
}

void BatchWindowTest::cleanup() {
    phones.clear();
    saved.clear();
    // Clears the whole range of port variables, not just those used, so the next test lists none
    // of these stopped phones.
    for (int n = 1; n <= kComPortCount; ++n)
        qunsetenv(("ZEDOVUDE_COM" + std::to_string(n)).c_str());
}

void BatchWindowTest::StartPhones(const std::vector<std::vector<std::string>>& switches) {
    for (std::size_t i = 0; i < switches.size(); ++i) {
        saved.push_back((*dir / ("phone" + std::to_string(i) + ".bmp")).string());
        std::vector<std::string> options = switches[i];
        options.insert(options.end(), {"--save", saved.back()});
        phones.push_back(std::make_unique<SimProcess>(ULO_SIM, options));
        // An empty device path means the simulator did not come up, and no port variable is set
        // for it.
        QVERIFY(!phones.back()->Device().empty());
        qputenv(("ZEDOVUDE_COM" + std::to_string(i + 1)).c_str(), QByteArray::fromStdString(phones.back()->Device()));
    }
}

// Searches by device path, so the tests need not know the order of the rows or whether other ports
// are listed; null means the device has no row.
const TBatchWindow::Row* BatchWindowTest::RowOf(const TBatchWindow& window, const std::string& device) const {
    for (const auto& row : window.Rows())
        if (row.device == device)
            return &row;
    return nullptr;
}

bool BatchWindowTest::HoldsTheSample(std::size_t phone) const {
    std::error_code error;
    // A file that is absent, or whose state cannot be read, counts as not holding the logo.
    // Decoded pixels are compared rather than file bytes, so the phone may write the same picture
    // as a different BMP.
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
    // Three outcomes side by side: phone 0 takes the logo, phone 1 refuses packet 4, and phone 2
    // is there to show that an unchecked port is left alone.
    StartPhones({{}, {"--refuse", "4"}, {}});
    TBatchWindow window(document);
    QSignalSpy finished(&window, &TBatchWindow::Finished);
    // The third phone stays unchecked: it gets nothing.
    for (std::size_t i = 0; i < 2; ++i)
        RowOf(window, phones[i]->Device())->check->setChecked(true);
    // Checked before any click on Send: ticking a box is enough for the port to be remembered.
    QCOMPARE(remembered::BatchPorts(),
             (QStringList{QString::fromStdString(phones[0]->Device()), QString::fromStdString(phones[1]->Device())}));
    // The second round uses the same button, by then labelled as Send again, and must end exactly
    // like the first, with the phone that was ready sent to once more.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(window.SendButton, Qt::LeftButton);
        // The lock must be in place as soon as the click returns, before the event loop has
        // turned, and be gone once Finished has arrived.
        QVERIFY(document.Locked());
        // wait counts only signals that come during the call, so the spy's record of the first
        // round cannot satisfy the second.
        QVERIFY(finished.wait(60000));
        QVERIFY(!document.Locked());
        const auto* ready = RowOf(window, phones[0]->Device());
        const auto* refused = RowOf(window, phones[1]->Device());
        QCOMPARE(ready->result->text(), QString("Ready."));
        QCOMPARE(ready->bar->value(), 100);
        QVERIFY2(refused->result->text().startsWith("Saving error.\npacket 4: the phone answered \"ERROR\""),
                 qPrintable(refused->result->text()));
        // The bar keeps the value it had when the packet was refused, neither jumping to 100 nor
        // falling back to 0.
        QCOMPARE(refused->bar->value(), 30);
        QCOMPARE(RowOf(window, phones[2]->Device())->result->text(), QString());
        QCOMPARE(window.Status->text(), QString("1 of 2 phones have the logo."));
        QCOMPARE(window.SendButton->text(), QString("Send &again"));
        QVERIFY(HoldsTheSample(0));
        QVERIFY(!HoldsTheSample(1));
        QVERIFY(!HoldsTheSample(2));
        // Without this the file from the first round would let HoldsTheSample(0) pass in the
        // second even if nothing was sent.
        std::filesystem::remove(saved[0]);
    }
}

void BatchWindowTest::escapeStopsEveryTransferAndFreesThePorts() {
    // Each phone holds its transfer at a different point, one by never answering and one by
    // storing slowly, so Escape has to break both kinds of wait.
    StartPhones({{"--silent"}, {"--store-delay", "5000"}});
    TBatchWindow window(document);
    // The window has to be on screen, since isVisible below tells a stopped run from a closed
    // window.
    window.show();
    QSignalSpy finished(&window, &TBatchWindow::Finished);
    for (const auto& phone : phones)
        RowOf(window, phone->Device())->check->setChecked(true);
    QTest::mouseClick(window.SendButton, Qt::LeftButton);
    QVERIFY(window.CancelButton->isEnabled());
    // Once the one phone is asked to stop echoing and the other is storing a packet.
    QTRY_VERIFY_WITH_TIMEOUT(phones[0]->Log().find("heard ATE0") != std::string::npos, 30000);
    // Escape before this point could hit a transfer that has not reached its wait yet, and the
    // test would prove less.
    QTRY_VERIFY_WITH_TIMEOUT(phones[1]->Log().find("(packet 1)") != std::string::npos, 30000);
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(finished.wait(5000));  // loose: a cancel takes milliseconds
    QVERIFY(window.isVisible());   // Escape stopped the run, the window stays
    for (const auto& phone : phones) {
        QCOMPARE(RowOf(window, phone->Device())->result->text(), QString("Cancelled."));
        // Opens the device for real, because the label alone would not show that the transfer let
        // go of it.
        cPortRS232 next;
        QVERIFY2(next.Open(phone->Device().c_str()), "the port is free");
    }
    QVERIFY(!document.Locked());
    QTest::keyClick(&window, Qt::Key_Escape);  // and now closes it
    QVERIFY(!window.isVisible());
}

void BatchWindowTest::menuItemOpensTheWindow() {
    // No TestWindows here: the form stands alone, and the batch window is looked up among its
    // children, so it is found only if the menu item made it with the form as its parent.
    TForm1 form;
    auto* item = form.findChild<QAction*>("mniSendSeveral");
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QString("Send to se&veral phones..."));
    // Being a child of the form does not put the action in a menu, so its place under File is
    // tested separately.
    QVERIFY(form.mniFile->actions().contains(item));
    item->trigger();
    auto* window = form.findChild<TBatchWindow*>();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    window->close();
}

// The Q_OBJECT class is declared in a .cpp, so its moc file has to be included after it; the slots
// QTest runs are found through it.
ZEDOVUDE_TEST_MAIN(BatchWindowTest)
#include "test_batch_window.moc"
