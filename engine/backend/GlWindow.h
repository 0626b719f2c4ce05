#pragma once
// An SDL window with an OpenGL 3.3 core context (the calls used are the ones OpenGL ES 3.0 also
// has). SDL's video system is started here and stopped when the window closes.
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine::backend {

struct WindowSettings {
    std::string title = "Gapshot";
    int width = 540;  // portrait by default
    int height = 960;
    bool hidden = false;
    bool vsync = true;
    std::optional<int> x, y;  // the window's corner on the desktop (default: centred)
    bool fullscreen = false;  // the desktop's size, no frame
};

class GlWindow {
  public:
    // Null with the reason in `error` when no window or GL context can be had.
    static std::unique_ptr<GlWindow> Open(const WindowSettings& settings, std::string* error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    // Pixels of the drawable (may differ from the window's size on high-density screens).
    void DrawableSize(int* width, int* height) const;
    // The window's size in the units mouse positions come in.
    void Size(int* width, int* height) const;
    void Position(int* x, int* y) const;
    bool fullscreen() const;
    void Swap();
    bool vsync() const { return vsync_; }

  private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

// SDL looks for its runtime folder; without a desktop session a private one avoids its warning.
void PrepareSdlEnvironment();

}  // namespace engine::backend
