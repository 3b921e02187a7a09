/*
 * Sends the loaded logo to several serial ports at once: to the ports checked in a list, or on a
 * production line to each adapter as it is plugged in. A Send uses one runner per listed port,
 * matched to its row by index, and counts open transfers in running. The line lets a watcher
 * report adapters and a ledger pick the phones; each phone gets a new row and runner, counted in
 * lineRunning. Both hold the document from BeginTransfer to EndTransfer and shut each other out
 * meanwhile. A runner's Ended step lowers the count, and the last one releases the document.
 */
#include "app/batch/batch_window.hpp"

#include "app/batch/adapter_watcher.hpp"
#include "app/remembered.hpp"
#include "app/worded.hpp"
#include "logo/logo.hpp"
#include "logo/logo_codes.hpp"
#include "logo/packets.hpp"
#include "port/com_ports.hpp"
#include "upload/transfer_words.hpp"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// closeEvent saves the window's place under this key and ShowBatchWindow reads it back, so both
// must use the same one.
constexpr char kGeometryKey[] = "batchWindow";

// Takes the bytes in the locale's encoding, as device paths and the system's error texts come.
QString FromStd(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The layout must exist before AddRows and AddLineControls, which fetch it through layout().
// UpdateButtons comes last because it touches the buttons, the line switch and the log controls,
// all of which must have been made by then.
TBatchWindow::TBatchWindow(TLogoDocumentModel& document, QWidget* parent) : QDialog(parent), document(document) {
    setObjectName(QStringLiteral("batchWindow"));
    setWindowTitle(tr("Send to several phones"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("The logo goes to every checked port at the same time, one phone on each."), this));
    AddRows();
    AddLineControls();
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("batchStatus"));
    layout->addWidget(Status);
    auto* buttons = new QDialogButtonBox(this);
    SendButton = buttons->addButton(tr("&Send"), QDialogButtonBox::AcceptRole);
    SendButton->setObjectName(QStringLiteral("batchSend"));
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    CancelButton->setObjectName(QStringLiteral("batchCancel"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    connect(SendButton, &QPushButton::clicked, this, &TBatchWindow::Send);
    // Cancel stops the transfers and leaves the window open, so it goes to CancelAll and not to
    // reject(). Close goes through closeEvent, which may put the closing off.
    connect(CancelButton, &QPushButton::clicked, this, &TBatchWindow::CancelAll);
    connect(close, &QPushButton::clicked, this, &TBatchWindow::close);
    UpdateButtons();
}

TBatchWindow::~TBatchWindow() {
    // The runners show their steps in this window: none may outlive it.
    CancelAll();
    // The runners' callbacks use rows and the labels by reference or index, so the runners go
    // while those still exist.
    runners.clear();
    lineRows.clear();
    watcher.reset();
    // A count or lineHeld still set means that a BeginTransfer has had no EndTransfer yet. The
    // document outlives this window and would otherwise stay held.
    if (running > 0 || lineHeld)
        document.EndTransfer();
}

// Builds one grid line per port listed at this moment. Row i, runner i and grid line i + 1 belong
// together, and rows does not change afterwards; phones of the line go to lineRows instead.
void TBatchWindow::AddRows() {
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* table = new QWidget(area);
    grid = new QGridLayout(table);
    const QString headings[] = {tr("Port"), tr("Adapter"), tr("COM"), tr("Progress"), tr("Result")};
    for (int column = 0; column < 5; ++column)
        grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(headings[column]), table), 0, column);

    // The remembered ports are device paths. One that is not listed now gets no row, and
    // RememberChecks writes the list anew from the rows at the next toggle.
    const QStringList checked = remembered::BatchPorts();
    const ComPorts coms = CurrentComPorts();
    for (const ListedPort& listed : ListedPorts(coms, ListSerialPorts())) {
        Row row;
        row.device = listed.device;
        row.check = new QCheckBox(FromStd(listed.device), table);
        // The box is set before its signal is connected. Otherwise restoring a check would call
        // UpdateButtons while the Send button does not exist yet.
        row.check->setChecked(checked.contains(FromStd(listed.device)));
        connect(row.check, &QCheckBox::toggled, this, [this] {
            RememberChecks();
            UpdateButtons();
        });
        // A COM number of 0 marks a port that no COM stands for, described by the port itself.
        // Numbers start at 1 and the array at 0, so COM 3 is coms[2].
        const CoreText what =
            listed.comNumber != 0 ? ComPortSummary(coms[listed.comNumber - 1]) : PortDescription(*listed.port);
        row.what = new QLabel(Worded(what), table);
        row.com = new QLabel(listed.comNumber != 0 ? tr("COM %1").arg(listed.comNumber) : QString(), table);
        row.bar = new QProgressBar(table);
        row.bar->setRange(0, 100);
        row.bar->setValue(0);
        row.result = new QLabel(table);
        row.result->setWordWrap(true);
        row.result->setMinimumWidth(220);
        const int line = static_cast<int>(rows.size()) + 1;
        grid->addWidget(row.check, line, 0);
        grid->addWidget(row.what, line, 1);
        grid->addWidget(row.com, line, 2);
        grid->addWidget(row.bar, line, 3);
        grid->addWidget(row.result, line, 4);
        // The callback keeps the index, not a reference to the row: rows is a vector of values,
        // and a reference would dangle once it grows.
        runners.push_back(std::make_unique<TTransferRunner>(
            [this, index = rows.size()](const TTransferRunner::Step& step) { ShowStep(index, step); },
            TTransferRunner::FailureHold::None));
        rows.push_back(row);
    }
    if (rows.empty())
        grid->addWidget(new QLabel(tr("No serial ports found. A USB serial adapter shows up here once it is "
                                      "plugged in; open this window again then."),
                                   table),
                        1, 0, 1, 5);
    // The first free line for phones of the line: with three ports, rowCount() is 4. It is kept in
    // a member because the stretch set on the line after it makes the grid count more lines than
    // are filled.
    nextGridRow = grid->rowCount();
    grid->setRowStretch(nextGridRow + 1, 1);
    area->setWidget(table);
    static_cast<QVBoxLayout*>(layout())->addWidget(area, 1);
    resize(760, 360);
}

