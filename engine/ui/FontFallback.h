#pragma once
// The face that draws what a text's own font lacks: the Chinese texts, whose characters DejaVu
// Sans does not carry. Looked up per character, so a line that mixes Chinese with Latin digits
// or names draws every character from a face that has it.
//
// The face is loaded once per process, the first time a character needs it (an English run
// never opens it), from the first candidate file that exists:
//   /usr/share/fonts/truetype/wqy/wqy-microhei.ttc      fonts-wqy-microhei (installed by
//                                                        scripts/install-deps.sh; about 5 MB)
//   /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc        fonts-wqy-zenhei
//   /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc   fonts-noto-cjk
// When none exists, one error names the files looked for and the package to install; texts keep
// the Latin font and draw its missing-glyph box for each Chinese character. Nothing fails.
#include <string>
#include <vector>

#include "engine/ui/FontFace.h"

namespace engine {

class FontFallback {
  public:
    // The fallback face when it has a glyph for `c`; null otherwise (or with no fallback face).
    static const FontFace* FaceFor(char32_t c);
    // The files tried, in order.
    static std::vector<std::string> Candidates();
    // Replaces the candidates (a test's own files; empty: no fallback) and forgets the loaded
    // face. Engine resets restore the system's list.
    static void SetCandidates(std::vector<std::string> paths);
    // The loaded face, loading it if needed; null when no candidate could be loaded.
    static const FontFace* Face();
};

}  // namespace engine
