/*
 * Paints a grid of logo codes by walking the output pixels and looking up the cell behind each.
 */
#include "widgets/code_image.hpp"

QImage CodeImage(std::span<const std::uint8_t> cells, int width, int height, int scale) {
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // At scale 3, output rows 0 to 2 all read cell row 0; cells must hold width x height
        // codes.
        const auto row = cells.subspan(static_cast<std::size_t>(y / scale) * static_cast<std::size_t>(width),
                                       static_cast<std::size_t>(width));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t cell = row[static_cast<std::size_t>(x / scale)];
            line[x] = 0xFF000000u | CodeColour(cell <= 3 ? cell : 0);
        }
    }
    return image;
}
