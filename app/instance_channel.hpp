// "Open with" for a program that runs once per user: a second copy hands the
// file it was given (or only the wish to be seen) to the running copy and
// then ends quietly.
//
// How it works: the running copy listens on a local socket beside its
// single-instance lock, in the same private folder (the user's runtime
// folder, or the private cache folder the lock checks), reachable by this
// user only. A second copy connects, writes one line, "open", a tab and the
// file's absolute path as an encoded file URL (so no byte of a name can end
// the line), or "raise", and waits briefly for "ok".
// The lock's holder owns the name, so a socket left by a copy that died is
// removed before listening.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <string>

// The socket's path beside the lock of the guard name; empty when there is
// no private folder.
QString InstanceSocketPath(const std::string& guardName);

class TInstanceServer : public QObject {
    Q_OBJECT

public:
    explicit TInstanceServer(const QString& socketPath, QObject* parent = nullptr);
    bool Listening() const { return server.isListening(); }

signals:
    // A second copy was started with this file (absolute), or with none
    // (empty): show the running window.
    void FileGiven(const QString& path);

private:
    void Serve();

    QLocalServer server;
};

// In the second copy: hands the file (empty: none) to the running copy.
// False when no copy answered within the time.
bool HandToRunningCopy(const QString& socketPath, const QString& file, int timeoutMs = 3000);
