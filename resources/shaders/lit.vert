// The renderer puts "#version" and the light count (LIGHTS) in front.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
out vec3 vEye;
out vec3 vNormal;
void main() {
    vec4 eye = uModelView * vec4(aPosition, 1.0);
    vEye = eye.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uProjection * eye;
}
