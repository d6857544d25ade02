#pragma once
// The size of the screen (the window's drawable area, or the off-screen target) in pixels.

namespace engine {

class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    static void SetSize(int width, int height) {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
    }

private:
    static inline int _width = 1920;
    static inline int _height = 1080;
};

}  // namespace engine
