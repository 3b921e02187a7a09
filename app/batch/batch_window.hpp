// File > Send to several phones...: the logo to every checked serial port at
// the same time.
//
// How it works: the window lists the serial ports as 'zedovude-cli ports'
// does (ListedPorts: the device, what the adapter says it is, the COM it
// stands behind), each with a check box that is remembered between runs.
// Send takes the document's logo, holding the document still as the main
// window's Send does, and starts every checked port's own TTransferRunner,
// the upload on a thread the main window uses too, exactly as a single
// upload runs. Their steps move the row's progress bar; the result each
// transfer ends with is worded in its row and counted. A failure does not
// wait for anyone: it shows no box. Escape, Cancel or closing the window
// cancel every transfer; the runners wait for their threads before the
// window goes. "Send again" repeats the run with the ports checked then.
//
// "Send to each phone as it is plugged in" turns the window into a
// production line (upload/production_line.hpp): it holds the document as
// Send does, watches the folder of adapters (DefaultAdapterFolder) through
// a TAdapterWatcher, and gives each phone its LineLedger makes a row of its
// own below the ports and a runner that starts at once; an entry that is no
// phone gets a row that says why. The rows stay listed, and a count says
// how many phones took the logo and how many did not. When the log is kept
// (the file and the choice are remembered), each phone's record goes to it
// as the phone ends; a log that cannot be opened keeps the line from
// starting, one that fails later stops it. Switched off, the line takes no
// more phones and lets those under way end.
#pragma once

#include "app/document/logo_document_model.hpp"
#include "app/upload/transfer_runner.hpp"
#include "upload/line_log.hpp"
#include "upload/production_line.hpp"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class TAdapterWatcher;

class TBatchWindow : public QDialog {
    Q_OBJECT

public:
    explicit TBatchWindow(TLogoDocumentModel& document, QWidget* parent = nullptr);
    ~TBatchWindow() override;

    // Starts the upload to every checked port; nothing while one runs.
    void Send();
    // Whether a transfer runs, of a Send or of the line.
    bool Running() const { return running > 0 || lineRunning > 0; }
    // Asks every running transfer to stop; each ends within milliseconds.
    void CancelAll();
    // Whether the line waits for phones.
    bool LineOn() const { return watcher != nullptr; }

    // A row per listed port, for the tests as for the user.
    struct Row {
        std::string device;
        QCheckBox* check = nullptr;
        QLabel* what = nullptr;
        QLabel* com = nullptr;
        QProgressBar* bar = nullptr;
        QLabel* result = nullptr;
    };
    const std::vector<Row>& Rows() const { return rows; }
    // A row per phone of the line, and per entry that was none.
    struct LineRow {
        QLabel* port = nullptr;  // the device
        QLabel* what = nullptr;  // the adapter's name
        QProgressBar* bar = nullptr;
        QLabel* result = nullptr;
        std::optional<LinePhone> phone;  // none for an entry that is no phone
        std::unique_ptr<TTransferRunner> runner;
    };
    const std::vector<std::unique_ptr<LineRow>>& LineRows() const { return lineRows; }
    QPushButton* SendButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* Status = nullptr;
    QCheckBox* LineSwitch = nullptr;
    QLabel* LineCount = nullptr;
    QCheckBox* LogCheck = nullptr;
    QLabel* LogFile = nullptr;
    QPushButton* LogChoose = nullptr;

signals:
    // Every transfer of a Send has ended and let go of its port.
    void Finished();

protected:
    // Escape: stops a run; closes the window otherwise.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AddRows();
    void AddLineControls();
    void RememberChecks() const;
    void ShowStep(std::size_t row, const TTransferRunner::Step& step);
    void TransferEnded(const std::optional<TransferError>& result);
    void UpdateButtons();

    // The line: started and stopped by its switch.
    void StartLine();
    void StopLine();
    // The line's last phone has ended and it waits no more: the document
    // and the log are let go.
    void EndLine();
    void RefuseLine(const QString& why);
    void TakeChanges(const std::vector<AdapterChange>& changes);
    LineRow& AddLineRow(const QString& device, const QString& what);
    void ShowLineStep(LineRow& row, const TTransferRunner::Step& step);
    void LinePhoneEnded(const LinePhone& phone, const std::optional<TransferError>& result);
    void ShowLineCount();
    void ChooseLogFile();
    void ShowLogFile();

    TLogoDocumentModel& document;
    std::vector<Row> rows;
    std::vector<std::unique_ptr<TTransferRunner>> runners;  // one per row
    int running = 0;
    int sentTo = 0;  // the phones of this run, and those that took the logo
    int taken = 0;
    bool sentOnce = false;
    bool closeWhenStopped = false;

    QGridLayout* grid = nullptr;
    int nextGridRow = 0;  // where the next line row goes; the stretch is below it
    std::unique_ptr<TAdapterWatcher> watcher;
    std::optional<LineLedger> ledger;
    LineLog lineLog;
    bool logging = false;
    bool lineHeld = false;  // the document holds still for the line
    LogoPacketTexts lineTexts{};
    std::string linePacketsSha256;
    std::string lineLogo;  // the logo as its records name it
    int lineRunning = 0;
    std::vector<std::unique_ptr<LineRow>> lineRows;  // last: their runners go before what they show in
};

// Shows the program's one batch window, made on first use.
void ShowBatchWindow(TLogoDocumentModel& document, QWidget* parent);
