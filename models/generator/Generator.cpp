/*
 * Builds the parts for every window layout, writes them as binary STL files and totals the
 * triangles each window reads. A layout's class name picks its design function from a table, and
 * an assembly made from the same layout moves each part into its file's frame. The map of written
 * files outlives each window, so later windows can count files written earlier.
 */
#include "models/generator/Generator.h"

#include "mechanisms/layouts/AllLayouts.h"
#include "models/generator/Designs.h"
#include "models/kit/StlWriter.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>

namespace models {

namespace {

struct Designer {
    std::string_view className;
    std::function<std::vector<PartModel>()> design;
};

// Keys must equal the layouts' class names exactly, or the run stops with a logic_error.
const Designer kDesigners[] = {
    {"TFormMasterOpora", designMasterOpora}, {"TFormMehPerekl", designMehPerekl},
    {"TFormTyagaPered", designTyagaPered},   {"TFormMehPrivZad", designMehPrivZad},
    {"TFormPrivSCbol", designPrivSCbol},     {"TFormMost103", designMost103},
    {"TFormSharnirGuka", designSharnirGuka}, {"TFormOpora", designOpora},
};

} // namespace

std::vector<WindowReport> writeAllModels(const std::filesystem::path& outDir) {
    const auto dir = outDir / "ModeliAnimation";
    std::filesystem::create_directories(dir);
    std::map<std::string, std::size_t> written; // file -> triangles
    std::vector<WindowReport> reports;
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts) {
        const viewer::FrameLayout& frame = *w.frame;
        const Designer* designer = nullptr;
        for (const Designer& d : kDesigners)
            if (d.className == frame.className)
                designer = &d;
        if (!designer)
            throw std::logic_error(std::string("no designs for ") + frame.className);
        const Assembly assembly(frame);
        for (const PartModel& part : designer->design()) {
            // The first window to design a file name wins; later parts of that name are dropped
            // uncompared.
            if (written.count(part.file))
                continue;
            const Mesh mesh = assembly.toFileFrame(part);
            writeBinaryStl((dir / part.file).string(), mesh);
            written[part.file] = mesh.triangleCount();
        }
        WindowReport report{frame.className, 0};
        // Counts per model entry: a 100-triangle file listed twice adds 200.
        for (const viewer::ModelLayout& m : frame.models) {
            const auto it = written.find(m.fileName);
            // Files designed only by a later window are not in the map yet, so layout order
            // matters.
            if (it == written.end())
                throw std::logic_error(std::string(frame.className) + " reads " + m.fileName +
                                       ", which no design writes");
            report.triangles += it->second;
        }
        reports.push_back(report);
    }
    return reports;
}

} // namespace models
