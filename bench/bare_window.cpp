// The floor for the program's start-up: a bare Qt Widgets window of the
// main window's size with one line of text (any window that says anything
// loads the fonts), and nothing else. With ZEDOVUDE_EXIT_AFTER_FIRST_FRAME
// set it ends as the program's benchmark build does, once its first frame is
// drawn.
#include "bench/exit_after_first_frame.hpp"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ExitAfterFirstFrame<QWidget> window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(400, 293);
    const QLabel text(QStringLiteral("A bare window"), &window);
    window.show();
    return QApplication::exec();
}
