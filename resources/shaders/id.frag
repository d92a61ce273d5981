#version 330 core
uniform vec4 uId;
out vec4 fragColour;
void main() { fragColour = uId; }
