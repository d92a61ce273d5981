#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColour;
uniform mat4 uMvp;
uniform bool uUseIdColour;
uniform vec4 uIdColour;
out vec4 gColour;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    gColour = uUseIdColour ? uIdColour : aColour;
}
