/*
 * Fills glad's GL function pointers from the window library's lookup and refuses a context below
 * OpenGL ES 3.0.
 */
#include "platform/render/gles.h"

#include <string>

namespace velmaro::render {
namespace {

GLADapiproc lookup(void* user, const char* name) {
  const auto get = reinterpret_cast<GetProcAddress>(user);
  return reinterpret_cast<GLADapiproc>(get(name));
}

}  // namespace

void load_gles(GetProcAddress get_proc_address) {
  if (!get_proc_address) throw RenderError("no get-proc-address function for OpenGL ES");
  // glad hands the user pointer back to lookup on each call, so the caller's function travels as a
  // void* and is cast back there.
  const int version = gladLoadGLES2UserPtr(&lookup, reinterpret_cast<void*>(get_proc_address));
  if (version == 0) throw RenderError("the current context offers no OpenGL ES functions");
  if (GLAD_VERSION_MAJOR(version) < 3)
    throw RenderError("OpenGL ES 3.0 is needed; the context offers " +
                      std::to_string(GLAD_VERSION_MAJOR(version)) + "." +
                      std::to_string(GLAD_VERSION_MINOR(version)));
}

}  // namespace velmaro::render