// Sets up the line switch and its log. The log box comes up checked only when the choice was
// remembered and a file name is there too; its signal is connected later, so restoring it writes
// nothing back.
void TBatchWindow::AddLineControls() {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* line = new QHBoxLayout;
    LineSwitch = new QCheckBox(tr("Send to each phone as it is &plugged in"), this);
    LineSwitch->setObjectName(QStringLiteral("batchLine"));
    LineCount = new QLabel(this);
    LineCount->setObjectName(QStringLiteral("batchLineCount"));
    line->addWidget(LineSwitch);
    line->addStretch(1);
    line->addWidget(LineCount);
    layout->addLayout(line);

    auto* log = new QHBoxLayout;
    LogCheck = new QCheckBox(tr("Keep a &log of the phones in:"), this);
    LogCheck->setObjectName(QStringLiteral("batchLog"));
    LogCheck->setChecked(remembered::LineLogKept() && !remembered::LineLogFile().isEmpty());
    LogFile = new QLabel(this);
    LogFile->setObjectName(QStringLiteral("batchLogFile"));
    LogFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LogChoose = new QPushButton(tr("C&hoose..."), this);
    LogChoose->setObjectName(QStringLiteral("batchLogChoose"));
    log->addWidget(LogCheck);
    log->addWidget(LogFile, 1);
    log->addWidget(LogChoose);
    layout->addLayout(log);
    ShowLogFile();

    // Runs for a click and also for setChecked from code, which reject() relies on. Code that has
    // already changed the line's state itself blocks the signal.
    connect(LineSwitch, &QCheckBox::toggled, this, [this](bool on) { on ? StartLine() : StopLine(); });
    connect(LogChoose, &QPushButton::clicked, this, &TBatchWindow::ChooseLogFile);
    connect(LogCheck, &QCheckBox::toggled, this, [this](bool on) {
        // A log needs its file: choosing it is the next step.
        if (on && remembered::LineLogFile().isEmpty())
            ChooseLogFile();
        // Saves the box's state now, not the value of on: a file dialog that was cancelled has
        // unchecked the box again in ChooseLogFile.
        remembered::RememberLineLogKept(LogCheck->isChecked());
    });
}

