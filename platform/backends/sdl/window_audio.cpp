#include "platform/backends/sdl/window_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/sdl/clip_synth.h"
#include "platform/engine/log.h"

namespace velmaro {

WindowAudio::WindowAudio(RecordedAudio& record) : record_(record) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    log_info(std::string("no audio device (") + SDL_GetError() + "): the game plays in silence");
    return;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&rate_, &format, &channels_);
  open_ = format == AUDIO_S16SYS && channels_ >= 1;
  if (!open_) {
    log_info("the audio device does not take 16-bit samples: the game plays in silence");
    Mix_CloseAudio();
    return;
  }
  set_master_volume(record_.master_volume());
}

WindowAudio::~WindowAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowAudio::set_master_volume(float volume) {
  record_.set_master_volume(volume);
  if (open_)
    Mix_Volume(-1, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void WindowAudio::play(const std::string& source, const std::string& clip) {
  record_.play(source, clip);
  if (!open_ || record_.master_volume() <= 0.0f) return;
  if (Mix_Chunk* chunk = chunk_for(clip)) Mix_PlayChannel(-1, chunk, 0);
}

Mix_Chunk* WindowAudio::chunk_for(const std::string& clip) {
  if (auto found = chunks_.find(clip); found != chunks_.end()) return found->second;
  const std::vector<std::int16_t> mono = synthesize_clip(clip, rate_);
  std::vector<std::int16_t>& interleaved = samples_[clip];
  interleaved.reserve(mono.size() * static_cast<std::size_t>(channels_));
  for (std::int16_t sample : mono) interleaved.insert(interleaved.end(), channels_, sample);
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(interleaved.data()),
                                       static_cast<Uint32>(interleaved.size() * 2));
  chunks_[clip] = chunk;
  return chunk;
}

}  // namespace velmaro
