// zedovude-screenshots OUTDIR [LOGO.bmp]: grabs every window of the program
// into OUTDIR for the documentation, from the real windows on the offscreen
// platform (unless told otherwise):
//   main-no-logo.png, main-logo-ready.png, main-transfer.png  the main window
//   guidelines.png, about.png                                 Help and About
//   editor.png        the logo editor with a frame and a name drawn by mouse
//   import.png        the Import window on a portrait, framed on its face
// The transfer is caught in its "Connecting..." step, on a port that cannot
// exist; the error box that follows is closed unseen.
#include "app/QLMain.hpp"
#include "app/application.hpp"
#include "app/edit_window.hpp"
#include "app/import_dialog.hpp"
#include "forms/about.hpp"
#include "forms/guideLines.hpp"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

bool Save(QWidget& window, const QDir& dir, const QString& name) {
    window.show();
    QApplication::processEvents();
    const QString path = dir.filePath(name);
    if (window.grab().save(path, "PNG"))
        return true;
    std::fprintf(stderr, "zedovude-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

bool MainWindow(const QDir& out, const QString& sample) {
    qputenv("ZEDOVUDE_COM1", "/nonexistent/zedovude-screenshot-port");
    TForm1 window;
    bool saved = Save(window, out, "main-no-logo.png");
    window.OpenLogoFile(sample);
    saved = Save(window, out, "main-logo-ready.png") && saved;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start(20);
    window.SendLogo();
    saved = Save(window, out, "main-transfer.png") && saved;
    while (window.TransferRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return saved;
}

void Mouse(TCanvasView& view, QEvent::Type type, Point pixel) {
    const QPointF position = view.CentreOf(pixel);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, position, view.mapToGlobal(position),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void Drag(TEditWindow& window, TEditWindow::Tool tool, Point from, Point to) {
    window.SetTool(tool);
    Mouse(*window.canvasView, QEvent::MouseButtonPress, from);
    Mouse(*window.canvasView, QEvent::MouseMove, to);
    Mouse(*window.canvasView, QEvent::MouseButtonRelease, to);
}

// A double frame, a light sun and a name, drawn as a user draws them.
bool Editor(const QDir& out) {
    TEditWindow window;
    window.show();
    Drag(window, TEditWindow::Tool::Rectangle, {1, 1}, {98, 56});
    window.SetCodes(2, 0);
    Drag(window, TEditWindow::Tool::Rectangle, {3, 3}, {96, 54});
    window.commands.filled->setChecked(true);
    window.SetCodes(1, 0);
    Drag(window, TEditWindow::Tool::Ellipse, {74, 8}, {89, 23});
    window.SetCodes(3, 0);
    window.SetTool(TEditWindow::Tool::Text);
    Mouse(*window.canvasView, QEvent::MouseButtonPress, {10, 30});
    Mouse(*window.canvasView, QEvent::MouseButtonRelease, {10, 30});
    window.textSize->setValue(20);
    for (const QChar c : QStringLiteral("Ada")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(window.textEdit, &key);
    }
    window.commands.commit->trigger();
    const bool saved = Save(window, out, "editor.png");
    window.setWindowModified(false);  // no question on the way out
    return saved;
}

bool Import(const QDir& out, const QString& photo) {
    QString error;
    const auto dialog = TImportDialog::ForPicture(photo, error);
    if (!dialog) {
        std::fprintf(stderr, "zedovude-screenshots: %s\n", qPrintable(error));
        return false;
    }
    return Save(*dialog, out, "import.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: zedovude-screenshots OUTDIR [LOGO.bmp]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    ZedovudeApplication application(qtArgc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "zedovude-screenshots: cannot create %s\n", argv[1]);
        return 1;
    }
    const QString sample = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(ZEDOVUDE_SAMPLE_LOGO);

    bool saved = MainWindow(out, sample);
    TQLGuidelines guidelines;
    TAboutBox about;
    saved = Save(guidelines, out, "guidelines.png") && saved;
    saved = Save(about, out, "about.png") && saved;
    saved = Editor(out) && saved;
    saved = Import(out, QStringLiteral(ZEDOVUDE_SOURCE_DIR "/docs/screenshots/portrait.jpg")) && saved;
    return saved ? 0 : 1;
}
