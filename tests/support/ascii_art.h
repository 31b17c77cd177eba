#pragma once
// Framebuffer regions as ASCII art: one character per pixel, the hex digit of its palette index
// ('.' may stand for 0), one line per row. Lines are trimmed and blank lines skipped, so art can
// be written indented in a raw string.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// The region of a page with its top-left corner at screen point (left, top), as ASCII art with
// '.' for 0. Every pixel must lie on the screen.
std::string ascii_art_of(int page, int left, int top, int width, int height);

// Success when the region of the page under the art equals it; otherwise both pictures side by
// side, differing rows marked, and the first differing pixel.
::testing::AssertionResult matches_ascii_art(int page, int left, int top, std::string_view art);
