// A file handed to the running window by a second copy, on a real X server
// with a window manager: its name arrives as the very bytes the user gave,
// whatever they are, so a name that is no UTF-8 is opened and saved under
// its own name; a handed file that cannot be opened is said in the same box
// as Open's, never passed over in silence. The names' two forms
// (app/file_names.hpp) give every byte back.
#include "tests/app/app_test_support.hpp"

#include "app/file_names.hpp"
#include "app/start/instance_channel.hpp"
#include "app/start/instance_guard.hpp"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The names in a folder, as the file system holds them.
QList<QByteArray> NamesIn(const QString& folder) {
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                names.append(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

ino_t InodeOf(const QByteArray& path) {
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

class HandOverTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // This test is the running copy: it holds the guard in a private
        // folder of its own and listens where a second copy looks.
        QVERIFY(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        guard = std::make_unique<InstanceGuard>();
        QVERIFY(guard->Held());
        server = std::make_unique<TInstanceServer>(InstanceSocketPath(kInstanceGuardName));
        QVERIFY(server->Listening());
        windows = std::make_unique<TestWindows>();
        QVERIFY(QTest::qWaitForWindowActive(windows->form.get()));
        connect(server.get(), &TInstanceServer::FileGiven, windows->form.get(), &TForm1::OpenGivenFile);
    }
    void cleanup() {
        windows.reset();
        server.reset();
        guard.reset();
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void fileNamesKeepEveryByte();
    void nameThatIsNoUtf8IsOpenedAndSavedUnderItsOwnName();
    void handedFileThatCannotBeOpenedIsSaid();

private:
    // A second copy started in `folder` with the name printf makes of
    // `printed` (so that any byte reaches it), ended quietly.
    static bool HandOver(const QString& folder, const QString& printed) {
        QProcess second;
        second.setWorkingDirectory(folder);
        second.start("/bin/sh", {"-c", R"sh(exec "$0" "$(printf "$1")")sh", ZEDOVUDE_EXE, printed});
        // The window answers it from this event loop.
        return QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 15000) &&
               second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    }

    QTemporaryDir runtime;
    std::unique_ptr<InstanceGuard> guard;
    std::unique_ptr<TInstanceServer> server;
    std::unique_ptr<TestWindows> windows;
};

// Every byte string comes back from its string form, the names that are
// UTF-8 as Qt reads and writes them, in both directions, over seeded random
// cases.
void HandOverTest::fileNamesKeepEveryByte() {
    QRandomGenerator random(40);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(random.bounded(1, 40), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random.bounded(1, 256));
        QCOMPARE(FileNameBytes(FileNameString(bytes)), bytes);
        const QString text = QString::fromUtf8(bytes);
        if (text.toUtf8() == bytes)  // well-formed UTF-8
            QCOMPARE(FileNameString(bytes), QFile::decodeName(bytes));
        QCOMPARE(FileNameBytes(text), QFile::encodeName(text));
    }
    const QList<QByteArray> names = {"shop.bmp",         "caf\xc3\xa9.bmp", "\xf0\x9f\x93\xb1.png", "shop\xff\xfe.bmp",
                                     "\xed\xb2\x80.bmp", "\xc0\xaf",        "\xf4\x90\x80\x80"};
    for (const QByteArray& name : names)
        QCOMPARE(FileNameBytes(FileNameString(name)), name);
}

// `zedovude $'shop\xff\xfe.bmp'` from the file's own folder: the running
// window opens that file, and Save replaces that file, no other.
void HandOverTest::nameThatIsNoUtf8IsOpenedAndSavedUnderItsOwnName() {
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.path()) + "/shop\xff\xfe.bmp";
    QFile sample(kSampleLogo);
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray logo = sample.readAll();
    {
        QFile file;
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QVERIFY(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(file.write(logo), logo.size());
    }
    TForm1& form = *windows->form;
    QVERIFY(HandOver(dir.path(), R"(shop\377\376.bmp)"));
    QTRY_COMPARE_WITH_TIMEOUT(StatusOf(form), QString("Ready."), 10000);
    QVERIFY(DocumentOf(form).Loaded());
    QVERIFY(form.LogoName->text().startsWith("shop"));
    const ino_t before = InodeOf(name);
    QVERIFY(FilesOf(form).Save(&form));
    QVERIFY(InodeOf(name) != before);  // replaced whole, where it is
    QCOMPARE(NamesIn(dir.path()), QList<QByteArray>{"shop\xff\xfe.bmp"});
}

// A name that is not there, or a folder, handed over: the box Open shows
// for a file it cannot read, with the system's reason; nothing changes.
void HandOverTest::handedFileThatCannotBeOpenedIsSaid() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.bmp"));
    TForm1& form = *windows->form;
    BoxWatcher boxes(&form);
    const struct {
        const char* printed;
        const char* reason;
    } cases[] = {{R"(gone\377.bmp)", "No such file or directory"}, {"folder.bmp", "Is a directory"}};
    for (const auto& c : cases) {
        boxes.seen.clear();
        QVERIFY(HandOver(dir.path(), c.printed));
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.seen.empty(), 10000);
        QVERIFY2(boxes.seen.front().text.contains(c.reason), qPrintable(boxes.seen.front().text));
        QCOMPARE(boxes.seen.size(), std::size_t{1});
        QVERIFY(!DocumentOf(form).Loaded());
    }
}

ZEDOVUDE_TEST_MAIN(HandOverTest)
#include "test_hand_over.moc"
