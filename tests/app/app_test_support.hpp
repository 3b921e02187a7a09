// Helpers for the window tests: BMP files drawn by ImageMagick and written by
// netpbm, a watcher that reads and closes the modal boxes the window shows,
// an answerer that types into the real file dialogs as a user does, the
// phone simulator on a pseudo-terminal, the program's windows or a logo
// document of the tests' own, and the windows' parts and controls found by
// their object names, as Qt finds them.
#pragma once

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "app/QLMain.hpp"
#include "app/document/logo_document_model.hpp"
#include "app/editor/edit_widgets.hpp"
#include "app/document/logo_files.hpp"
#include "forms/about.hpp"
#include "app/application.hpp"
#include "forms/guideLines.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TTransferPresenter;

// The child of that class and object name; the test program stops at once
// when there is none, since nothing a test checks means anything without it.
template <typename T = QAction>
T& Named(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (found == nullptr)
        qFatal("%s has no %s named %s", parent.metaObject()->className(), T::staticMetaObject.className(), name);
    return *found;
}

// What the editor's canvas shows: the grey painted at the centre of each
// square (a colour that is none of the four greys reads as 255), and the
// selection's dashed frame, in logo pixels.
LogoCodes CanvasCodes(TCanvasView& canvas);
std::optional<Rect> CanvasSelection(TCanvasView& canvas);

// The main window's logo document and file service, its one child of each.
TLogoDocumentModel& DocumentOf(const TForm1& form);
TLogoFiles& FilesOf(const TForm1& form);
// Whether an upload runs, as the window's transfer presenter says.
bool TransferRunning(const TForm1& form);
// The status bar's one simple text.
QString StatusOf(const TForm1& form);

// Draws a picture with ImageMagick (`convert -size WxH xc:white DRAW...`) and
// stores it as a BMP of the given depth with ppmtobmp. Returns false when a
// tool failed.
bool MakeBmp(const QString& path, int width, int height, int bitsPerPixel, const QStringList& draw = {});

// A file that starts like a BMP but cannot be decoded.
bool MakeBrokenBmp(const QString& path);

// What a box showed, and how the main window looked while it was up.
struct BoxSeen {
    QString title;
    QString text;
    QString reason;   // below the text
    QString details;  // under Show Details
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString statusText;
    bool progressVisible = false;
    int progressValue = -1;
    Qt::CursorShape cursor = Qt::ArrowCursor;
};

// Polls for the active modal widget; each QMessageBox it finds is recorded
// and closed with its OK button. Other modal windows go to onOtherModal.
class BoxWatcher : public QObject {
    Q_OBJECT

public:
    explicit BoxWatcher(const TForm1* form = nullptr);

    std::vector<BoxSeen> seen;
    std::function<void(QWidget*)> onOtherModal;
    // Runs while a box is up, before it is closed (unless it answered the box).
    std::function<void(QMessageBox&)> whileBoxIsUp;

private:
    void Poll();

    const TForm1* form;
    QTimer timer;
};

// Answers the file dialogs that come up as a user does: types the path into
// the file name box and presses Enter, or cancels when given none. Each
// dialog takes the next answer; the last answer stays for those after it.
class FileDialogAnswer : public QObject {
    Q_OBJECT

public:
    explicit FileDialogAnswer(std::optional<QString> answer) : FileDialogAnswer(std::vector{std::move(answer)}) {}
    explicit FileDialogAnswer(std::vector<std::optional<QString>> answers);

    // What each dialog was when it came up.
    struct Seen {
        QString name;  // its object name
        QString title;
        QString folder;     // the folder it showed
        QString suggested;  // the file it offered, in that folder
    };
    std::vector<Seen> seen;
    // Runs on each dialog before it is answered.
    std::function<void(QFileDialog&)> whileUp;

private:
    void Poll();

    std::vector<std::optional<QString>> answers;
    QTimer timer;
};

// ulo-sim on a pseudo-terminal, reached as "com1" through ZEDOVUDE_COM1 (or
// the port given). Stops it when destroyed, and gives the variable back the
// value it had (the tests' own port that cannot exist), so that a later
// Send never falls back to this machine's serial ports.
class PhoneSim {
public:
    explicit PhoneSim(const QStringList& options, const char* port = "com1");
    ~PhoneSim();
    PhoneSim(const PhoneSim&) = delete;
    PhoneSim& operator=(const PhoneSim&) = delete;

    bool Started() const { return !devicePath.isEmpty(); }
    const QString& DevicePath() const { return devicePath; }
    // What the simulator logged so far; read while the event loop turns.
    QString Log();
    // Stops the simulator and returns what it logged.
    QString StopAndLog();

private:
    QProcess process;
    QString devicePath;
    QString log;
    QByteArray variable;
    std::optional<QByteArray> before;
};

// The three windows as the program makes them, with the globals pointing at
// them while they live. The main window is shown and active.
struct TestWindows {
    // Settings are forgotten first, as on a first run, unless kept.
    enum Settings { ForgetSettings, KeepSettings };
    explicit TestWindows(Settings settings = ForgetSettings);
    ~TestWindows();
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    bool forgotten;  // the settings were cleared before the window read them
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TAboutBox> about;
    std::unique_ptr<TQLGuidelines> guidelines;

private:
    // A box nobody answers (a failure the test did not expect, on a slow
    // machine) would hold the test in its modal loop until ctest kills it;
    // after half a minute it is closed and its words printed, so the test
    // fails at once and says why.
    QTimer strayBoxes;
};

// A logo document with its file service, as the main window keeps the
// program's, for a window opened on it: on no logo, or on codes opened as
// from a file in a folder of its own (nothing to save until they change).
struct TestDocument {
    TestDocument() = default;
    explicit TestDocument(const LogoCodes& codes) { (void)model.Open(codes, folder.filePath("start.bmp")); }

    QTemporaryDir folder;
    TLogoDocumentModel model;
    TLogoFiles files{model};
};

// The sample logo of the source tree.
inline const QString kSampleLogo = QStringLiteral(ZEDOVUDE_SOURCE_DIR "/assets/sample-logo.bmp");
// The Open command on the sample logo, the path typed into its dialog.
void OpenSampleLogo(TForm1& form);
// The transfer runs on its own thread; the window's event loop goes on.
void WaitForTransfer(const TForm1& form);

// Whether the status bar shows its message and the line speed on its right
// whole: each as wide and as tall on the screen as its text drawn in its font
// with room all round, give or take a device pixel, so neither is cut off by
// the low bar or by the other. Says why not in why.
bool StatusBarShowsWhole(const TForm1& form, QString& why);

// main() for a window test: the program's own application object (with its
// exception display), then the test object.
#define ZEDOVUDE_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char** argv) {                                                                                  \
        QStandardPaths::setTestModeEnabled(true); /* the settings stay away from the user's */                         \
        const QTemporaryDir settingsHome;         /* and from other test programs running beside */                    \
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());                        \
        ZedovudeApplication application(argc, argv);                                                                   \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
