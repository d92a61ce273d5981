// The fixed-function lighting formula (eye-space point lights, global ambient,
// front material, colour clamped), evaluated per fragment: Mesa's software
// renderer runs vertex shaders on one thread but fragments on all, and a large
// part has several vertices per covered pixel. The renderer puts "#version"
// and the light count (LIGHTS) in front, so the loop unrolls.
in vec3 vEye;
in vec3 vNormal;
uniform vec4 uAmbient;
uniform vec4 uDiffuse;
uniform vec4 uEmission;
uniform vec4 uSpecular;
uniform vec3 uGlobalAmbient;
#if LIGHTS > 0
uniform vec4 uLightPosition[LIGHTS];
uniform vec3 uLightAmbient[LIGHTS];
uniform vec3 uLightDiffuse[LIGHTS];
uniform vec3 uLightSpecular[LIGHTS];
uniform vec3 uLightAttenuation[LIGHTS];
#endif
out vec4 fragColour;
void main() {
    float nl = length(vNormal);
    vec3 n = nl > 0.0 ? vNormal / nl : vec3(0.0, 0.0, 1.0);
    vec3 c = uEmission.rgb + uGlobalAmbient * uAmbient.rgb;
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vEye * uLightPosition[i].w;
        float dist = length(toLight);
        vec3 l = dist > 0.0 ? toLight / dist : vec3(0.0, 0.0, 1.0);
        float attenuation = 1.0;
        if (uLightPosition[i].w != 0.0)
            attenuation = 1.0 / max(dot(uLightAttenuation[i], vec3(1.0, dist, dist * dist)), 1e-20);
        float diffuse = max(dot(n, l), 0.0);
        vec3 term = uLightAmbient[i] * uAmbient.rgb + diffuse * uLightDiffuse[i] * uDiffuse.rgb;
        if (diffuse > 0.0)
            term += uLightSpecular[i] * uSpecular.rgb; // shininess 0: the full specular colour
        c += attenuation * term;
    }
#endif
    fragColour = vec4(clamp(c, 0.0, 1.0), uDiffuse.a);
}
