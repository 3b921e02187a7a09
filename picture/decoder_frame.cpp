/*
 * Packs a finished picture read, a refusal or a bare decline into one byte frame for the parent
 * process, and unpacks such a frame again. Packing starts with a common header, then a body chosen
 * by whether the read has a grey; the result is a list of pieces that point into the caller's data
 * instead of copying pixels. Unpacking trusts no length or side: a reader that stays failed after
 * its first bad read walks the same fields in the same order, and the whole buffer must be used
 * up. So the put and get functions have to change together, along with the version, which is
 * compared for equality.
 */
#include "picture/decoder_frame.hpp"

#include "system/byte_order.hpp"
#include "system/prefault.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace {

constexpr std::string_view kMagic = "ZDVF";
constexpr std::uint16_t kVersion = 1;
constexpr std::uint8_t kPicture = 0;
constexpr std::uint8_t kRefusal = 1;
constexpr std::uint8_t kDeclined = 2;
constexpr std::size_t kMaxText = 4096;  // a source or a value
constexpr std::uint8_t kMaxValues = 8;  // %2..%9

// Small parts are written into the writer's own text; the pixels are only
// pointed at, so the frame can go out with one writev and no copy.
class Writer {
public:
    void Bytes(const void* data, std::size_t size) { smallParts.append(static_cast<const char*>(data), size); }
    void Large(const void* data, std::size_t size) {
        // Remembers how much small text came before, so that Pieces can put the block back in its
        // place. Only the pointer is kept, so the data must stay alive and unmoved until the frame
        // is written.
        largeParts.push_back({smallParts.size(), static_cast<const char*>(data), size});
    }
    template <typename Number>
    void Put(Number value) {
        AppendLittleEndian(smallParts, value);
    }
    void Text(std::string_view text) {
        // Cut to the length the reader accepts; a longer text would make it reject the whole
        // frame.
        text = text.substr(0, kMaxText);
        Put(static_cast<std::uint32_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    // The small parts stay in `small`, which must outlive the pieces.
    std::vector<std::string_view> Pieces(std::string& small) {
        // Moved before any view is taken, because a short string keeps its characters inside the
        // object and they would change address. The writer is spent afterwards.
        small = std::move(smallParts);
        std::vector<std::string_view> pieces;
        std::size_t from = 0;
        // Alternates small text and large blocks. A picture with its own grey gives 27 bytes of
        // fields, the pixels, then 1 flag byte; with a separate grey the tail is empty, which
        // WriteToParent skips.
        for (const Piece& piece : largeParts) {
            pieces.emplace_back(small.data() + from, piece.at - from);
            pieces.emplace_back(piece.data, piece.size);
            from = piece.at;
        }
        pieces.emplace_back(small.data() + from, small.size() - from);
        return pieces;
    }

private:
    struct Piece {
        std::size_t at;  // where in the small parts it goes
        const char* data;
        std::size_t size;
    };
    std::string smallParts;
    std::vector<Piece> largeParts;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : start(bytes.data()), left(bytes) {}
    bool Ok() const { return ok; }
    bool AtEnd() const { return left.empty(); }
    // Where the next byte is, counted from the frame's start.
    std::size_t Offset() const { return static_cast<std::size_t>(left.data() - start); }
    // Once a read asks for more than is left, every later one returns nothing too, so callers may
    // read several fields in a row and check Ok once.
    std::string_view Bytes(std::size_t size) {
        if (!ok || size > left.size()) {
            ok = false;
            return {};
        }
        const std::string_view taken = left.substr(0, size);
        left.remove_prefix(size);
        return taken;
    }
    // 0 once the frame has run out.
    template <typename Number>
    Number Get() {
        const std::string_view bytes = Bytes(sizeof(Number));
        return bytes.size() == sizeof(Number) ? ReadLittleEndian<Number>(bytes.data()) : Number{0};
    }
    std::string_view Text() {
        const auto size = Get<std::uint32_t>();
        if (size > kMaxText)
            ok = false;
        return Bytes(size);
    }
    // A width and a height within the helper's caps.
    bool Side(int& width, int& height) {
        // A number above the int range turns negative in the cast and fails the check below. The
        // cap also bounds the buffers that callers size from these sides.
        width = static_cast<int>(Get<std::uint32_t>());
        height = static_cast<int>(Get<std::uint32_t>());
        ok = ok && width > 0 && height > 0 && width <= kMaxReadSide && height <= kMaxReadSide;
        return ok;
    }

private:
    const char* start;
    std::string_view left;
    bool ok = true;
};

void PutPicture(Writer& out, const PictureRead& read) {
    // The declared size is sent apart from the size of the pixels, as the picture may have been
    // reduced; a negative side goes out as 0.
    out.Put(static_cast<std::uint32_t>(std::max(0, read.size.width)));
    out.Put(static_cast<std::uint32_t>(std::max(0, read.size.height)));
    out.Put(static_cast<std::uint8_t>(read.damage.has_value()));
    out.Put(static_cast<std::uint8_t>(read.damage ? read.damage->percentRead : 0));
    out.Put(static_cast<std::uint8_t>(read.damage && read.damage->fromBottom));
    out.Put(static_cast<std::uint32_t>(read.picture.width));
    out.Put(static_cast<std::uint32_t>(read.picture.height));
    out.Large(read.picture.rgba.data(), read.picture.rgba.size());
    // An empty grey is the picture's own, which the parent works out.
    const bool own = read.grey->grey.empty();
    out.Put(static_cast<std::uint8_t>(own));
    if (own)
        return;
    out.Put(static_cast<std::uint32_t>(read.grey->width));
    out.Put(static_cast<std::uint32_t>(read.grey->height));
    out.Large(read.grey->grey.data(), read.grey->grey.size() * sizeof(float));
}

// With the values "a.jpg" and "768" the count sent is 1, followed by "768" alone.
void PutRefusal(Writer& out, const PictureRead& read) {
    out.Put(static_cast<std::uint8_t>(read.problem));
    out.Text(read.error.source);
    // The first value is the picture's name, which the parent puts in.
    const std::size_t values = read.error.values.empty() ? 0 : read.error.values.size() - 1;
    out.Put(static_cast<std::uint8_t>(std::min<std::size_t>(values, kMaxValues)));
    for (std::size_t i = 1; i <= values && i <= kMaxValues; ++i)
        out.Text(read.error.values[i]);
}

// The pixels stay where they are in the frame: `pixelsAt` says where, and
// the caller moves the frame's own buffer into the picture.
bool GetPicture(Reader& in, PictureRead& read, std::size_t& pixelsAt) {
    const auto declaredWidth = in.Get<std::uint32_t>();
    const auto declaredHeight = in.Get<std::uint32_t>();
    if (declaredWidth > INT32_MAX || declaredHeight > INT32_MAX)
        return false;
    read.size = {static_cast<int>(declaredWidth), static_cast<int>(declaredHeight)};
    const bool damaged = in.Get<std::uint8_t>() != 0;
    const auto percent = in.Get<std::uint8_t>();
    const bool fromBottom = in.Get<std::uint8_t>() != 0;
    // A percentage of 100 or more drops the damage note but leaves the frame valid.
    if (damaged && percent < 100)
        read.damage = PictureDamage{percent, fromBottom};
    int width = 0, height = 0;
    if (!in.Side(width, height))
        return false;
    pixelsAt = in.Offset();
    const std::string_view pixels = in.Bytes(static_cast<std::size_t>(width) * height * 4);
    if (!in.Ok())
        return false;
    read.picture.width = width;
    read.picture.height = height;
    // If the frame ends before this byte it reads as 0, and the check of the grey's sides then
    // fails.
    if (in.Get<std::uint8_t>() != 0) {
        GreyPicture grey{width, height, PrefaultedVector<float>(static_cast<std::size_t>(width) * height)};
        // The whole picture is converted as a single row, since its pixels lie without gaps.
        GreyRowFromRgba8({reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size()}, grey.grey);
        read.grey = std::move(grey);
        return in.Ok();
    }
    // The separate grey has sides of its own, which need not match those of the colours.
    if (!in.Side(width, height))
        return false;
    GreyPicture grey{width, height, Samples<float>(static_cast<std::size_t>(width) * height)};
    const std::string_view samples = in.Bytes(grey.grey.size() * sizeof(float));
    if (!in.Ok())
        return false;
    // The samples travel as raw floats in the machine's own layout, unlike the little-endian
    // numbers around them.
    std::memcpy(grey.grey.data(), samples.data(), samples.size());
    // An out-of-range sample becomes 0 and is not clamped: 1.5 gives 0, not 1.
    for (float& v : grey.grey)
        v = v >= 0.0f && v <= 1.0f ? v : 0.0f;  // NaN too
    read.grey = std::move(grey);
    return true;
}

bool GetRefusal(Reader& in, PictureRead& read, const std::string& name) {
    const auto problem = in.Get<std::uint8_t>();
    // Checked before the cast, so that no value outside the enumeration gets in; Cancelled is the
    // highest accepted.
    if (problem == 0 || problem > static_cast<std::uint8_t>(PictureProblem::Cancelled))
        return false;
    read.problem = static_cast<PictureProblem>(problem);
    const std::string_view source = in.Text();
    const auto count = in.Get<std::uint8_t>();
    if (!in.Ok() || source.empty() || count > kMaxValues)
        return false;
    // The name takes the first place, so the values sent follow as %2 onwards.
    std::vector<std::string> values{name};
    for (std::uint8_t i = 0; i < count; ++i)
        values.emplace_back(in.Text());
    if (!in.Ok())
        return false;
    read.error = {"Picture", InternedSource(source), std::move(values)};
    return true;
}

// Eight bytes with the kind that each caller adds next: four of magic, two of version, one of
// layer bits (3 when both hold), one of kind.
Writer Header(DecoderLockdown lockdown) {
    Writer out;
    out.Bytes(kMagic.data(), kMagic.size());
    out.Put(kVersion);
    out.Put(static_cast<std::uint8_t>((lockdown.landlock ? 1 : 0) | (lockdown.seccomp ? 2 : 0)));
    return out;
}

}  // namespace

// Gives a text from a frame a lifetime beyond the frame's buffer. Entries are never erased and a
// set does not move its nodes, so the pointer stays good, and equal texts share one; the lock lets
// several threads ask at once.
const char* InternedSource(std::string_view source) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> sources;
    const std::lock_guard lock(mutex);
    auto found = sources.find(source);
    if (found == sources.end())
        found = sources.emplace(source).first;
    return found->c_str();
}

