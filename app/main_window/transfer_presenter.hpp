// TTransferPresenter: how the main window shows an upload, from Send to phone
// to its end.
//
// How it works: Send refuses at once while no logo is loaded, with its status
// text and warning box. Otherwise it locks the document, which hands it the
// codes the phone will hold (so what the window shows afterwards is what the
// phone received), shows the connecting state (the hourglass, a white bar
// that is busy while the line speed is searched, "Connecting...") and starts
// a TTransferRunner with the packets made from those codes. The runner's
// steps come back one at a time, in order, and are shown in the core's words
// (WordTransferEnd): the speed being tried on the status bar's right and in
// the bar's description, the one found while saving, the bar counting the
// packets stored, and each failure's status, cursor, bar and box in the
// order the user knows. A successful upload says beside "Ready." which
// phone has the logo ("The phone on COM 1 has the logo."), in the port's
// place on the status bar's right and in the bar's description for a screen
// reader, until the next status or another port. While the transfer runs the
// commands that would change the logo or the port wait (disabled, the
// buttons saying why in their tips) and the speed takes the port's place;
// Cancel upload (the menu item and a button with its key) is offered until
// the transfer fails, since a failure's box must not cut off the phone's
// reset that follows it. At the end the document is unlocked and Ended is
// emitted. Outside a transfer the status bar's right names the port Send
// will use (ShowPort), shortened so that the status text is never cut.
#pragma once

#include "app/upload/transfer_runner.hpp"

#include <QList>
#include <QObject>
#include <QString>

#include <string>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QWidget;
class TLogoDocumentModel;

class TTransferPresenter : public QObject {
    Q_OBJECT

public:
    // What the transfer shows itself in: the window (its cursor, the boxes'
    // parent), its status bar and progress bar, File > Cancel upload and the
    // button that offers it while the transfer may be cancelled.
    struct Controls {
        QWidget& window;
        QStatusBar& statusBar;
        QProgressBar& progressBar;
        QAction& cancel;
        QAbstractButton& cancelButton;
    };
    // What waits for the end of a transfer.
    struct Waiting {
        QList<QAction*> commands;
        QList<QMenu*> menus;
        QList<QAbstractButton*> buttons;  // which say why in their tips
    };

    TTransferPresenter(TLogoDocumentModel& document, Controls controls, QObject* parent = nullptr);
    // A transfer still running is cancelled, and its thread waited for.
    ~TTransferPresenter() override;

    void SetWaiting(Waiting commands);

    // Send to phone on the port of that name, unless a transfer runs.
    void Send(const std::string& portName);
    bool Running() const;
    // Whether Escape and Cancel upload stop the transfer: while it runs,
    // until it fails.
    bool UserMayCancel() const;
    // Asks a running transfer to stop; it ends within milliseconds.
    void Cancel();
    // The port Send will use, as the status bar's right shows it outside a
    // transfer: "COM 1 (/dev/ttyS0)", and the COM's name alone ("COM 1"),
    // which the sentence after a successful upload names.
    void ShowPort(const QString& port, const QString& comName);

signals:
    // The transfer has ended and the commands are back.
    void Ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Step = TTransferRunner::Step;

    void AddStatusLabels();
    void ShowStep(const Step& step);
    void ShowFailing(const TransferError& error);
    void SetCommandsEnabled(bool enabled);
    void SetStatusText(const QString& text, const QString& announced = {});
    void SetProgressBackgroundWhite();
    // The bar counts 0..100 again, no longer busy.
    void StopProgressBusy();
    void ShowLineSpeed(const QString& text);
    void SetSpeedText(const QString& text);
    // Cancel upload, the item and the button, offered or not.
    void OfferCancel(bool offered);
    // The status bar's right outside a transfer: the result of the last
    // upload while it stands, else the port; shortened to the room the
    // status text leaves, the whole in the tip.
    void ShowRight();
    TLogoDocumentModel& document;
    Controls controls;
    Waiting waiting;
    TTransferRunner* runner;
    // The status bar's right: the line speed being tried while connecting,
    // the one found while saving, empty otherwise; beside it while no
    // transfer runs, the port Send will use.
    QLabel* speedLabel = nullptr;
    QLabel* portLabel = nullptr;
    QString port;          // "COM 1 (/dev/ttyS0)"
    QString comName;       // "COM 1"
    QString result;        // the sentence after a success, until the next status
    int lineSpeed = 0;     // the last one the transfer tried
    bool fitting = false;  // the right is being fitted to its room
};
