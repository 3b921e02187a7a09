// Logo codes written as text pictures, for tests that draw.
//
// How it works: a picture is a list of equal rows, one character a pixel:
// '#' black, '+' dark grey, '.' light grey, '-' or ' ' white, and '?' for a
// pixel the test does not care about. WithPicture lays a picture over a base
// at a position; SameCodes compares two whole logos and, when they differ,
// prints both around every difference as pictures, so a failure shows what
// was drawn.
#pragma once

#include "logo/logo_codes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using CodePicture = std::vector<std::string_view>;

// base with the picture's pixels written at (x, y); '?' leaves base alone.
LogoCodes WithPicture(const LogoCodes& base, int x, int y, const CodePicture& picture);

// The rows of the codes in the rectangle, as a picture ('-' for white).
std::string PictureOf(const LogoCodes& codes, int x, int y, int width, int height);

testing::AssertionResult SameCodes(const LogoCodes& actual, const LogoCodes& expected);