std::vector<std::string_view> DeclinedFramePieces(DecoderLockdown lockdown, std::string& small) {
    Writer out = Header(lockdown);
    out.Put(kDeclined);
    return out.Pieces(small);
}

// The pieces point into both `read` and `small`, so neither may change or go away before they are
// written.
std::vector<std::string_view> DecoderFramePieces(const PictureRead& read, DecoderLockdown lockdown,
                                                 std::string& small) {
    Writer out = Header(lockdown);
    const bool picture = read.grey.has_value();
    out.Put(picture ? kPicture : kRefusal);
    if (picture)
        PutPicture(out, read);
    else
        PutRefusal(out, read);
    return out.Pieces(small);
}

Samples<std::uint8_t> EncodeDecoderFrame(const PictureRead& read, DecoderLockdown lockdown) {
    std::string small;
    Samples<std::uint8_t> frame;
    for (const std::string_view piece : DecoderFramePieces(read, lockdown, small))
        frame.insert(frame.end(), piece.begin(), piece.end());
    return frame;
}

DecoderFrame DecodeDecoderFrame(Samples<std::uint8_t> bytes, const std::string& name) {
    DecoderFrame frame;
    Reader in({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    // With a wrong magic the version is not consumed and the fields after it are read from other
    // offsets; `ours` keeps them from making the frame valid.
    const bool ours = in.Bytes(kMagic.size()) == kMagic && in.Get<std::uint16_t>() == kVersion;
    const auto lockdown = in.Get<std::uint8_t>();
    frame.lockdown = {(lockdown & 1) != 0, (lockdown & 2) != 0};
    const auto kind = in.Get<std::uint8_t>();
    frame.declined = ours && in.Ok() && kind == kDeclined && in.AtEnd();
    std::size_t pixelsAt = 0;
    // Bytes left over after the body make the frame invalid, just as missing ones do.
    const bool picture = ours && in.Ok() && kind == kPicture && GetPicture(in, frame.read, pixelsAt) && in.AtEnd();
    frame.valid = frame.declined || picture ||
                  (ours && in.Ok() && kind == kRefusal && GetRefusal(in, frame.read, name) && in.AtEnd());
    if (picture) {
        // The frame's buffer becomes the picture: no second copy of the pixels.
        const std::size_t size = static_cast<std::size_t>(frame.read.picture.width) * frame.read.picture.height * 4;
        // The ranges may overlap, hence memmove: for 2 by 2 pixels, 16 bytes move from offset 27
        // to 0. This overwrites the frame, so it has to come after the grey has been worked out or
        // copied and the end checked.
        std::memmove(bytes.data(), bytes.data() + pixelsAt, size);
        bytes.resize(size);
        frame.read.picture.rgba = std::move(bytes);
    }
    if (!frame.valid) {
        // Clears whatever a body that failed halfway had already filled in.
        frame.read = PictureRead{};
        frame.read.problem = PictureProblem::NoDecoder;
        frame.read.error = {"Picture",
                            QT_TRANSLATE_NOOP("Picture",
                                              "%1: the picture decoder answered in a form this program does not "
                                              "know; it may belong to another version"),
                            {name}};
    }
    return frame;
}