void TBatchWindow::ShowLogFile() {
    const QString file = remembered::LineLogFile();
    LogFile->setText(file.isEmpty() ? tr("no file chosen") : file);
}

void TBatchWindow::ChooseLogFile() {
    const QString chosen = QFileDialog::getSaveFileName(
        this, tr("Log of the production line"), remembered::LineLogFile(), tr("CSV files (*.csv);;All files (*)"),
        nullptr, QFileDialog::DontConfirmOverwrite);  // a log is added to, never replaced
    if (!chosen.isEmpty()) {
        remembered::RememberLineLogFile(chosen);
        ShowLogFile();
    }
    // The log stays on only with a file. Cancelling with no file unchecks the box, cancelling with
    // an earlier file leaves it as it was, and choosing a file checks it.
    LogCheck->setChecked(!remembered::LineLogFile().isEmpty() && (LogCheck->isChecked() || !chosen.isEmpty()));
}

void TBatchWindow::RememberChecks() const {
    QStringList checked;
    for (const Row& row : rows)
        if (row.check->isChecked())
            checked << FromStd(row.device);
    remembered::RememberBatchPorts(checked);
}

// Everything that can refuse the Send is tested before the document is taken, so the early returns
// have nothing to release.
void TBatchWindow::Send() {
    if (Running())
        return;
    if (!document.Loaded()) {
        Status->setText(tr("No logo file open."));
        return;
    }
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].check->isChecked())
            chosen.push_back(i);
    if (chosen.empty()) {
        Status->setText(tr("Check the ports to send to."));
        return;
    }
    // The document holds still until the last transfer ends, so every phone
    // gets the logo shown when Send was pressed.
    const std::optional<LogoCodes> codes = document.BeginTransfer();
    // Without codes the document was not taken: another transfer holds it, and that one releases
    // it.
    if (!codes) {
        Status->setText(tr("The logo is being sent; try again when it is done."));
        return;
    }
    const LogoPacketTexts texts = PacketTextsFor(*codes);
    // Unchecked rows are cleared too, so no result of an earlier Send stands beside the new ones.
    for (Row& row : rows) {
        row.bar->setValue(0);
        row.result->clear();
        row.result->setToolTip({});
    }
    Status->setText(tr("Sending the logo..."));
    // The closing message needs the number of ports at the start; running will have fallen to 0 by
    // then.
    sentTo = static_cast<int>(chosen.size());
    taken = 0;
    for (const std::size_t index : chosen) {
        rows[index].result->setText(Worded(ConnectingStatus()));
        // Counted before Start, so the Ended step of this transfer finds itself in the count.
        ++running;
        runners[index]->Start(rows[index].device, texts);
    }
    sentOnce = true;
    UpdateButtons();
}

// Only asks the runners to stop. The counts fall and the document is released later, as the Ended
// steps come in. Rows of refused adapters have no runner, hence the test.
void TBatchWindow::CancelAll() {
    for (const auto& runner : runners)
        runner->Cancel();
    for (const auto& row : lineRows)
        if (row->runner)
            row->runner->Cancel();
}

void TBatchWindow::ShowStep(std::size_t index, const TTransferRunner::Step& step) {
    const Row& row = rows[index];
    switch (step.kind) {
    case TTransferRunner::Step::Kind::Saving:
        row.result->setText(Worded(SavingStatus()));
        row.bar->setValue(0);
        break;
    // The bar runs from 0 to 100, ten for each packet: packet 3 shows 30, packet 10 fills it.
    case TTransferRunner::Step::Kind::PacketTaken: row.bar->setValue(step.number * 10); break;
    case TTransferRunner::Step::Kind::Ended: {
        // The port is free; the row says how it went, the cause under it.
        const TransferEndWords words = WordTransferEnd(step.result, FrontEnd::Window);
        const QString cause = WordedLines({words.cause, words.remedy});
        row.result->setText(cause.isEmpty() ? Worded(words.status) : Worded(words.status) + QLatin1Char('\n') + cause);
        row.result->setToolTip(cause);
        // Called after the row has its final text, because the last transfer to end may close the
        // window.
        TransferEnded(step.result);
        break;
    }
    // These steps leave the row as it is; the outcome is worded once, at Ended.
    case TTransferRunner::Step::Kind::TryingSpeed:
    case TTransferRunner::Step::Kind::Failing:
    case TTransferRunner::Step::Kind::Failed:
    case TTransferRunner::Step::Kind::Finished: break;
    }
}

