// zedovude-decode: decodes one picture of any format with Qt, given on
// standard input, in a process locked down first, and writes the reduced
// result on standard output (picture/decoder_frame.hpp). Started by
// picture/picture_reader.hpp only.
//
// How it works: the parent names the format it sniffed (--format=png...),
// so only that image plugin is loaded (all of them when it does not know),
// and for an SVG a Gui application is started on the offscreen platform
// and made to draw text once, so that its fonts are open. Then the process
// locks itself down (lockdown.hpp): from there on no file can be opened;
// and it starts the few threads Qt's image conversions may use.
// Then it reads the picture and decodes it with the in-process reader
// (picture_file.hpp), which reduces it to at most 2048 pixels a side, and
// writes one frame. Running out of memory ends it with exit status 3
// (operator new) or a refusal of kind TooMuchMemory (Qt's image code saying
// an allocation failed or passed its limit); the CPU limit ends it with
// SIGXCPU.
//
// Started ahead for a window (--standby), it first reads the plugins'
// index, then waits on standard input, a socket, for one message: the
// format, with the picture's memory file passed beside it. It answers one
// byte to say it took it, moves the file onto standard input, and the rest
// goes as above.
#include "picture/decoder/lockdown.hpp"
#include "picture/decoder_frame.hpp"
#include "picture/picture_file.hpp"
#include "system/unique_fd.hpp"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

namespace {

std::atomic<bool> allocationRefused{false};

// Qt's image code says so when an allocation fails or would pass its limit.
void NoteMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("out of memory")) || message.contains(QLatin1String("allocation limit")))
        allocationRefused = true;
}

// Text in the SVG's usual families, drawn once so their font files are
// open before nothing can be opened any more.
constexpr char kWarmUpSvg[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"><text y="10" font-family="sans-serif">Ag</text>)"
    R"(<text y="20" font-family="serif" font-weight="bold">Ag</text><text y="30" font-family="monospace">Ag</text>)"
    R"(</svg>)";

void LoadPlugin(const QByteArray& format, const QByteArray& sample = {}) {
    QBuffer buffer;
    buffer.setData(sample);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    if (!sample.isEmpty())
        reader.read();
    else
        reader.canRead();
}

void Preload(const QByteArray& format) {
    if (format == "svg" || format == "svgz") {
        LoadPlugin("svg", kWarmUpSvg);
        return;
    }
    if (!format.isEmpty() && QImageReader::supportedImageFormats().contains(format)) {
        LoadPlugin(format);
        return;
    }
    for (const QByteArray& each : QImageReader::supportedImageFormats())
        LoadPlugin(each);
}

// Qt converts and scales a large image in pieces on its global thread pool
// and waits for them; with the memory nearly spent a new thread may fail to
// start, and the wait would never end. A few threads, started while memory
// is still free and kept for good, take every piece. They are started
// after the lock-down, which a thread inherits only from the one that
// makes it.
void KeepConversionThreads() {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 4);
    pool.setMaxThreadCount(threads);
    pool.setExpiryTimeout(-1);
    pool.setStackSize(256 * 1024);  // a piece of a conversion needs little; the rest stays the picture's
    // Each waits until all have started, so that each has a thread of its own.
    const auto started = std::make_shared<QSemaphore>();
    const auto go = std::make_shared<QSemaphore>();
    for (int i = 0; i < threads; ++i)
        pool.start([started, go] {
            started->release();
            go->acquire();
        });
    started->acquire(threads);
    go->release(threads);
}

// A decoder started ahead: the format of its picture, whose memory file
// becomes standard input; false when the parent sent nothing usable (or is
// gone).
bool ReceivePicture(QByteArray& format) {
    char text[16];
    iovec part{text, sizeof text};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = -1;
    do
        got = ::recvmsg(STDIN_FILENO, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (got < 0 || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 || header == nullptr ||
        header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS ||
        header->cmsg_len != CMSG_LEN(sizeof(int)))
        return false;
    int received = -1;
    std::memcpy(&received, CMSG_DATA(header), sizeof received);
    const UniqueFd picture(received);
    const char taken = 1;  // so the parent knows this process took it
    const bool moved =
        ::send(STDIN_FILENO, &taken, 1, MSG_NOSIGNAL) == 1 && ::dup2(picture.Get(), STDIN_FILENO) == STDIN_FILENO;
    format = QByteArray(text, static_cast<qsizetype>(got));
    return moved;
}

}  // namespace

ZEDOVUDE_DECODER_SANITIZER_OPTIONS

int main(int argc, char** argv) {
    QByteArray format;
    bool standby = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--format="))
            format = QByteArray(arg.substr(9).data(), static_cast<qsizetype>(arg.size() - 9));
        standby = standby || arg == "--standby";
    }
    if (standby) {
        QImageReader::supportedImageFormats();
        if (!ReceivePicture(format))
            return 1;
    }
    // One heap: every thread's own arena would reserve address space.
    ::mallopt(M_ARENA_MAX, 1);
    std::set_new_handler([] { std::_Exit(kDecoderOutOfMemory); });
    qInstallMessageHandler(NoteMessage);
    std::optional<QGuiApplication> application;
    const bool svg = format == "svg" || format == "svgz";
    if (svg) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int guiArgc = 1;
        static char name[] = "zedovude-decode";
        static char* guiArgv[] = {name, nullptr};
        application.emplace(guiArgc, guiArgv);
    }
    Preload(format);
    const DecoderLimits limits = ProgramLimits();
    const DecoderLockdown lockdown = LockDown(limits);
    KeepConversionThreads();

    const DecoderInput input = ReadInput();
    // The name's suffix is the format hint the reader gives Qt (a TGA has no signature).
    PictureRead read =
        input.error.Empty()
            ? DecodePicture(QByteArray::fromRawData(input.bytes.data(), static_cast<qsizetype>(input.bytes.size())),
                            QStringLiteral("picture.") + QString::fromLatin1(format))
            : PictureRefusal(PictureProblem::Unreadable, "", input.error.source,
                             {input.error.values.begin() + 1, input.error.values.end()});
    // Qt gives a null image when an allocation fails, at any step: a read
    // left with a grey but no colours ran out of memory too.
    if ((!read.grey && allocationRefused) || (read.grey && read.picture.rgba.empty()))
        read = PictureRefusal(PictureProblem::TooMuchMemory, "",
                              QT_TRANSLATE_NOOP("Picture", "%1: decoding the picture needs more than %2 MB of "
                                                           "memory, more than a picture may take"),
                              {std::to_string(limits.memoryBytes >> 20)});
    std::string small;
    return WriteToParent(DecoderFramePieces(read, lockdown, small)) ? 0 : 1;
}
