/*
 * Copies the back buffer into an RGB image and encodes such an image as PNG, both relying on
 * unpadded rows of width * 3 bytes.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include <cstring>
#include <stdexcept>

#include "platform/render/Gl.h"

namespace engine {

ScreenImage ReadBackBuffer(int width, int height) {
    ScreenImage image;
    image.width = width;
    image.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // GL's default alignment of 4 would pad a 5 pixel row from 15 to 16 bytes, skewing the rows
    // and writing past the end of bottomUp.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL's rows start at the bottom; image files start at the top.
    image.rgb.resize(bottomUp.size());
    // With height 4, output row 0 comes from source row 3 and row 3 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.rgb.data() + row * static_cast<std::size_t>(y),
                    bottomUp.data() + row * static_cast<std::size_t>(height - 1 - y), row);
    return image;
}

void WritePng(const ScreenImage& image, const std::filesystem::path& path) {
    // The encoder trusts the dimensions, so a 2 x 2 image must hold exactly 12 bytes or it would
    // read out of bounds.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
        throw std::runtime_error("Cannot write \"" + path.string() +
                                 "\": the image is empty or its pixels do not match its size.");
    if (!stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(),
                        image.width * 3))
        throw std::runtime_error("Could not write the screenshot to \"" + path.string() +
                                 "\" (does the folder exist, and may it be written to?).");
}

}  // namespace engine
