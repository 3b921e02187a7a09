// "Open with" for a program that runs once per user: a second copy hands the
// file it was given (or only the wish to be seen) to the running copy and
// then ends quietly.
//
// How it works: the running copy listens on a local (AF_UNIX) stream socket
// beside its single-instance lock, in the same private folder (the user's
// runtime folder, or the private cache folder the lock checks), reachable by
// this user only. A second copy connects, writes one line, "open", a tab and
// the file's absolute path as a file URL of the name's very bytes, each
// byte but letters, digits and path punctuation percent-encoded (so none
// can end the line, and a name that is no UTF-8 arrives as the user gave
// it: app/file_names.hpp), or "raise", and waits briefly for "ok".
// The socket is plain POSIX, watched by the event loop through socket
// notifiers: the program then needs no network library, whose loading would
// slow its start. The lock's holder owns the name, so a socket left by a copy
// that died is removed before listening; one ended by SIGTERM, SIGINT or
// SIGHUP removes it itself before it ends as it would have. The file goes to the window only
// after the socket's handler has returned (the window may open a dialog for
// it, with an event loop of its own, while the peer hangs up); a connection
// that sends no line within kIdleTimeout is closed, at most kMostClients are
// served at once, and a listener that failed (say, an accept out of
// descriptors) is closed and listens again a moment later. A second copy
// started before the first listens tries again until it answers.
#pragma once

#include "system/unique_fd.hpp"

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <chrono>
#include <map>
#include <memory>
#include <string>

// The socket's path beside the lock of the guard name; empty when there is
// no private folder.
QString InstanceSocketPath(const std::string& guardName);

class TInstanceServer : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kIdleTimeout{5000};
    static constexpr int kMostClients = 32;

    explicit TInstanceServer(const QString& socketPath, QObject* parent = nullptr);
    ~TInstanceServer() override;
    TInstanceServer(const TInstanceServer&) = delete;
    TInstanceServer& operator=(const TInstanceServer&) = delete;

    bool Listening() const { return static_cast<bool>(listener); }

signals:
    // A second copy was started with this file (absolute, its bytes kept:
    // app/file_names.hpp), or with none (empty): show the running window.
    void FileGiven(const QString& path);

private:
    struct Peer;

    void Listen();
    void StopListening();
    void Serve();
    void Read(int fd);
    void Drop(int fd);

    QString path;
    UniqueFd listener;  // none while not listening
    std::unique_ptr<QSocketNotifier> incoming;
    std::map<int, std::unique_ptr<Peer>> peers;  // by descriptor
    QTimer listening;
};

// In the second copy: hands the file (empty: none; its name as
// app/file_names.hpp holds it, absolute or in the current folder) to the
// running copy, trying again until one answers or patienceMs has passed (a
// copy that has just started may not listen yet). False when none took it.
bool HandToRunningCopy(const QString& socketPath, const QString& file, int patienceMs = 10000);
