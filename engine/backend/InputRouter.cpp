/*
 * Receives SDL events one at a time and passes them on as pointer, focus, text or message box
 * actions. Mouse, first finger and fire sources share the EventSystem's single pointer, so a press
 * from one is ignored while another holds it. Positions are converted to render pixels before any
 * hit test, which makes the sizes a precondition for handling events. An open message box is
 * checked first for new presses and keys, then a focused text field, then firing and focus moves.
 * Press state is kept between events so that a release goes where its press went.
 */
#include "engine/backend/InputRouter.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/backend/MessageBoxView.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/PlayerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine::backend {
namespace {

// Compares the whole name after lowering its case: "CloseBtn" matches, "close2" does not.
bool IsCloseName(const std::string& name) {
    std::string n;
    for (char c : name)
        n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* kNames[] = {"close",    "closebtn",  "closebutton", "close_button",
                                   "btnclose", "btn_close", "close_btn"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* k) { return n == k; });
}

// Searches depth first, testing an object before its children. An inactive object rules out its
// whole subtree, while a matching name without a usable Button does not stop the search below it.
GameObject* CloseButtonUnder(GameObject& go) {
    if (!go.activeInHierarchy()) return nullptr;
    if (IsCloseName(go.name()))
        if (auto* b = go.GetComponent<Button>(); b && b->enabled() && b->IsInteractable())
            return &go;
    for (Transform* child : go.transform()->children())
        if (GameObject* found = CloseButtonUnder(*child->gameObject())) return found;
    return nullptr;
}

// Lays out the last box in the open list, in render pixels. The layout is computed anew on each
// call, so it follows changes of size and of the list.
std::optional<MessageBoxView> TopBox(int w, int h) {
    const auto& open = MessageBox::open();
    if (open.empty()) return std::nullopt;
    return MessageBoxView::Layout(open.back(), w, h);
}

// One bit for each fire source, so that they can be held together and released in any order.
constexpr unsigned kSpaceFire = 1, kPadAFire = 2, kPadShoulderFire = 4;

using NavAction = InputRouter::NavAction;

// What a key does to the focus and the shortcuts; with `repeat`, only what a held key repeats.
NavAction KeyAction(int sym, bool repeat) {
    static constexpr std::pair<int, NavAction> kKeys[] = {
        {SDLK_UP, NavAction::Up},           {SDLK_DOWN, NavAction::Down},
        {SDLK_LEFT, NavAction::Left},       {SDLK_RIGHT, NavAction::Right},
        {SDLK_RETURN, NavAction::Activate}, {SDLK_KP_ENTER, NavAction::Activate},
        {SDLK_l, NavAction::First},         {SDLK_s, NavAction::Second},
        {SDLK_ESCAPE, NavAction::Back}};
    // The comparison relies on the enum's order: None and the four directions come before the
    // other actions. A held arrow thus keeps its action, while a held Enter yields None.
    for (const auto& [key, action] : kKeys)
        if (key == sym) return !repeat || action <= NavAction::Right ? action : NavAction::None;
    return NavAction::None;
}

NavAction PadAction(int button) {
    static constexpr std::pair<int, NavAction> kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, NavAction::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, NavAction::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, NavAction::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, NavAction::Right},
        {SDL_CONTROLLER_BUTTON_X, NavAction::First},
        {SDL_CONTROLLER_BUTTON_Y, NavAction::Second},
        {SDL_CONTROLLER_BUTTON_B, NavAction::Back}};
    for (const auto& [b, action] : kButtons)
        if (b == button) return action;
    return NavAction::None;
}

}  // namespace

InputRouter::~InputRouter() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

// Raises each size to at least 1, so a window reported as zero wide or high does not reach the
// play area computation. The play area is refreshed here only, so this has to be called after each
// resize.
void InputRouter::SetSizes(int ww, int wh, int rw, int rh) {
    windowWidth_ = std::max(1, ww);
    windowHeight_ = std::max(1, wh);
    renderWidth_ = std::max(1, rw);
    renderHeight_ = std::max(1, rh);
    area_ = PlayArea::In(windowWidth_, windowHeight_);
}

