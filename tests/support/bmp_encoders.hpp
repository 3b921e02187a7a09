// BMP files made by real encoders, for the logo tests.
//
// How it works: a picture (24-bit RGB pixels) is written as a binary PPM
// into a temporary directory, netpbm's ppmtobmp or ImageMagick's convert
// turns it into a BMP there (run directly, no shell), and the BMP's bytes are
// read back. Each encoder call checks that the tool succeeded and that the
// file has the bits per pixel the test asked for; otherwise it throws
// std::runtime_error with the tool's own complaint, so no test runs on a file
// that is not what it claims to be. Reference pictures (PNG) are read back
// through ImageMagick the same way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A picture: width x height colours 0xRRGGBB, row-major, top row first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A fresh directory under the system's temporary directory, removed with all
// its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A width x height picture that cycles through `colours` so that every colour
// is used and no two rows or columns repeat in step (a flipped or shifted
// image never matches the original).
RgbPicture PatternPicture(int width, int height, std::span<const std::uint32_t> colours);

// Whole-file reads and writes; both throw std::runtime_error on failure.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// A whole file as text (empty when it cannot be read).
std::string Slurp(const std::filesystem::path& path);

// Puts an EXIF block holding just the orientation (1..8) right after a
// JPEG's start marker, as a camera that turned the picture would.
void AddExifOrientation(const std::filesystem::path& jpeg, int orientation);

// Writes the picture as a binary PPM (P6, maxval 255).
void WritePpm(const std::filesystem::path& path, const RgbPicture& picture);

// netpbm: `ppmtobmp -bpp N [-os2]`, N = 1, 4, 8 or 24. Windows files get the
// 40-byte header, OS/2 files the 12-byte core header with 3-byte colour
// entries. The picture must have few enough colours for N.
enum class BmpDialect { Windows, Os2 };
std::vector<std::uint8_t> EncodeWithPpmtobmp(const RgbPicture& picture, int bitsPerPixel,
                                             BmpDialect dialect = BmpDialect::Windows);

// ImageMagick's BMP writers: "BMP2:" (OS/2 12-byte header), "BMP3:" (40-byte
// Windows header) and "BMP:" (124-byte version 5 header).
enum class MagickWriter { Bmp2, Bmp3, Bmp };

// `convert in.ppm OPTIONS WRITER:out.bmp`. The options follow from the bits
// per pixel: 1, 4 or 8 `+dither -type Palette -compress None` (ImageMagick
// picks the smallest depth that holds the colours: 2, 16 or 256; without
// +dither it blends near colours such as 0xFEFEFE and 0xFFFFFF), 16
// `-define bmp:subtype=RGB565` (BMP: only), 24 `-type TrueColor`, 32
// `-type TrueColorAlpha` (BMP: only; the alpha is opaque). `extraOptions` come
// after them and so win, e.g. {"-compress", "RLE"} for an RLE8 file or
// {"-define", "bmp:subtype=RGB555"}.
std::vector<std::uint8_t> EncodeWithImageMagick(const RgbPicture& picture, MagickWriter writer, int bitsPerPixel,
                                                const std::vector<std::string>& extraOptions = {});

// The header fields that tell how a BMP was written, read straight from the
// bytes (independently of the reader under test).
struct BmpLayout {
    std::uint32_t headerSize = 0;
    int bitsPerPixel = 0;
    std::uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
};
BmpLayout InspectBmp(std::span<const std::uint8_t> bmp);

// A reference picture (PNG or any format ImageMagick reads), with 16-bit
// channels rounded to 8 bits, and which of its pixels are fully opaque.
struct ReferencePicture {
    RgbPicture picture;
    std::vector<bool> opaque;
};
ReferencePicture ReadReferencePicture(const std::filesystem::path& path);
