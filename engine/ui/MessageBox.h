#pragma once
// The platform's modal notice: a title, a message and an OK button. Show returns at once; the
// window draws the open notices on top of everything (they take the pointer until OK closes
// them), and the headless build only records them so tests can read what was shown.
#include <string>
#include <vector>

namespace engine {

struct MessageBoxInfo {
    std::string title;
    std::string message;
};

class MessageBox {
  public:
    static void Show(std::string title, std::string message);
    // Open notices, oldest first; the last is on top.
    static const std::vector<MessageBoxInfo>& open();
    // What the OK button does: closes the top notice (nothing when none is open).
    static void CloseTop();
    // Every notice shown since the last engine reset, in order.
    static const std::vector<MessageBoxInfo>& shown();
};

}  // namespace engine
