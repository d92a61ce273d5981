#pragma once

// Reads part files on a worker thread while start-up does other things (the
// window system, the OpenGL driver, the windows' controls), so that a window's
// creation finds its meshes ready instead of reading them itself.

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scene {
class FreeForm;
}

namespace viewer {

class ModelPrefetch {
public:
    // Starts reading `paths` in their order; a path may be listed more than
    // once, once for each free form that will take it.
    explicit ModelPrefetch(std::vector<std::string> paths);
    // Waits for the file being read, and drops the rest.
    ~ModelPrefetch();
    ModelPrefetch(const ModelPrefetch&) = delete;
    ModelPrefetch& operator=(const ModelPrefetch&) = delete;

    // Gives `form` the meshes read from `path` (waiting for them if they are
    // still being read) and declares them changed. False, with `form` left
    // alone, when no prefetch runs, the path was not asked for or is used up,
    // or the file could not be opened: the caller then loads the file itself
    // and meets its error as it always would.
    static bool take(const std::string& path, scene::FreeForm& form);

private:
    struct Entry;
    void read();
    bool give(const std::string& path, scene::FreeForm& form);

    std::vector<std::string> m_order;
    std::map<std::string, Entry> m_entries;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace viewer
