#pragma once
// One file to fetch into the data folder: where it goes, from where, and the MD5 it must have.
#include <functional>
#include <string>

namespace GameCenter {

struct DownloadTask {
    std::string filePath;  // destination
    std::string url;
    std::string md5;  // lower-case hexadecimal MD5 the file must have; "" takes any content
    std::function<void(const DownloadTask&)> OnDownloadCompelete;  // may be empty
};

}  // namespace GameCenter
