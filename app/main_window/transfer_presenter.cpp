#include "app/main_window/transfer_presenter.hpp"

#include "app/document/logo_document_model.hpp"
#include "app/main_window/window_messages.hpp"
#include "app/worded.hpp"
#include "logo/packets.hpp"
#include "upload/transfer_words.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>

TTransferPresenter::TTransferPresenter(TLogoDocumentModel& document, Controls shownIn, QObject* parent)
    : QObject(parent), document(document), controls(shownIn),
      runner(new TTransferRunner([this](const Step& step) { ShowStep(step); }, TTransferRunner::FailureHold::UntilShown,
                                 this)) {
    AddStatusLabels();
    const auto cancel = [this] {
        if (UserMayCancel())
            Cancel();
    };
    connect(&controls.cancel, &QAction::triggered, this, cancel);
    connect(&controls.cancelButton, &QAbstractButton::clicked, this, cancel);
    controls.cancelButton.hide();
    // Any new status ends what the last upload's result said, and leaves
    // the port another room.
    connect(&controls.statusBar, &QStatusBar::messageChanged, this, [this] {
        result.clear();
        ShowRight();
    });
    // The room for the right is known once the bar has its width and has
    // laid the label out.
    controls.statusBar.installEventFilter(this);
    portLabel->installEventFilter(this);
}

bool TTransferPresenter::eventFilter(QObject* watched, QEvent* event) {
    const bool laidOut = (watched == &controls.statusBar && event->type() == QEvent::Resize) ||
                         (watched == portLabel && (event->type() == QEvent::Move || event->type() == QEvent::Show));
    if (laidOut && !fitting) {
        fitting = true;
        ShowRight();
        fitting = false;
    }
    return QObject::eventFilter(watched, event);
}

void TTransferPresenter::SetWaiting(Waiting commands) {
    waiting = std::move(commands);
}

// The runner goes first, while everything its steps are shown in is still
// there: it stops the transfer and waits for its thread.
TTransferPresenter::~TTransferPresenter() {
    delete runner;
}

void TTransferPresenter::AddStatusLabels() {
    // The status bar gives its permanent widgets only 14 of its 19 pixels,
    // from the third one down: the speed and the port are set a little
    // smaller than the message and sit on the bottom, so that no descender
    // is cut off. The last keeps as far from the right edge as the message
    // does from the left.
    const auto label = [this](const char* name) {
        auto* label = new QLabel(&controls.statusBar);
        label->setObjectName(QLatin1String(name));
        QFont font = label->font();
        font.setPixelSize(13);
        label->setFont(font);
        label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        label->setContentsMargins(0, 0, 6, 0);
        controls.statusBar.addPermanentWidget(label);
        return label;
    };
    speedLabel = label("SpeedLabel");
    speedLabel->hide();
    portLabel = label("PortLabel");
}

void TTransferPresenter::ShowPort(const QString& shownPort, const QString& shownComName) {
    port = shownPort;
    comName = shownComName;
    result.clear();  // another port: the sentence named the last one
    ShowRight();
}

void TTransferPresenter::ShowRight() {
    const QString& shown = result.isEmpty() ? port : result;
    // The status text keeps the room it needs; the right takes what is
    // left, a long device path shortened in the middle.
    const QStatusBar& bar = controls.statusBar;
    // The message starts a few pixels in; the label ends where the bar's
    // layout puts its right edge, and keeps its own margin inside.
    constexpr int kMessageLeft = 4;
    constexpr int kGap = 16;
    const int right = portLabel->isVisible() ? portLabel->geometry().right() + 1 : bar.width() - 4;
    const QMargins margins = portLabel->contentsMargins();
    const int room = right - kMessageLeft - bar.fontMetrics().horizontalAdvance(bar.currentMessage()) - kGap -
                     margins.left() - margins.right();
    const QString fitted = portLabel->fontMetrics().elidedText(
        shown, result.isEmpty() ? Qt::ElideMiddle : Qt::ElideRight, std::max(room, 0));
    portLabel->setText(fitted);
    if (result.isEmpty()) {
        portLabel->setToolTip(tr("Send to phone uses %1").arg(port));
        portLabel->setAccessibleName(tr("Port: %1").arg(port));
    } else {
        portLabel->setToolTip(fitted == result ? QString() : result);
        portLabel->setAccessibleName(result);
    }
}

void TTransferPresenter::Send(const std::string& portName) {
    if (Running())
        return;
    if (!document.Loaded()) {
        SetStatusText(tr("No logo file open."));
        ShowErrorBox(controls.window, tr("No logo file open."), QMessageBox::Warning);
        return;
    }
    // The document holds still until the transfer ends, so what is shown
    // afterwards is what the phone received.
    const std::optional<LogoCodes> sent = document.BeginTransfer();
    if (!sent)
        return;
    QProgressBar& bar = controls.progressBar;
    controls.window.setCursor(Qt::WaitCursor);
    SetProgressBackgroundWhite();
    SetStatusText(Worded(ConnectingStatus()));
    bar.setAccessibleDescription({});  // no count of the last upload
    lineSpeed = 0;
    // Busy until the phone answers: the search may take a while.
    bar.setRange(0, 0);
    bar.show();
    SetCommandsEnabled(false);
    // The packets are made once a Send, from the codes the phone will hold.
    runner->Start(portName, PacketTextsFor(*sent));
}

