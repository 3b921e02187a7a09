/*
 * Produces BMP files with real external encoders and decodes reference pictures with ImageMagick,
 * so that tests do not depend on the program's own code for either. For encoding, a picture is
 * written as a binary PPM into a temporary directory, converted by the chosen tool, read back into
 * memory and accepted only if its header has the requested bit depth. For decoding, convert turns
 * a file into PNM text on its standard output, once for colour and once for alpha, and the parser
 * reduces both to 8-bit samples. A failing tool or malformed data ends in an exception, which
 * stops a test from going on with a bad picture.
 */
#include "tests/support/bmp_encoders.hpp"

#include "tests/support/run_command.hpp"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace {

// The Debian packages' own programs, by full path: the tests must run the
// real encoders whatever else sits earlier on PATH.
constexpr const char* kConvert = "/usr/bin/convert";
constexpr const char* kPpmtobmp = "/usr/bin/ppmtobmp";

// Reads a little-endian number of at most 4 bytes, starting with the highest one. The bytes "BM",
// 0x42 0x4D, give 0x4D42.
std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, std::size_t size) {
    if (at + size > b.size())
        throw std::runtime_error("BMP header cut short");
    std::uint32_t value = 0;
    // Testing before the decrement lets the unsigned index reach 0 and stop there; a condition of
    // i >= 0 would always be true.
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | b[at + i];
    return value;
}

// Runs a tool to its end; its standard output is the result.
std::string Run(const std::vector<std::string>& argv) {
    const CommandResult result = RunCommand(argv);
    // The exception carries the whole command line and the tool's error output, so a failed test
    // shows what was run and why it failed.
    if (result.exitStatus != 0) {
        std::string command;
        for (const auto& a : argv)
            command += (command.empty() ? "" : " ") + a;
        throw std::runtime_error(command + " failed (" + std::to_string(result.exitStatus) + "): " + result.err);
    }
    return result.out;
}

// Writes the picture to in.ppm, runs the tool that `argvFor(input, output)`
// names, and takes the BMP from out.bmp, or from the tool's standard output
// when it writes no file. Then checks the bit depth.
std::vector<std::uint8_t>
EncodeVia(const RgbPicture& picture, int bitsPerPixel,
          const std::function<std::vector<std::string>(const std::string&, const std::string&)>& argvFor) {
    // The directory is removed when this function returns, so the BMP has to be in memory by then.
    const TempDir dir;
    const auto input = dir / "in.ppm";
    const auto output = dir / "out.bmp";
    WritePpm(input, picture);
    const std::string out = Run(argvFor(input.string(), output.string()));
    const auto bmp =
        std::filesystem::exists(output) ? ReadBytes(output) : std::vector<std::uint8_t>(out.begin(), out.end());
    // The depth is read from the file because an encoder may choose another one than it was asked
    // for, and the test would then cover a different format without notice.
    const int written = InspectBmp(bmp).bitsPerPixel;
    if (written != bitsPerPixel)
        throw std::runtime_error("encoder wrote " + std::to_string(written) + " bits per pixel, not " +
                                 std::to_string(bitsPerPixel));
    return bmp;
}

