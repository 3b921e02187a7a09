// The About window: title, version, copyright line and the project's web
// address as a link on a black, fixed dialog without any border icons. It is
// created hidden at start-up, shown modally centred on the main window, and
// closed by its Ok button, which has the keyboard focus; Escape, Enter and a
// window manager's close act as Ok. There is no close box.
//
// A click on the link hands the address to the desktop's default handler
// through an injectable opener; a missing handler and any other failure each
// get their own error box, success shows nothing.
//
// Hidden credits: a 2 x 2 red spot over the picture shows the "Authors :"
// heading and two name labels when the pointer rests on it or a button goes
// down on it; releasing the button on it, or moving over the picture or the
// version label, hides them. Their state is kept between shows.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TAboutBox;
}

// The project's web address, fixed at build time (CMake cache setting
// WebLinkAddress). It is the link label's caption and the address a click
// opens.
extern const char WebLinkAddress[];

// How handing an address to the desktop ended.
enum class LinkOpenResult {
    Opened,      // the handler took the address
    NoViewer,    // no handler for the address exists on this desktop
    SpawnFailed  // the handler could not be started or reported a failure
};

using LinkReport = std::function<void(LinkOpenResult)>;
// Hands an address to a handler and calls the report exactly once with the
// outcome, either at once or later from the event loop.
using LinkOpener = std::function<void(const QString& address, LinkReport report)>;

// The default opener: runs "xdg-open <address>" without a shell and reports
// when it ends. "xdg-open" missing from PATH, or its exit code 3 (no method
// available for opening the address), is NoViewer; every other non-zero exit
// or a crash is SpawnFailed; exit code 0 is Opened. It never blocks: a handler
// that keeps running (a browser started in the foreground) delays only the
// report.
void OpenWithDesktopHandler(const QString& address, LinkReport report);

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    // The window is always a top-level dialog; a parent (the main window)
    // only makes it transient for it. The opener is what a click on the link
    // runs; tests inject their own.
    explicit TAboutBox(QWidget* parent = nullptr, LinkOpener opener = OpenWithDesktopHandler);
    ~TAboutBox() override;

    // Centres the window's frame on the main window's frame with integer
    // halves (main top + main height / 2 - own height / 2, and the same for
    // the left edge; nothing keeps it on screen) and shows it modally. Returns
    // when the Ok button has closed it.
    void ShowCentredOn(const QWidget& mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void btnOpenClick();
    void lblCopyrightClick();
    void Panel1MouseDown();
    void Panel1MouseUp();
    void bmpAboutLogoMouseMove();
    void Panel1MouseMove();
    void lblVersionMouseMove();

private:
    void ShowCredits();
    void HideCredits();
    void ReportLinkResult(LinkOpenResult result);

    std::unique_ptr<Ui::TAboutBox> ui;
    LinkOpener opener;
};

// The program's one About window. It does not own the window: the
// application creates the window at start-up, keeps it until the program
// ends and points this at it. Null while no window exists.
extern TAboutBox* AboutBox;
