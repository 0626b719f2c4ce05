#include "game/battle/BattleInput.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PlayerInput.h"

namespace {

constexpr std::array<const char*, 5> kNames = {"press", "release", "laser", "slow", "click"};

struct Listener {
    BattleCommand command;
    engine::Ref<engine::Object> owner;
    std::function<void()> handler;
};

struct SeamState {
    std::vector<BattleInputEvent> queue;
    std::vector<BattleInputEvent> draining;  // the frame's commands while they take effect
    // A deque: a handler may add listeners (a panel built by a command) while the others are
    // being called, and adding at the end moves none of them.
    std::deque<Listener> listeners;
    std::vector<engine::Ref<engine::Button>> bound;
    std::function<void(const BattleInputEvent&)> observer;
    bool closed = false;
    bool pressed = false;
};

SeamState& State() {
    static SeamState state;
    return state;
}

// The path of an object from its scene root, as engine::input::FindObject reads it.
std::string PathOf(const engine::GameObject& go) {
    std::string path = go.name();
    for (const engine::Transform* t = go.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

bool IsBound(const engine::Button& button) {
    const auto& bound = State().bound;
    return std::any_of(bound.begin(), bound.end(),
                       [&](const auto& b) { return b.get() == &button; });
}

// Every press of a panel button reaches the observer as a click, whoever made it.
void ObservePress(engine::Button& button) {
    SeamState& s = State();
    if (!s.observer || IsBound(button)) return;
    s.observer({BattleCommand::Click, PathOf(*button.gameObject())});
}

void Apply(const BattleInputEvent& event) {
    SeamState& s = State();
    if (event.command == BattleCommand::Click) {
        engine::input::Click(event.path);  // the observer hears of it from the button
        return;
    }
    if (event.command == BattleCommand::Press) {
        if (s.pressed) return;
        s.pressed = true;
    } else if (event.command == BattleCommand::Release) {
        if (!s.pressed) return;
        s.pressed = false;
    }
    if (s.observer) s.observer(event);
    // Those that listened when the command took effect; the list is pruned only after the frame's
    // commands.
    const size_t listening = s.listeners.size();
    for (size_t i = 0; i < listening; ++i) {
        const Listener& l = s.listeners[i];
        if (l.command == event.command && l.owner) l.handler();
    }
}

void Drain() {
    SeamState& s = State();
    // Commands sent by the commands themselves wait for the next frame. The two lists trade
    // places, so each keeps its capacity.
    s.draining.clear();
    s.draining.swap(s.queue);
    for (const BattleInputEvent& event : s.draining)
        Apply(event);
    s.draining.clear();
    std::erase_if(s.listeners, [](const Listener& l) { return !l.owner; });
    std::erase_if(s.bound, [](const auto& b) { return !b; });
}

void EnsureInstalled() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::Engine::Get().AddHook(engine::Phase::Input, Drain);
    engine::Button::SetPressObserver(ObservePress);
    engine::OnReset([] { State() = SeamState{}; });
}

void Queue(BattleInputEvent event) {
    EnsureInstalled();
    State().queue.push_back(std::move(event));
}

}  // namespace

const char* CommandName(BattleCommand command) { return kNames.at(static_cast<size_t>(command)); }

std::optional<BattleCommand> CommandNamed(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<BattleCommand>(i);
    return std::nullopt;
}

void BattleInput::Send(BattleCommand command) {
    if (State().closed) return;
    Queue({command, {}});
}

void BattleInput::Click(std::string_view path) {
    if (State().closed) return;
    Queue({BattleCommand::Click, std::string(path)});
}

void BattleInput::BindButton(engine::Button* button, BattleCommand command) {
    if (!button) return;
    EnsureInstalled();
    State().bound.emplace_back(button);
    button->onClick.AddListener(engine::Ref<engine::Object>(button),
                                [command] { BattleInput::Send(command); });
}

bool BattleInput::Pressed() { return State().pressed; }

void BattleInput::Listen(BattleCommand command, engine::Ref<engine::Object> owner,
                         std::function<void()> handler) {
    EnsureInstalled();
    State().listeners.push_back({command, std::move(owner), std::move(handler)});
}

void BattleInput::SetObserver(std::function<void(const BattleInputEvent&)> observer) {
    EnsureInstalled();
    State().observer = std::move(observer);
}

void BattleInput::SetClosed(bool closed) {
    EnsureInstalled();
    State().closed = closed;
}

void BattleInput::Inject(const BattleInputEvent& event) { Queue(event); }
