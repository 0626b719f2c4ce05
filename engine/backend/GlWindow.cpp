/*
 * Opens an SDL window with a current OpenGL context and undoes all of that when the object is
 * destroyed. Opening runs in a fixed order: the environment, the video system, the GL attributes,
 * the window, the context, then the version check and vsync. A runtime folder created on the way
 * is remembered in a function-level static shared by the whole process, and the destructor removes
 * it.
 */
#include "engine/backend/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine::backend {

namespace {
// The private runtime folder made for this process, removed when the window closes.
std::string& MadeRuntimeDir() {
    static std::string dir;
    return dir;
}
}  // namespace

// Does nothing when XDG_RUNTIME_DIR is already set and not empty. Otherwise mkdtemp replaces the
// X's in place with a unique suffix, and only a folder made here is recorded for removal.
void PrepareSdlEnvironment() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return;
    std::string dir = (std::filesystem::temp_directory_path() / "gapshot-runtime-XXXXXX").string();
    if (!mkdtemp(dir.data())) return;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    MadeRuntimeDir() = dir;
}

std::unique_ptr<GlWindow> GlWindow::Open(const WindowSettings& s, std::string* error) {
    PrepareSdlEnvironment();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // From here on each early return destroys this object, which frees whatever was created so far
    // and stops the video system.
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->window_ = SDL_CreateWindow(s.title.c_str(), s.x.value_or(SDL_WINDOWPOS_CENTERED),
                                  s.y.value_or(SDL_WINDOWPOS_CENTERED), s.width, s.height, flags);
    if (!w->window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        *error = std::string("cannot get an OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The version comes as ten times the major plus the minor number, so 33 is 3.3; the query
    // needs a current context.
    if (epoxy_gl_version() < 33) {
        *error = "the OpenGL driver offers less than version 3.3";
        return nullptr;
    }
    // True only when vsync was asked for and the driver accepted it.
    w->vsync_ = s.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!s.vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The name is empty when the variable was set from outside, which then stays untouched. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    if (std::string& dir = MadeRuntimeDir(); !dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        unsetenv("XDG_RUNTIME_DIR");
        dir.clear();
    }
}

void GlWindow::DrawableSize(int* width, int* height) const {
    SDL_GL_GetDrawableSize(window_, width, height);
}

void GlWindow::Size(int* width, int* height) const { SDL_GetWindowSize(window_, width, height); }

void GlWindow::Position(int* x, int* y) const { SDL_GetWindowPosition(window_, x, y); }

bool GlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine::backend