// Shifts by the play area's corner, scales to render pixels and flips y, as window y grows
// downwards. With a 540x960 area at the origin and a 1080x1920 render, (270, 240) becomes (540,
// 1440). Nothing is clamped: a point in a side bar gets an x below 0 or beyond the render width.
Vec2 InputRouter::ToRender(float x, float y) const {
    return {(x - static_cast<float>(area_.x)) * static_cast<float>(renderWidth_) /
                static_cast<float>(area_.width),
            (static_cast<float>(area_.y + area_.height) - y) * static_cast<float>(renderHeight_) /
                static_cast<float>(area_.height)};
}

std::optional<Vec2> InputRouter::TouchScreenPoint() { return input::TouchPoint(); }

GameObject* InputRouter::FindCloseButton() {
    const std::vector<UiDrawItem> items = UiDrawList::Collect(false);
    std::unordered_set<const GameObject*> searched;
    // The list is walked from its end, so elements drawn last, on top, are tried first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic || !it->visible) continue;
        GameObject* go = it->graphic->gameObject();
        const Canvas* root = it->canvas;
        const GameObject* rootObject = root ? root->gameObject() : nullptr;
        // Climbs from the drawn element to ever larger enclosing objects, so the button nearest to
        // it in the hierarchy wins.
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
            GameObject* a = t->gameObject();
            // Stopping below the root canvas matters: a search of the root itself would also find
            // close buttons of unrelated panels.
            if (a == rootObject || !t->parent()) break;
            // An object seen before had its ancestors searched on that earlier climb too, so going
            // further up would find nothing new.
            if (!searched.insert(a).second) break;
            if (GameObject* found = CloseButtonUnder(*a)) return found;
        }
    }
    return nullptr;
}

// Decides who owns the press until its release. With a box open the EventSystem never hears of it,
// and only whether it began on the box's button is noted.
void InputRouter::Down(Vec2 p) {
    mouseDown_ = true;
    if (auto box = TopBox(renderWidth_, renderHeight_)) {
        boxPress_ = box->button.Contains(p);
        engineHasPress_ = false;
        return;
    }
    engineHasPress_ = true;
    EventSystem::current().PointerDown(p);
}

void InputRouter::Move(Vec2 p) {
    // A drag that began before a box opened keeps moving, because its press still belongs to the
    // EventSystem.
    if (MessageBox::open().empty() || engineHasPress_) EventSystem::current().PointerMove(p);
}

void InputRouter::Up(Vec2 p) {
    // Drops releases whose press was ignored, such as a click made while the fire finger was down.
    if (!mouseDown_) return;
    mouseDown_ = false;
    // Ownership counts here, not whether a box is open now: a box that appeared during the press
    // must not swallow the release.
    if (engineHasPress_) {
        engineHasPress_ = false;
        EventSystem::current().PointerUp(p);
        return;
    }
    // A box closes only if the press began on its button and the release is on it too, so sliding
    // off cancels the click.
    if (auto box = TopBox(renderWidth_, renderHeight_); box && boxPress_ && box->button.Contains(p))
        MessageBox::CloseTop();
    boxPress_ = false;
}

void InputRouter::Key(int sym, bool down, bool repeat) {
    InputField* field = InputField::focused();
    if (!MessageBox::open().empty()) {
        if (down && !repeat && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_ESCAPE))
            MessageBox::CloseTop();
        return;
    }
    // Only key presses stop here. The release of a space bar held since before the field got its
    // focus still goes on to Fire. Repeats are let through, so a held Backspace keeps deleting.
    if (field && down) {
        if (sym == SDLK_BACKSPACE) field->Backspace();
        if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) field->Submit();
        if (sym == SDLK_ESCAPE) field->DeactivateInputField();
        return;
    }
    if (sym == SDLK_SPACE) {
        if (!repeat) Fire(kSpaceFire, down);
        return;
    }
    // Held arrows keep moving the focus; nothing else repeats.
    if (down) Do(KeyAction(sym, repeat));
}

void InputRouter::Do(NavAction action) {
    switch (action) {
        case NavAction::Up:
            focus::Move(focus::Direction::Up);
            break;
        case NavAction::Down:
            focus::Move(focus::Direction::Down);
            break;
        case NavAction::Left:
            focus::Move(focus::Direction::Left);
            break;
        case NavAction::Right:
            focus::Move(focus::Direction::Right);
            break;
        case NavAction::Activate:
            focus::Activate();
            break;
        case NavAction::First:
            focus::UseShortcut(focus::Shortcut::First);
            break;
        case NavAction::Second:
            focus::UseShortcut(focus::Shortcut::Second);
            break;
        case NavAction::Back:
            Back();
            break;
        case NavAction::None:
            break;
    }
}

