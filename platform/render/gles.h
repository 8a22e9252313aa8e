// OpenGL ES 3.0 through the loader generated at build time. Every file of the renderer that
// calls GL includes this header; load_gles runs once per context before any of them draws.
#pragma once

#include <glad/gles2.h>

#include <stdexcept>

namespace velmaro::render {

// The context's own lookup of a GL function by name (the window library provides it).
using GetProcAddress = void* (*)(const char* name);

class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads every GLES 3.0 function of the current context; throws RenderError when the context
// offers less than OpenGL ES 3.0.
void load_gles(GetProcAddress get_proc_address);

}  // namespace velmaro::render
