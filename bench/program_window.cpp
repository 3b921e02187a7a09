// The program itself for the start-up benchmark: the same start-up as
// zedovude (app/start/program.hpp). With ZEDOVUDE_EXIT_AFTER_FIRST_FRAME set
// it ends once the main window has drawn its first frame, as the bare window
// it is measured against does: on that window's first paint, queued, so that
// the frame is on the screen by then. Asked of the application as it is
// made, ahead of the program's own watch on the first frame, it goes before
// the other windows are made.
#include "app/QLMain.hpp"
#include "app/start/program.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdlib>

namespace {

class ExitAfterMainWindowsFirstFrame : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<TForm1*>(watched) != nullptr) {
            QTimer::singleShot(0, [] { std::_Exit(0); });
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }
};

void WatchForTheFirstFrame() {
    if (!qEnvironmentVariableIsEmpty("ZEDOVUDE_EXIT_AFTER_FIRST_FRAME"))
        QCoreApplication::instance()->installEventFilter(
            new ExitAfterMainWindowsFirstFrame(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForTheFirstFrame)

int main(int argc, char** argv) {
    return RunProgram(argc, argv);
}
