#pragma once
// The platform bridge the publisher library starts with.
namespace Halden::Library {

class IBridge {
  public:
    virtual ~IBridge() = default;
    virtual void Init() = 0;
};

}  // namespace Halden::Library
