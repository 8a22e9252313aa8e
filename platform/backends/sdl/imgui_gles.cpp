/*
 * Renders ImGui's draw lists through OpenGL ES. The constructor builds the program, uploads the
 * font atlas and records the vertex layout in a vertex array; each draw then sets the blend,
 * scissor and projection state, uploads one list at a time and issues a call per visible command.
 * Texture names travel through ImGui as its texture ids, from the constructor's SetTexID to the
 * bind in draw. A current GL context is needed throughout, the destructor included.
 */
#include "platform/backends/sdl/imgui_gles.h"

#include <imgui.h>

#include <string>

#include "platform/render/gles.h"

namespace velmaro {
namespace {

constexpr const char* kVertexShader = R"(#version 300 es
uniform mat4 projection;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
out vec2 frag_uv;
out vec4 frag_colour;
void main() {
  frag_uv = uv;
  frag_colour = colour;
  gl_Position = projection * vec4(position, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D atlas;
in vec2 frag_uv;
in vec4 frag_colour;
out vec4 out_colour;
void main() { out_colour = frag_colour * texture(atlas, frag_uv); })";

// Returns a shader the caller has to delete, or throws with the driver's log, cut to fit the
// 1024-byte buffer.
GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    throw render::RenderError(std::string("the 2D layer's shader does not compile: ") + log);
  }
  return shader;
}

}  // namespace

ImGuiGles::ImGuiGles() {
  const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // A shader still attached is only marked for deletion, so the program keeps working and GL frees
  // both shaders along with it.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  projection_location_ = glGetUniformLocation(program_, "projection");
  texture_location_ = glGetUniformLocation(program_, "atlas");

  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  ImGuiIO& io = ImGui::GetIO();
  // The pixels belong to ImGui's atlas and are not freed here; glTexImage2D copies them.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  glGenTextures(1, &font_texture_);
  glBindTexture(GL_TEXTURE_2D, font_texture_);
  // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without this the
  // texture would be incomplete and the text would not show.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_texture_)));

  glGenVertexArrays(1, &vertex_array_);
  glGenBuffers(1, &vertex_buffer_);
  glGenBuffers(1, &index_buffer_);
  // The vertex array remembers the index buffer and, for each attribute, the vertex buffer bound
  // when its pointer is set, so both buffers are bound before the pointers.
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  // Normalized, so a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
}

ImGuiGles::~ImGuiGles() {
  glDeleteBuffers(1, &index_buffer_);
  glDeleteBuffers(1, &vertex_buffer_);
  glDeleteVertexArrays(1, &vertex_array_);
  glDeleteTextures(1, &font_texture_);
  glDeleteProgram(program_);
}

// A framebuffer without area, as a minimized window may have, draws nothing and leaves GL's state
// untouched.
int ImGuiGles::draw(const ImDrawData& data, int framebuffer_width, int framebuffer_height) {
  if (framebuffer_width <= 0 || framebuffer_height <= 0) return 0;
  glViewport(0, 0, framebuffer_width, framebuffer_height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
  // where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(program_);
  glUniform1i(texture_location_, 0);
  glActiveTexture(GL_TEXTURE0);

  const ImVec2 origin = data.DisplayPos;
  const ImVec2 size = data.DisplaySize;
  const float scale_x = size.x > 0 ? static_cast<float>(framebuffer_width) / size.x : 1.0f;
  const float scale_y = size.y > 0 ? static_cast<float>(framebuffer_height) / size.y : 1.0f;
  const float l = origin.x, r = origin.x + size.x, t = origin.y, b = origin.y + size.y;
  // Column by column, as GL reads it. For an 800 by 600 display at origin 0, x = 800 maps to 2 - 1
  // = 1, y = 0 to 1 (the top) and y = 600 to -2 + 1 = -1.
  const float projection[16] = {
      2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
      (t + b) / (b - t), 0, 1};
  glUniformMatrix4fv(projection_location_, 1, GL_FALSE, projection);
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);

  int calls = 0;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    // Each list replaces the contents of both buffers, so its commands have to be drawn before the
    // next list is uploaded.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& command : list.CmdBuffer) {
      if (command.UserCallback) continue;
      const float clip_left = (command.ClipRect.x - origin.x) * scale_x;
      const float clip_top = (command.ClipRect.y - origin.y) * scale_y;
      const float clip_right = (command.ClipRect.z - origin.x) * scale_x;
      const float clip_bottom = (command.ClipRect.w - origin.y) * scale_y;
      // An empty rectangle shows nothing, and a negative size would make glScissor fail and keep
      // the previous command's rectangle.
      if (clip_right <= clip_left || clip_bottom <= clip_top) continue;
      // GL measures from the bottom edge, ImGui from the top. In a framebuffer 600 high, a clip
      // from 100 to 250 starts at 600 - 250 = 350 and is 150 high.
      glScissor(static_cast<GLint>(clip_left),
                static_cast<GLint>(static_cast<float>(framebuffer_height) - clip_bottom),
                static_cast<GLsizei>(clip_right - clip_left),
                static_cast<GLsizei>(clip_bottom - clip_top));
      glBindTexture(GL_TEXTURE_2D,
                    static_cast<GLuint>(reinterpret_cast<std::intptr_t>(command.GetTexID())));
      // IdxOffset counts indices while GL wants bytes: offset 300 with 2-byte indices is byte 600.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount),
                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(command.IdxOffset * sizeof(ImDrawIdx)));
      ++calls;
    }
  }
  // Back to GL's defaults, which the 3D view starts from.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  return calls;
}

}  // namespace velmaro
