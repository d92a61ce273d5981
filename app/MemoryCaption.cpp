/*
 * Reads total and available memory from /proc/meminfo and formats both into the main window's
 * caption.
 */
#include "app/MemoryCaption.h"

#include <fstream>
#include <string>

namespace app {

namespace {
constexpr std::uint64_t kDivisor = 1024417;
}

std::optional<PhysicalMemory> readPhysicalMemory() {
    std::ifstream in("/proc/meminfo");
    PhysicalMemory m;
    bool haveTotal = false, haveAvailable = false;
    std::string key;
    std::uint64_t kb = 0;
    std::string unit;
    while (in >> key >> kb) {
        // Takes the rest of the line, unit included, so the next read starts at a key.
        std::getline(in, unit);
        if (key == "MemTotal:") {
            m.totalBytes = kb * 1024;
            haveTotal = true;
        } else if (key == "MemAvailable:") {
            m.availableBytes = kb * 1024;
            haveAvailable = true;
        }
    }
    // Both figures are required; an unopened file also ends here, with neither flag set.
    if (!haveTotal || !haveAvailable)
        return std::nullopt;
    return m;
}

QString memoryCaption(const PhysicalMemory& memory) {
    // Integer division truncates: 16384000 kB is 16777216000 bytes, shown as 16377.
    return QString::fromUtf8("Анимация работы механизмов. (Общая оперативная память: ") +
           QString::number(memory.totalBytes / kDivisor) +
           QString::fromUtf8(" MGb. Осталось оперативной памяти: ") +
           QString::number(memory.availableBytes / kDivisor) + QString::fromUtf8(" MGb.)");
}

} // namespace app
