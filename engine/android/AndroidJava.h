#pragma once
// The Android bridge as the game uses it: Java classes, objects and proxies by Java name, over
// the stand-in classes registered in JavaClassRegistry.
#include "engine/android/AndroidJavaClass.h"
#include "engine/android/AndroidJavaException.h"
#include "engine/android/AndroidJavaObject.h"
#include "engine/android/AndroidJavaProxy.h"
#include "engine/android/AndroidJavaRunnable.h"
#include "engine/android/AndroidPlayer.h"
#include "engine/android/JavaValue.h"
