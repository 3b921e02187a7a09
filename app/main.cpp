// The entry point: --help and --version, then one copy per user, then the
// three windows and the event loop. Qt sees only the program name.
#include "app/QLMain.hpp"
#include "app/command_line.hpp"
#include "forms/about.hpp"
#include "app/application.hpp"
#include "forms/guideLines.hpp"
#include "app/instance_guard.hpp"

#include <QIcon>

#include <exception>
#include <memory>

namespace {

// The three windows, created in this order and destroyed in reverse; the
// globals point at them for exactly that time.
class ProgramWindows {
public:
    ProgramWindows()
        : mainWindow(std::make_unique<TForm1>()), aboutBox(std::make_unique<TAboutBox>(mainWindow.get())),
          guidelines(std::make_unique<TQLGuidelines>(mainWindow.get())) {
        Form1 = mainWindow.get();
        AboutBox = aboutBox.get();
        QLGuidelines = guidelines.get();
    }

    ~ProgramWindows() {
        QLGuidelines = nullptr;
        AboutBox = nullptr;
        Form1 = nullptr;
    }

    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    void Run() {
        mainWindow->show();
        QApplication::exec();
    }

private:
    std::unique_ptr<TForm1> mainWindow;
    std::unique_ptr<TAboutBox> aboutBox;
    std::unique_ptr<TQLGuidelines> guidelines;
};

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = AnswerInformationOptions(argc, argv))
        return *status;
    const InstanceGuard guard;
    if (!guard.Held())
        return 0;

    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    ZedovudeApplication application(qtArgc, qtArgv);
    QIcon icon(":/artwork/zedovude-32.png");
    icon.addFile(":/artwork/zedovude-16.png");
    QApplication::setWindowIcon(icon);
    try {
        ProgramWindows windows;
        windows.Run();
    } catch (const std::exception& error) {
        ZedovudeApplication::ShowException(error);
    }
    return 0;
}
