#include "app/batch/batch_window.hpp"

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
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr char kGeometryKey[] = "batchWindow";

QString FromStd(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TBatchWindow::TBatchWindow(TLogoDocumentModel& document, QWidget* parent) : QDialog(parent), document(document) {
    setObjectName(QStringLiteral("batchWindow"));
    setWindowTitle(tr("Send to several phones"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("The logo goes to every checked port at the same time, one phone on each."), this));
    AddRows();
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
    connect(CancelButton, &QPushButton::clicked, this, &TBatchWindow::CancelAll);
    connect(close, &QPushButton::clicked, this, &TBatchWindow::close);
    UpdateButtons();
}

TBatchWindow::~TBatchWindow() {
    // The runners show their steps in this window: none may outlive it.
    CancelAll();
    runners.clear();
    if (running > 0)
        document.EndTransfer();
}

void TBatchWindow::AddRows() {
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* table = new QWidget(area);
    auto* grid = new QGridLayout(table);
    const QString headings[] = {tr("Port"), tr("Adapter"), tr("COM"), tr("Progress"), tr("Result")};
    for (int column = 0; column < 5; ++column)
        grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(headings[column]), table), 0, column);

    const QStringList checked = remembered::BatchPorts();
    const ComPorts coms = CurrentComPorts();
    for (const ListedPort& listed : ListedPorts(coms, ListSerialPorts())) {
        Row row;
        row.device = listed.device;
        row.check = new QCheckBox(FromStd(listed.device), table);
        row.check->setChecked(checked.contains(FromStd(listed.device)));
        connect(row.check, &QCheckBox::toggled, this, [this] {
            RememberChecks();
            UpdateButtons();
        });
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
    grid->setRowStretch(grid->rowCount(), 1);
    area->setWidget(table);
    static_cast<QVBoxLayout*>(layout())->addWidget(area, 1);
    resize(760, 360);
}

void TBatchWindow::RememberChecks() const {
    QStringList checked;
    for (const Row& row : rows)
        if (row.check->isChecked())
            checked << FromStd(row.device);
    remembered::RememberBatchPorts(checked);
}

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
    if (!codes) {
        Status->setText(tr("The logo is being sent; try again when it is done."));
        return;
    }
    const LogoPacketTexts texts = PacketTextsFor(*codes);
    for (Row& row : rows) {
        row.bar->setValue(0);
        row.result->clear();
        row.result->setToolTip({});
    }
    Status->setText(tr("Sending the logo..."));
    sentTo = static_cast<int>(chosen.size());
    taken = 0;
    for (const std::size_t index : chosen) {
        rows[index].result->setText(Worded(ConnectingStatus()));
        ++running;
        runners[index]->Start(rows[index].device, texts);
    }
    sentOnce = true;
    UpdateButtons();
}

void TBatchWindow::CancelAll() {
    for (const auto& runner : runners)
        runner->Cancel();
}

void TBatchWindow::ShowStep(std::size_t index, const TTransferRunner::Step& step) {
    const Row& row = rows[index];
    switch (step.kind) {
    case TTransferRunner::Step::Kind::Saving:
        row.result->setText(Worded(SavingStatus()));
        row.bar->setValue(0);
        break;
    case TTransferRunner::Step::Kind::PacketTaken: row.bar->setValue(step.number * 10); break;
    case TTransferRunner::Step::Kind::Ended: {
        // The port is free; the row says how it went, the cause under it.
        const TransferEndWords words = WordTransferEnd(step.result, FrontEnd::Window);
        const QString cause = WordedLines({words.cause, words.remedy});
        row.result->setText(cause.isEmpty() ? Worded(words.status) : Worded(words.status) + QLatin1Char('\n') + cause);
        row.result->setToolTip(cause);
        TransferEnded(step.result);
        break;
    }
    case TTransferRunner::Step::Kind::TryingSpeed:
    case TTransferRunner::Step::Kind::Failing:
    case TTransferRunner::Step::Kind::Failed:
    case TTransferRunner::Step::Kind::Finished: break;
    }
}

void TBatchWindow::TransferEnded(const std::optional<TransferError>& result) {
    if (!result)
        ++taken;
    if (--running > 0)
        return;
    document.EndTransfer();
    Status->setText(tr("%1 of %2 phones have the logo.").arg(taken).arg(sentTo));
    UpdateButtons();
    emit Finished();
    if (closeWhenStopped)
        close();
}

void TBatchWindow::UpdateButtons() {
    const bool anyChecked =
        std::any_of(rows.begin(), rows.end(), [](const Row& row) { return row.check->isChecked(); });
    SendButton->setText(sentOnce ? tr("Send &again") : tr("&Send"));
    SendButton->setEnabled(!Running() && anyChecked);
    CancelButton->setEnabled(Running());
    for (const Row& row : rows)
        row.check->setEnabled(!Running());
}

void TBatchWindow::reject() {
    if (Running()) {
        CancelAll();
        return;
    }
    QDialog::reject();
}

void TBatchWindow::closeEvent(QCloseEvent* event) {
    // The window goes once every transfer has let go of its port.
    if (Running()) {
        closeWhenStopped = true;
        CancelAll();
        event->ignore();
        return;
    }
    remembered::SaveGeometry(*this, kGeometryKey);
    QDialog::closeEvent(event);
}

void ShowBatchWindow(TLogoDocumentModel& document, QWidget* parent) {
    static QPointer<TBatchWindow> window;
    if (!window) {
        window = new TBatchWindow(document, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        remembered::RestoreGeometry(*window, kGeometryKey);
    }
    window->show();
    window->raise();
    window->activateWindow();
}
