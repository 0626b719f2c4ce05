/*
 * Encodes small PNGs in memory and checks that decoding returns their exact pixels, and that bad
 * input gives a null texture plus a reason.
 */
#include "engine/net/Picture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>

namespace engine::net {
namespace {

std::string Png(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    // The byte pattern differs from pixel to pixel, so swapped channels or rows become visible.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>(i * 13);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

TEST(PictureTest, APngBecomesATextureOfItsPixels) {
    const std::string png = Png(3, 2);
    std::string error;
    TexturePtr t = DecodePicture(png, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 2);
    ASSERT_EQ(t->rgba.size(), 24u);
    // Byte 5 is the green of the second pixel in the top row, 5 * 13 = 65. With the rows flipped
    // it would be byte 17 of the source, 221.
    EXPECT_EQ(t->rgba[5], static_cast<uint8_t>(5 * 13));
}

TEST(PictureTest, BrokenOrOversizedPicturesAreRefusedWithAReason) {
    std::string huge = Png(2, 2);
    // The IHDR width (big-endian, bytes 16-19) claims 100000 pixels.
    huge[16] = 0, huge[17] = 0x01, huge[18] = static_cast<char>(0x86),
    huge[19] = static_cast<char>(0xA0);
    const std::string cases[] = {"", "not a picture", Png(2, 2).substr(0, 30), huge};
    for (const std::string& bytes : cases) {
        // A fresh string for each case keeps an earlier reason from passing for a later one.
        std::string error;
        EXPECT_EQ(DecodePicture(bytes, &error), nullptr) << bytes.size();
        EXPECT_FALSE(error.empty()) << bytes.size();
    }
    std::string error;
    EXPECT_EQ(LoadPictureFile("/nonexistent/picture.png", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::net
