#pragma once
// The download service of the promotion splash and video: fetches files into the data folder
// over HTTP, verified by MD5. A process-wide component on its own object "DownLoadManager",
// kept across scene changes and created on first use. Main thread only; each download is a
// request polled by a timed routine of the manager, so a frame never waits for the network.
//
// A download is written beside its destination and takes the destination's name only once it
// is complete and, when the task names an MD5, matches it: a partial or wrong file never takes
// the final name, and a good old file stays until a good new one replaces it. A destination
// already being fetched is not fetched twice at once; a failed download is forgotten, so the
// next request for it tries again.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/promo/DownloadTask.h"

namespace GameCenter {

class DownLoadManager : public engine::ComponentOf<DownLoadManager> {
  public:
    static DownLoadManager* GetInstance();

    // Starts the download routine for the task.
    void DownLoadFile(std::shared_ptr<DownloadTask> task);
    engine::Routine C_DownloadFile(std::shared_ptr<DownloadTask> task);
    // True when `path` exists and the lower-case hexadecimal MD5 of its bytes equals `md5`.
    static bool FileExists(const std::string& path, const std::string& md5);

    // The tasks running now.
    static const std::vector<std::shared_ptr<DownloadTask>>& _downloadTasks();

    void OnDestroy() override;
};

}  // namespace GameCenter
