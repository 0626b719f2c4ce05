#pragma once
// A replaceable link between a part and what it reports to or reads from (the tower's and the
// cannon's links to the battle, the advertising managers' links to the interface, the analytics
// they report to). The part calls Get(); whoever owns the other side, or a test that wants to
// watch, installs its own with Use. With none installed, Get() is the default links: an
// instance of Default. Engine resets put the default back.
#include <memory>

#include "engine/core/Engine.h"

namespace Quorl_Framework {

template <class T, class Default = T>
class Seam {
  public:
    static T& Get() { return *Hold(); }
    // The links in use, kept alive through a call that may install others while it runs.
    static std::shared_ptr<T> Hold() {
        if (std::shared_ptr<T> installed = Slot()) return installed;
        static Default fallback;
        return std::shared_ptr<T>(std::shared_ptr<T>{}, &fallback);
    }
    // Null puts the default back.
    static void Use(std::shared_ptr<T> links) { Slot() = std::move(links); }

  private:
    struct State {
        std::shared_ptr<T> links;
    };
    static std::shared_ptr<T>& Slot() { return engine::StateResetWithEngine<State>().links; }
};

}  // namespace Quorl_Framework
