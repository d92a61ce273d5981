/*
 * Parses STL files on a worker thread ahead of demand and hands their meshes to free forms that
 * ask by path. Callers go through take, which waits until a listed path is finished; on false the
 * form is left untouched. One mutex guards the entries and the stop flag, while parsing runs
 * outside it.
 */
#include "viewer/core/ModelPrefetch.h"

#include "platform/scene/ByteStream.h"
#include "platform/scene/FreeForm.h"
#include "viewer/core/StlReader.h"

#include <exception>
#include <memory>

namespace viewer {

namespace {
ModelPrefetch* g_running = nullptr; // the one the windows take from
}

struct ModelPrefetch::Entry {
    enum class State { Waiting, Read, Failed } state = State::Waiting;
    int usesLeft = 0;
    scene::MeshObjectList meshes;
};

ModelPrefetch::ModelPrefetch(std::vector<std::string> paths) : m_order(std::move(paths)) {
    // Every key is inserted before the worker starts, so later lookups by listed path add none. A
    // path listed twice gets two uses: the first give copies its meshes, the second moves them
    // out.
    for (const std::string& path : m_order)
        ++m_entries[path].usesLeft;
    g_running = this;
    m_worker = std::thread([this] { read(); });
}

ModelPrefetch::~ModelPrefetch() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // The flag is checked only between files, so this waits for the file being read to finish.
    m_worker.join();
    if (g_running == this)
        g_running = nullptr;
}

void ModelPrefetch::read() {
    for (const std::string& path : m_order) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            if (m_entries[path].state != Entry::State::Waiting)
                continue; // listed twice: read once
        }
        // Read into a free form of our own: the STL reader fills one, and this
        // one belongs to no scene, so nothing else sees it change.
        scene::FreeForm form;
        bool opened = true;
        try {
            scene::FileStream stream(path);
            readStl(form, stream);
        } catch (const std::exception&) {
            opened = false;
        }
        std::lock_guard lock(m_mutex);
        Entry& entry = m_entries[path];
        // Failure is also a final state: it ends the wait in give, which then returns false.
        entry.state = opened ? Entry::State::Read : Entry::State::Failed;
        entry.meshes = std::move(form.meshObjects());
        m_done.notify_all();
    }
}

bool ModelPrefetch::take(const std::string& path, scene::FreeForm& form) {
    return g_running && g_running->give(path, form);
}

bool ModelPrefetch::give(const std::string& path, scene::FreeForm& form) {
    scene::MeshObjectList meshes;
    {
        std::unique_lock lock(m_mutex);
        const auto found = m_entries.find(path);
        if (found == m_entries.end() || found->second.usesLeft == 0)
            return false;
        Entry& entry = found->second;
        // Waiting releases the mutex so the worker can store results. Each finished file wakes all
        // waiters, hence the check of this entry's own state.
        m_done.wait(lock, [&] { return entry.state != Entry::State::Waiting; });
        if (entry.state == Entry::State::Failed)
            return false;
        if (--entry.usesLeft == 0) {
            meshes = std::move(entry.meshes);
        } else {
            for (const auto& mesh : entry.meshes)
                meshes.push_back(std::make_unique<scene::MeshObject>(*mesh));
        }
    }
    form.meshObjects() = std::move(meshes);
    form.meshChanged();
    return true;
}

} // namespace viewer
