// zedovude-screenshots OUTDIR [LOGO.bmp]: grabs every window of the program
// into OUTDIR for the documentation, from the real windows on the offscreen
// platform (unless told otherwise):
//   main-no-logo.png, main-logo-ready.png, main-transfer.png  the main window
//   guidelines.png, about.png                                 Help and About
//   editor.png        the logo editor with a shop's name in big letters,
//                     typed on two lines, centred and fitted
//   import.png        the Import window on a portrait, framed on its face
// The transfer is caught in its "Connecting..." step, on a port that cannot
// exist; the error box that follows is closed unseen.
#include "app/QLMain.hpp"
#include "app/application.hpp"
#include "app/document/logo_document_model.hpp"
#include "app/document/logo_files.hpp"
#include "app/editor/edit_window.hpp"
#include "app/import/import_dialog.hpp"
#include "app/main_window/transfer_presenter.hpp"
#include "forms/about.hpp"
#include "forms/guideLines.hpp"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QMessageBox>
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
    window.OpenOrImport(sample);
    saved = Save(window, out, "main-logo-ready.png") && saved;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start(20);
    window.SendLogo();
    saved = Save(window, out, "main-transfer.png") && saved;
    const auto* transfer = window.findChild<TTransferPresenter*>();
    while (transfer->Running())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return saved;
}

void Type(QWidget& widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
}

// The editor's command of that name.
void Trigger(const QWidget& window, const char* name) {
    if (auto* command = window.findChild<QAction*>(QLatin1String(name)))
        command->trigger();
}

// A shop's name in big letters, made as a user makes it: T, two lines,
// centre, fit to width; shown before it is placed.
bool Editor(const QDir& out) {
    TLogoDocumentModel document;
    TLogoFiles files(document);
    TEditWindow window(document, files);
    window.show();
    Trigger(window, "toolText");
    auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("textEdit"));
    if (text == nullptr)
        return false;
    for (const QChar c : QStringLiteral("ADA'S"))
        Type(*text, Qt::Key_unknown, QString(c));
    Type(*text, Qt::Key_Return, QStringLiteral("\r"));
    for (const QChar c : QStringLiteral("BAKERY"))
        Type(*text, Qt::Key_unknown, QString(c));
    Trigger(window, "alignCentre");
    Trigger(window, "fitWidth");
    return Save(window, out, "editor.png");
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
