/*
 * Picks one face, by trying candidate files in order, to supply characters other fonts lack.
 * FaceFor asks Face() for it, and Face() loads on first use from either the replaced list or the
 * system's. Each list has its own face and its own tried flag, so replacing the candidates never
 * unloads the system face.
 */
#include "engine/ui/FontFallback.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

const std::vector<std::string>& SystemCandidates() {
    static const std::vector<std::string> paths{
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    };
    return paths;
}

struct Fallback {
    // No value means the system list; an empty vector means no fallback at all.
    std::optional<std::vector<std::string>> replaced;
    std::shared_ptr<FontFace> system;  // read-only once loaded: kept across engine resets
    bool systemTried = false;
    std::shared_ptr<FontFace> own;  // loaded from the replaced candidates
    bool ownTried = false;
};

Fallback& F() {
    static Fallback f;
    static bool once = [] {
        OnReset([] {
            F().replaced.reset();
            F().own.reset();
            F().ownTried = false;
        });
        return true;
    }();
    (void)once;
    return f;
}

std::shared_ptr<FontFace> LoadFirst(const std::vector<std::string>& paths) {
    if (paths.empty()) return nullptr;  // asked for no fallback
    std::string tried;
    for (const std::string& p : paths) {
        std::error_code ec;
        // Absent files are skipped without LoadFile's error, and a file that is no font leads on
        // to the next.
        if (std::filesystem::is_regular_file(p, ec))
            if (auto face = FontFace::LoadFile(p)) return face;
        tried += (tried.empty() ? "" : ", ") + p;
    }
    Debug::LogError("No font for Chinese text (looked for " + tried +
                    "); Chinese characters show as boxes. Install fonts-wqy-microhei.");
    return nullptr;
}

}  // namespace

std::vector<std::string> FontFallback::Candidates() {
    const Fallback& f = F();
    return f.replaced ? *f.replaced : SystemCandidates();
}

void FontFallback::SetCandidates(std::vector<std::string> paths) {
    Fallback& f = F();
    f.replaced = std::move(paths);
    // Frees the previous replacement face, so raw pointers to it from Face() must not be kept
    // across this call.
    f.own.reset();
    f.ownTried = false;
}

const FontFace* FontFallback::Face() {
    Fallback& f = F();
    if (f.replaced) {
        if (!f.ownTried) {
            f.ownTried = true;
            f.own = LoadFirst(*f.replaced);
        }
        return f.own.get();
    }
    if (!f.systemTried) {
        // A failure is kept too, so the error is logged once rather than per character.
        f.systemTried = true;
        f.system = LoadFirst(SystemCandidates());
    }
    return f.system.get();
}

const FontFace* FontFallback::FaceFor(char32_t c) {
    const FontFace* face = Face();
    return face && face->GlyphIndex(c) != 0 ? face : nullptr;
}

}  // namespace engine