// No error means the phone took the logo. With three ports and one failure, running goes 3, 2, 1,
// 0 while taken reaches 2, and the last call reports 2 of 3.
void TBatchWindow::TransferEnded(const std::optional<TransferError>& result) {
    if (!result)
        ++taken;
    if (--running > 0)
        return;
    // Released before Finished is emitted, so a receiver can start another transfer at once.
    document.EndTransfer();
    Status->setText(tr("%1 of %2 phones have the logo.").arg(taken).arg(sentTo));
    UpdateButtons();
    emit Finished();
    if (closeWhenStopped)
        close();
}

// Sets all controls from the state, so it must run after each change to a check, to running or to
// lineHeld. lineHeld lasts longer than the watcher: it stays set until the last phone under way
// has ended, and the port boxes and the log stay locked as long.
void TBatchWindow::UpdateButtons() {
    const bool anyChecked =
        std::any_of(rows.begin(), rows.end(), [](const Row& row) { return row.check->isChecked(); });
    SendButton->setText(sentOnce ? tr("Send &again") : tr("&Send"));
    SendButton->setEnabled(!Running() && !lineHeld && anyChecked);
    CancelButton->setEnabled(Running());
    for (const Row& row : rows)
        row.check->setEnabled(!Running() && !lineHeld);
    // The line and a Send take turns, and a line switched off ends its
    // phones under way before it starts again; its log is chosen before.
    LineSwitch->setEnabled(running == 0 && (LineOn() || !lineHeld));
    LogCheck->setEnabled(!lineHeld);
    LogChoose->setEnabled(!lineHeld);
}

// Takes the document, then the log, then the watcher. A step that fails gives back what the
// earlier ones took and leaves lineHeld false. lineHeld is set once nothing can fail any more.
void TBatchWindow::StartLine() {
    if (lineHeld || running > 0)
        return;
    if (!document.Loaded())
        return RefuseLine(tr("No logo file open."));
    // The document holds still while the line runs, so every phone gets
    // the logo shown when it started.
    const std::optional<LogoCodes> codes = document.BeginTransfer();
    if (!codes)
        return RefuseLine(tr("The logo is being sent; try again when it is done."));
    // Kept in members, since phones arrive long after this returns and all get the same packets;
    // the digest is computed once for all their log records.
    lineTexts = PacketTextsFor(*codes);
    linePacketsSha256 = PacketsSha256(lineTexts);
    // A record names the logo's file only while the logo is that file.
    const LogoDocument& logo = document.Document();
    lineLogo = !logo.FilePath().empty() && !logo.Modified() ? logo.FilePath() : logo.Name();
    if (LogCheck->isChecked()) {
        // Opened before the watcher starts, so a log that cannot be used stops the line before any
        // phone is taken.
        const CoreText failure = lineLog.Open(QFile::encodeName(remembered::LineLogFile()).toStdString());
        if (!failure.Empty()) {
            document.EndTransfer();
            return RefuseLine(Worded(failure));
        }
        logging = true;
    }
    // The watcher delivers its changes as queued calls, so TakeChanges cannot run before this
    // method has returned and the ledger is in place.
    watcher =
        std::make_unique<TAdapterWatcher>(DefaultAdapterFolder(), AdapterWatch::AtStart::Plugged,
                                          [this](const std::vector<AdapterChange>& changes) { TakeChanges(changes); });
    // Copied first, because the error message below still needs the folder after the watcher is
    // gone.
    const QString folder = FromStd(watcher->Folder().string());
    if (const int error = watcher->Error(); error != 0) {
        watcher.reset();
        lineLog = {};
        logging = false;
        document.EndTransfer();
        return RefuseLine(tr("Cannot watch %1 for adapters: %2").arg(folder, FromStd(std::strerror(error))));
    }
    lineHeld = true;
    // A new ledger for each start, so the counts begin at zero again.
    ledger.emplace();
    Status->setText(tr("Waiting for phones in %1: plug in their adapters one after another.").arg(folder));
    ShowLineCount();
    UpdateButtons();
}

