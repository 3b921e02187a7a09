// The single-instance guard and its hand-over channel, in process and with
// the real program: a second copy hands its file over and ends at once with
// exit code 0 and without a word, a copy killed with SIGKILL does not block
// the next start, and no peer (late, idle, flooding, hanging up during the
// window's dialog) loses a file or stops the channel.
#include "tests/app/app_test_support.hpp"

#include "app/start/instance_channel.hpp"
#include "app/start/instance_guard.hpp"

#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// True once the process holds a flock on the guard's lock file. Read from
// /proc/locks, so that looking never takes the lock from under the program.
bool HoldsGuard(qint64 pid) {
    struct stat file {};
    if (::stat(InstanceGuard::LockPath(kInstanceGuardName).c_str(), &file) != 0)
        return false;
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"
    const QString inode = QString(":%1").arg(file.st_ino);
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[4] == QString::number(pid) &&
            fields[5].endsWith(inode))
            return true;
    }
    return false;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A peer that connects to the socket and then says nothing; -1 when it
// could not connect.
int SilentPeer(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True once the other end has closed the connection.
bool ClosedByServer(int fd) {
    char byte = 0;
    return fd < 0 || ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
}

}  // namespace

class InstanceGuardTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(runtimeDir.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }

    void oneHolderAtATime();
    void lockFileLocation();
    void lockFileOfAnotherUserIsRefused();
    void unusableRuntimeFolderFallsBack();
    void secondCopyEndsSilently();
    void secondCopyThatCannotHandOverSaysSo();
    void handOverWaitsForALateListener();
    void peerHangingUpDuringTheDialogIsHarmless();
    void idleAndFloodingPeersDoNotStopTheChannel();
    void endingSignalsTakeTheSocketAlong();

private:
    QTemporaryDir runtimeDir;
};

void InstanceGuardTest::oneHolderAtATime() {
    auto first = std::make_unique<InstanceGuard>();
    QVERIFY(first->Held());
    QVERIFY(!InstanceGuard().Held());
    QVERIFY(InstanceGuard("Another application").Held());
    first.reset();
    QVERIFY(InstanceGuard().Held());
}

void InstanceGuardTest::lockFileLocation() {
    QCOMPARE(QString::fromStdString(InstanceGuard::LockPath(kInstanceGuardName)),
             runtimeDir.filePath("Mon application.lock"));
    // Without a runtime folder: the user's own cache folder, not the shared /tmp.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", runtimeDir.filePath("cache").toLocal8Bit());
    const QString cached = runtimeDir.filePath("cache/zedovude/Mon application.lock");
    QCOMPARE(QString::fromStdString(InstanceGuard::LockPath(kInstanceGuardName)), cached);
    QVERIFY(InstanceGuard().Held());
    QCOMPARE(QFileInfo(runtimeDir.filePath("cache/zedovude")).permissions() & QFileDevice::ReadOther,
             QFileDevice::Permissions());

    // A link planted where the lock goes is refused; being no other copy, it
    // lets the program start and say why.
    const auto refused = [&] {
        const InstanceGuard planted;
        return planted.Status() == InstanceGuard::State::Unavailable &&
               QString::fromStdString(planted.Problem()).startsWith(cached);
    };
    QVERIFY(QFile::remove(cached));
    QVERIFY(QFile::link(runtimeDir.filePath("elsewhere"), cached));
    QVERIFY(refused());
    QVERIFY(!QFileInfo::exists(runtimeDir.filePath("elsewhere")));
    QVERIFY(QFile::remove(cached));
    qunsetenv("XDG_CACHE_HOME");
}

// A lock file of another user's in the place of the lock is refused, as a
// link is; being no other copy, it lets the program start and say why.
void InstanceGuardTest::lockFileOfAnotherUserIsRefused() {
    if (getuid() != 0)
        QSKIP("giving a file to another user needs root");
    // A runtime folder of its own, so the file planted stays out of the others' way.
    const QString folder = runtimeDir.filePath("planted");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
    const QString lock = folder + "/Mon application.lock";
    QFile planted(lock);
    QVERIFY(planted.open(QIODevice::WriteOnly));
    QCOMPARE(fchown(planted.handle(), 65534, 65534), 0);
    planted.close();
    const InstanceGuard guard;
    QCOMPARE(guard.Status(), InstanceGuard::State::Unavailable);
    QVERIFY2(QString::fromStdString(guard.Problem()).startsWith(lock), guard.Problem().c_str());
}

