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
#pragma once

#include "app/document/logo_document_model.hpp"
#include "app/upload/transfer_runner.hpp"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TBatchWindow : public QDialog {
    Q_OBJECT

public:
    explicit TBatchWindow(TLogoDocumentModel& document, QWidget* parent = nullptr);
    ~TBatchWindow() override;

    // Starts the upload to every checked port; nothing while one runs.
    void Send();
    bool Running() const { return running > 0; }
    // Asks every running transfer to stop; each ends within milliseconds.
    void CancelAll();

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
    QPushButton* SendButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* Status = nullptr;

signals:
    // Every transfer of a Send has ended and let go of its port.
    void Finished();

protected:
    // Escape: stops a run; closes the window otherwise.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AddRows();
    void RememberChecks() const;
    void ShowStep(std::size_t row, const TTransferRunner::Step& step);
    void TransferEnded(const std::optional<TransferError>& result);
    void UpdateButtons();

    TLogoDocumentModel& document;
    std::vector<Row> rows;
    std::vector<std::unique_ptr<TTransferRunner>> runners;  // one per row
    int running = 0;
    int sentTo = 0;  // the phones of this run, and those that took the logo
    int taken = 0;
    bool sentOnce = false;
    bool closeWhenStopped = false;
};

// Shows the program's one batch window, made on first use.
void ShowBatchWindow(TLogoDocumentModel& document, QWidget* parent);
