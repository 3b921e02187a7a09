#include "app/start/program.hpp"

#include "app/QLMain.hpp"
#include "app/file_names.hpp"
#include "app/start/command_line.hpp"
#include "forms/about.hpp"
#include "widgets/artwork.hpp"
#include "app/application.hpp"
#include "forms/guideLines.hpp"
#include "app/start/instance_channel.hpp"
#include "app/start/instance_guard.hpp"

#include <QIcon>
#include <QTimer>

#include <cstdlib>
#include <cstdio>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs `then` once the watched window has drawn its first frame: on its
// first paint, queued, so that the frame is on the screen by then.
class AfterFirstFrame : public QObject {
public:
    explicit AfterFirstFrame(std::function<void()> then) : then(std::move(then)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then) {
            QTimer::singleShot(0, this, std::exchange(then, {}));
            watched->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then;
};

// The three windows, destroyed in reverse order of making; the globals point
// at them for exactly that time. The About box and the guidelines start
// hidden: they are made once the main window's first frame is drawn, not
// before it (the main window looks for them only when it is used), and so
// is the windows' icon.
class ProgramWindows {
public:
    ProgramWindows() : mainWindow(std::make_unique<TForm1>()) {
        Form1 = mainWindow.get();
        mainWindow->installEventFilter(&makeOthers);
    }

    ~ProgramWindows() {
        QLGuidelines = nullptr;
        AboutBox = nullptr;
        Form1 = nullptr;
    }

    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    void Run(const QString& file) {
        // "Open with" from a second copy reaches this window.
        TInstanceServer server(InstanceSocketPath(kInstanceGuardName));
        QObject::connect(&server, &TInstanceServer::FileGiven, mainWindow.get(), &TForm1::OpenGivenFile);
        mainWindow->show();
        // Once the window is up, so that a box about the file has its parent;
        // as a file handed over, it is never given up without a word.
        if (!file.isEmpty())
            QTimer::singleShot(0, mainWindow.get(), [this, file] { mainWindow->OpenGivenFile(file); });
        QApplication::exec();
    }

private:
    void MakeOtherWindows() {
        // The desktop shows the icon a moment after the window.
        QIcon icon;
        for (const char* file : {":/artwork/zedovude-32.png", ":/artwork/zedovude-16.png"})
            icon.addPixmap(QPixmap::fromImage(ReadArtwork(QString::fromLatin1(file))));
        QApplication::setWindowIcon(icon);
        aboutBox = std::make_unique<TAboutBox>(mainWindow.get());
        guidelines = std::make_unique<TQLGuidelines>(mainWindow.get());
        AboutBox = aboutBox.get();
        QLGuidelines = guidelines.get();
    }

    std::unique_ptr<TForm1> mainWindow;
    std::unique_ptr<TAboutBox> aboutBox;
    std::unique_ptr<TQLGuidelines> guidelines;
    AfterFirstFrame makeOthers{[this] { MakeOtherWindows(); }};
};

// Under Wayland, Qt cannot place top-level windows, so the main window could
// not be centred nor the guidelines put beside it. Where XWayland is there
// and the user has chosen no platform, the X11 one is taken.
void PreferX11UnderWayland() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (!set("QT_QPA_PLATFORM") && set("WAYLAND_DISPLAY") && set("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace

int RunProgram(int argc, char** argv) {
    const ProgramCommandLine line = ParseProgramCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto status = AnswerWithoutWindow(line))
        return *status;
    // The name's bytes as the user gave them, whatever they are.
    const QString file = FileNameString(QByteArrayView(line.file.data(), static_cast<qsizetype>(line.file.size())));
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    const InstanceGuard guard;
    if (guard.Status() == InstanceGuard::State::HeldElsewhere) {
        // A silent end when the running copy took the file (or was raised).
        const QCoreApplication handing(qtArgc, qtArgv);
        if (HandToRunningCopy(InstanceSocketPath(kInstanceGuardName), file))
            return 0;
        const std::string unopened = file.isEmpty() ? std::string() : "; " + line.file + " was not opened";
        std::fprintf(stderr, "zedovude: the running copy does not answer%s\n", unopened.c_str());
        return 1;
    }
    if (guard.Status() == InstanceGuard::State::Unavailable)
        std::fprintf(stderr, "zedovude: starting without the single-instance guard: %s\n", guard.Problem().c_str());

    PreferX11UnderWayland();
    ZedovudeApplication application(qtArgc, qtArgv);
    application.LoadTranslations(QLocale::system());
    try {
        ProgramWindows windows;
        windows.Run(file);
    } catch (const std::exception& error) {
        ZedovudeApplication::ShowException(error);
    }
    return 0;
}
