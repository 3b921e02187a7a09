#include "app/start/instance_channel.hpp"

#include "app/file_names.hpp"
#include "app/start/instance_guard.hpp"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <optional>

#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A request is one short line; anything longer is no request of ours.
constexpr qsizetype kLongestLine = 64 * 1024;

// A file's name on the line, as a file URL of its bytes: every byte that is
// no letter, digit or path punctuation percent-encoded, so none can end the
// line and none is lost to a text encoding.
constexpr char kFileUrl[] = "file://";

QByteArray FileUrl(const QByteArray& absolute) {
    return kFileUrl + absolute.toPercentEncoding("/-._~");
}

// The name's bytes, when the URL is a local file's (as older copies send it too).
std::optional<QByteArray> FileOfUrl(QByteArrayView url) {
    if (!url.startsWith(kFileUrl) || !url.sliced(sizeof kFileUrl - 1).startsWith('/'))
        return std::nullopt;
    return QByteArray::fromPercentEncoding(url.sliced(sizeof kFileUrl - 1).toByteArray());
}

// The socket a termination signal removes before the program ends: the
// destructor that otherwise removes it does not run then. Set only while
// the handlers are blocked, read by them alone.
char socketToRemove[sizeof(sockaddr_un::sun_path)] = {};
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction before[std::size(kEndingSignals)];

void RemoveSocketAndEnd(int signal) {
    if (socketToRemove[0] != '\0')
        ::unlink(socketToRemove);
    // Then as the program would have ended without this handler.
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        if (kEndingSignals[i] == signal)
            ::sigaction(signal, &before[i], nullptr);
    ::raise(signal);
}

// Which socket the handlers remove (none: empty), with the handlers put in
// place the first time.
void RemoveOnEndingSignals(const QByteArray& socket) {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = RemoveSocketAndEnd;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            ::sigaction(kEndingSignals[i], &action, &before[i]);
        return true;
    }();
    (void)installed;
    sigset_t ending, old;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals)
        sigaddset(&ending, signal);
    ::pthread_sigmask(SIG_BLOCK, &ending, &old);
    const std::size_t length = std::min<std::size_t>(std::size_t(socket.size()), sizeof socketToRemove - 1);
    std::memcpy(socketToRemove, socket.constData(), length);
    socketToRemove[length] = '\0';
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

// The absolute form of a name given on the command line, in bytes: the
// current folder's own, which no text encoding has been near.
QByteArray Absolute(const QByteArray& name) {
    if (name.startsWith('/'))
        return name;
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof folder) != nullptr ? QByteArray(folder) + '/' + name : name;
}

// The socket address of a path; none when the path is too long for one.
std::optional<sockaddr_un> AddressOf(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return address;
}

}  // namespace

// A connected second copy: its socket, the line read so far, and the time it
// is given to finish it. The socket is closed last, after its notifier.
struct TInstanceServer::Peer {
    explicit Peer(UniqueFd fd) : socket(std::move(fd)), readable(socket.Get(), QSocketNotifier::Read) {
        idle.setSingleShot(true);
    }
    UniqueFd socket;
    QSocketNotifier readable;
    QTimer idle;
    QByteArray line;
    bool dropped = false;
};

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
    Listen();
    // A listener that failed is listened again: later copies could otherwise
    // hand nothing over.
    listening.setInterval(5000);
    connect(&listening, &QTimer::timeout, this, [this] {
        if (!Listening())
            Listen();
    });
    listening.start();
}

TInstanceServer::~TInstanceServer() {
    if (!Listening())
        return;
    RemoveOnEndingSignals({});
    ::unlink(QFile::encodeName(path).constData());
}

