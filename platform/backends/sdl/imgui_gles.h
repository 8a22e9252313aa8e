// Draws Dear ImGui's draw lists with the game's own OpenGL ES 3.0 code: one program, one
// font texture, scissored index ranges. The same code draws the 2D layer on a phone.
#pragma once

struct ImDrawData;

namespace velmaro {

class ImGuiGles {
 public:
  // Needs a current context with the GL functions loaded, and ImGui's context made; builds
  // the font atlas of ImGui's current IO into a texture.
  ImGuiGles();
  ~ImGuiGles();
  ImGuiGles(const ImGuiGles&) = delete;
  ImGuiGles& operator=(const ImGuiGles&) = delete;

  // Draws over whatever the framebuffer holds; returns the draw calls it made.
  int draw(const ImDrawData& data, int framebuffer_width, int framebuffer_height);

 private:
  unsigned program_ = 0;
  unsigned font_texture_ = 0;
  unsigned vertex_array_ = 0;
  unsigned vertex_buffer_ = 0;
  unsigned index_buffer_ = 0;
  int projection_location_ = -1;
  int texture_location_ = -1;
};

}  // namespace velmaro
