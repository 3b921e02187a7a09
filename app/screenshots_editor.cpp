// zedovude-screenshots-editor OUTDIR: grabs the logo editor into
// OUTDIR/editor.png for the docs (scripts/screenshots runs it), with
// a frame and a name drawn the way a user draws them: mouse drags on the
// canvas with the rectangle and ellipse tools, then the text tool. It runs
// on the offscreen platform unless told otherwise.
#include "app/application.hpp"
#include "app/edit_window.hpp"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>

#include <cstdio>

namespace {

void Mouse(TCanvasView& view, QEvent::Type type, Point pixel, Qt::MouseButton button) {
    const QPointF position = view.CentreOf(pixel);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, position, view.mapToGlobal(position), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void Drag(TEditWindow& window, TEditWindow::Tool tool, Point from, Point to, Qt::MouseButton button = Qt::LeftButton) {
    window.SetTool(tool);
    Mouse(*window.canvasView, QEvent::MouseButtonPress, from, button);
    Mouse(*window.canvasView, QEvent::MouseMove, to, button);
    Mouse(*window.canvasView, QEvent::MouseButtonRelease, to, button);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zedovude-screenshots-editor OUTDIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    ZedovudeApplication application(qtArgc, argv);

    TEditWindow window;
    window.show();
    // A double frame: black outside, dark grey inside, and a light sun.
    Drag(window, TEditWindow::Tool::Rectangle, {1, 1}, {98, 56});
    window.SetCodes(2, 0);
    Drag(window, TEditWindow::Tool::Rectangle, {3, 3}, {96, 54});
    window.commands.filled->setChecked(true);
    window.SetCodes(1, 0);
    Drag(window, TEditWindow::Tool::Ellipse, {74, 8}, {89, 23});
    window.SetCodes(3, 0);
    window.SetTool(TEditWindow::Tool::Text);
    Mouse(*window.canvasView, QEvent::MouseButtonPress, {10, 30}, Qt::LeftButton);
    Mouse(*window.canvasView, QEvent::MouseButtonRelease, {10, 30}, Qt::LeftButton);
    window.textSize->setValue(20);
    for (const QChar c : QStringLiteral("Ada")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(window.textEdit, &key);
    }
    window.commands.commit->trigger();
    QApplication::processEvents();

    const QString out = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("editor.png"));
    if (!window.grab().save(out, "PNG")) {
        std::fprintf(stderr, "zedovude-screenshots-editor: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
