#version 330 core
// Core profile only promises 1-pixel lines, so every segment becomes a quad of
// the wanted width in screen space. The segment is cut at the near plane first:
// the axes reach far behind the camera. fAlong is the pixel distance from the
// segment's (visible) start, which the stipple pattern is laid along.
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;
in vec4 gColour[];
uniform vec2 uViewport;
uniform float uWidth;
out vec4 fColour;
noperspective out float fAlong;
void main() {
    vec4 a = gl_in[0].gl_Position;
    vec4 b = gl_in[1].gl_Position;
    float da = a.z + a.w;
    float db = b.z + b.w;
    if (da < 0.0 && db < 0.0)
        return;
    if (da < 0.0)
        a = mix(a, b, da / (da - db));
    else if (db < 0.0)
        b = mix(a, b, da / (da - db));
    vec2 halfViewport = 0.5 * uViewport;
    vec2 sa = a.xy / a.w * halfViewport;
    vec2 sb = b.xy / b.w * halfViewport;
    vec2 d = sb - sa;
    float len = length(d);
    vec2 dir = len > 1e-6 ? d / len : vec2(1.0, 0.0);
    vec2 side = vec2(-dir.y, dir.x) * (0.5 * uWidth) / halfViewport;
    fColour = gColour[0];
    fAlong = 0.0;
    gl_Position = vec4(a.xy - side * a.w, a.z, a.w);
    EmitVertex();
    fColour = gColour[0];
    fAlong = 0.0;
    gl_Position = vec4(a.xy + side * a.w, a.z, a.w);
    EmitVertex();
    fColour = gColour[1];
    fAlong = len;
    gl_Position = vec4(b.xy - side * b.w, b.z, b.w);
    EmitVertex();
    fColour = gColour[1];
    fAlong = len;
    gl_Position = vec4(b.xy + side * b.w, b.z, b.w);
    EmitVertex();
    EndPrimitive();
}