void TInstanceServer::Listen() {
    StopListening();
    const QByteArray name = QFile::encodeName(path);
    const auto address = AddressOf(name);
    if (!address)
        return;
    ::unlink(name.constData());
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // The folder is private already; the socket is this user's alone too.
    if (!socket || ::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(name.constData(), 0600) != 0 || ::listen(socket.Get(), SOMAXCONN) != 0)
        return;
    listener = std::move(socket);
    RemoveOnEndingSignals(name);
    incoming = std::make_unique<QSocketNotifier>(listener.Get(), QSocketNotifier::Read);
    connect(incoming.get(), &QSocketNotifier::activated, this, &TInstanceServer::Serve);
}

void TInstanceServer::StopListening() {
    incoming.reset();
    listener.Reset();
}

void TInstanceServer::Serve() {
    for (;;) {
        UniqueFd accepted(::accept4(listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!accepted) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // Out of descriptors, say: the waiting connection would wake the
            // notifier for ever. The timer listens again.
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                StopListening();
            return;
        }
        if (peers.size() >= std::size_t(kMostClients))
            continue;  // closed as it goes
        const int fd = accepted.Get();
        auto peer = std::make_unique<Peer>(std::move(accepted));
        connect(&peer->readable, &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
        // A peer that never finishes its line is let go.
        connect(&peer->idle, &QTimer::timeout, this, [this, fd] { Drop(fd); });
        peer->idle.start(kIdleTimeout);
        peers.emplace(fd, std::move(peer));
    }
}

void TInstanceServer::Read(int fd) {
    Peer& peer = *peers.at(fd);
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (got <= 0)
        return Drop(fd);
    peer.line.append(buffer, got);
    const qsizetype end = peer.line.indexOf('\n');
    if (end < 0) {
        if (peer.line.size() > kLongestLine)
            Drop(fd);
        return;
    }
    const QByteArray line = peer.line.left(end);
    QString file;
    if (line.startsWith("open\t")) {
        const std::optional<QByteArray> name = FileOfUrl(QByteArrayView(line).sliced(5));
        if (!name)
            return Drop(fd);
        file = FileNameString(*name);
    } else if (line != "raise") {
        return Drop(fd);
    }
    ::send(fd, "ok\n", 3, MSG_NOSIGNAL);
    Drop(fd);
    // Handed on once this handler has returned: the window may open a dialog
    // for the file, whose event loop would otherwise run inside this one.
    QMetaObject::invokeMethod(
        this, [this, file] { emit FileGiven(file); }, Qt::QueuedConnection);
}

void TInstanceServer::Drop(int fd) {
    Peer& peer = *peers.at(fd);
    if (peer.dropped)
        return;
    peer.dropped = true;
    peer.readable.setEnabled(false);
    peer.idle.stop();
    // Closed once its handler has returned; the descriptor stays taken until
    // then, so no new peer can get its number meanwhile.
    QMetaObject::invokeMethod(
        this, [this, fd] { peers.erase(fd); }, Qt::QueuedConnection);
}

namespace {

bool SendAll(int fd, const QByteArray& bytes) {
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t wrote = ::send(fd, bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        sent += wrote;
    }
    return true;
}

bool HandOnce(const sockaddr_un& address, const QByteArray& line, int timeoutMs) {
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket)
        return false;
    const int fd = socket.Get();
    // Each wait (to connect, to send, to read the answer) is bounded.
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && SendAll(fd, line)) {
        char buffer[16];
        while (!answer.contains('\n') && answer.size() < 16) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            answer.append(buffer, got);
        }
    }
    return answer == "ok\n";
}

}  // namespace

bool HandToRunningCopy(const QString& socketPath, const QString& file, int patienceMs) {
    const auto address = AddressOf(QFile::encodeName(socketPath));
    if (!address)
        return false;
    const QByteArray line =
        file.isEmpty() ? QByteArray("raise\n") : "open\t" + FileUrl(Absolute(FileNameBytes(file))) + "\n";
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (HandOnce(*address, line, 3000))
            return true;
        if (waited.elapsed() >= patienceMs)
            return false;
        QThread::msleep(100);
    }
}
