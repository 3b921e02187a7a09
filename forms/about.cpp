#include "forms/about.hpp"

#include "widgets/artwork.hpp"
#include "widgets/pixel_fonts.hpp"
#include "forms/resources.hpp"
#include "widgets/window_placement.hpp"
#include "ui_about.h"
#include "zedovude_version.hpp"

#include <QCloseEvent>
#include <QFont>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QProcess>

const char WebLinkAddress[] = ZEDOVUDE_WEB_LINK_ADDRESS;
TAboutBox* AboutBox = nullptr;

namespace {

// xdg-open's exit code for "no method available for opening" the address,
// which it also uses when a tool it needs is missing.
constexpr int xdgOpenNoMethod = 3;

void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

}  // namespace

void OpenWithDesktopHandler(const QString& address, LinkReport report) {
    // The application owns the process object; it deletes itself once
    // xdg-open has ended, however that happened.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());

    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        // Only a failed start ends without a finished signal.
        if (error != QProcess::FailedToStart)
            return;
        report(LinkOpenResult::NoViewer);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int exitCode, QProcess::ExitStatus status) {
                         if (status == QProcess::CrashExit)
                             report(LinkOpenResult::SpawnFailed);
                         else if (exitCode == 0)
                             report(LinkOpenResult::Opened);
                         else if (exitCode == xdgOpenNoMethod)
                             report(LinkOpenResult::NoViewer);
                         else
                             report(LinkOpenResult::SpawnFailed);
                         process->deleteLater();
                     });
    // An argument list, no shell: the address reaches xdg-open as one
    // argument whatever characters it holds.
    process->start(QStringLiteral("xdg-open"), {address});
}

TAboutBox::TAboutBox(QWidget* parent, LinkOpener opener)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TAboutBox>()), opener(std::move(opener)) {
    InitFormsResources();
    ui->setupUi(this);
    setFixedSize(345, 202);
    setAttribute(Qt::WA_QuitOnClose, false);

    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    black.setColor(QPalette::Button, Qt::black);
    black.setColor(QPalette::ButtonText, Qt::white);
    setPalette(black);
    ApplyPixelFonts(*this);
    ui->lblVersion->setText(tr("version %1").arg(QString::fromUtf8(kZedovudeShortVersion)));
    ui->lblCopyright->setText(QString::fromUtf8(WebLinkAddress));
    SetTextColour(*ui->lblCopyright, QColor(0x00, 0xFF, 0xFF));

    QPalette spot = ui->Panel1->palette();
    spot.setColor(QPalette::Window, QColor(0xFF, 0x00, 0x00));
    ui->Panel1->setPalette(spot);

    // The button is a picture of its word: a screen reader gets the word.
    ui->btnOpen->setIcon(ArtworkIcon(QStringLiteral(":/forms/about-ok.bmp")));
    ui->btnOpen->setAccessibleName(tr("Ok"));
    connect(ui->btnOpen, &QToolButton::clicked, this, &TAboutBox::btnOpenClick);
    // Ok takes the keyboard focus, so the window can be left without a mouse.
    ui->btnOpen->setFocusPolicy(Qt::StrongFocus);
    const std::initializer_list<QWidget*> watched = {ui->lblCopyright, ui->Panel1, ui->bmpAboutLogo, ui->lblVersion};
    for (QWidget* widget : watched)
        widget->installEventFilter(this);

    HideCredits();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::ShowCentredOn(const QWidget& mainWindow) {
    const QRect main = mainWindow.frameGeometry();
    PlaceByFrame(*this, [main](const QSize& outerSize) { return CentredOn(main, outerSize); });
    ui->btnOpen->setFocus();
    exec();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == ui->Panel1) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            Panel1MouseDown();
        else if (type == QEvent::MouseButtonRelease)
            Panel1MouseUp();
        else if (type == QEvent::MouseMove)
            Panel1MouseMove();
    } else if (watched == ui->bmpAboutLogo && type == QEvent::MouseMove) {
        bmpAboutLogoMouseMove();
    } else if (watched == ui->lblVersion && type == QEvent::MouseMove) {
        lblVersionMouseMove();
    } else if (watched == ui->lblCopyright && type == QEvent::MouseButtonRelease) {
        // A click: the left button released over the label it went down on.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && ui->lblCopyright->rect().contains(mouse->position().toPoint()))
            lblCopyrightClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // A keyboard user must be able to leave this modal window: Escape, Enter
    // and Return act as the Ok button (Space presses it when it has the focus).
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: btnOpenClick(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void TAboutBox::closeEvent(QCloseEvent* event) {
    // A close request from the window system (some window managers draw a
    // close box despite the hints, and Alt+F4 asks too) acts as Ok.
    QDialog::closeEvent(event);
}

void TAboutBox::btnOpenClick() {
    close();
}

void TAboutBox::lblCopyrightClick() {
    // The report may come after this window is gone.
    opener(QString::fromUtf8(WebLinkAddress), [self = QPointer<TAboutBox>(this)](LinkOpenResult result) {
        if (self)
            self->ReportLinkResult(result);
    });
}

void TAboutBox::ReportLinkResult(LinkOpenResult result) {
    if (result == LinkOpenResult::Opened)
        return;
    const QString text = result == LinkOpenResult::NoViewer
                             ? tr("Sorry, there's no default viewer for this file type!")
                             : tr("An error occurred while spawning the viewer application!");
    QMessageBox::critical(this, tr("Error"), text, QMessageBox::Ok);
}

void TAboutBox::Panel1MouseDown() {
    ShowCredits();
}

void TAboutBox::Panel1MouseMove() {
    ShowCredits();
}

void TAboutBox::Panel1MouseUp() {
    HideCredits();
}

void TAboutBox::bmpAboutLogoMouseMove() {
    HideCredits();
}

void TAboutBox::lblVersionMouseMove() {
    HideCredits();
}

void TAboutBox::ShowCredits() {
    for (QLabel* label : {ui->AuthorsLbl, ui->CreditLbl1, ui->CreditLbl2})
        label->setVisible(true);
}

void TAboutBox::HideCredits() {
    for (QLabel* label : {ui->AuthorsLbl, ui->CreditLbl1, ui->CreditLbl2})
        label->setVisible(false);
}
