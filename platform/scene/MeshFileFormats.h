#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace scene {

class ByteStream;
class FreeForm;

// Readers of mesh files, chosen by the file name's extension without regard to case.
class MeshFileFormats {
public:
    using Reader = std::function<void(FreeForm&, ByteStream&)>;

    struct Format {
        std::string extension; // lower case, without the dot
        std::string description;
        Reader reader;
    };

    static MeshFileFormats& instance();

    void add(std::string extension, std::string description, Reader reader);
    const Format* findByFileName(std::string_view fileName) const;

private:
    std::vector<Format> m_formats;
};

} // namespace scene
