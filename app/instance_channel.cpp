#include "app/instance_channel.hpp"

#include "app/instance_guard.hpp"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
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

TInstanceServer::TInstanceServer(const QString& socketPath, QObject* parent) : QObject(parent) {
    if (socketPath.isEmpty())
        return;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath);
    server.listen(socketPath);
    connect(&server, &QLocalServer::newConnection, this, &TInstanceServer::Serve);
}

void TInstanceServer::Serve() {
    while (QLocalSocket* client = server.nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine()) {
                if (client->bytesAvailable() > kLongestLine)
                    client->abort();
                return;
            }
            const QString line = QString::fromUtf8(client->readLine(kLongestLine)).chopped(1);
            client->write("ok\n");
            client->flush();
            if (line == QLatin1String("raise"))
                emit FileGiven(QString());
            else if (line.startsWith(QLatin1String("open\t")))
                emit FileGiven(QUrl::fromEncoded(line.mid(5).toUtf8()).toLocalFile());
            client->disconnectFromServer();
        });
    }
}

bool HandToRunningCopy(const QString& socketPath, const QString& file, int timeoutMs) {
    if (socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray line = file.isEmpty()
                                ? QByteArray("raise\n")
                                : "open\t" + QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded() + "\n";
    socket.write(line);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == "ok\n";
}
