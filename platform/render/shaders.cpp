#include "platform/render/shaders.h"

namespace velmaro::render::shaders {

std::string surface_source(const char* body, bool textured) {
  return std::string("#version 300 es\n") + (textured ? "#define TEXTURED\n" : "") + body;
}

// Attributes 0-2 are the mesh's; 3-6 the instance's model matrix, 7 its texture offset, 8 and
// 9 its colour and emissive light, which the untextured program takes (a batch of it holds
// several materials) and the textured one has as uniforms.
// Light and fog are worked out per vertex and interpolated: faces are flat, so the sun's
// share is the same at every vertex of a face, and fog goes by depth along the view, which
// interpolates exactly across any face however large. Compiled twice: untextured, the lit
// colour comes from the vertex and a pixel pays only its fog; TEXTURED, a pixel pays one
// texture read, filtered as the material's sampler says. The position is invariant, computed
// alike in the depth pre-pass's program, so that the colour pass finds exactly the depth the
// pre-pass left.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec2 a_offset;
invariant gl_Position;
uniform mat4 u_view_projection;
uniform bool u_two_sided;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_camera;
uniform vec3 u_view_forward;
uniform float u_fog_start;  // view depths
uniform float u_fog_end;
out float v_fog;
#ifdef TEXTURED
uniform vec2 u_texture_scale;
uniform vec2 u_texture_metres;  // 0: the mesh's own texture coordinates
uniform vec2 u_texture_offset;
out vec3 v_light;
out vec2 v_uv;
#else
layout(location = 8) in vec3 a_color;
layout(location = 9) in vec3 a_emissive;
out vec3 v_lit;
#endif
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  // The model is rotation times scale: dividing by the squared scale turns it into the
  // inverse transpose that normals need.
  vec3 scale2 = vec3(dot(a_model0.xyz, a_model0.xyz), dot(a_model1.xyz, a_model1.xyz),
                     dot(a_model2.xyz, a_model2.xyz));
  vec3 n = normalize(mat3(model) * (a_normal / max(scale2, vec3(1e-8))));
  float facing = dot(n, -u_sun_direction);
  float sun = u_two_sided ? abs(facing) : max(facing, 0.0);
  vec3 light = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5) + u_sun_color * sun;
  v_fog = (dot(world.xyz - u_camera, u_view_forward) - u_fog_start) / (u_fog_end - u_fog_start);
#ifdef TEXTURED
  v_light = light;
  vec2 uv = a_uv * u_texture_scale;
  if (u_texture_metres.x > 0.0) {
    // Across and up the face, from its lower corner, in whole repeats of about the given
    // metres: every vertex of a face has its normal and extent, so the count is the face's.
    vec3 facing_axes = abs(a_normal);
    bool top = facing_axes.y > max(facing_axes.x, facing_axes.z);
    bool side_x = facing_axes.x > facing_axes.z;
    vec3 extent = sqrt(scale2);
    vec3 corner = a_position + 0.5;
    vec2 face = top ? extent.xz : side_x ? extent.zy : extent.xy;
    vec2 along = top ? corner.xz : side_x ? corner.zy : corner.xy;
    uv = along * max(floor(face / u_texture_metres + 0.5), vec2(1.0)) * u_texture_scale;
  }
  v_uv = uv + u_texture_offset + a_offset;
#else
  v_lit = a_color * (light + a_emissive) + a_emissive * 0.2;
#endif
  gl_Position = u_view_projection * world;
}
)";

const char* const kSurfaceFragment = R"(
precision mediump float;
in float v_fog;
uniform vec3 u_fog_color;
out vec4 o_color;
#ifdef TEXTURED
precision mediump sampler2DArray;
in vec3 v_light;
in highp vec2 v_uv;
uniform sampler2DArray u_textures;
uniform float u_layer;
uniform vec3 u_color;
uniform vec3 u_emissive;
#else
in vec3 v_lit;
#endif
void main() {
#ifdef TEXTURED
  vec3 factor = texture(u_textures, vec3(v_uv, u_layer)).rgb;
  // Texels hold half the factor on the base colour, so that marks can be brighter.
  vec3 base = min(u_color * factor * 2.0, vec3(1.0));
  vec3 lit = base * (v_light + u_emissive) + u_emissive * 0.2;
#else
  vec3 lit = v_lit;
#endif
  o_color = vec4(mix(lit, u_fog_color, clamp(v_fog, 0.0, 1.0)), 1.0);
}
)";

// The depth pre-pass: the surfaces' positions alone, computed as the surface program does.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
invariant gl_Position;
uniform mat4 u_view_projection;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  gl_Position = u_view_projection * world;
}
)";

const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
out vec4 o_color;
void main() { o_color = vec4(0.0); }
)";

// The dome's vertices carry the sky's colour along their direction; the gradient changes
// slowly, and a pixel then costs no more than writing it. Turned by the view alone, so that
// the sky stays put however far the eye moves, and put on the far plane, drawn after the
// surfaces: only pixels nothing covers are written.
const char* const kSkyVertex = R"(#version 300 es
layout(location = 0) in vec3 a_direction;
uniform mat4 u_turn_projection;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
out vec3 v_color;
void main() {
  vec3 ray = normalize(a_direction);
  float sun = pow(max(dot(ray, -u_sun_direction), 0.0), 32.0);
  v_color = mix(u_horizon, u_zenith, sqrt(clamp(ray.y, 0.0, 1.0))) + u_sun_color * 0.3 * sun;
  gl_Position = (u_turn_projection * vec4(a_direction, 1.0)).xyww;
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

// The skyline's directions, placed as the sky's.
const char* const kSkylineVertex = R"(#version 300 es
layout(location = 0) in vec3 a_direction;
uniform mat4 u_turn_projection;
void main() { gl_Position = (u_turn_projection * vec4(a_direction, 1.0)).xyww; }
)";

const char* const kSkylineFragment = R"(#version 300 es
precision mediump float;
uniform vec3 u_color;
out vec4 o_color;
void main() { o_color = vec4(u_color, 1.0); }
)";

// Attribute 0 is the quad's corner; 1 the sprite's centre and size, 2 its colour.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_center_size;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
  vec3 world = a_center_size.xyz + (u_camera_right * a_corner.x + u_camera_up * a_corner.y) * a_center_size.w;
  v_corner = a_corner * 2.0;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
  float r2 = dot(v_corner, v_corner);
  if (r2 > 1.0) discard;
  o_color = vec4(v_color.rgb, v_color.a * (1.0 - r2));
}
)";

// One triangle that covers the whole viewport, made from the vertex's index alone, so no
// buffer is bound. Texture coordinates need high precision: a medium float cannot address
// every texel of a picture more than about a thousand pixels across.
const char* const kStretchVertex = R"(#version 300 es
out highp vec2 v_uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_picture;
in highp vec2 v_uv;
out vec4 o_color;
void main() { o_color = texture(u_picture, v_uv); }
)";

}  // namespace velmaro::render::shaders
