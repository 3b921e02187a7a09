/*
 * Decodes a JPEG held in memory into an RGBA picture and its grey version, or declines by
 * returning nothing. ReadPlainJpeg has Decode run libjpeg, at a reduced scale where the picture is
 * large enough, then turns the result upright and shrinks it if a side exceeds kMaxReadSide.
 * Errors inside libjpeg leave through a long jump back into Decode, while warnings only set a flag
 * that Decode checks at the end; both lead to a decline.
 */
#include "picture/decoder/jpeg_reader.hpp"

#include "system/byte_order.hpp"
#include "system/prefault.hpp"

#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <span>

namespace {

constexpr int kDecodedBox = 2 * kLogoWidth;  // the shorter side keeps twice the box
// Limits the coefficients of a progressive file, which libjpeg holds for the whole picture at two
// bytes a sample. With three components that allows about 89 million pixels.
constexpr long long kDecodeBudgetBytes = 512LL << 20;
constexpr long long kMaxDecodedPixels = 16'000'000;

// The manager must stay the first member: libjpeg hands back only a pointer to it, which Fail and
// Note cast to the whole struct.
struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool warned = false;
};

// Replaces libjpeg's default handler, which would end the process. An error_exit handler must not
// return, so this jumps to the setjmp in Decode.
[[noreturn]] void Fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

// Levels of zero and above are trace messages and are ignored.
void Note(j_common_ptr info, int level) {
    if (level < 0)  // a warning: the data is damaged somewhere
        reinterpret_cast<Errors*>(info->err)->warned = true;
}

// A field of an EXIF block in the block's own byte order; 0 past its end.
template <typename Number>
std::uint32_t TiffField(std::span<const std::uint8_t> block, bool little, std::size_t at) {
    if (at + sizeof(Number) > block.size())
        return 0;
    return little ? ReadLittleEndian<Number>(block.data() + at) : ReadBigEndian<Number>(block.data() + at);
}

// The EXIF orientation, 1..8 (1 when none is given).
int ExifOrientation(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1 || marker->data_length < 14 ||
            std::memcmp(marker->data, "Exif\0\0", 6) != 0)
            continue;
        // The offsets inside the block count from the byte after "Exif" and its two zeros. The
        // length check above leaves at least eight bytes, enough for the byte order mark and the
        // directory offset.
        const std::span<const std::uint8_t> tiff(marker->data + 6, marker->data_length - 6);
        const bool little = tiff[0] == 'I';
        const std::uint32_t ifd = TiffField<std::uint32_t>(tiff, little, 4);
        const std::uint32_t entries = TiffField<std::uint16_t>(tiff, little, ifd);
        // The cap bounds the walk when a damaged count claims thousands of entries; fields past
        // the end read as 0 and match no tag.
        for (std::uint32_t i = 0; i < entries && i < 512; ++i) {
            // Twelve-byte entries follow a two-byte count. With the directory at 8, the first
            // entry is at 10 and its value at 18.
            const std::size_t entry = ifd + 2 + 12 * static_cast<std::size_t>(i);
            if (TiffField<std::uint16_t>(tiff, little, entry) == 0x0112) {
                const std::uint32_t orientation = TiffField<std::uint16_t>(tiff, little, entry + 8);
                return orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
            }
        }
    }
    return 1;
}

// The 12 bytes compared include the terminating NUL, which is part of the marker's signature.
bool HasColourProfile(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 2 && marker->data_length >= 12 &&
            std::memcmp(marker->data, "ICC_PROFILE", 12) == 0)
            return true;
    return false;
}

// The EXIF orientation applied: the stored picture turned and mirrored the
// way the camera says it is shown.
RgbaPicture Oriented(RgbaPicture stored, int orientation) {
    if (orientation == 1)
        return stored;
    // Orientations 5 to 8 swap the axes, so width and height change places.
    const bool transposed = orientation >= 5;
    RgbaPicture shown{transposed ? stored.height : stored.width, transposed ? stored.width : stored.height,
                      Samples<std::uint8_t>(stored.rgba.size())};
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            int sx = 0, sy = 0;
            // Maps each shown pixel back to its stored one, so every target is written once. For
            // 6, the shown top row is the stored left column read from the bottom up.
            switch (orientation) {
            case 2: sx = stored.width - 1 - x, sy = y; break;
            case 3: sx = stored.width - 1 - x, sy = stored.height - 1 - y; break;
            case 4: sx = x, sy = stored.height - 1 - y; break;
            case 5: sx = y, sy = x; break;
            case 6: sx = y, sy = stored.height - 1 - x; break;
            case 7: sx = stored.width - 1 - y, sy = stored.height - 1 - x; break;
            default: sx = stored.width - 1 - y, sy = x; break;  // 8
            }
            std::memcpy(&shown.rgba[(static_cast<std::size_t>(y) * shown.width + x) * 4],
                        &stored.rgba[(static_cast<std::size_t>(sy) * stored.width + sx) * 4], 4);
        }
    }
    return shown;
}

