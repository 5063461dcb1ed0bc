/*
 * Draws one frame's DrawList with instanced GL calls: drawShadows fills a depth map from the sun,
 * drawReflection paints the upside-down view for the polished floor, and draw paints sky, parts,
 * ground and glows. init must succeed first, and drawShadows comes before the other two, which
 * read the shadowsDrawn_ and shadowFit_ it leaves. Parts arrive grouped by shape; sortBySurface
 * regroups them by surface, and each group uses a shader variant that meshProgram builds on first
 * use and keeps. A changed frame_ tells a variant that its uniforms are stale. Except for the
 * shadow map, the caller binds the target framebuffer.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/GlTexture.h"
#include "render/Primitives.h"

namespace bl {

namespace {

// Locations 0 and 1 come from the shape's own vertices; 2 to 7 advance once per instance and must
// match pointInstancesAt. The size is applied before the placement, so vLocal is in scaled units
// around the part's own origin and the patterns keep their scale on a part of another size. The
// normal is divided by the size instead of multiplied, with a floor of 1e-4 so that a part of zero
// thickness does not divide by zero. It leaves here with any length; the fragment shader
// normalises it.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iColumn0;
layout(location = 3) in vec4 iColumn1;
layout(location = 4) in vec4 iColumn2;
layout(location = 5) in vec4 iColumn3;
layout(location = 6) in vec3 iSize;
layout(location = 7) in vec4 iColour;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vLocal;
flat out vec3 vNormal;
flat out vec3 vLocalNormal;
flat out vec4 vColour;
flat out vec3 vSize;
void main() {
    mat4 placement = mat4(iColumn0, iColumn1, iColumn2, iColumn3);
    vec3 local = aPosition * iSize;
    vec4 world = placement * vec4(local, 1.0);
    vWorld = world.xyz;
    vLocal = local;
    // A part stretched unevenly turns its slopes' normals the other way (a low roof faces up).
    vNormal = mat3(placement) * (aNormal / max(abs(iSize), vec3(1e-4)));
    vLocalNormal = aNormal;
    vColour = iColour;
    vSize = iSize;
    gl_Position = uViewProjection * world;
#if ON_FAR_PLANE
    // At the far plane's depth: drawn last, it fills only what nothing else covered.
    gl_Position.z = gl_Position.w;
#endif
}
)";

// SURFACE, SHADOWS and MIRRORED are defined ahead of this text by meshProgram, so the long chain
// on `surface` is settled at compile time. A surface function returns the material, then main adds
// ambient light, sun, mirroring, glow and fog in that order; glow and water write their colour and
// return early. The surface numbers must agree with those in the instances. Building fronts change
// with height: a wall 12 high has shop fronts below 3.6 and windows each 3.2 above, while one over
// 28 gets bands of glass instead.
const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vLocal;
flat in vec3 vNormal;
flat in vec3 vLocalNormal;
flat in vec4 vColour;
flat in vec3 vSize;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform vec3 uGroundColour;
uniform vec3 uFogColour;
uniform vec3 uSkyTop;
uniform vec2 uFog;
uniform vec3 uEye;
uniform float uLights;
uniform float uTime;
uniform mat4 uShadowMatrix;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uShadow;
// The polished floor's height, under which a mirrored view shows nothing.
uniform float uMirrorHeight;
// What the floor mirrors, drawn before: xy one over the view's size in pixels, z whether it is.
uniform sampler2D uReflection;
uniform vec3 uReflectionSize;
out vec4 fragColour;
// The view keeps half the light: the composite doubles it again (room above white).
const float kViewEncode = 0.5;

// Surfaces as the instances carry them: the scene's, then the renderer's own.
const int kPlain = 0;
const int kBuilding = 1;
const int kRoad = 2;
const int kEmissive = 3;
const int kPaint = 4;
const int kGlass = 5;
const int kRoof = 6;
const int kHouse = 7;
const int kShed = 8;
const int kHall = 9;
const int kRock = 10;
const int kWater = 11;
const int kAsphalt = 12;
const int kCrossing = 13;
const int kMarking = 14;
const int kFloor = 15;
const int kPavement = 20;
const int kGround = 21;
const int kGlow = 22;
const int kCrackedGlass = 23;

float hash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

// Fine detail fades out with distance, where it would only shimmer.
float detail() { return 1.0 - smoothstep(35.0, 110.0, distance(vWorld, uEye)); }

// The sky as a mirror shows it in direction `d`.
vec3 skyIn(vec3 d) { return mix(uFogColour, uSkyTop, pow(clamp(d.y, 0.0, 1.0), 0.55)); }

// Material of a surface point: colour, how glossy, how much it mirrors, what it gives off.
struct Paint {
    vec3 colour;
    float gloss;
    float mirror;
    vec3 glow;
};

// A facade: ground-floor shop fronts and doors, rows of windows above (glass curtain walls on
// towers), a cornice at the top, a flat roof with a parapet.
Paint building(vec3 wall) {
    float id = hash(vec2(floor(vWorld.x / 7.0) + vSize.x, floor(vWorld.z / 7.0) + vSize.z * 3.0));
    if (abs(vLocalNormal.y) > 0.5) {
        vec2 edge = 0.5 * vSize.xz - abs(vLocal.xz);
        float rim = step(min(edge.x, edge.y), 0.45);
        vec3 roof = wall * mix(0.62, 0.7, noise(vLocal.xz * 1.3));
        return Paint(mix(roof, wall * 1.02, rim), 0.0, 0.0, vec3(0.0));
    }
    float along = (abs(vLocalNormal.x) > 0.5 ? vLocal.z : vLocal.x) + 0.5 * (vSize.x + vSize.z);
    float height = vLocal.y + 0.5 * vSize.y;
    float top = vSize.y - height;
    vec3 glass = vec3(0.16, 0.22, 0.3);
    if (top < 0.55) return Paint(wall * 1.12, 0.0, 0.0, vec3(0.0));
    if (top < 0.7) return Paint(wall * 0.7, 0.0, 0.0, vec3(0.0));
    if (height < 0.45) return Paint(wall * 0.6, 0.0, 0.0, vec3(0.0));
    bool shops = vSize.y > 7.0;
    if (shops && height < 3.6) {
        // Shop fronts a bay apart, some bays a door; a coloured fascia above them.
        float bay = along / 4.0;
        float f = fract(bay);
        float which = hash(vec2(floor(bay), id * 17.0));
        if (height > 2.85) {
            vec3 fascia = mix(vec3(0.62, 0.16, 0.14), vec3(0.14, 0.36, 0.3), step(0.5, id));
            fascia = mix(fascia, vec3(0.86, 0.7, 0.24), step(0.8, id));
            return Paint(height < 3.45 ? fascia : wall * 0.8, 0.0, 0.0, vec3(0.0));
        }
        if (which < 0.3) {
            bool door = f > 0.34 && f < 0.66 && height < 2.4;
            if (door) return Paint(vec3(0.28, 0.2, 0.14), 0.1, 0.0, vec3(0.0));
            return Paint(wall * 0.92, 0.0, 0.0, vec3(0.0));
        }
        bool pane = f > 0.08 && f < 0.92 && height > 0.7 && height < 2.7;
        if (!pane) return Paint(wall * 0.55 + 0.06, 0.0, 0.0, vec3(0.0));
        vec3 shopGlow = vec3(1.0, 0.8, 0.5) * (0.45 + 0.4 * which) * uLights;
        return Paint(glass * 0.8, 0.6, 0.55, shopGlow);
    }
    if (vSize.y > 28.0) {
        // A tower: bands of glass between thin floor slabs.
        float floorAt = fract(height / 3.6);
        float mullion = fract(along / 1.6);
        if (floorAt < 0.16 || mullion < 0.05) return Paint(wall * 0.9, 0.0, 0.0, vec3(0.0));
        float lit = step(0.78, hash(vec2(floor(along / 1.6), floor(height / 3.6)) + id));
        return Paint(glass * 1.1, 0.7, 0.7, vec3(1.0, 0.85, 0.6) * lit * uLights * 0.7);
    }
    vec2 cell = vec2(along / 3.0, height / 3.2);
    vec2 f = fract(cell);
    bool pane = f.x > 0.24 && f.x < 0.76 && f.y > 0.32 && f.y < 0.82 && height > 2.0;
    if (!pane) {
        // A sill under each window.
        bool sill = f.x > 0.2 && f.x < 0.8 && f.y > 0.26 && f.y < 0.32 && height > 2.0;
        return Paint(sill ? wall * 1.15 : wall, 0.0, 0.0, vec3(0.0));
    }
    float shade = hash(floor(cell) + vec2(vLocalNormal.x * 7.0, vLocalNormal.z * 13.0) + id);
    vec3 pan = mix(vec3(0.14, 0.2, 0.3), vec3(0.45, 0.58, 0.72), shade);
    float lit = step(0.7, hash(floor(cell) * 1.7 + id));
    return Paint(pan, 0.6, 0.45, vec3(1.0, 0.82, 0.55) * lit * uLights * 0.8);
}

float sunLight(vec3 n);

// Where a point lies on a wall: metres along the face from its left end, and up from the ground.
vec2 onWall() {
    float along = (abs(vLocalNormal.x) > 0.5 ? vLocal.z : vLocal.x) + 0.5 * (vSize.x + vSize.z);
    return vec2(along, vLocal.y + 0.5 * vSize.y);
}

// A pitched roof (a prism) or a saw-tooth (wedges): rows of tiles, or ribbed metal sheet over a
// wide span; the gable ends boarded; a saw-tooth's upright face glazed.
Paint roof(vec3 c) {
    vec3 n = vLocalNormal;
    if (abs(n.x) > 0.5) {
        float board = step(fract(vLocal.z / 0.3), 0.08) * detail();
        return Paint(mix(c, vec3(0.82, 0.77, 0.68), 0.75) * (1.0 - 0.2 * board), 0.0, 0.0,
                     vec3(0.0));
    }
    if (abs(n.y) < 0.2) {
        // The glass of a saw-tooth, north-facing, with its glazing bars.
        float bar = step(fract(vLocal.x / 1.5), 0.07);
        vec3 glass = mix(vec3(0.3, 0.38, 0.42), c * 0.6, bar);
        return Paint(glass, 0.6, 0.35, vec3(1.0, 0.88, 0.62) * (0.5 * uLights) * (1.0 - bar));
    }
    if (n.y < -0.5) return Paint(c * 0.5, 0.0, 0.0, vec3(0.0));
    float d = detail();
    float fromRidge = vSize.z * 0.5 - abs(vLocal.z);
    if (max(vSize.x, vSize.z) > 16.0) {
        // Metal sheet: ribs running down the slope.
        float rib = step(fract(vLocal.x / 0.6), 0.18) * d;
        return Paint(c * (0.95 + 0.12 * rib - 0.05 * noise(vWorld.xz * 0.4)), 0.25, 0.05,
                     vec3(0.0));
    }
    float row = (vSize.z * 0.5 + vLocal.z) / 0.32;
    float tile = floor((vLocal.x + 0.14 * mod(floor(row), 2.0)) / 0.28);
    float lip = smoothstep(0.7, 1.0, fract(row)) * d;
    float shade = 0.9 + 0.14 * hash(vec2(tile, floor(row)) + vSize.xz);
    vec3 tiles = c * shade * (1.0 - 0.28 * lip);
    if (abs(vLocal.z) < 0.16 && n.y > 0.0) tiles = c * 0.75;  // the ridge's capping
    return Paint(tiles, 0.0, 0.0, vec3(0.0));
}

// A window of a house or hall: glass in a frame, some lit at dusk.
Paint window(vec2 cell, vec3 frame, float lightShare) {
    vec2 f = fract(cell);
    float shade = hash(floor(cell) + vSize.xz + vec2(vLocalNormal.x * 7.0, vLocalNormal.z * 13.0));
    vec3 pane = mix(vec3(0.16, 0.22, 0.3), vec3(0.42, 0.54, 0.66), shade);
    float lit = step(1.0 - lightShare, hash(floor(cell) * 1.7 + vSize.zx));
    bool bar = abs(f.x - 0.5) < 0.025 || abs(f.y - 0.55) < 0.025;
    if (bar) return Paint(frame, 0.0, 0.0, vec3(0.0));
    return Paint(pane, 0.6, 0.45, vec3(1.0, 0.8, 0.52) * lit * uLights * 0.8);
}

// A house: rendered walls on a dark plinth, white-framed windows a storey apart, a front door
// in the middle of the side facing +z.
Paint house(vec3 wall) {
    if (abs(vLocalNormal.y) > 0.5) return Paint(wall * 0.7, 0.0, 0.0, vec3(0.0));
    vec2 w = onWall();
    if (w.y < 0.35) return Paint(wall * 0.55, 0.0, 0.0, vec3(0.0));
    float top = vSize.y - w.y;
    if (top < 0.25) return Paint(wall * 0.62, 0.0, 0.0, vec3(0.0));  // under the eaves
    vec3 frame = vec3(0.93, 0.92, 0.88);
    bool front = vLocalNormal.z > 0.5;
    if (front && abs(vLocal.x) < 0.55 && w.y < 2.15)
        return Paint(abs(vLocal.x) > 0.47 || w.y > 2.07 ? frame : vec3(0.3, 0.18, 0.12), 0.15,
                     0.0, vec3(0.0));
    if (front && abs(vLocal.x) < 1.1) return Paint(wall, 0.0, 0.0, vec3(0.0));
    vec2 cell = vec2(w.x / 2.6, w.y / 2.8);
    vec2 f = fract(cell);
    float inset = 0.5 * vSize.x + 0.5 * vSize.z - w.x;
    if (f.x > 0.26 && f.x < 0.74 && f.y > 0.3 && f.y < 0.8 && w.x > 0.8 && inset > 0.8) {
        if (f.x < 0.3 || f.x > 0.7 || f.y < 0.34 || f.y > 0.76)
            return Paint(frame, 0.0, 0.0, vec3(0.0));
        return window(cell, frame, 0.35);
    }
    float grain = noise(vWorld.xy * 2.3 + vWorld.zy) * detail();
    return Paint(wall * (0.95 + 0.07 * grain), 0.0, 0.0, vec3(0.0));
}

// A harbour shed: corrugated metal on a concrete plinth, roller doors along its long sides, a
// strip of roof lights under the eaves.
Paint shed(vec3 metal) {
    if (abs(vLocalNormal.y) > 0.5) return Paint(metal * 0.7, 0.0, 0.0, vec3(0.0));
    vec2 w = onWall();
    float top = vSize.y - w.y;
    if (w.y < 0.6) return Paint(vec3(0.58, 0.57, 0.54), 0.0, 0.0, vec3(0.0));
    if (top < 0.25) return Paint(metal * 0.65, 0.0, 0.0, vec3(0.0));
    if (top < 1.1) {
        float bar = step(fract(w.x / 2.0), 0.06);
        return Paint(mix(vec3(0.62, 0.7, 0.72), metal * 0.7, bar), 0.4, 0.2,
                     vec3(1.0, 0.9, 0.7) * 0.25 * uLights * (1.0 - bar));
    }
    bool longSide = abs(vLocalNormal.z) > 0.5;
    float bay = fract(w.x / 12.0) * 12.0;
    float doorHigh = min(5.0, vSize.y - 1.6);
    if (longSide && bay > 3.5 && bay < 8.5 && w.y < doorHigh) {
        float slat = step(0.5, fract(w.y / 0.22)) * detail();
        bool edge = bay < 3.7 || bay > 8.3 || w.y > doorHigh - 0.2;
        vec3 door = edge ? vec3(0.25, 0.26, 0.27) : vec3(0.66, 0.67, 0.64) * (0.93 + 0.07 * slat);
        return Paint(door, 0.1, 0.0, vec3(0.0));
    }
    float rib = 0.5 + 0.5 * sin(w.x * 6.2832 / 0.45);
    float rust = smoothstep(0.6, 0.85, noise(vWorld.xz * 0.3 + w.y * 0.5)) * 0.25;
    vec3 c = metal * (0.88 + 0.14 * mix(0.5, rib, detail()));
    return Paint(mix(c, vec3(0.45, 0.28, 0.18), rust), 0.2, 0.05, vec3(0.0));
}

// A factory hall of brick: courses and mortar, tall windows of many panes above a solid base,
// a loading door in the middle of each end; a chimney of brick sooted at the top.
Paint hall(vec3 brick) {
    if (abs(vLocalNormal.y) > 0.5) return Paint(brick * 0.6, 0.0, 0.0, vec3(0.0));
    float d = detail();
    vec2 w = onWall();
    float top = vSize.y - w.y;
    float course = floor(w.y / 0.25);
    float joint = step(fract(w.y / 0.25), 0.12) +
                  step(fract((w.x + 0.2 * mod(course, 2.0)) / 0.5), 0.06);
    vec3 bricks = brick * (0.9 + 0.15 * hash(vec2(floor(w.x / 0.5), course))) *
                  (1.0 - 0.2 * clamp(joint, 0.0, 1.0) * d);
    if (vSize.x < 4.0) {
        // A chimney.
        float soot = smoothstep(3.0, 0.0, top);
        float band = step(abs(top - 4.5), 0.35);
        return Paint(mix(bricks * (1.0 - 0.3 * band), vec3(0.12), soot * 0.85), 0.0, 0.0,
                     vec3(0.0));
    }
    if (top < 0.6) return Paint(brick * 0.72, 0.0, 0.0, vec3(0.0));
    bool end = abs(vLocalNormal.x) > 0.5;
    if (end && abs(vLocal.z) < 2.4 && w.y < 4.6) {
        float slat = step(0.5, fract(w.y / 0.3)) * d;
        return Paint(vec3(0.3, 0.33, 0.34) * (0.9 + 0.1 * slat), 0.1, 0.0, vec3(0.0));
    }
    vec2 cell = vec2(w.x / 4.0, 0.0);
    float f = fract(cell.x);
    if (f > 0.2 && f < 0.8 && w.y > 2.6 && top > 1.4) {
        vec2 pane = vec2(f * 6.0, w.y / 0.9);
        if (fract(pane.x) < 0.1 || fract(pane.y) < 0.1) return Paint(brick * 0.35, 0.0, 0.0, vec3(0.0));
        float lit = step(0.55, hash(vec2(floor(cell.x), vSize.x)));
        vec3 glass = mix(vec3(0.28, 0.33, 0.33), vec3(0.45, 0.5, 0.48), hash(floor(pane)));
        return Paint(glass, 0.4, 0.2, vec3(1.0, 0.86, 0.58) * lit * uLights * 0.75);
    }
    return Paint(bricks, 0.0, 0.0, vec3(0.0));
}

// Rock in layers, cracked, with grass on what lies flat enough to hold it.
vec3 rockFace(vec3 stone) {
    float d = detail();
    float layer = noise(vec2(vWorld.y * 1.4, (vWorld.x + vWorld.z) * 0.05));
    float crack = smoothstep(0.72, 0.8, noise(vWorld.xz * 0.7 + vWorld.y * 1.9)) * d;
    vec3 c = stone * (0.78 + 0.34 * layer) * (1.0 - 0.35 * crack);
    vec3 n = normalize(vNormal);
    float grassy = smoothstep(0.45, 0.75, n.y) *
                   smoothstep(0.35, 0.55, noise(vWorld.xz * 0.35 + 3.0));
    return mix(c, uGroundColour * (0.8 + 0.25 * noise(vWorld.xz * 1.3)), grassy);
}

// Asphalt alone, the same wherever it is: patches laid where roads meet match both roads.
vec3 asphalt(vec3 c) {
    float grain = noise(vWorld.xz * 2.1) * detail() + noise(vWorld.xz / 9.0);
    return c * (0.88 + 0.12 * grain);
}

// Paint on the road, worn.
vec3 worn(vec3 paint) { return paint * (0.86 + 0.14 * noise(vWorld.xz * 3.0)); }

// A zebra crossing: white bars along the road over asphalt.
vec3 crossing(vec3 c) {
    float across = vLocal.x + 0.5 * vSize.x;
    bool bar = fract(across / 1.0) < 0.5 && across > 0.25 && across < vSize.x - 0.25;
    return bar ? worn(vec3(0.9)) : asphalt(c);
}

// Water: a few running waves bend the light; the sky and the sun mirrored more the lower the
// look, the deep green-blue seen looking down.
vec3 water(vec3 deep) {
    vec2 p = vWorld.xz;
    float t = uTime;
    vec2 g = vec2(0.8, 0.6) * cos(dot(p, vec2(0.8, 0.6)) * 0.9 + t * 1.3) * 0.07;
    g += vec2(-0.5, 0.85) * cos(dot(p, vec2(-0.5, 0.85)) * 1.7 + t * 1.9) * 0.045;
    g += vec2(0.95, -0.3) * cos(dot(p, vec2(0.95, -0.3)) * 3.3 + t * 2.7) * 0.03 * detail();
    vec3 n = normalize(vec3(-g.x, 1.0, -g.y));
    vec3 toEye = normalize(uEye - vWorld);
    float facing = max(dot(n, toEye), 0.0);
    float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
    float sun = max(dot(n, -uSunDirection), 0.0) * sunLight(vec3(0.0, 1.0, 0.0));
    vec3 body = deep * (uAmbient * 1.1 + uSunColour * sun * 0.4);
    vec3 c = mix(body, skyIn(reflect(-toEye, n)), clamp(fresnel, 0.0, 0.85));
    vec3 halfway = normalize(toEye - uSunDirection);
    return c + uSunColour * sun * pow(max(dot(n, halfway), 0.0), 120.0) * 1.6;
}

// Asphalt, worn darker where wheels run, with white edge lines and a dashed centre line.
vec3 road(vec3 asphalt) {
    float d = detail();
    float halfWidth = 0.5 * vSize.x;
    float across = abs(vLocal.x);
    float grain = noise(vWorld.xz * 2.1) * d + noise(vWorld.xz / 9.0);
    vec3 ground = asphalt * (0.88 + 0.12 * grain);
    float wheel = abs(across - 0.5 * halfWidth);
    ground *= 1.0 - 0.07 * (1.0 - smoothstep(0.4, 1.2, abs(wheel - 0.8)));
    float wear = 0.88 + 0.12 * noise(vWorld.xz * 3.0);
    if (abs(across - (halfWidth - 0.45)) < 0.12) return vec3(0.9) * wear;
    if (across < 0.1 && fract(vLocal.z / 6.0) < 0.5) return vec3(0.95, 0.83, 0.32) * wear;
    return ground;
}

// The pavement beside a road: a kerb of long stones along the road's edge, then slabs.
vec3 pavement(vec3 stone) {
    float across = abs(vLocal.x) - (0.5 * vSize.x - 3.0);
    if (across < 0.32) {
        float joint = step(fract(vLocal.z / 1.2), 0.04);
        return stone * (across < 0.06 ? 0.7 : 1.18 - 0.25 * joint);
    }
    vec2 slab = vec2(across / 1.1, vLocal.z / 1.1);
    vec2 f = fract(slab);
    float joint = step(min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y)), 0.04) * detail();
    return stone * (0.92 + 0.12 * hash(floor(slab))) * (1.0 - 0.25 * joint);
}

// Grass with lighter and darker stretches, and patches of bare earth.
vec3 grassland(vec3 grass) {
    float d = detail();
    float broad = noise(vWorld.xz / 14.0);
    float fine = noise(vWorld.xz * 1.7);
    vec3 c = grass * (0.86 + 0.22 * broad + 0.1 * (fine - 0.5) * d);
    // Bare earth only on green ground, not on a floor of concrete.
    float green = clamp((grass.g - max(grass.r, grass.b)) * 6.0, 0.0, 1.0);
    float earth = smoothstep(0.66, 0.74, noise(vWorld.xz / 31.0 + 7.0)) * green;
    return mix(c, vec3(0.5, 0.42, 0.3) * (0.85 + 0.2 * fine), earth * 0.8);
}

// A windscreen hit hard: lines of cracks running out from where it broke.
Paint crackedGlass(vec3 glass) {
    vec2 p = vLocal.xy / max(vSize.xy, vec2(0.01)) - vec2(0.18, 0.1);
    float ray = fract(atan(p.y, p.x) * 1.43 + 0.02 * length(p) * 9.0);
    float line = step(ray, 0.05) + step(abs(fract(length(p) * 5.0) - 0.5), 0.03);
    return Paint(mix(glass * 1.3, vec3(0.85), clamp(line, 0.0, 1.0) * 0.8), 0.7, 0.35,
                 vec3(0.0));
}

// A polished concrete floor: large slabs a little apart in tone, with thin dull joints.
Paint polishedFloor(vec3 concrete) {
    vec2 slab = vWorld.xz / 3.0;
    vec2 f = fract(slab);
    float joint = step(min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y)), 0.012) * detail();
    float tone = 0.95 + 0.08 * hash(floor(slab)) + 0.06 * (noise(vWorld.xz * 0.7) - 0.5);
    return Paint(concrete * tone * (1.0 - 0.3 * joint), 0.85 * (1.0 - joint), 0.4, vec3(0.0));
}

// How much of the sun reaches here: four filtered looks into the shadow map for a soft edge,
// fading out towards the end of the shadowed distance.
float sunLight(vec3 n) {
#if SHADOWS
    // Moved off the surface along its normal by a texel or so, against shadow acne.
    vec3 p = (uShadowMatrix * vec4(vWorld + n * uShadow.y * 1.5, 1.0)).xyz;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float t = uShadow.z * 0.75;
    float lit = texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
                texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0));
    float edge = max(abs(p.x - 0.5), abs(p.y - 0.5));
    return mix(0.25 * lit, 1.0, smoothstep(0.42, 0.5, edge));
#else
    return 1.0;
#endif
}

void main() {
    // Built once per surface (SURFACE) and with or without shadows (SHADOWS): a software
    // rasteriser runs every arm of a branch for every pixel, so each program keeps only its own.
    const int surface = SURFACE;
#if MIRRORED
    // Mirrored, only what stands above the floor shows, and not the floor itself. Only here:
    // a program that may discard is shaded whole for every pixel, hidden or not.
    if (surface == kFloor || vWorld.y < uMirrorHeight - 0.02) discard;
#endif
    if (surface == kGlow) {
        // Added to what is under it: brightest under the lamp, gone at the rim.
        float r = length(vLocal.xz / (0.5 * vSize.xz));
        float pool = pow(clamp(1.0 - r, 0.0, 1.0), 1.8);
        float fade = 1.0 - smoothstep(uFog.x, uFog.y, distance(vWorld, uEye));
        fragColour = vec4(vColour.rgb * (0.55 * pool * fade) * kViewEncode, 1.0);
        return;
    }
    if (surface == kWater) {
        float fogged = smoothstep(uFog.x, uFog.y, distance(vWorld, uEye));
        fragColour = vec4(mix(water(vColour.rgb), uFogColour, fogged) * kViewEncode, 1.0);
        return;
    }
    Paint m = Paint(vColour.rgb, 0.0, 0.0, vec3(0.0));
    if (surface == kBuilding) m = building(vColour.rgb);
    else if (surface == kRoof) m = roof(vColour.rgb);
    else if (surface == kHouse) m = house(vColour.rgb);
    else if (surface == kShed) m = shed(vColour.rgb);
    else if (surface == kHall) m = hall(vColour.rgb);
    else if (surface == kRock) m.colour = rockFace(vColour.rgb);
    else if (surface == kAsphalt) m.colour = asphalt(vColour.rgb);
    else if (surface == kCrossing) m.colour = crossing(vColour.rgb);
    else if (surface == kMarking) m.colour = worn(vColour.rgb);
    else if (surface == kRoad) m.colour = road(vColour.rgb);
    else if (surface == kPavement) m.colour = pavement(vColour.rgb);
    else if (surface == kGround) m.colour = grassland(vColour.rgb);
    else if (surface == kPaint) m = Paint(vColour.rgb, 1.0, 0.12, vec3(0.0));
    else if (surface == kGlass) m = Paint(vColour.rgb, 1.0, 0.6, vec3(0.0));
    else if (surface == kCrackedGlass) m = crackedGlass(vColour.rgb);
    else if (surface == kFloor) m = polishedFloor(vColour.rgb);
    vec3 n = normalize(vNormal);
    vec3 lit = m.colour;
    if (surface != kEmissive) {
        // Light from the sky above and bounced off the ground below; darker where a wall
        // meets the ground.
        vec3 sky = uAmbient * 1.12;
        vec3 bounce = uAmbient * 0.5 + uGroundColour * 0.22;
        float occlusion = abs(n.y) < 0.5 ? mix(0.62, 1.0, smoothstep(0.0, 1.6, vWorld.y)) : 1.0;
        vec3 ambient = mix(bounce, sky, 0.5 + 0.5 * n.y) * occlusion;
        float sun = max(dot(n, -uSunDirection), 0.0);
        if (sun > 0.0) sun *= sunLight(n);
        lit = m.colour * (ambient + uSunColour * sun);
        if (m.gloss > 0.0) {
            vec3 toEye = normalize(uEye - vWorld);
            float facing = max(dot(n, toEye), 0.0);
            float fresnel = m.mirror + (1.0 - m.mirror) * pow(1.0 - facing, 5.0) * 0.6;
            vec3 mirrored = skyIn(reflect(-toEye, n));
            if (surface == kFloor && uReflectionSize.z > 0.5)
                mirrored = texture(uReflection, gl_FragCoord.xy * uReflectionSize.xy).rgb / kViewEncode;
            lit = mix(lit, mirrored * occlusion, fresnel * m.gloss);
            vec3 halfway = normalize(toEye - uSunDirection);
            lit += uSunColour * (sun * m.gloss * 0.9 * pow(max(dot(n, halfway), 0.0), 60.0));
        }
        lit += m.glow;
    }
    float fog = smoothstep(uFog.x, uFog.y, distance(vWorld, uEye));
    fragColour = vec4(mix(lit, uFogColour, fog) * kViewEncode, 1.0);
}
)";

// The view ray's ends at the near and far planes are linear in the picture's coordinates, so
// they are worked out at the corners and interpolated, not multiplied out for every pixel.
// The sun's view: depth only.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iColumn0;
layout(location = 3) in vec4 iColumn1;
layout(location = 4) in vec4 iColumn2;
layout(location = 5) in vec4 iColumn3;
layout(location = 6) in vec3 iSize;
uniform mat4 uViewProjection;
void main() {
    mat4 placement = mat4(iColumn0, iColumn1, iColumn2, iColumn3);
    gl_Position = uViewProjection * (placement * vec4(aPosition * iSize, 1.0));
}
)";

// The colour goes nowhere, because the shadow framebuffer has no colour attachment; the depth
// written by the rasteriser is the whole result.
const char* kDepthFragment = R"(
out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

// Makes one triangle from the vertex number alone, with no vertex buffer: numbers 0, 1 and 2 give
// corners (0,0), (2,0) and (0,2), which become (-1,-1), (3,-1) and (-1,3). That covers the whole
// picture with no diagonal seam, and the parts sticking out are clipped.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec2 vNdc;
out vec4 vNear;
out vec4 vFar;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    vNear = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vFar = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    gl_Position = vec4(vNdc, 0.999, 1.0);
}
)";

// The division by w has to wait until here, since only the undivided points interpolate linearly.
// The 0.55 curve is the same as in the mesh shader's skyIn, so a mirrored sky matches the one
// behind it. Without a camera there is no ray to follow, and the gradient runs with picture
// height: 0 at the bottom edge, 1 at the top.
const char* kSkyFragment = R"(
in vec2 vNdc;
in vec4 vNear;
in vec4 vFar;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uHasCamera;
out vec4 fragColour;
const float kViewEncode = 0.5;
void main() {
    vec3 direction = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    float up = uHasCamera > 0.5 ? clamp(direction.y, 0.0, 1.0) : 0.5 * (vNdc.y + 1.0);
    fragColour = vec4(mix(uSkyHorizon, uSkyTop, pow(up, 0.55)) * kViewEncode, 1.0);
}
)";

// glUniform3f writes to the program in use, not to `p`, so `p` must have been made current before
// this is called.
void setVec3(const GlProgram& p, const char* name, const Vec3& v) {
    glUniform3f(p.uniform(name), v.x, v.y, v.z);
}

}  // namespace

// Needs the GL context that made these objects to be current still. Names that are zero are
// skipped.
SceneRenderer::~SceneRenderer() {
    auto release = [](Batch& b) {
        if (b.vao) glDeleteVertexArrays(1, &b.vao);
        if (b.vertices) glDeleteBuffers(1, &b.vertices);
        if (b.indices) glDeleteBuffers(1, &b.indices);
        if (b.instances) glDeleteBuffers(1, &b.instances);
    };
    for (Batch& b : batches_) release(b);
    release(ground_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    releaseShadowMap();
}

// Puts every handle back to zero, so a second call does nothing. The zero size matters as well: it
// differs from any resolution that drawShadows accepts, so the next shadow pass builds a new map.
void SceneRenderer::releaseShadowMap() {
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    shadowTexture_ = shadowFbo_ = 0;
    shadowMapSize_ = 0;
}

// Only stores the wishes and touches no GL, so it may be called without a current context. A
// resolution of 0 turns shadows off; a changed one takes effect in the next drawShadows, which
// sees that the map's size differs. A distance under 1 is raised to 1, which keeps the fitted
// slice from having no depth.
void SceneRenderer::setShadows(int resolution, float distance) {
    shadowResolution_ = std::clamp(resolution, 0, 4096);
    shadowDistance_ = std::max(distance, 1.0f);
}

// Returns the number of draw calls, 0 when there is no camera or shadows are off. It leaves
// framebuffer 0 bound, so a caller that paints into another target must bind that target
// afterwards.
int SceneRenderer::drawShadows(const DrawList& list) {
    // Cleared before any early return: a pass that stops halfway then leaves the mesh programs on
    // their unshadowed variants instead of reading an old map.
    shadowsDrawn_ = false;
    if (!list.hasCamera || shadowResolution_ <= 0) return 0;
    // The texture and framebuffer are kept from frame to frame and rebuilt only when the wanted
    // size differs from the built one.
    if (shadowMapSize_ != shadowResolution_) {
        releaseShadowMap();
        // Compared as it is read, and filtered: each look is already a 2 x 2 soft edge.
        shadowTexture_ = makeLinearTexture(GL_DEPTH_COMPONENT24, shadowResolution_,
                                           shadowResolution_, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
        // These settings apply to the bound texture, so makeLinearTexture has to leave its new
        // texture bound. Without the compare mode a sampler2DShadow lookup has undefined results;
        // with it, a lookup gives the share of samples whose stored depth is at or beyond the
        // tested one, 1 being fully lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_,
                               0);
        // With depth as the only attachment, colour is switched off for both drawing and reading;
        // some GL versions report the framebuffer as incomplete otherwise.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Unbound before the result is looked at, so the failure path also ends on the default
        // framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            // No shadows rather than no picture.
            releaseShadowMap();
            // Setting the wish to 0 keeps a machine that cannot make the map from trying again
            // each frame. A later setShadows with a resolution above 0 allows another attempt.
            shadowResolution_ = 0;
            return 0;
        }
        // Recorded only after the framebuffer proved complete, so a non-zero size means that the
        // map can be used.
        shadowMapSize_ = shadowResolution_;
    }
    // A copy of the camera's slice, cut to the shadowed stretch. Shadows never reach past the far
    // plane: a shadow distance of 80 with a far clip of 50 fits the map to 50. A shorter slice
    // spreads the same texels over less ground and gives sharper edges.
    ViewSlice slice = list.view;
    slice.distance = std::min(shadowDistance_, list.farClip);
    shadowFit_ = ShadowFit::fit(slice, list.sunDirection, shadowMapSize_, 60.0f);

    // The pass sets each state it relies on, whatever was drawn before it. The viewport becomes
    // the map's size, which is harmless to the later passes because clearTarget sets its own.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowMapSize_, shadowMapSize_);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Must be on before the clear: glClear leaves the depth buffer alone while depth writes are
    // masked, and the last frame's casters would stay in the map.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a face write depth, so neither the winding nor the side turned to the sun
    // decides whether a part casts a shadow.
    glDisable(GL_CULL_FACE);
    // Pushed away from the sun a little: lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The first number scales with how steeply a face slopes away in the sun's view, the second
    // adds two of the smallest depth steps. Grazing faces, where depth changes most across one
    // texel, are thus pushed furthest.
    glPolygonOffset(1.5f, 2.0f);
    depth_.use();
    glUniformMatrix4fv(depth_.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(shadowFit_.viewProjection));
    int calls = 0;
    // One draw per shape is enough here, because a single depth program serves all surfaces and no
    // sorting is needed.
    for (int shape = 0; shape < kPrimitiveCount; ++shape) {
        // Flat things on the ground (roads, markings) cast nothing worth a draw.
        if (static_cast<MeshShape>(shape) == MeshShape::Plane) continue;
        // What the camera sees and what casts into its view from beside it, in one draw.
        const auto index = static_cast<std::size_t>(shape);
        // Points straight at the list's own data when no extra casters exist, which saves a copy.
        // The pointer moves to the scratch vector only once that has been filled, as growing it
        // could move its storage.
        const std::vector<float>* data = &list.instances[index];
        if (!list.casters[index].empty()) {
            // A member rather than a local vector, so its capacity is reused by the next shape and
            // the next frame. The list itself is const and stays untouched.
            casterScratch_.assign(data->begin(), data->end());
            casterScratch_.insert(casterScratch_.end(), list.casters[index].begin(),
                                  list.casters[index].end());
            data = &casterScratch_;
        }
        // Skips shapes with neither visible parts nor casters.
        if (data->empty()) continue;
        Batch& batch = batches_[index];
        glBindVertexArray(batch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
        upload(*data);
        // The vector's length is in floats, so it is divided by the floats of one instance: with
        // the 23 that groundInstance_ spells out, 46 floats are 2 instances. The attribute
        // pointers must start at instance 0, which drawParts restores after its runs.
        drawInstances(batch, static_cast<GLsizei>(data->size() / DrawList::kFloatsPerInstance));
        ++calls;
    }
    glBindVertexArray(0);
    // The offset is switched off again, or it would push the depths of the camera's own view away
    // too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Set last, when the map and shadowFit_ belong to the same frame. From here on useMesh picks
    // the variants that sample the map.
    shadowsDrawn_ = true;
    return calls;
}

// Regroups one shape's instances so that each surface forms a single unbroken run, with `first`
// and `count` in instances, not floats. Surfaces 2, 0, 2, 1 give the order 1, 3, 0, 2 and the runs
// (0, first 0, count 1), (1, first 1, count 1), (2, first 2, count 2). The regrouped floats go to
// sorted_, which must be uploaded for the runs to fit. Both that and the returned reference are
// overwritten by the next call.
const std::vector<SceneRenderer::SurfaceRun>& SceneRenderer::sortBySurface(
    const std::vector<float>& data) {
    constexpr std::size_t kStride = DrawList::kFloatsPerInstance;
    // The surface number is the last float of an instance, travelling as the fourth component of
    // its colour.
    constexpr std::size_t kSurfaceAt = kStride - 1;
    const std::size_t count = data.size() / kStride;
    // Indices are sorted rather than whole instances, so each block of floats is copied just once,
    // to its final place.
    order_.resize(count);
    for (std::size_t i = 0; i < count; ++i) order_[i] = static_cast<std::uint32_t>(i);
    auto surfaceOf = [&](std::uint32_t i) {
        // The number is stored as a float, so it is rounded: 2.9999 becomes 3, where a plain cast
        // would give 2.
        return static_cast<int>(std::lround(data[i * kStride + kSurfaceAt]));
    };
    // Stable: parts of one surface keep the order they were listed in.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return surfaceOf(a) < surfaceOf(b); });
    // sorted_, order_ and runs_ are members that keep their capacity, so a scene of steady size
    // stops allocating after the first frames.
    sorted_.resize(data.size());
    runs_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t from = order_[i];
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from * kStride), kStride,
                    sorted_.begin() + static_cast<std::ptrdiff_t>(i * kStride));
        const int surface = surfaceOf(from);
        // As the order is sorted, a change of surface means that the previous one is finished. A
        // new run starts with count 0 because the line below counts its first instance too. Empty
        // input leaves no runs at all.
        if (runs_.empty() || runs_.back().surface != surface)
            runs_.push_back({surface, static_cast<GLint>(i), 0});
        ++runs_.back().count;
    }
    return runs_;
}

// glDrawElementsInstanced starts reading per-instance data where the pointers point, so a run
// further into the buffer is reached by moving all six pointers. The batch's vertex array and its
// instance buffer must both be bound, as the vertex array records them. With 23 floats an instance
// takes 92 bytes: for `first` = 2 the base is 184, and the colour, 19 floats in, starts at byte
// 260.
void SceneRenderer::pointInstancesAt(GLint first) {
    constexpr GLsizei kStride = DrawList::kFloatsPerInstance * sizeof(float);
    const std::size_t base = static_cast<std::size_t>(first) * static_cast<std::size_t>(kStride);
    auto attribute = [&](GLuint location, GLint count, int offsetFloats) {
        glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(
                                  base + static_cast<std::size_t>(offsetFloats) * sizeof(float)));
    };
    // A 4 x 4 matrix does not fit one attribute, so its columns take locations 2 to 5, four floats
    // each, at offsets 0, 4, 8 and 12.
    for (GLuint column = 0; column < 4; ++column)
        attribute(2 + column, 4, static_cast<int>(column) * 4);
    // After the 16 matrix floats come three for the size, then four for the colour and surface
    // number. This layout, the one written into groundInstance_ and the locations in both vertex
    // shaders have to change together.
    attribute(6, 3, 16);
    attribute(7, 4, 19);
}

// Packs the three choices into one number without overlap: surface 3 with shadows, not mirrored,
// gives (3 * 2 + 1) * 2 + 0 = 14, and its mirrored twin gives 15.
int SceneRenderer::meshKey(int surface, bool shadows, bool mirrored) {
    return (surface * 2 + (shadows ? 1 : 0)) * 2 + (mirrored ? 1 : 0);
}

// Returns the cached variant, or builds it on first request, and gives null if it does not
// compile. `error` is filled by the attempt that fails; later requests for the same key return
// null without writing to it. A new program is left in use, so callers should not count on the
// earlier one still being current.
GlProgram* SceneRenderer::meshProgram(int surface, bool shadows, bool mirrored,
                                      std::string& error) {
    const int key = meshKey(surface, shadows, mirrored);
    auto found = meshes_.find(key);
    if (found != meshes_.end()) return found->second.program ? &*found->second.program : nullptr;
    // The entry is made before the build on purpose of the lookup above: if the build fails, it
    // stays without a program, and the surface is not compiled again for each draw of each frame.
    MeshVariant& variant = meshes_[key];
    // The caller's prefix goes first because GLSL wants a #version line ahead of everything but
    // comments and blanks. Each define sits on its own line, and the flags are written as 0 or 1
    // because the shader tests them with #if. Only the ground's variant is moved to the far plane.
    const std::string prefix = glslPrefix_ + "#define SURFACE " + std::to_string(surface) +
                               "\n#define SHADOWS " + (shadows ? "1" : "0") +
                               "\n#define ON_FAR_PLANE " + (surface == kGroundSurface ? "1" : "0") +
                               "\n#define MIRRORED " + (mirrored ? "1" : "0") + "\n";
    auto program = std::make_unique<GlProgram>();
    if (!program->build(prefix.c_str(), kMeshVertex, kMeshFragment, error)) return nullptr;
    // A program must be in use to take uniforms. The texture units never change, so they are set
    // once here: unit 1 for the shadow map, 2 for the reflection. Left at their default, both
    // samplers would point at unit 0, and GL refuses to draw with two sampler types on one unit.
    program->use();
    glUniform1i(program->uniform("uShadowMap"), 1);
    glUniform1i(program->uniform("uReflection"), 2);
    variant.program = std::move(program);
    return &*variant.program;
}

// Makes the right variant current for the pass being drawn and sees that its uniforms belong to
// this frame. It picks by shadowsDrawn_ and mirroring_, so these must hold still between raising
// frame_ and the last draw of a pass. On false nothing should be drawn, since another program may
// be current.
bool SceneRenderer::useMesh(int surface, const DrawList& list) {
    std::string error;
    GlProgram* program = meshProgram(surface, shadowsDrawn_, mirroring_, error);
    // A program that does not build leaves its surface out rather than the whole picture.
    if (!program) return false;
    program->use();
    // meshProgram has already made this entry, so the lookup finds it and adds nothing.
    MeshVariant& variant = meshes_[meshKey(surface, shadowsDrawn_, mirroring_)];
    // Uniform values stay with a program, so a variant used by several shapes in one pass needs
    // them sent just once. Both draw and drawReflection raise frame_, which makes every variant
    // stale for the new pass.
    if (variant.frame != frame_) {
        setLookUniforms(*program, list);
        variant.frame = frame_;
    }
    return true;
}

// Builds the vertex array that ties a shape's fixed corners to a buffer for its instances, which
// stays empty until upload fills it. The indices are 16 bits wide, so a shape may have at most
// 65536 distinct corners, and drawInstances must name the same type.
void SceneRenderer::makeBatch(Batch& batch, MeshShape shape) {
    // Indexed: a software rasteriser shades each shared corner once, not once per triangle.
    const IndexedPrimitive mesh = indexTriangles(primitiveTriangles(shape));
    batch.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &batch.vao);
    glBindVertexArray(batch.vao);
    glGenBuffers(1, &batch.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &batch.indices);
    // This binding is stored in the vertex array, which therefore has to be bound already.
    // Unbinding the index buffer while it still is would strip the batch of its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Six floats a corner: three of position, then three of normal, which starts 12 bytes in.
    constexpr GLsizei kVertexStride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertexStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));

    glGenBuffers(1, &batch.instances);
    // Bound after the corner attributes are set and before pointInstancesAt below, because each
    // attribute remembers the array buffer bound at the moment its pointer is set.
    glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
    for (GLuint location = 2; location <= 7; ++location) {
        glEnableVertexAttribArray(location);
        // A divisor of 1 moves the attribute on once per instance; with the default 0 it would
        // move on with each corner.
        glVertexAttribDivisor(location, 1);
    }
    pointInstancesAt(0);
    // Unbound at the end, so that buffer work done elsewhere cannot change this batch by accident.
    glBindVertexArray(0);
}

// Needs a current GL context and must return true before anything is drawn. It stops at the first
// failure with the reason in `error`. The remaining surface variants are compiled when a frame
// first shows them.
bool SceneRenderer::init(const char* glslPrefix, std::string& error) {
    // Kept as a string of its own, because variants are still being built long after this call
    // returns.
    glslPrefix_ = glslPrefix;
    // The plainest program at once, with and without shadows: a fault in the shared source
    // is reported here rather than first seen mid-level.
    if (!meshProgram(0, false, false, error) || !meshProgram(0, true, false, error)) return false;
    if (!sky_.build(glslPrefix, kSkyVertex, kSkyFragment, error)) return false;
    if (!depth_.build(glslPrefix, kDepthVertex, kDepthFragment, error)) return false;
    // A shape's enum value is its index here, in the list's instances and in its casters, so the
    // three must stay in the same order.
    for (int shape = 0; shape < kPrimitiveCount; ++shape)
        makeBatch(batches_[static_cast<std::size_t>(shape)], static_cast<MeshShape>(shape));
    // The ground has a batch to itself although it is a plane too; its single instance then does
    // not overwrite the buffer of the scene's planes.
    makeBatch(ground_, MeshShape::Plane);
    // The sky reads no attributes, but a core profile still refuses to draw with no vertex array
    // bound.
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

// Draws `count` instances from wherever the batch's pointers stand. The batch's vertex array must
// be bound by the caller, and the null is an offset of 0 into its index buffer.
void SceneRenderer::drawInstances(const Batch& batch, GLsizei count) {
    glDrawElementsInstanced(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
}

// Writes to whatever is bound to GL_ARRAY_BUFFER, so the batch's instance buffer has to be bound
// first. The attribute pointers refer to the buffer's name and stay valid although its storage is
// replaced.
void SceneRenderer::upload(const std::vector<float>& data) {
    // A fresh store each frame: the driver need not wait for the last frame's draws to end.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
}

// Sends everything that is the same for all parts of a pass. `mesh` must be in use, and the caller
// must have settled reflectionSize_, mirroring_ and shadowsDrawn_ before.
void SceneRenderer::setLookUniforms(const GlProgram& mesh, const DrawList& list) {
    glm::mat4 viewProjection = list.viewProjection;
    Vec3 eye = list.eye;
    if (mirroring_) {
        // The world turned upside down about the floor's top, seen from the eye's mirror
        // image: its light and shadows stay where they are.
        glm::mat4 flip(1.0f);
        // Together with the next line this maps y to 2h - y: with the floor at h = 1, a point at 3
        // lands at -1 and the floor stays put. The flip sits to the right of the view matrix, so
        // it acts on world positions first.
        flip[1][1] = -1.0f;
        flip[3][1] = 2.0f * list.mirrorHeight;
        viewProjection = viewProjection * flip;
        // The shader still sees unflipped world positions, so the eye is moved instead. Distances
        // for fog and angles for gloss then come out as if the world had been mirrored.
        eye.y = 2.0f * list.mirrorHeight - eye.y;
    }
    glUniformMatrix4fv(mesh.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform1f(mesh.uniform("uMirrorHeight"), list.mirrorHeight);
    glUniform3f(mesh.uniform("uReflectionSize"), reflectionSize_.x, reflectionSize_.y,
                reflectionSize_.z);
    setVec3(mesh, "uSunDirection", list.sunDirection);
    setVec3(mesh, "uSunColour", list.sunColour);
    setVec3(mesh, "uAmbient", list.ambient);
    // Fog takes the horizon's colour, so distant parts fade into the sky behind them without an
    // edge.
    setVec3(mesh, "uFogColour", list.skyHorizon);
    setVec3(mesh, "uEye", eye);
    // Fog is none up to the first distance and complete from the second.
    glUniform2f(mesh.uniform("uFog"), list.fogStart, list.fogEnd);
    setVec3(mesh, "uGroundColour", list.groundColour);
    setVec3(mesh, "uSkyTop", list.skyTop);
    glUniform1f(mesh.uniform("uLights"), list.lights);
    glUniform1f(mesh.uniform("uTime"), list.time);
    // Shadow map coordinates in 0..1 rather than the sun's clip space.
    glm::mat4 toMap = glm::mat4(0.5f);
    // Halves each coordinate and adds 0.5, so -1 becomes 0, 0 becomes 0.5 and 1 becomes 1; depth
    // is treated the same way. The shader uses the result without dividing by w, which relies on
    // the sun's projection leaving w at 1.
    toMap[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    toMap = toMap * shadowFit_.viewProjection;
    glUniformMatrix4fv(mesh.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(toMap));
    // The shader steps off the surface by 1.5 times the second value against self-shadowing. The
    // third is one texel in map coordinates, 1/2048 for a map of 2048, and spaces the four
    // lookups; it is 0 when no map exists, which avoids dividing by zero.
    glUniform3f(mesh.uniform("uShadow"), shadowsDrawn_ ? 1.0f : 0.0f, shadowFit_.texelSize,
                shadowMapSize_ > 0 ? 1.0f / static_cast<float>(shadowMapSize_) : 0.0f);
    // The map goes on unit 1, as set when the program was built, and nothing is bound there for an
    // unshadowed pass. Unit 0 is made active again so that texture calls elsewhere land where they
    // expect.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsDrawn_ ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
}

// Draws the scene's parts for both the plain and the mirrored view and returns the draw calls
// made, one for each surface present in each shape. Depth test, winding, culled side and a raised
// frame_ are the caller's business. Culling is left as the last drawn shape wanted it.
int SceneRenderer::drawParts(const DrawList& list) {
    int calls = 0;
    for (int shape = 0; shape < kPrimitiveCount; ++shape) {
        const auto& data = list.instances[static_cast<std::size_t>(shape)];
        if (data.empty()) continue;
        Batch& batch = batches_[static_cast<std::size_t>(shape)];
        glBindVertexArray(batch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
        // The reference and sorted_ belong to this shape only until the next turn of the loop, so
        // both are used up before then. The upload also replaces what the shadow pass put in this
        // buffer, casters outside the view included.
        const std::vector<SurfaceRun>& runs = sortBySurface(data);
        upload(sorted_);
        // Planes are seen from below too (a ramp's underside): no culling for them.
        if (static_cast<MeshShape>(shape) == MeshShape::Plane)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // A surface whose program failed is passed over, and the runs after it still draw, because
        // each sets its own starting point.
        for (const SurfaceRun& run : runs) {
            if (!useMesh(run.surface, list)) continue;
            pointInstancesAt(run.first);
            drawInstances(batch, run.count);
            ++calls;
        }
        // The vertex array remembers the last run's offset. The shadow pass and the glows draw
        // from this batch without setting pointers, so they need it back at the first instance.
        pointInstancesAt(0);
    }
    return calls;
}

// Prepares whichever framebuffer the caller has bound. Depth writes must be on, or the clear would
// skip the depth buffer, and the factor 0.5 has to stay equal to kViewEncode in the shaders.
void SceneRenderer::clearTarget(const DrawList& list, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The horizon's colour, at the half of the light the view keeps.
    glClearColor(0.5f * list.skyHorizon.x, 0.5f * list.skyHorizon.y, 0.5f * list.skyHorizon.z,
                 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Paints what the floor mirrors into the bound framebuffer, whose texture is then handed to draw
// as `reflection`. Sky, ground and glows are left out, so the horizon's colour fills the gaps.
// Flags changed for this pass are put back, as draw depends on them.
int SceneRenderer::drawReflection(const DrawList& list, int width, int height) {
    // Comes before the early return, so that the target holds the plain horizon colour and not an
    // old picture when there is nothing to mirror.
    clearTarget(list, width, height);
    if (!list.hasCamera || !list.mirror) return 0;
    // Its own frame of uniforms, mirrored; shadows would hardly show in a blurred mirror image.
    ++frame_;
    // Selects the MIRRORED variants, which discard what lies under the floor, and makes
    // setLookUniforms flip the view.
    mirroring_ = true;
    reflectionSize_ = Vec3(0.0f);
    // Remembered because drawShadows set it for the whole frame and draw still needs the true
    // value.
    const bool shadows = shadowsDrawn_;
    shadowsDrawn_ = false;
    glActiveTexture(GL_TEXTURE2);
    // The texture for unit 2 may be the very one being painted, and GL leaves reading a texture
    // while drawing into it undefined.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glCullFace(GL_BACK);
    // A mirror image winds the other way round.
    glFrontFace(GL_CCW);
    const int calls = drawParts(list);
    shadowsDrawn_ = shadows;
    mirroring_ = false;
    glBindVertexArray(0);
    // Back to the winding that the unmirrored view uses.
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return calls;
}

// Paints the view into the bound framebuffer and returns the draw calls made. `reflection` is the
// texture painted by drawReflection, or 0 to let the floor mirror the sky's gradient instead. The
// order matters: sky without depth, then parts, then the ground in the gaps, and the added light
// last.
int SceneRenderer::draw(const DrawList& list, int width, int height, GLuint reflection) {
    int calls = 0;
    // Multiplying a pixel's position by these gives 0 to 1 across the picture, so the reflection
    // may have another resolution than the view: pixel 640.5 of 1280 reads at about 0.5. A width
    // or height of 0 counts as 1 to avoid dividing by zero.
    reflectionSize_ =
        Vec3(1.0f / static_cast<float>(std::max(width, 1)),
             1.0f / static_cast<float>(std::max(height, 1)), reflection ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, reflection);
    glActiveTexture(GL_TEXTURE0);
    clearTarget(list, width, height);

    // The sky: one triangle over the whole picture, behind everything.
    glDisable(GL_DEPTH_TEST);
    // With the depth test off the sky also writes no depth, so the buffer keeps its cleared value
    // of 1 for the ground to meet. Culling must be off because the sky's triangle winds
    // counter-clockwise, which the clockwise rule used for parts would treat as a back face.
    glDisable(GL_CULL_FACE);
    sky_.use();
    // The inverse takes picture coordinates back into the world for the view rays. Without a
    // camera the identity is a mere placeholder, since the shader then ignores the ray.
    glm::mat4 inverse = list.hasCamera ? glm::inverse(list.viewProjection) : glm::mat4(1.0f);
    glUniformMatrix4fv(sky_.uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    setVec3(sky_, "uSkyTop", list.skyTop);
    setVec3(sky_, "uSkyHorizon", list.skyHorizon);
    glUniform1f(sky_.uniform("uHasCamera"), list.hasCamera ? 1.0f : 0.0f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++calls;
    // No camera means nothing to place parts by, so the picture ends with the sky gradient and a
    // count of 1.
    if (!list.hasCamera) {
        glBindVertexArray(0);
        return calls;
    }

    // A new number even after a mirrored pass of the same frame, so each variant gets this view's
    // matrix and eye.
    ++frame_;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The game's axes are left-handed: a face turned towards the eye winds clockwise.
    glFrontFace(GL_CW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    calls += drawParts(list);
    // The ground: a plane under the eye as wide as the view reaches, under everything whatever
    // its height (roads and pavements lie on it without fighting it). Drawn last at the far
    // plane's depth, it shades only the pixels nothing else has covered.
    if (list.ground && useMesh(kGroundSurface, list)) {
        // The far clip on both sides and a tenth more: with a far clip of 500 the plane is 1100
        // wide and reaches 550 each way from the eye.
        float reach = 2.2f * list.farClip;
        // One instance in the layout of pointInstancesAt: an unrotated matrix whose last column
        // moves the plane under the eye at height 0, then size, colour and surface. Moving it with
        // the eye does not make the grass slide, because its pattern is worked out from world
        // positions.
        groundInstance_ = {1,
                           0,
                           0,
                           0,
                           0,
                           1,
                           0,
                           0,
                           0,
                           0,
                           1,
                           0,
                           list.eye.x,
                           0,
                           list.eye.z,
                           1,
                           reach,
                           1,
                           reach,
                           list.groundColour.x,
                           list.groundColour.y,
                           list.groundColour.z,
                           static_cast<float>(kGroundSurface)};
        // Set anew because drawParts may have ended on a shape that switched culling off.
        glEnable(GL_CULL_FACE);
        // The vertex shader puts the ground at depth 1 exactly, the same as the cleared buffer. A
        // strict GL_LESS would reject every pixel of it, while GL_LEQUAL lets it through where no
        // part has written a nearer depth.
        glDepthFunc(GL_LEQUAL);
        glBindVertexArray(ground_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, ground_.instances);
        upload(groundInstance_);
        drawInstances(ground_, 1);
        glDepthFunc(GL_LESS);
        ++calls;
    }

    // Glows reuse the plane batch, which is free now that the scene's planes have been drawn. They
    // come last because they add light to finished pixels.
    if (!list.glows.empty() && useMesh(kGlowSurface, list)) {
        Batch& batch = batches_[static_cast<std::size_t>(MeshShape::Plane)];
        glBindVertexArray(batch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
        upload(list.glows);
        glDisable(GL_CULL_FACE);
        // Glows are tested against the parts but write no depth, so pools of light that overlap do
        // not cut each other off.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Source and target are simply added: pools giving 0.1 and 0.2 on one pixel brighten it by
        // 0.3, in either order.
        glBlendFunc(GL_ONE, GL_ONE);
        drawInstances(batch,
                      static_cast<GLsizei>(list.glows.size() / DrawList::kFloatsPerInstance));
        ++calls;
        glDisable(GL_BLEND);
        // Depth writes go back on, since a clear made with them off would leave the old depths in
        // place.
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Both textures are let go, so the next frame can draw into them again without their still
    // being bound for reading.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    return calls;
}

}  // namespace bl
