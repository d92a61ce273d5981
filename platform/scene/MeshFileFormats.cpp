/*
 * Keeps one process-wide list of mesh readers keyed by lower-case extension: add() registers them,
 * and findByFileName() picks one from a file name.
 */
#include "platform/scene/MeshFileFormats.h"

#include <algorithm>
#include <cctype>

namespace scene {

namespace {
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    // tolower() is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

MeshFileFormats& MeshFileFormats::instance() {
    static MeshFileFormats formats;
    return formats;
}

void MeshFileFormats::add(std::string extension, std::string description, Reader reader) {
    extension = lowerAscii(extension);
    auto same = [&](const Format& f) { return f.extension == extension; };
    // A later registration replaces an earlier one for the same extension.
    std::erase_if(m_formats, same);
    m_formats.push_back({std::move(extension), std::move(description), std::move(reader)});
}

const MeshFileFormats::Format* MeshFileFormats::findByFileName(std::string_view fileName) const {
    const auto slash = fileName.find_last_of('/');
    // Dots in directory names do not count: "a.b/mesh" yields nullptr, while "a.b/Mesh.OBJ" looks
    // up "obj", without the dot.
    const auto name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos)
        return nullptr;
    const std::string ext = lowerAscii(name.substr(dot + 1));
    for (const Format& f : m_formats)
        if (f.extension == ext)
            return &f;
    return nullptr;
}

} // namespace scene
