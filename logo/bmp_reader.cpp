#include "bmp_reader.hpp"
// Being written.
LogoImage DecodeBmp(std::span<const std::uint8_t>) { throw BmpError("Not a BMP file."); }
LogoImage LoadBmpFile(const std::filesystem::path&) { throw BmpError("Not a BMP file."); }