void InstanceGuardTest::unusableRuntimeFolderFallsBack() {
    qputenv("XDG_CACHE_HOME", runtimeDir.filePath("cache").toLocal8Bit());
    const QString cached = runtimeDir.filePath("cache/zedovude/Mon application.lock");
    QFile::remove(cached);  // what an earlier case may have planted there
    QDir().mkpath(runtimeDir.filePath("open"));
    QFile::setPermissions(runtimeDir.filePath("open"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    for (const QString& runtime : {runtimeDir.filePath("missing/folder"), runtimeDir.filePath("open")}) {
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        QCOMPARE(QString::fromStdString(InstanceGuard::LockPath(kInstanceGuardName)), cached);
        QVERIFY(InstanceGuard().Held());
    }
    // No runtime folder and no home at all: a private folder in /tmp.
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_CACHE_HOME");
    const QByteArray home = qgetenv("HOME");
    qunsetenv("HOME");
    const QString temp = QString("/tmp/zedovude-%1").arg(getuid());
    QCOMPARE(QString::fromStdString(InstanceGuard::LockPath(kInstanceGuardName)), temp + "/Mon application.lock");
    QCOMPARE(QFileInfo(temp).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
    qputenv("HOME", home);
}

void InstanceGuardTest::secondCopyEndsSilently() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const auto start = [&](QProcess& copy) {
        copy.setProcessEnvironment(environment);
        copy.start(ZEDOVUDE_EXE, QStringList());
        return copy.waitForStarted(5000);
    };

    QProcess first;
    QVERIFY(start(first));
    QVERIFY(WaitUntil([&] { return HoldsGuard(first.processId()); }, 10000));

    QProcess second;
    QVERIFY(start(second));
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    QCOMPARE(second.readAllStandardError(), QByteArray());
    QCOMPARE(first.state(), QProcess::Running);

    first.kill();  // SIGKILL: no chance to clean up
    QVERIFY(first.waitForFinished(5000));
    QProcess third;
    QVERIFY(start(third));
    QVERIFY(WaitUntil([&] { return HoldsGuard(third.processId()); }, 10000));
    QVERIFY(!third.waitForFinished(300));  // it runs: nothing blocked it
    third.kill();
    third.waitForFinished(5000);
}

void InstanceGuardTest::secondCopyThatCannotHandOverSaysSo() {
    // This test holds the guard, and nobody listens.
    const InstanceGuard held;
    QVERIFY(held.Held());
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(environment);
    second.start(ZEDOVUDE_EXE, {QStringLiteral("logo.bmp")});
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitCode(), 1);
    QCOMPARE(second.readAllStandardError(),
             QByteArray("zedovude: the running copy does not answer; logo.bmp was not opened\n"));
}

// A second copy started a moment before the first listens still hands its
// file over.
void InstanceGuardTest::handOverWaitsForALateListener() {
    const QString path = InstanceSocketPath(kInstanceGuardName);
    std::atomic<bool> handed = false;
    std::thread second([&] { handed = HandToRunningCopy(path, QStringLiteral("/tmp/late.bmp")); });
    QTest::qWait(800);
    TInstanceServer server(path);
    QVERIFY(server.Listening());
    QStringList given;
    connect(&server, &TInstanceServer::FileGiven, this, [&](const QString& file) { given << file; });
    QVERIFY(QTest::qWaitFor([&] { return !given.isEmpty(); }, 15000));
    second.join();
    QVERIFY(handed);
    QCOMPARE(given, QStringList{"/tmp/late.bmp"});
}

// The window answers a file with a dialog of its own event loop, while the
// peer that brought the file hangs up; more files come meanwhile.
void InstanceGuardTest::peerHangingUpDuringTheDialogIsHarmless() {
    TInstanceServer server(InstanceSocketPath(kInstanceGuardName));
    QStringList given;
    connect(&server, &TInstanceServer::FileGiven, this, [&](const QString& file) {
        given << file;
        QDialog dialog;
        QTimer::singleShot(300, &dialog, &QDialog::accept);
        dialog.exec();
    });
    std::thread peers([&] {
        for (const char* file : {"/tmp/a.png", "/tmp/b.png", "/tmp/c.png"})
            HandToRunningCopy(InstanceSocketPath(kInstanceGuardName), QString::fromLatin1(file));
    });
    QVERIFY(QTest::qWaitFor([&] { return given.size() == 3; }, 20000));
    peers.join();
    QTest::qWait(500);
    QCOMPARE(given, (QStringList{"/tmp/a.png", "/tmp/b.png", "/tmp/c.png"}));
}

void InstanceGuardTest::idleAndFloodingPeersDoNotStopTheChannel() {
    const QString path = InstanceSocketPath(kInstanceGuardName);
    TInstanceServer server(path);
    QStringList given;
    connect(&server, &TInstanceServer::FileGiven, this, [&](const QString& file) { given << file; });
    // Many connections that never send a line.
    std::vector<int> idle;
    for (int i = 0; i < 3 * TInstanceServer::kMostClients; ++i)
        idle.push_back(SilentPeer(path));
    // The server has taken all it serves and turned the rest away.
    QVERIFY(QTest::qWaitFor(
        [&] { return std::count_if(idle.begin(), idle.end(), ClosedByServer) == 2 * TInstanceServer::kMostClients; },
        5000));
    std::atomic<bool> handed = false;
    std::thread second([&] { handed = HandToRunningCopy(path, QStringLiteral("/tmp/after.bmp")); });
    QVERIFY(QTest::qWaitFor([&] { return !given.isEmpty(); }, 20000));
    second.join();
    QVERIFY(handed);
    // The idle ones are let go.
    QVERIFY(QTest::qWaitFor([&] { return std::all_of(idle.begin(), idle.end(), ClosedByServer); },
                            int(TInstanceServer::kIdleTimeout.count()) * 3));
    for (const int fd : idle)
        ::close(fd);
}

// The program ended by SIGTERM (a session's end), SIGINT or SIGHUP removes
// its socket, and ends by that signal as before; SIGKILL leaves it, for the
// next copy to remove.
void InstanceGuardTest::endingSignalsTakeTheSocketAlong() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const QString socket = InstanceSocketPath(kInstanceGuardName);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        QProcess copy;
        copy.setProcessEnvironment(environment);
        copy.start(ZEDOVUDE_EXE, QStringList());
        QVERIFY(copy.waitForStarted(5000));
        QVERIFY(WaitUntil([&] { return QFileInfo::exists(socket) && HoldsGuard(copy.processId()); }, 10000));
        ::kill(pid_t(copy.processId()), signal);
        QVERIFY(copy.waitForFinished(10000));
        QCOMPARE(copy.exitStatus(), QProcess::CrashExit);
        QCOMPARE(copy.exitCode(), signal);
        QCOMPARE(QFileInfo::exists(socket), signal == SIGKILL);
    }
    QFile::remove(socket);
}

ZEDOVUDE_TEST_MAIN(InstanceGuardTest)
#include "test_instance_guard.moc"
