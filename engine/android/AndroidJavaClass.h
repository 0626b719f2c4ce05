#pragma once
// A Java class, for its static methods and fields:
//
//   engine::AndroidJavaClass sdk("com.example.Sdk");
//   bool europe = sdk.CallStatic<bool>("isEurope");
//
// Constructing one for a class that is not there raises java.lang.ClassNotFoundException.
#include <string>

#include "engine/android/AndroidJavaObject.h"

namespace engine {

class AndroidJavaClass : public AndroidJavaObject {
  public:
    explicit AndroidJavaClass(const std::string& className)
        : AndroidJavaObject(ClassOnly{}, className) {}
};

}  // namespace engine