void TBatchWindow::RefuseLine(const QString& why) {
    Status->setText(why);
    // The signal is blocked because unchecking the box would otherwise call StopLine from within
    // StartLine.
    const QSignalBlocker quiet(LineSwitch);
    LineSwitch->setChecked(false);
}

// Dropping the watcher ends its thread and discards changes not delivered yet, so no new phone can
// start. Phones under way keep the document held, and the last of them calls EndLine from
// LinePhoneEnded; with none under way the line ends here.
void TBatchWindow::StopLine() {
    if (!watcher)
        return;
    watcher.reset();
    if (lineRunning > 0)
        Status->setText(tr("No more phones are taken; those under way go on."));
    else
        EndLine();
    UpdateButtons();
}

// Must run only when the watcher is gone and lineRunning is 0, as its callers ensure. The ledger
// and the rows stay, so the counts and results can still be read after the line has stopped.
void TBatchWindow::EndLine() {
    lineHeld = false;
    lineLog = {};
    logging = false;
    document.EndTransfer();
    Status->setText(tr("The line has stopped."));
    UpdateButtons();
    if (closeWhenStopped && !Running())
        close();
}

void TBatchWindow::TakeChanges(const std::vector<AdapterChange>& changes) {
    for (const AdapterChange& change : changes) {
        // Tested before each change, not once per batch: without a watcher the line takes no more
        // phones.
        if (!ledger || !watcher)
            return;
        LineArrival arrival = ledger->Take(change);
        // The ledger answers in three ways: a phone to send to, a refusal that gets a row with its
        // reason, or neither, which shows nothing.
        if (!arrival.phone) {
            if (!arrival.refusal.Empty()) {
                LineRow& row = AddLineRow({}, FromStd(change.name));
                row.bar->hide();
                row.result->setText(Worded(arrival.refusal));
            }
            continue;
        }
        const LinePhone phone = std::move(*arrival.phone);
        LineRow& row = AddLineRow(FromStd(phone.device), FromStd(phone.adapter));
        if (phone.port)
            row.what->setToolTip(Worded(PortDescription(*phone.port)));
        row.result->setText(Worded(ConnectingStatus()));
        // Stored before Start, because the Ended step reads the phone from the row for the log.
        row.phone = phone;
        row.runner = std::make_unique<TTransferRunner>(
            [this, &row](const TTransferRunner::Step& step) { ShowLineStep(row, step); },
            TTransferRunner::FailureHold::None);
        ++lineRunning;
        row.runner->Start(phone.device, lineTexts, TTransferRunner::PortKind::JustPlugged);
    }
    UpdateButtons();
}

// Adds a row below the last one, leaving the COM column empty. The returned reference stays good
// while lineRows holds the row, so the runner's callback may keep it.
TBatchWindow::LineRow& TBatchWindow::AddLineRow(const QString& device, const QString& what) {
    auto row = std::make_unique<LineRow>();
    QWidget* table = grid->parentWidget();
    row->port = new QLabel(device, table);
    row->what = new QLabel(what, table);
    row->bar = new QProgressBar(table);
    row->bar->setRange(0, 100);
    row->bar->setValue(0);
    row->result = new QLabel(table);
    row->result->setWordWrap(true);
    row->result->setMinimumWidth(220);
    grid->setRowStretch(nextGridRow + 1, 0);
    grid->addWidget(row->port, nextGridRow, 0);
    grid->addWidget(row->what, nextGridRow, 1);
    grid->addWidget(row->bar, nextGridRow, 3);
    grid->addWidget(row->result, nextGridRow, 4);
    ++nextGridRow;
    grid->setRowStretch(nextGridRow + 1, 1);
    // The vector holds pointers, so its growth moves those and not the rows that callbacks refer
    // to.
    lineRows.push_back(std::move(row));
    return *lineRows.back();
}

