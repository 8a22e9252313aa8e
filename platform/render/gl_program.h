// A linked GLSL program and its uniforms by name.
#pragma once

#include <string>

#include "platform/engine/math.h"
#include "platform/render/gles.h"

namespace velmaro::render {

class GlProgram {
 public:
  // Throws RenderError with the compiler's log, naming `name`.
  GlProgram(const char* name, const char* vertex_source, const char* fragment_source);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(program_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace velmaro::render
