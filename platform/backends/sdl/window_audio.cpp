/*
 * Turns numbered voices into SDL_mixer channels, one voice to a channel. A one-shot is rendered
 * ahead into a cached chunk, while a loop plays silence that an effect on the audio thread
 * overwrites. start_voice picks a free channel, take ties voice and channel together in both
 * directions, and apply sets level and balance; mix_voice and stop_voice then find the channel
 * through those two tables. Without an open device start_voice returns at once, so the tables stay
 * empty and later calls find nothing.
 */
#include "platform/backends/sdl/window_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/clips.h"
#include "platform/engine/log.h"

namespace velmaro {
namespace {

// Also the most voices heard at once: with all 32 busy, start_voice finds no channel and drops the
// new voice.
constexpr int kChannels = 32;
constexpr int kSilentFrames = 2048;

}  // namespace

struct WindowAudio::LoopChannel {
  std::unique_ptr<audio::LoopGenerator> generator;
  std::vector<float> block;
  int channels = 2;
};

namespace {

// Runs on the audio thread: replaces the silent chunk's samples with the loop's own.
void generate(int, void* stream, int bytes, void* data) {
  auto& loop = *static_cast<WindowAudio::LoopChannel*>(data);
  auto* out = static_cast<std::int16_t*>(stream);
  // Bytes cover all output channels: 4096 bytes in stereo are 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / loop.channels;
  if (static_cast<int>(loop.block.size()) < frames)
    loop.block.resize(static_cast<std::size_t>(frames));
  // One mono block goes to every output channel; left and right are told apart later, by the
  // panning effect.
  loop.generator->render(loop.block.data(), frames);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < loop.channels; ++c)
      out[i * loop.channels + c] = audio::to_sample16(loop.block[i]);
}

}  // namespace

WindowAudio::WindowAudio(RecordedAudio& record) : record_(record) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    log_info(std::string("no audio device (") + SDL_GetError() + "): the game plays in silence");
    return;
  }
  // SDL_mixer may open with another rate or channel count than asked, so later code uses the
  // values read back here.
  Uint16 format = 0;
  Mix_QuerySpec(&rate_, &format, &channels_);
  open_ = format == AUDIO_S16SYS && channels_ >= 1;
  if (!open_) {
    log_info("the audio device does not take 16-bit samples: the game plays in silence");
    Mix_CloseAudio();
    return;
  }
  Mix_AllocateChannels(kChannels);
  channel_voice_.assign(kChannels, 0);
  // Mix_QuickLoad_RAW copies nothing, so this buffer must not be resized while the chunk exists.
  silence_.assign(static_cast<std::size_t>(kSilentFrames * channels_), 0);
  silent_chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()),
                                    static_cast<Uint32>(silence_.size() * sizeof(std::int16_t)));
}

WindowAudio::~WindowAudio() {
  if (open_) {
    // The channels stop first, since they still read the loop states and samples released after
    // this.
    Mix_HaltChannel(-1);
    loops_.clear();
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (silent_chunk_) Mix_FreeChunk(silent_chunk_);
    Mix_CloseAudio();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowAudio::play(const std::string& source, const std::string& clip) {
  record_.play(source, clip);
}

std::size_t WindowAudio::clip_bytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, samples] : samples_) bytes += samples.size() * sizeof(std::int16_t);
  return bytes;
}

Mix_Chunk* WindowAudio::chunk_for(const std::string& clip, float pitch) {
  // Pitches are rendered in steps of a semitone's third, so a few variants serve every play.
  const float step = std::pow(2.0f, 1.0f / 36.0f);
  // A pitch of 1 gives index 0 and 2 gives 36; the floor of 0.01 keeps zero or negative pitches
  // out of the logarithm.
  const int index =
      static_cast<int>(std::lround(std::log(std::max(pitch, 0.01f)) / std::log(step)));
  const std::string key = clip + "@" + std::to_string(index);
  if (auto found = chunks_.find(key); found != chunks_.end()) return found->second;
  const std::vector<float> mono = audio::render_one_shot(clip, rate_, std::pow(step, float(index)));
  // The chunk points into this vector, which stays put in the map and must not change once loaded.
  std::vector<std::int16_t>& interleaved = samples_[key];
  interleaved.reserve(mono.size() * static_cast<std::size_t>(channels_));
  for (float sample : mono)
    interleaved.insert(interleaved.end(), channels_, audio::to_sample16(sample));
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(interleaved.data()),
                                       static_cast<Uint32>(interleaved.size() * 2));
  chunks_[key] = chunk;
  return chunk;
}

void WindowAudio::apply(int channel, const VoiceMix& mix) {
  Mix_Volume(channel,
             static_cast<int>(std::lround(std::clamp(mix.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (channels_ < 2) return;
  // A balance: the far side fades, the near one keeps its level, so a sound ahead is as loud
  // as it was unplaced.
  const float pan = std::clamp(mix.pan, -1.0f, 1.0f);
  // Pan 0.5 gives left 128 and right 255; pan 0 leaves both at 255.
  Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan))),
                 static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan))));
}

void WindowAudio::take(int channel, std::uint32_t voice) {
  // A one-shot that ended by itself left its channel free without being stopped.
  voice_channel_.erase(channel_voice_[channel]);
  loops_.erase(channel);
  channel_voice_[channel] = voice;
  voice_channel_[voice] = channel;
}

void WindowAudio::start_voice(std::uint32_t voice, const std::string& clip, bool loop,
                              const VoiceMix& mix) {
  if (!open_) return;
  if (!loop) {
    Mix_Chunk* chunk = chunk_for(clip, mix.pitch);
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return;
    Mix_UnregisterAllEffects(channel);
    take(channel, voice);
    apply(channel, mix);
    return;
  }
  auto generator = audio::make_loop(clip, rate_);
  if (!generator) return;
  generator->set_pitch(mix.pitch);
  // Silent until the effect is in place, so the loop's first block is already its own.
  const int channel = Mix_PlayChannel(-1, silent_chunk_, -1);
  if (channel < 0) return;
  Mix_Volume(channel, 0);
  Mix_UnregisterAllEffects(channel);
  auto state = std::make_unique<LoopChannel>();
  state->generator = std::move(generator);
  state->channels = channels_;
  // Registered before apply adds panning, because effects run in order and the balance must act on
  // the generated samples.
  Mix_RegisterEffect(channel, generate, nullptr, state.get());
  // take erases any loop state held for the channel, so the new one is stored only afterwards.
  take(channel, voice);
  loops_[channel] = std::move(state);
  apply(channel, mix);
}

void WindowAudio::mix_voice(std::uint32_t voice, const VoiceMix& mix) {
  const auto found = voice_channel_.find(voice);
  if (found == voice_channel_.end() || channel_voice_[found->second] != voice) return;
  // Only loops follow the pitch; a one-shot keeps the one it was rendered at.
  if (auto loop = loops_.find(found->second); loop != loops_.end())
    loop->second->generator->set_pitch(mix.pitch);
  apply(found->second, mix);
}

void WindowAudio::stop_voice(std::uint32_t voice) {
  const auto found = voice_channel_.find(voice);
  if (found == voice_channel_.end()) return;
  const int channel = found->second;
  voice_channel_.erase(found);
  // A channel since taken by another voice must keep playing.
  if (channel_voice_[channel] != voice) return;
  // Halting removes the channel's effects under the mixer's lock, so the loop's state can go.
  Mix_HaltChannel(channel);
  Mix_UnregisterAllEffects(channel);
  loops_.erase(channel);
  channel_voice_[channel] = 0;
}

}  // namespace velmaro
