// Renders the guidelines window and the About window on the offscreen
// platform into <dir>/guidelines.png and <dir>/about.png for the
// documentation.
#include "forms/about.hpp"
#include "forms/guideLines.hpp"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace {

bool Save(QWidget& window, const QDir& dir, const QString& name) {
    window.show();
    // Runs the events that show() queued, so the window is laid out before it is grabbed.
    QApplication::processEvents();
    const QString path = dir.filePath(name);
    if (window.grab().save(path))
        return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Must come before the QApplication, which picks its platform on construction. A value already
    // set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Checked after construction because QApplication takes Qt's own options out of argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    TQLGuidelines guidelines;
    TAboutBox about;
    // The && stops at the first failure, so about.png is not attempted when guidelines.png cannot
    // be written.
    const bool saved = Save(guidelines, dir, "guidelines.png") && Save(about, dir, "about.png");
    return saved ? 0 : 1;
}
