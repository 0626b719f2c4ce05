/*
 * Keeps one manager object and the list of its running tasks, both in state that is reset with the
 * engine. A request becomes a routine that enters its task in the list, sends the transfer, takes
 * the task out once the transfer has ended and, on success, calls the task's completion callback.
 */
#include "game/promo/DownLoadManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/Md5.h"
#include "engine/net/WebRequest.h"

namespace GameCenter {
namespace {

struct Service {
    engine::Ref<DownLoadManager> instance;
    std::vector<std::shared_ptr<DownloadTask>> tasks;
};
Service& S() { return engine::StateResetWithEngine<Service>(); }

bool Running(const DownloadTask& task) {
    return std::any_of(S().tasks.begin(), S().tasks.end(), [&](const auto& t) {
        // Two separate tasks with the same destination count as one, whatever their URLs or
        // checksums.
        return t.get() == &task || t->filePath == task.filePath;
    });
}

void Forget(const std::shared_ptr<DownloadTask>& task) { std::erase(S().tasks, task); }

}  // namespace

DownLoadManager* DownLoadManager::GetInstance() {
    Service& s = S();
    // The reference is empty before the first use and after the manager was destroyed; either way
    // a new object is made.
    if (!s.instance) {
        engine::GameObject* go = engine::GameObject::Create("DownLoadManager");
        engine::DontDestroyOnLoad(go);
        s.instance = go->AddComponent<DownLoadManager>();
    }
    return s.instance.get();
}

const std::vector<std::shared_ptr<DownloadTask>>& DownLoadManager::_downloadTasks() {
    return S().tasks;
}

void DownLoadManager::OnDestroy() {
    if (S().instance.get() == this) {
        S().instance = nullptr;
        S().tasks.clear();
    }
}

bool DownLoadManager::FileExists(const std::string& path, const std::string& md5) {
    const auto digest = engine::net::Md5FileHex(path);
    return digest && *digest == md5;
}

void DownLoadManager::DownLoadFile(std::shared_ptr<DownloadTask> task) {
    if (task) StartCoroutine(C_DownloadFile(std::move(task)));
}

engine::Routine DownLoadManager::C_DownloadFile(std::shared_ptr<DownloadTask> task) {
    // One transfer per destination: a second request for a file on its way waits for that one.
    if (Running(*task)) co_return;
    S().tasks.push_back(task);

    std::error_code ec;
    if (std::filesystem::exists(task->filePath, ec) && !FileExists(task->filePath, task->md5))
        std::filesystem::remove(task->filePath, ec);

    auto request = engine::net::WebRequest::Download(task->url, task->filePath, task->md5);
    request->SetLimits(engine::net::WebLimits::ForDownload());
    co_await request->SendWebRequest();

    // Done before the result is looked at and before the callback runs, so a failed file can be
    // asked for again and a callback may itself request the same destination without being turned
    // away by Running.
    Forget(task);
    if (request->result() != engine::net::WebResult::Success) {
        // Silent for the player; the next refresh asks again.
        engine::Debug::Log("DownLoadManager: " + task->url + ": " + request->error());
        co_return;
    }
    if (task->OnDownloadCompelete) task->OnDownloadCompelete(*task);
}

}  // namespace GameCenter
