#version 330 core
// The stipple: a 16-bit pattern, least significant bit first along the line.
in vec4 fColour;
noperspective in float fAlong;
uniform int uStipple;
out vec4 fragColour;
void main() {
    int bit = int(floor(fAlong)) & 15;
    if (((uStipple >> bit) & 1) == 0)
        discard;
    fragColour = fColour;
}