// An area average of the colour picture, for showing it (gamma space, as Qt
// shows a reduced picture).
RgbaPicture Reduced(const RgbaPicture& picture, int width, int height) {
    RgbaPicture out{width, height, Samples<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int oy = 0; oy < height; ++oy) {
        // Neighbouring cells share their edges, so a reduction counts each row once: 5 rows into 2
        // gives rows 0 to 1 and 2 to 4. The max keeps a cell from being empty, which would make
        // the count zero.
        const int top = oy * picture.height / height;
        const int bottom = std::max(top + 1, (oy + 1) * picture.height / height);
        for (int ox = 0; ox < width; ++ox) {
            const int left = ox * picture.width / width;
            const int right = std::max(left + 1, (ox + 1) * picture.width / width);
            unsigned sums[4] = {0, 0, 0, 0};
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    for (int c = 0; c < 4; ++c)
                        sums[c] += picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + c];
            const unsigned count = static_cast<unsigned>((bottom - top) * (right - left));
            // Adding half the count rounds to nearest instead of down.
            for (int c = 0; c < 4; ++c)
                out.rgba[(static_cast<std::size_t>(oy) * width + ox) * 4 + c] =
                    static_cast<std::uint8_t>((sums[c] + count / 2) / count);
        }
    }
    return out;
}

PictureSize Capped(int width, int height) {
    const int longer = std::max(width, height);
    if (longer <= kMaxReadSide)
        return {width, height};
    const double scale = double(kMaxReadSide) / longer;
    // Rounding could take the short side of a very thin picture to 0, hence the minimum of 1.
    return {std::max(1, int(width * scale + 0.5)), std::max(1, int(height * scale + 0.5))};
}

// The largest DCT reduction (1/8, 1/4, 1/2) whose shorter side keeps twice the box.
unsigned Denominator(unsigned width, unsigned height) {
    // Divides rounding up, as libjpeg does for its output size. For 1200 x 900, an eighth leaves
    // 113 rows, too few for 200, and a quarter leaves 225, so the answer is 4.
    for (unsigned denominator = 8; denominator > 1; denominator /= 2)
        if (std::min((width + denominator - 1) / denominator, (height + denominator - 1) / denominator) >=
            static_cast<unsigned>(kDecodedBox))
            return denominator;
    return 1;
}

// Decodes into `stored`; false to decline.
bool Decode(std::string_view bytes, RgbaPicture& stored, PictureSize& size, int& orientation) {
    // Zeroed so that destroying it is harmless even if creation itself fails.
    jpeg_decompress_struct info{};
    Errors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = Fail;
    errors.manager.emit_message = Note;
    // Must be set before the first libjpeg call that can fail. Fail arrives here with a non-zero
    // value, and the half-read state is released.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    // Markers are kept only if asked for before the header is read; the orientation and profile
    // checks depend on these two.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xffff);
    jpeg_read_header(&info, TRUE);
    const long long pixels = static_cast<long long>(info.image_width) * info.image_height;
    const bool plainColours = info.jpeg_color_space == JCS_GRAYSCALE || info.jpeg_color_space == JCS_YCbCr ||
                              info.jpeg_color_space == JCS_RGB;
    // These checks need only the header, so a declined file costs no pixel decoding.
    if (!plainColours || HasColourProfile(info) ||
        (info.progressive_mode && pixels * info.num_components * 2 > kDecodeBudgetBytes)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    size = {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    orientation = ExifOrientation(info);
    info.scale_num = 1;
    info.scale_denom = Denominator(info.image_width, info.image_height);
    // A libjpeg-turbo extension that writes four bytes a pixel, so rows land directly in the RGBA
    // buffer.
    info.out_color_space = JCS_EXT_RGBA;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    // Works out the scaled size early, so that the pixel limit is checked before the buffer is
    // allocated.
    jpeg_calc_output_dimensions(&info);
    if (static_cast<long long>(info.output_width) * info.output_height > kMaxDecodedPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    stored = {static_cast<int>(info.output_width), static_cast<int>(info.output_height),
              PrefaultedVector<std::uint8_t>(static_cast<std::size_t>(info.output_width) * info.output_height * 4)};
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &stored.rgba[static_cast<std::size_t>(info.output_scanline) * info.output_width * 4];
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
    }
    const bool whole = info.output_scanline == info.output_height;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // The flag is read after finishing, so late warnings count too. A truncated file, which
    // libjpeg pads with only a warning, is declined here.
    return whole && !errors.warned;
}

}  // namespace

std::optional<PictureRead> ReadPlainJpeg(std::string_view bytes) {
    RgbaPicture stored;
    PictureSize size;
    int orientation = 1;
    if (!Decode(bytes, stored, size, orientation))
        return std::nullopt;
    RgbaPicture shown = Oriented(std::move(stored), orientation);
    PictureRead read;
    read.size = size;
    const PictureSize kept = Capped(shown.width, shown.height);
    if (kept == PictureSize{shown.width, shown.height}) {
        read.grey = GreyPicture{shown.width, shown.height, {}};  // the picture's own, worked out by the parent
        read.picture = std::move(shown);
        return read;
    }
    // The grey is scaled from the full decoded pixels, not from the reduced picture, so it does
    // not inherit that picture's rounding to 8 bits.
    GreyPicture grey{shown.width, shown.height, Samples<float>(static_cast<std::size_t>(shown.width) * shown.height)};
    GreyRowFromRgba8(shown.rgba, grey.grey);
    read.grey = ScaleGrey(grey, kept.width, kept.height);
    read.picture = Reduced(shown, kept.width, kept.height);
    return read;
}
