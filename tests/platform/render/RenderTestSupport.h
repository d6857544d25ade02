#pragma once
// Helpers for tests that render off screen and read the PNG back.
#include <dlfcn.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

namespace hbtest {

struct Rgb {
    int r, g, b;
};

class PngFile {
public:
    explicit PngFile(const std::filesystem::path& path) {
        _pixels = stbi_load(path.c_str(), &_width, &_height, &_channels, 3);
    }
    ~PngFile() { stbi_image_free(_pixels); }
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;

    bool loaded() const { return _pixels != nullptr; }
    int width() const { return _width; }
    int height() const { return _height; }
    // Image pixels: x from the left, y from the top.
    Rgb At(int x, int y) const { return AtScreen(x, _height - 1 - y); }
    // Screen pixels: x from the left, y from the bottom (as the UI and Screen count).
    Rgb AtScreen(int x, int y) const {
        const int row = _height - 1 - y;
        const unsigned char* p = _pixels + (static_cast<std::size_t>(row) * _width + x) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    unsigned char* _pixels = nullptr;
    int _width = 0, _height = 0, _channels = 0;
};

// Lighting and blending change brightness, not which channel leads.
inline bool Dominant(Rgb c, char channel) {
    int lead = channel == 'r' ? c.r : channel == 'g' ? c.g : c.b;
    int others = channel == 'r'   ? std::max(c.g, c.b)
                 : channel == 'g' ? std::max(c.r, c.b)
                                  : std::max(c.r, c.g);
    return lead > 40 && lead > others + 30;
}

inline std::string Describe(Rgb c) {
    std::ostringstream s;
    s << '(' << c.r << ", " << c.g << ", " << c.b << ')';
    return s.str();
}

// Mesa's software driver is unloaded with the last context and takes the code of a few of
// its own allocations with it; the leak checker then reports those blocks as ours. Keeping
// the driver resident for the test process leaves its memory reachable.
inline void KeepGlDriverLoaded() {
    [[maybe_unused]] static const bool kept = [] {
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                 "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
            if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return true;
        return false;
    }();
}

}  // namespace hbtest
