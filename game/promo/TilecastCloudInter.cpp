#include "game/promo/TilecastCloudInter.h"

#include "game/promo/VideoManager.h"
#include "game/publisher/Loom.h"

namespace GameCenter {

TilecastCloudInter::TilecastCloudInter() : AndroidJavaProxy(kInterface) {
    // The queue's object is made on the main thread when the video manager starts (creating it
    // here, on the library's thread, would touch the scene from outside the main thread).
    On("getSqinfoState", [](bool ready) {
        if (ready) Halden::Library::Loom::ExecuteOnMainThread([] { VideoManager::GetVideo(); });
    });
}

}  // namespace GameCenter
