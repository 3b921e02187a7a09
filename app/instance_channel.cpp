#include "app/instance_channel.hpp"

#include "app/instance_guard.hpp"

#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>
#include <QUrl>

namespace {

// A request is one short line; anything longer is no request of ours.
constexpr qint64 kLongestLine = 64 * 1024;

}  // namespace

QString InstanceSocketPath(const std::string& guardName) {
    QString lock = QFile::decodeName(QByteArray::fromStdString(InstanceGuard::LockPath(guardName)));
    if (lock.isEmpty())
        return {};
    lock.chop(int(sizeof(".lock")) - 1);
    return lock + QStringLiteral(".socket");
}

TInstanceServer::TInstanceServer(const QString& socketPath, QObject* parent) : QObject(parent), path(socketPath) {
    if (path.isEmpty())
        return;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server, &QLocalServer::newConnection, this, &TInstanceServer::Serve);
    Listen();
    // Qt closes a listener whose accept failed (say, out of descriptors) and
    // removes its socket: later copies could then hand nothing over.
    listening.setInterval(5000);
    connect(&listening, &QTimer::timeout, this, [this] {
        if (!server.isListening())
            Listen();
    });
    listening.start();
}

void TInstanceServer::Listen() {
    QLocalServer::removeServer(path);
    server.listen(path);
}

void TInstanceServer::Serve() {
    while (QLocalSocket* client = server.nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        if (clients >= kMostClients) {
            client->abort();
            continue;
        }
        ++clients;
        connect(client, &QObject::destroyed, this, [this] { --clients; });
        // A peer that never finishes its line is let go.
        QTimer::singleShot(kIdleTimeout, client, [client] { client->abort(); });
        connect(client, &QLocalSocket::readyRead, this, [this, client] { Read(client); });
    }
}

void TInstanceServer::Read(QLocalSocket* client) {
    if (!client->canReadLine()) {
        if (client->bytesAvailable() > kLongestLine)
            client->abort();
        return;
    }
    const QString line = QString::fromUtf8(client->readLine(kLongestLine)).chopped(1);
    QString file;
    if (line.startsWith(QLatin1String("open\t")))
        file = QUrl::fromEncoded(line.mid(5).toUtf8()).toLocalFile();
    else if (line != QLatin1String("raise"))
        return client->abort();
    client->write("ok\n");
    client->flush();
    client->disconnectFromServer();
    // Handed on once this handler has returned: the window may open a dialog
    // for the file, whose event loop would otherwise run inside this one.
    QMetaObject::invokeMethod(
        this, [this, file] { emit FileGiven(file); }, Qt::QueuedConnection);
}

namespace {

bool HandOnce(const QString& socketPath, const QByteArray& line, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(line);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == "ok\n";
}

}  // namespace

bool HandToRunningCopy(const QString& socketPath, const QString& file, int patienceMs) {
    if (socketPath.isEmpty())
        return false;
    const QByteArray line = file.isEmpty()
                                ? QByteArray("raise\n")
                                : "open\t" + QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded() + "\n";
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (HandOnce(socketPath, line, 3000))
            return true;
        if (waited.elapsed() >= patienceMs)
            return false;
        QThread::msleep(100);
    }
}