void InputRouter::Back() {
    if (GameObject* close = FindCloseButton()) EventSystem::current().Click(close);
}

// Acts only when the set of held sources turns from empty to non-empty or back. Space gives 1 and
// presses; adding the shoulder gives 5 and releasing space leaves 4, both without effect;
// releasing the shoulder gives 0 and lifts the finger. If the mouse is down or no free point
// exists at the first press, nothing is pressed, and further sources do not retry until all are
// released.
void InputRouter::Fire(unsigned source, bool down) {
    const unsigned before = fireSources_;
    fireSources_ = down ? fireSources_ | source : fireSources_ & ~source;
    if (!before && fireSources_ && !mouseDown_ && !spacePoint_) {
        spacePoint_ = TouchScreenPoint();
        if (spacePoint_) EventSystem::current().PointerDown(*spacePoint_);
    } else if (before && !fireSources_ && spacePoint_) {
        // The release uses the stored point, so it matches the press even if the layout has
        // changed since.
        EventSystem::current().PointerUp(*spacePoint_);
        spacePoint_.reset();
    }
}

void InputRouter::PadButton(int button, bool down) {
    if (!MessageBox::open().empty()) {
        if (down && (button == SDL_CONTROLLER_BUTTON_A || button == SDL_CONTROLLER_BUTTON_B))
            MessageBox::CloseTop();
        return;
    }
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            // A press that activated a button owns its release too: it never fires.
            if (down && focus::Activate()) return;
            if (down || (fireSources_ & kPadAFire)) Fire(kPadAFire, down);
            return;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            Fire(kPadShoulderFire, down);
            return;
        default:
            break;
    }
    if (down) Do(PadAction(button));
}

void InputRouter::PadDevice(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // The `which` field is a device index when a controller is added but an instance id when
        // one is removed. The map is keyed by instance id so that the removal can find its entry.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads_.count(id))
                SDL_GameControllerClose(pad);  // opened twice: SDL counts the references
            else
                pads_[id] = pad;
        }
        return;
    }
    if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        pads_.erase(it);
    }
}

bool InputRouter::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also sends mouse events made up from touches; skipping them keeps a finger from
            // counting twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            if (!spacePoint_)
                Down(ToRender(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            Up(ToRender(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || spacePoint_) return true;
            Move(ToRender(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // The scroll is applied at the EventSystem's last pointer position, not at one taken
            // from the wheel event.
            const Vec2 at = EventSystem::current().pointerPosition();
            EventSystem::current().Scroll(
                at, Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
            return true;
        }
        case SDL_FINGERDOWN:
            // The first finger is followed until it lifts; others are ignored, even if they stay
            // down longer.
            if (finger_ || mouseDown_ || spacePoint_) return true;
            finger_ = static_cast<long long>(e.tfinger.fingerId);
            // Touch positions run from 0 to 1 across the window, so 0.5 in a window 540 wide is
            // 270 before conversion.
            Down(ToRender(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_));
            return true;
        case SDL_FINGERMOTION:
            if (!finger_ || *finger_ != static_cast<long long>(e.tfinger.fingerId)) return true;
            Move(ToRender(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_));
            return true;
        case SDL_FINGERUP:
            if (!finger_ || *finger_ != static_cast<long long>(e.tfinger.fingerId)) return true;
            finger_.reset();
            Up(ToRender(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_));
            // A lifted finger hovers over nothing.
            EventSystem::current().PointerLeave();
            return true;
        case SDL_TEXTINPUT:
            // Text typed while a box is open is dropped, just as the keys are kept from the field.
            if (MessageBox::open().empty())
                if (InputField* f = InputField::focused()) f->InsertText(e.text.text);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            PadDevice(e);
            return true;
        case SDL_WINDOWEVENT:
            // Leaving the window during a press is ignored, so a drag can go outside and come
            // back. Returning false leaves window events to the caller as well.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE && !mouseDown_)
                EventSystem::current().PointerLeave();
            return false;
        default:
            return false;
    }
}

}  // namespace engine::backend
