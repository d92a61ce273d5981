#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace scene {

// A readable byte source positioned at a file's start. Mesh readers pull from it
// in blocks; remaining() lets them bound what they reserve by what is really there.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Reads up to dst.size() bytes; returns how many were read (0 at the end).
    virtual std::size_t read(std::span<std::byte> dst) = 0;
    virtual std::uint64_t position() const = 0;
    virtual void seek(std::uint64_t offset) = 0;
    virtual std::uint64_t size() const = 0;

    std::uint64_t remaining() const {
        const auto pos = position();
        const auto total = size();
        return pos < total ? total - pos : 0;
    }
    // Reads until dst is full or the stream ends.
    std::size_t readFully(std::span<std::byte> dst);
};

class MemoryStream final : public ByteStream {
public:
    explicit MemoryStream(std::span<const std::byte> data) : m_data(data) {}
    std::size_t read(std::span<std::byte> dst) override;
    std::uint64_t position() const override { return m_pos; }
    void seek(std::uint64_t offset) override;
    std::uint64_t size() const override { return m_data.size(); }

private:
    std::span<const std::byte> m_data;
    std::size_t m_pos = 0;
};

// A regular file opened for reading. Throws SceneError
// "Cannot open file "<path>". <reason>" when the system refuses it, or at once
// when the path names something else (a directory, a FIFO, a device).
class FileStream final : public ByteStream {
public:
    explicit FileStream(const std::string& path);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t read(std::span<std::byte> dst) override;
    std::uint64_t position() const override { return m_pos; }
    void seek(std::uint64_t offset) override;
    std::uint64_t size() const override { return m_size; }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_pos = 0;
};

} // namespace scene
