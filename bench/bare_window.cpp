// The floor for the program's start-up: a bare Qt Widgets window of the
// main window's size with one line of text (any window that says anything
// loads the fonts), and nothing else. With ZEDOVUDE_EXIT_AFTER_FIRST_FRAME
// set it ends as the program does, once its first frame is drawn.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class BareWindow : public QWidget {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Paint && !qEnvironmentVariableIsEmpty("ZEDOVUDE_EXIT_AFTER_FIRST_FRAME"))
            QTimer::singleShot(0, [] { std::_Exit(0); });
        return QWidget::event(event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(400, 293);
    const QLabel text(QStringLiteral("A bare window"), &window);
    window.show();
    return QApplication::exec();
}
