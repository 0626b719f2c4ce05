#pragma once
// A working list for one walk (objects being switched on, handlers to call), reused from walk to
// walk so that once warm no walk allocates. Walks nest (a handler may start another walk of the
// same kind), so each depth of nesting keeps its own list. Main thread only.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class T>
class ScratchList {
  public:
    ScratchList() {
        auto& lists = Lists();
        if (Depth() == lists.size()) lists.push_back(std::make_unique<std::vector<T>>());
        list_ = lists[Depth()++].get();
    }
    ~ScratchList() {
        list_->clear();  // capacity stays for the next walk at this depth
        --Depth();
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& get() { return *list_; }

  private:
    static std::vector<std::unique_ptr<std::vector<T>>>& Lists() {
        static std::vector<std::unique_ptr<std::vector<T>>> lists;
        return lists;
    }
    static std::size_t& Depth() {
        static std::size_t depth = 0;
        return depth;
    }

    std::vector<T>* list_;
};

}  // namespace engine
