// zedovude-screenshots OUTDIR [LOGO.bmp]: grabs the real main window in its
// three states into OUTDIR (main-no-logo.png, main-logo-ready.png,
// main-transfer.png). It runs on the offscreen platform unless told
// otherwise, and opens the sample logo unless given another. The transfer is caught in its "Connecting..." step, the
// moment the window repaints before the port opens; the port is one that cannot exist, and the error box that follows
// is closed unseen.
#include "app/QLMain.hpp"
#include "app/application.hpp"

#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

bool Save(QWidget& window, const QString& path) {
    if (window.grab().save(path, "PNG"))
        return true;
    std::fprintf(stderr, "zedovude-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: zedovude-screenshots OUTDIR [LOGO.bmp]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZEDOVUDE_COM1", "/nonexistent/zedovude-screenshot-port");
    int qtArgc = 1;
    ZedovudeApplication application(qtArgc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString sample = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(ZEDOVUDE_SAMPLE_LOGO);

    TForm1 window;
    window.show();
    bool saved = Save(window, out.filePath("main-no-logo.png"));

    window.SetFileChooser([&] { return std::optional<QString>(sample); });
    window.OpenLogo();
    saved = Save(window, out.filePath("main-logo-ready.png")) && saved;

    QTimer::singleShot(0, &window, [&] { saved = Save(window, out.filePath("main-transfer.png")) && saved; });
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start(20);
    window.SendLogo();
    return saved ? 0 : 1;
}