// Reads a binary PNM (P5 grey or P6 colour, any maxval) as 8-bit samples,
// rounding wider samples to the nearest 8-bit value.
std::vector<std::uint8_t> ParsePnm(const std::string& data, char kind, int& width, int& height) {
    std::size_t pos = 0;
    // Returns the next header word after skipping white space and comments. At the end of the data
    // the word is empty, which the kind check or the number conversions reject with an exception.
    auto token = [&] {
        // The cast matters because std::isspace is undefined for negative values, which a plain
        // char can have.
        while (pos < data.size() && (std::isspace(static_cast<unsigned char>(data[pos])) || data[pos] == '#')) {
            // Stops on the newline itself, which the next round skips as white space. If there is
            // none, pos becomes npos, the loop ends and substr throws.
            if (data[pos] == '#')
                pos = data.find('\n', pos);
            else
                ++pos;
        }
        const std::size_t start = pos;
        while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos])))
            ++pos;
        return data.substr(start, pos - start);
    };
    if (token() != std::string{'P', kind})
        throw std::runtime_error("not a binary PNM of the expected kind");
    width = std::stoi(token());
    height = std::stoi(token());
    const unsigned maxval = static_cast<unsigned>(std::stoul(token()));
    ++pos;  // the single whitespace before the samples
    const std::size_t count =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (kind == '6' ? 3 : 1);
    // PNM stores samples in two bytes, high byte first, as soon as maxval exceeds 255.
    const std::size_t sampleBytes = maxval > 255 ? 2 : 1;
    if (data.size() - pos < count * sampleBytes)
        throw std::runtime_error("PNM samples cut short");
    std::vector<std::uint8_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + pos + i * sampleBytes;
        const unsigned value = sampleBytes == 2 ? (p[0] << 8 | p[1]) : p[0];
        // Adding half of maxval rounds to the nearest value. With maxval 65535, a sample of 32768
        // gives 8388607 / 65535, which is 128; with maxval 255 each sample keeps its value.
        samples[i] = static_cast<std::uint8_t>((value * 255 + maxval / 2) / maxval);
    }
    return samples;
}

}  // namespace

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so it needs a writable string, and path_ is taken
    // only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "zedovude-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The overload with an error code does not throw, as an exception leaving a destructor would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Fills the picture row by row with colours picked by a fixed formula, so the same arguments give
// the same picture. At x = 2, y = 3 the index is 14 + 9 + 1 = 24, which is entry 8 of 16 colours.
// The list must not be empty, because the index is taken modulo its size.
RgbPicture PatternPicture(int width, int height, std::span<const std::uint32_t> colours) {
    RgbPicture picture{width, height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(colours[static_cast<std::size_t>(x * 7 + y * 3 + (x * y) % 5) % colours.size()]);
    return picture;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    // The braces pick the iterator-range constructor, since a stream iterator cannot be converted
    // to a byte.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings a write error to light while it can still be reported; the stream's
    // destructor would close the file without a word.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

void WritePpm(const std::filesystem::path& path, const RgbPicture& picture) {
    std::string ppm = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    // Each pixel is 0xRRGGBB and gives three bytes in that order, so 0x112233 becomes 11 22 33.
    // Bits above the lowest 24 are ignored.
    for (const std::uint32_t rgb : picture.pixels) {
        ppm.push_back(static_cast<char>(rgb >> 16 & 0xFF));
        ppm.push_back(static_cast<char>(rgb >> 8 & 0xFF));
        ppm.push_back(static_cast<char>(rgb & 0xFF));
    }
    WriteBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(ppm.data()), ppm.size()));
}

// ppmtobmp writes the BMP to its standard output, so the output path goes unused and EncodeVia
// finds no file there.
std::vector<std::uint8_t> EncodeWithPpmtobmp(const RgbPicture& picture, int bitsPerPixel, BmpDialect dialect) {
    return EncodeVia(picture, bitsPerPixel, [&](const std::string& input, const std::string&) {
        std::vector<std::string> argv{kPpmtobmp, "-quiet", "-bpp", std::to_string(bitsPerPixel)};
        if (dialect == BmpDialect::Os2)
            argv.emplace_back("-os2");
        argv.push_back(input);
        return argv;
    });
}

std::vector<std::uint8_t> EncodeWithImageMagick(const RgbPicture& picture, MagickWriter writer, int bitsPerPixel,
                                                const std::vector<std::string>& extraOptions) {
    std::vector<std::string> options;
    // Each depth needs its own settings. The palette depths switch dithering off, so that colours
    // are not mixed from others, and ask for uncompressed rows.
    switch (bitsPerPixel) {
    case 16: options = {"-define", "bmp:subtype=RGB565"}; break;
    case 24: options = {"-type", "TrueColor"}; break;
    case 32: options = {"-type", "TrueColorAlpha"}; break;
    default: options = {"+dither", "-type", "Palette", "-compress", "None"};
    }
    // The caller's options come after the ones chosen here, so for the same setting the later one
    // takes effect.
    options.insert(options.end(), extraOptions.begin(), extraOptions.end());
    // The prefix, not the .bmp ending, tells convert which BMP version to write, as in "BMP3:"
    // followed by the path.
    const std::string prefix = writer == MagickWriter::Bmp2 ? "BMP2:" : writer == MagickWriter::Bmp3 ? "BMP3:" : "BMP:";
    return EncodeVia(picture, bitsPerPixel, [&](const std::string& input, const std::string& output) {
        std::vector<std::string> argv{kConvert, input};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(prefix + output);
        return argv;
    });
}

