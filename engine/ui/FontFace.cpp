/*
 * Maps a font file into memory and answers glyph questions from it through stb_truetype. LoadFile
 * is the one way to get a face, so a face that exists has a mapping and an initialised info for
 * the other methods to use. Lookups of glyphs, advances and kerning fill per-face caches from
 * const methods, so sharing a face between threads needs a lock outside. Rasterize draws a glyph's
 * coverage, which Emboldened can then thicken.
 */
#include "engine/ui/FontFace.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// The file is mapped read-only rather than read: a CJK face is megabytes, of which a screen of
// text touches a few pages, and the system can drop clean pages under memory pressure.
struct FontFace::Impl {
    const unsigned char* data = nullptr;
    size_t size = 0;
    // Keeps pointers into the mapping, so the two must live and die together.
    stbtt_fontinfo info{};
    ~Impl() {
        if (data) munmap(const_cast<unsigned char*>(data), size);
    }
    bool Map(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // mmap refuses a length of zero. An empty file leaves data null and still returns true, so
        // LoadFile reports it as no font rather than as not found.
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data = static_cast<const unsigned char*>(p);
                size = static_cast<size_t>(st.st_size);
            }
        }
        // The mapping outlives the descriptor.
        close(fd);
        return true;
    }
};

// Defined here because unique_ptr needs the complete Impl to delete it.
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::LoadFile(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    if (!impl->Map(path)) {
        Debug::LogError("Font file not found: " + path);
        return nullptr;
    }
    // stb_truetype trusts the tables it is given; a file too short for a header is refused here.
    const int offset = impl->size < 12 ? -1 : stbtt_GetFontOffsetForIndex(impl->data, 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data, offset)) {
        Debug::LogError("Not a font file: " + path);
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<FontFace> face(new FontFace());
    stbtt_GetFontVMetrics(&impl->info, &face->ascent_, &face->descent_, &face->lineGap_);
    face->impl_ = std::move(impl);
    face->path_ = path;
    return face;
}

int FontFace::GlyphIndex(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    const int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c));
    // A missing character's 0 is cached as well, so it is searched for once.
    glyphs_.emplace(c, g);
    return g;
}

int FontFace::AdvanceUnits(int glyph) const {
    auto it = advances_.find(glyph);
    if (it != advances_.end()) return it->second;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    advances_.emplace(glyph, advance);
    return advance;
}

int FontFace::KernUnits(int g1, int g2) const {
    // The left glyph fills the high half, so (2, 5) and (5, 2) are separate entries.
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(g1)) << 32) | static_cast<uint32_t>(g2);
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    const int k = stbtt_GetGlyphKernAdvance(&impl_->info, g1, g2);
    kerning_.emplace(key, k);
    return k;
}

float FontFace::ScaleForPixelHeight(float pixelHeight) const {
    return stbtt_ScaleForPixelHeight(&impl_->info, pixelHeight);
}

GlyphBitmap FontFace::Rasterize(int glyph, float pixelHeight) const {
    GlyphBitmap b;
    const float scale = ScaleForPixelHeight(pixelHeight);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.xoff = x0;
    b.yoff = y0;
    // Glyphs without ink, such as a space, give an empty picture with zero offsets.
    if (b.width <= 0 || b.height <= 0) return GlyphBitmap{};
    b.alpha.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    stbtt_MakeGlyphBitmap(&impl_->info, b.alpha.data(), b.width, b.height, b.width, scale, scale,
                          glyph);
    return b;
}

GlyphBitmap FontFace::Emboldened(const GlyphBitmap& b, int pixels) {
    if (pixels <= 0 || b.width <= 0 || b.height <= 0) return b;
    GlyphBitmap out = b;
    out.width = b.width + pixels;
    out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Each output pixel takes the strongest of its own source pixel and the `pixels` ones
            // to its left: with 1, a row of 0 200 becomes 0 200 200.
            uint8_t v = 0;
            for (int k = 0; k <= pixels; ++k)
                if (const int sx = x - k; sx >= 0 && sx < b.width)
                    v = std::max(v, b.alpha[static_cast<size_t>(y * b.width + sx)]);
            out.alpha[static_cast<size_t>(y * out.width + x)] = v;
        }
    return out;
}

int FontFace::EmboldenPixels(float pixelHeight) {
    // 30 gives 1 and 45 gives round(1.5) = 2; small heights that round to 0 still get 1.
    return std::max(1, static_cast<int>(std::lround(pixelHeight / 30.0f)));
}

}  // namespace engine
