#pragma once
// Reading back the PNGs the screenshot mode writes, and judging colours in them.
#include <dlfcn.h>
#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>

namespace screenshot_test {

struct Rgb {
    int r, g, b;
};

class Png {
public:
    explicit Png(const std::filesystem::path& path) {
        _pixels = stbi_load(path.c_str(), &_width, &_height, &_channels, 3);
    }
    ~Png() { stbi_image_free(_pixels); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    bool loaded() const { return _pixels != nullptr; }
    int width() const { return _width; }
    int height() const { return _height; }
    // x from the left, y from the top.
    Rgb At(int x, int y) const {
        const unsigned char* p = _pixels + (static_cast<std::size_t>(y) * _width + x) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    unsigned char* _pixels = nullptr;
    int _width = 0, _height = 0, _channels = 0;
};

// Lighting changes brightness, not which channel leads.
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

}  // namespace screenshot_test