bool TTransferPresenter::Running() const {
    return runner->Running();
}

bool TTransferPresenter::UserMayCancel() const {
    return runner->UserMayCancel();
}

void TTransferPresenter::Cancel() {
    runner->Cancel();
}

void TTransferPresenter::ShowStep(const Step& step) {
    QProgressBar& bar = controls.progressBar;
    switch (step.kind) {
    case Step::Kind::TryingSpeed:
        lineSpeed = step.number;
        ShowLineSpeed(tr("Trying %1 baud").arg(lineSpeed));
        break;
    case Step::Kind::Saving:
        SetProgressBackgroundWhite();
        StopProgressBusy();
        bar.setValue(0);
        bar.show();
        SetStatusText(Worded(SavingStatus()));
        // The phone answered at the speed tried last; the bar's description
        // counts the packets from now on.
        ShowLineSpeed({});
        if (lineSpeed > 0)
            SetSpeedText(tr("%1 baud").arg(lineSpeed));
        break;
    case Step::Kind::PacketTaken:
        bar.setValue(bar.value() + 10);
        bar.setAccessibleDescription(tr("Packet %1 of 10 stored").arg(step.number));
        break;
    case Step::Kind::Failing:
        // Nothing is tried any more; the box alone speaks.
        OfferCancel(false);
        StopProgressBusy();
        ShowLineSpeed({});
        ShowFailing(step.error);
        runner->FailureShown();
        break;
    case Step::Kind::Failed:
        if (step.error.failure == TransferFailure::PacketRefused) {
            bar.setValue(0);
            bar.hide();
        }
        break;
    case Step::Kind::Finished:
        // "Ready." as after an Open; beside it, and to a screen reader, what
        // it means this time.
        SetStatusText(Worded(ReadyStatus()), tr("The phone on %1 has the logo.").arg(comName));
        result = tr("The phone on %1 has the logo.").arg(comName);
        ShowRight();
        controls.window.unsetCursor();
        bar.setValue(0);
        bar.setAccessibleDescription({});
        bar.hide();
        break;
    case Step::Kind::Ended:
        StopProgressBusy();
        ShowLineSpeed({});
        document.EndTransfer();
        SetCommandsEnabled(true);
        emit Ended();
        break;
    }
}

// Each failure shows its texts, box and resets in the order the user knows.
void TTransferPresenter::ShowFailing(const TransferError& error) {
    const TransferEndWords words = WordTransferEnd(error, FrontEnd::Window);
    const QString status = Worded(words.status);
    const QString message = Worded(words.message);
    const QString details = WordedLines({words.cause, words.remedy});
    QWidget& window = controls.window;
    QProgressBar& bar = controls.progressBar;
    switch (error.failure) {
    case TransferFailure::PortNotOpened:
        SetStatusText(status);
        window.unsetCursor();
        bar.hide();
        ShowErrorBox(window, message, QMessageBox::Critical, details);
        break;
    case TransferFailure::NoResponse:
        SetStatusText(status);
        ShowErrorBox(window, message, QMessageBox::Critical, details);
        window.unsetCursor();
        bar.hide();
        break;
    case TransferFailure::PacketRefused:
        SetStatusText(status);
        window.unsetCursor();
        ShowErrorBox(window, message, QMessageBox::Critical, details);
        break;
    case TransferFailure::Cancelled:
        SetStatusText(status);
        window.unsetCursor();
        bar.setValue(0);
        bar.hide();
        break;
    }
}

void TTransferPresenter::SetCommandsEnabled(bool enabled) {
    // What would change the logo or the port waits for the transfer; the
    // buttons say why in their tips. Viewing, Help and About stay.
    const QString why = tr("Not while the logo is being sent to the phone.");
    for (QAction* action : waiting.commands)
        action->setEnabled(enabled);
    for (QMenu* menu : waiting.menus)
        menu->setEnabled(enabled);
    OfferCancel(!enabled);
    for (QAbstractButton* button : waiting.buttons) {
        button->setEnabled(enabled);
        button->setToolTip(why);
    }
    // The speed takes the port's place while the line is in use.
    portLabel->setVisible(enabled);
}

void TTransferPresenter::SetStatusText(const QString& text, const QString& announced) {
    ShowStatus(controls.statusBar, text, announced);
}

void TTransferPresenter::SetProgressBackgroundWhite() {
    QPalette palette = controls.progressBar.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    controls.progressBar.setPalette(palette);
}

void TTransferPresenter::StopProgressBusy() {
    controls.progressBar.setRange(0, 100);
}

void TTransferPresenter::SetSpeedText(const QString& text) {
    // An empty label would still take its margin and a spacing from the
    // status text's room.
    speedLabel->setText(text);
    speedLabel->setVisible(!text.isEmpty());
}

void TTransferPresenter::OfferCancel(bool offered) {
    controls.cancel.setEnabled(offered);
    controls.cancelButton.setVisible(offered);
}

void TTransferPresenter::ShowLineSpeed(const QString& text) {
    SetSpeedText(text);
    controls.progressBar.setAccessibleDescription(text);
}
