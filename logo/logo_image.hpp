// The logo image: a decoded bitmap whose pixels are 24-bit RGB values
// (0xRRGGBB), row 0 at the top as the picture is shown. It remembers the
// bits per pixel of the file it came from, because the acceptance rule looks
// at the file's pixel format, not at the colours it holds.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class LogoImage {
public:
    LogoImage() = default;
    LogoImage(int width, int height, int bitsPerPixel, std::vector<std::uint32_t> pixels)
        : width(width), height(height), bitsPerPixel(bitsPerPixel), pixels(std::move(pixels)) {}

    [[nodiscard]] int Width() const { return width; }
    [[nodiscard]] int Height() const { return height; }
    [[nodiscard]] int BitsPerPixel() const { return bitsPerPixel; }

    // The colour of pixel (x, y); x and y must lie inside the image.
    [[nodiscard]] std::uint32_t Pixel(int x, int y) const { return pixels[Index(x, y)]; }
    void SetPixel(int x, int y, std::uint32_t rgb) { pixels[Index(x, y)] = rgb & 0xFFFFFFu; }

    // Row-major, top row first.
    [[nodiscard]] const std::vector<std::uint32_t>& Pixels() const { return pixels; }
    [[nodiscard]] std::span<std::uint32_t> MutablePixels() { return pixels; }

private:
    [[nodiscard]] std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }

    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<std::uint32_t> pixels;
};
