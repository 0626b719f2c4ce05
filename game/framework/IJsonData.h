#pragma once
// Lookups of a JSON holder's entries. A miss answers null; a lookup the holder does not offer
// logs an error and answers null.
#include <string>

namespace Quorl_Framework {

template <class T>
class IJsonData {
  public:
    virtual ~IJsonData() = default;
    virtual const T* GetDataFromIndex(int index) const = 0;
    virtual const T* GetDataFromId(int id) const = 0;
    virtual const T* GetDataFromId(const std::string& id) const = 0;
};

// Logs "<holder>.GetDataFromId(<kind>) is not implemented".
void LogLookupNotImplemented(const char* holder, const char* kind);

}  // namespace Quorl_Framework
