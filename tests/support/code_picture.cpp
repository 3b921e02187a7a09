/*
 * Converts between logo codes 0 to 3 and text, and reports differences between logos in that text.
 * CodeOfChar and the lookup string in PictureOf hold the same mapping in opposite directions, so a
 * change to one needs a matching change to the other. SameCodes finds the box around all
 * differences and has PictureOf print that box from both logos.
 */
#include "tests/support/code_picture.hpp"

#include <algorithm>
#include <stdexcept>

namespace {

std::uint8_t CodeOfChar(char c) {
    switch (c) {
    case '#': return 3;
    case '+': return 2;
    case '.': return 1;
    case '-':
    case ' ': return 0;
    default: throw std::invalid_argument(std::string("not a picture character: ") + c);
    }
}

}  // namespace

// Indexes row by row from (x, y): a '+' in row 1, column 2 of a picture placed at (10, 5) stores
// code 2 at 6 * kLogoWidth + 12. Each row must end within kLogoWidth, or it runs on into the next
// logo row.
LogoCodes WithPicture(const LogoCodes& base, int x, int y, const CodePicture& picture) {
    LogoCodes codes = base;
    for (int row = 0; row < static_cast<int>(picture.size()); ++row)
        for (int column = 0; column < static_cast<int>(picture[row].size()); ++column)
            if (const char c = picture[row][column]; c != '?')
                codes.at(static_cast<std::size_t>((y + row) * kLogoWidth + x + column)) = CodeOfChar(c);
    return codes;
}

std::string PictureOf(const LogoCodes& codes, int x, int y, int width, int height) {
    std::string text;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column)
            text += "-.+#"[CodeAt(codes, column, row)];
        text += '\n';
    }
    return text;
}

testing::AssertionResult SameCodes(const LogoCodes& actual, const LogoCodes& expected) {
    // The box starts inside out, so the first difference sets all four edges, and right stays -1
    // when the logos match.
    int left = kLogoWidth, top = kLogoHeight, right = -1, bottom = -1;
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            if (CodeAt(actual, x, y) != CodeAt(expected, x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return testing::AssertionSuccess();
    // One pixel of context around the differences.
    left = std::max(left - 1, 0);
    top = std::max(top - 1, 0);
    right = std::min(right + 1, kLogoWidth - 1);
    bottom = std::min(bottom + 1, kLogoHeight - 1);
    // Both edges are inclusive, hence the + 1: a lone difference at (0, 5) gives x 0..1 and y
    // 4..6, a box 2 wide and 3 high.
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    return testing::AssertionFailure() << "pixels differ in x " << left << ".." << right << ", y " << top << ".."
                                       << bottom << "\nactual:\n"
                                       << PictureOf(actual, left, top, width, height) << "expected:\n"
                                       << PictureOf(expected, left, top, width, height);
}