BmpLayout InspectBmp(std::span<const std::uint8_t> bmp) {
    if (Le(bmp, 0, 2) != 0x4D42)
        throw std::runtime_error("encoder output is not a BMP file");
    BmpLayout layout;
    layout.headerSize = Le(bmp, 14, 4);
    // The 12-byte header has 2-byte width and height fields, which puts the bit count at 14 + 4 +
    // 2 + 2 + 2 = 24. With 4-byte fields it is at 28.
    if (layout.headerSize == 12) {
        layout.bitsPerPixel = static_cast<int>(Le(bmp, 24, 2));
    } else {
        layout.bitsPerPixel = static_cast<int>(Le(bmp, 28, 2));
        // A header shorter than 40 bytes may have no compression field, so the layout then keeps
        // its default.
        if (layout.headerSize >= 40)
            layout.compression = Le(bmp, 30, 4);
    }
    return layout;
}

ReferencePicture ReadReferencePicture(const std::filesystem::path& path) {
    ReferencePicture ref;
    auto& pic = ref.picture;
    // 16-bit PPM keeps the full precision of 16-bit references; the parser
    // rounds it to 8 bits as the reader rounds wide bit-field channels.
    const auto rgb = ParsePnm(Run({kConvert, path.string(), "-depth", "16", "ppm:-"}), '6', pic.width, pic.height);
    int alphaWidth = 0, alphaHeight = 0;
    // A second run extracts the alpha channel as a grey picture, one sample per pixel, because PPM
    // has no room for it.
    const auto alpha = ParsePnm(Run({kConvert, path.string(), "-alpha", "extract", "-depth", "8", "pgm:-"}), '5',
                                alphaWidth, alphaHeight);
    // The loop below uses one index for both planes, so they must agree in size.
    if (alphaWidth != pic.width || alphaHeight != pic.height)
        throw std::runtime_error("alpha plane of " + path.string() + " has another size");
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        pic.pixels.push_back(std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2]);
        // Only full alpha counts as opaque; a value of 254 does not.
        ref.opaque.push_back(alpha[i] == 255);
    }
    return ref;
}

// Unlike ReadBytes, this gives an empty string when the file cannot be opened.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Big-endian TIFF header, one IFD entry 0x0112 (SHORT).
void AddExifOrientation(const std::filesystem::path& jpeg, int orientation) {
    std::vector<std::uint8_t> bytes = ReadBytes(jpeg);
    // The length of 34 counts itself (2), the name with its two zeros (6), the TIFF header (8),
    // the entry count (2), the entry (12) and the end mark (4). The orientation takes the first
    // two of the entry's four value bytes, high byte first.
    const std::vector<std::uint8_t> exif = {
        0xFF, 0xE1, 0,    34,   'E', 'x', 'i', 'f', 0, 0,  // APP1, length, name
        'M',  'M',  0,    42,   0,   0,   0,   8,          // TIFF header
        0,    1,    0x01, 0x12, 0,   3,   0,   0,   0, 1, 0, static_cast<std::uint8_t>(orientation), 0, 0,  // the entry
        0,    0,    0,    0};  // no next IFD
    // A JPEG starts with the two-byte marker FF D8, which must stay in front, so the new segment
    // goes right behind it. The file must have at least these two bytes.
    bytes.insert(bytes.begin() + 2, exif.begin(), exif.end());
    WriteBytes(jpeg, bytes);
}
