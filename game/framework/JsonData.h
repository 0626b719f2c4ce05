#pragma once
// A process-wide holder of one packaged JSON document, filled by GameEntry at start-up.
#include <string>

namespace Quorl_Framework {

class JsonData {
  public:
    virtual ~JsonData() = default;
    // Parses the whole text and replaces the held document. A broken text leaves the held
    // document as it was and returns false with the reason in `error`.
    virtual bool SetData(const std::string& text, std::string& error) = 0;
    virtual int GetLength() const = 0;
};

}  // namespace Quorl_Framework
