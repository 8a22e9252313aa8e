/*
 * Compiles a vertex and a fragment shader and links them into one program, turning a failure at
 * either stage into a RenderError that carries the driver's log.
 */
#include "platform/render/gl_program.h"

#include <vector>

namespace velmaro::render {
namespace {

std::string info_log(GLuint object, bool is_program) {
  GLint length = 0;
  if (is_program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminating zero and is 0 when there is no log; the one zeroed byte
  // kept then makes the result an empty string.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  if (is_program)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

GLuint compile(const char* name, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    const std::string log = info_log(shader, false);
    glDeleteShader(shader);
    throw RenderError(std::string("shader \"") + name + "\" (" +
                      (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                      ") does not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertex_source, const char* fragment_source) {
  const GLuint vertex = compile(name, GL_VERTEX_SHADER, vertex_source);
  GLuint fragment = 0;
  try {
    fragment = compile(name, GL_FRAGMENT_SHADER, fragment_source);
  } catch (...) {
    // The vertex shader is still a bare handle here, so nothing else would delete it.
    glDeleteShader(vertex);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // An attached shader is only marked for deletion; it goes when the program does.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    // The log must be read before the program is deleted. A constructor that throws runs no
    // destructor, so the deletion has to happen here.
    const std::string log = info_log(program_, true);
    glDeleteProgram(program_);
    throw RenderError(std::string("shader \"") + name + "\" does not link: " + log);
  }
}

GlProgram::~GlProgram() {
  glDeleteProgram(program_);
}

}  // namespace velmaro::render