// Shows the steps as ShowStep does for a listed port, but an ended phone goes to the ledger and
// the log instead of the Send's counts.
void TBatchWindow::ShowLineStep(LineRow& row, const TTransferRunner::Step& step) {
    switch (step.kind) {
    case TTransferRunner::Step::Kind::Saving:
        row.result->setText(Worded(SavingStatus()));
        row.bar->setValue(0);
        break;
    case TTransferRunner::Step::Kind::PacketTaken: row.bar->setValue(step.number * 10); break;
    case TTransferRunner::Step::Kind::Ended: {
        const TransferEndWords words = WordTransferEnd(step.result, FrontEnd::Window);
        const QString cause = WordedLines({words.cause, words.remedy});
        row.result->setText(cause.isEmpty() ? Worded(words.status) : Worded(words.status) + QLatin1Char('\n') + cause);
        row.result->setToolTip(cause);
        LinePhoneEnded(*row.phone, step.result);
        break;
    }
    case TTransferRunner::Step::Kind::TryingSpeed:
    case TTransferRunner::Step::Kind::Failing:
    case TTransferRunner::Step::Kind::Failed:
    case TTransferRunner::Step::Kind::Finished: break;
    }
}

// The phone leaves the count first, then enters the ledger and the log, and only then is the end
// of the line tested, since EndLine replaces the log.
void TBatchWindow::LinePhoneEnded(const LinePhone& phone, const std::optional<TransferError>& result) {
    --lineRunning;
    ledger->Ended(result);
    ShowLineCount();
    if (logging) {
        const CoreText failure =
            lineLog.Append(RecordOf(phone, result, std::chrono::system_clock::now(), lineLogo, linePacketsSha256));
        if (!failure.Empty()) {
            // Without its record no more phones are taken.
            logging = false;
            // Phones under way still finish, without records because logging is off. With the
            // watcher gone, the last of them ends the line.
            watcher.reset();
            const QSignalBlocker quiet(LineSwitch);
            LineSwitch->setChecked(false);
            Status->setText(Worded(failure) + QLatin1Char('\n') + tr("The line takes no more phones."));
        }
    }
    // Whichever phone ends last closes the line, whether the switch, a failed log or a closing
    // window dropped the watcher.
    if (!watcher && lineRunning == 0)
        EndLine();
    UpdateButtons();
}

void TBatchWindow::ShowLineCount() {
    // Failures are derived, not counted: 5 phones of which 4 are ready show as 4 done and 1
    // failed.
    const int failed = ledger ? ledger->Phones() - ledger->Ready() : 0;
    LineCount->setText(tr("Phones done: %1, failed: %2").arg(ledger ? ledger->Ready() : 0).arg(failed));
}

// Escape in a dialog arrives here and undoes one thing at a time: it first cancels running
// transfers, then switches the line off through the toggled signal, and closes the window only
// when neither is left.
void TBatchWindow::reject() {
    if (Running()) {
        CancelAll();
        return;
    }
    if (LineOn()) {
        LineSwitch->setChecked(false);
        return;
    }
    QDialog::reject();
}

void TBatchWindow::closeEvent(QCloseEvent* event) {
    // No more phones; the window goes once every transfer has let go of
    // its port.
    if (LineOn()) {
        // The signal is blocked because the steps of StopLine are carried out right here, without
        // its status text.
        const QSignalBlocker quiet(LineSwitch);
        LineSwitch->setChecked(false);
        watcher.reset();
        if (lineRunning == 0)
            EndLine();
    }
    if (Running()) {
        // This close is refused; TransferEnded or EndLine calls close() again once the last
        // transfer has ended.
        closeWhenStopped = true;
        CancelAll();
        event->ignore();
        return;
    }
    remembered::SaveGeometry(*this, kGeometryKey);
    // QDialog's handler calls reject() on a visible dialog, so the line must be off and the
    // transfers over by now, or the window would stay open.
    QDialog::closeEvent(event);
}

// Keeps one batch window for the program. The window deletes itself on closing and the QPointer
// then turns null, so the next call builds a new one with a fresh port list. While one exists, the
// arguments go unused and it is just raised.
void ShowBatchWindow(TLogoDocumentModel& document, QWidget* parent) {
    static QPointer<TBatchWindow> window;
    if (!window) {
        window = new TBatchWindow(document, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Comes after the constructor, whose 760 by 360 is the size used when no place was saved.
        remembered::RestoreGeometry(*window, kGeometryKey);
    }
    window->show();
    window->raise();
    window->activateWindow();
}
