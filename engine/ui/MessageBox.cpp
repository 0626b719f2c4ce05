/*
 * Records each notice in two lists: open, which CloseTop shortens from the end, and shown, which
 * keeps the full history until the engine state resets.
 */
#include "engine/ui/MessageBox.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct State {
    std::vector<MessageBoxInfo> open;
    std::vector<MessageBoxInfo> shown;
};

State& S() { return StateResetWithEngine<State>(); }

}  // namespace

void MessageBox::Show(std::string title, std::string message) {
    MessageBoxInfo info{std::move(title), std::move(message)};
    // The copy has to come first, since the next line moves the strings out of info.
    S().shown.push_back(info);
    S().open.push_back(std::move(info));
}

const std::vector<MessageBoxInfo>& MessageBox::open() { return S().open; }

void MessageBox::CloseTop() {
    if (!S().open.empty()) S().open.pop_back();
}

const std::vector<MessageBoxInfo>& MessageBox::shown() { return S().shown; }

}  // namespace engine
