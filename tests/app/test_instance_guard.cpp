// The single-instance guard, in process and with the real program: a second
// copy ends at once with exit code 0 and without a word, and a copy killed
// with SIGKILL does not block the next start.
#include "tests/app/app_test_support.hpp"

#include "app/instance_guard.hpp"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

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
    void secondCopyEndsSilently();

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

    // A link planted where the lock goes, or a file of another user, is refused.
    QVERIFY(QFile::remove(cached));
    QVERIFY(QFile::link(runtimeDir.filePath("elsewhere"), cached));
    QVERIFY(!InstanceGuard().Held());
    QVERIFY(!QFileInfo::exists(runtimeDir.filePath("elsewhere")));
    QVERIFY(QFile::remove(cached));
    if (getuid() == 0) {
        QFile planted(cached);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        QCOMPARE(fchown(planted.handle(), 65534, 65534), 0);
        planted.close();
        QVERIFY(!InstanceGuard().Held());
    }
    qunsetenv("XDG_CACHE_HOME");

    // A guard that cannot be made counts as taken: the program ends.
    qputenv("XDG_RUNTIME_DIR", runtimeDir.filePath("missing/folder").toLocal8Bit());
    QVERIFY(!InstanceGuard().Held());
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

ZEDOVUDE_TEST_MAIN(InstanceGuardTest)
#include "test_instance_guard.moc"
