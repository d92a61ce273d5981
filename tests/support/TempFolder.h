#pragma once

// An empty folder of the test's own, named by the process so that parallel
// test programs never share one, removed with everything in it at the end.

#include <QString>

#include <filesystem>
#include <string>

#include <unistd.h>

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix)
        : m_path(std::filesystem::temp_directory_path() /
                 (prefix + "-" + std::to_string(::getpid()))) {
        empty();
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Removes everything in it.
    void empty() {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    const std::filesystem::path& path() const { return m_path; }
    QString file(const char* name) const {
        return QString::fromStdString((m_path / name).string());
    }

private:
    std::filesystem::path m_path;
};
