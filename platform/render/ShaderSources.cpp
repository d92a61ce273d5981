#include "platform/render/ShaderSources.h"

#include <QFile>

#include <stdexcept>

// Resources of a static library must be registered by hand; the function
// lives in the global namespace.
static void registerShaderResources() {
    Q_INIT_RESOURCE(shaders);
}

namespace render {

namespace {

// The light count is compiled in, so the lighting loop unrolls.
std::string litHeader(int lightCount) {
    return "#version 330 core\n#define LIGHTS " + std::to_string(lightCount) + "\n";
}

} // namespace

std::string shaderSource(const std::string& fileName) {
    static const bool registered = (registerShaderResources(), true);
    (void)registered;
    const QString path = QString::fromStdString(":/shaders/" + fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read the shader " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    return file.readAll().toStdString();
}

std::string litVertexSource(int lightCount) {
    return litHeader(lightCount) + shaderSource("lit.vert");
}

std::string litFragmentSource(int lightCount) {
    return litHeader(lightCount) + shaderSource("lit.frag");
}

} // namespace render
