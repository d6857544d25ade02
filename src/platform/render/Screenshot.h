#pragma once
// Reads back what was just drawn, before the buffers are swapped, and writes it as a PNG.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top, three bytes a pixel
};

// The back buffer of the current context, top row first.
ScreenImage ReadBackBuffer(int width, int height);
// Throws std::runtime_error naming the path when the file cannot be written.
void WritePng(const ScreenImage& image, const std::filesystem::path& path);
inline void SaveScreenshot(int width, int height, const std::filesystem::path& path) {
    WritePng(ReadBackBuffer(width, height), path);
}

}  // namespace engine
