// GLSL ES 3.00 sources of the renderer's programs. Attribute locations are fixed here and
// in RenderScene.cpp: 0 position, 1 normal, 2 uv, 3-6 instance model matrix, 7-9 instance
// normal matrix (9's w: the instance's first entry in the material table), 10 the vertex's
// sub-mesh; the effect and UI programs use 0 position, 1 uv, 2 colour.
#pragma once

namespace snap::shaders {

// Lit, shadowed, fogged meshes, drawn instanced.
inline constexpr const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec4 aNormal2;
layout(location = 10) in float aSubMesh;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
// Tabled batches: each instance's materials, one entry per sub-mesh, from the frame's table.
uniform bool uTabled;
layout(std140) uniform MaterialTable {
    vec4 uTableColor[256];
    vec4 uTableEmission[256];  // w: unlit
};
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = normalize(mat3(aNormal0, aNormal1, aNormal2.xyz) * aNormal);
    if (uTabled) {
        int entry = int(aNormal2.w + aSubMesh + 0.5);
        vColor = uTableColor[entry];
        vEmission = uTableEmission[entry];
    } else {
        vColor = vec4(0.0);
        vEmission = vec4(0.0);
    }
    vWorld = world.xyz;
    vUv = aUv;
    vShadow = uLightViewProj * vec4(world.xyz + vNormal * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Base colour, emission and the unlit switch come from the table values or the uniforms, as
// uTabled says. lightVisible averages nine depth comparisons around the point: 6 lit of 9 give
// 0.67. Points outside the map count as lit; 0.04 from its edge a full shadow is at half strength.
// The lookup is skipped for faces turned from the light, which get no direct light anyway. With
// uShadowStrength 0.6 a full shadow leaves 0.4 of the direct light, and ambient light is
// untouched. Back faces flip their normal, so both sides are lit properly. Fog comes last and
// covers unlit surfaces too.
inline constexpr const char* kMeshFs = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
flat in vec4 vColor;
flat in vec4 vEmission;
uniform bool uTabled;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform bool uUnlit;
uniform bool uHasTexture;
uniform sampler2D uTexture;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowSoftness;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform bool uFog;
out vec4 fragColor;

float lightVisible() {
    if (!uShadows) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    float step = uShadowTexel * uShadowSoftness;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * step, p.z - uShadowBias));
    // Shadows fade out toward the edge of the mapped area instead of stopping at a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = smoothstep(0.0, 0.08, min(edge.x, edge.y));
    return mix(1.0, sum / 9.0, fade);
}

void main() {
    vec4 base = uTabled ? vColor : uColor;
    vec3 emission = uTabled ? vEmission.rgb : uEmission;
    bool unlit = uTabled ? vEmission.w > 0.5 : uUnlit;
    if (uHasTexture) base *= texture(uTexture, vUv);
    vec3 color;
    if (unlit) {
        color = base.rgb + emission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float direct = max(dot(n, -uLightDir), 0.0);
        float visible = direct > 0.0 ? lightVisible() : 1.0;
        direct *= mix(1.0 - uShadowStrength, 1.0, visible);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        color = base.rgb * (ambient + uLightColor * direct) + emission;
    }
    if (uFog) {
        float f = clamp((distance(vWorld, uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Depth only, for the shadow map.
inline constexpr const char* kShadowVs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Empty because depth is written from gl_Position without any help, and the shadow framebuffer has
// no colour to fill. The source must still exist: ES needs both stages to link, and buildProgram
// gives up when either one fails. Nothing is discarded here, so see-through parts of a texture do
// not cut holes in the shadow.
inline constexpr const char* kShadowFs = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky gradient behind everything: a full-screen triangle that looks up the view ray.
inline constexpr const char* kSkyVs = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns the pixel back into a world point on the far plane (z = 1), divides by w, and subtracts
// the camera position to get the view direction. uInvViewProj and uCameraPos must therefore belong
// to the same camera, or the gradient tilts away from the scene. Looking level or down gives the
// plain horizon colour, because dir.y is clamped at 0. The power 0.6 brings the top colour in
// early: at dir.y 0.5 the mix is already about 0.66, and straight up it is 1.
inline constexpr const char* kSkyFs = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float t = pow(clamp(dir.y, 0.0, 1.0), 0.6);
    fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

// Lines, sprites and particles: world-space coloured (optionally textured) triangles.
inline constexpr const char* kEffectVs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kEffectFs = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform bool uHasTexture;
uniform bool uRound;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform bool uFog;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uHasTexture) c *= texture(uTexture, vUv);
    if (uRound) {
        float d = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.8, 1.0, d);
    }
    if (c.a <= 0.003) discard;
    if (uFog) {
        float f = clamp((distance(vWorld, uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    fragColor = c;
}
)";

// The UI: screen-pixel triangles, origin top-left. Each vertex carries its batch's look (mode,
// which of the bound textures, outline), so runs of batches with different images draw in one
// call.
inline constexpr const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aStyle;  // mode, texture unit (0 to 7), unused, outline
layout(location = 4) in vec4 aOutlineColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
flat out int vUnit;
flat out float vOutline;
flat out vec4 vOutlineColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = int(aStyle.x + 0.5);
    vUnit = int(aStyle.y + 0.5);
    vOutline = aStyle.w;
    vOutlineColor = aOutlineColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The units are picked by an if chain because GLSL ES 3.00 does not allow indexing a sampler array
// with a varying value; a unit above 6 reads uTexture7. In a distance field 0.5 is the shape's
// edge and larger values lie inside. w is half the change of d per pixel, so the soft edge stays
// about a pixel wide at any scale, and its floor keeps the two smoothstep limits apart. An outline
// of 0.2 moves the outer edge to 0.3: with w 0.05, d = 0.4 has fill 0 and edge 1, which is pure
// outline colour.
inline constexpr const char* kUiFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;  // 0 colour, 1 texture, 2 distance field, 3 single-channel texture (alpha)
flat in int vUnit;
flat in float vOutline;
flat in vec4 vOutlineColor;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
uniform sampler2D uTexture4;
uniform sampler2D uTexture5;
uniform sampler2D uTexture6;
uniform sampler2D uTexture7;
out vec4 fragColor;
vec4 image(vec2 uv) {
    if (vUnit == 0) return texture(uTexture0, uv);
    if (vUnit == 1) return texture(uTexture1, uv);
    if (vUnit == 2) return texture(uTexture2, uv);
    if (vUnit == 3) return texture(uTexture3, uv);
    if (vUnit == 4) return texture(uTexture4, uv);
    if (vUnit == 5) return texture(uTexture5, uv);
    if (vUnit == 6) return texture(uTexture6, uv);
    return texture(uTexture7, uv);
}
void main() {
    if (vMode == 1 || vMode == 3) {
        vec4 t = image(vUv);
        fragColor = vColor * (vMode == 3 ? vec4(1.0, 1.0, 1.0, t.r) : t);
    } else if (vMode == 2) {
        float d = image(vUv).r;
        float w = max(fwidth(d) * 0.5, 0.001);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        if (vOutline > 0.0) {
            float edge = smoothstep(0.5 - vOutline - w, 0.5 - vOutline + w, d);
            fragColor = vec4(mix(vOutlineColor.rgb, vColor.rgb, fill), mix(vOutlineColor.a * edge, vColor.a, fill));
        } else {
            fragColor = vec4(vColor.rgb, vColor.a * fill);
        }
    } else {
        fragColor = vColor;
    }
}
)";

}  // namespace snap::shaders
