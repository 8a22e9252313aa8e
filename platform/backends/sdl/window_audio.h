// Sound through SDL2_mixer. Every play is also recorded as the headless backend records it,
// so the dump reads the same in both backends. A one-shot voice plays its clip, rendered once
// per clip and pitch, on a mixer channel; a loop plays on a channel whose effect writes the
// loop's generated samples, so its pitch follows the game from block to block. Volume and pan
// are the channel's. With no audio device the game plays on in silence after one info line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/shared/recorded_services.h"
#include "platform/services/audio.h"

struct Mix_Chunk;

namespace velmaro {

namespace audio {
class LoopGenerator;
}

class WindowAudio final : public Audio {
 public:
  explicit WindowAudio(RecordedAudio& record);
  ~WindowAudio() override;
  WindowAudio(const WindowAudio&) = delete;
  WindowAudio& operator=(const WindowAudio&) = delete;

  float master_volume() const override { return record_.master_volume(); }
  // The game's mixer multiplies it into every voice.
  void set_master_volume(float volume) override { record_.set_master_volume(volume); }
  void play(const std::string& source, const std::string& clip) override;
  void start_voice(std::uint32_t voice, const std::string& clip, bool loop,
                   const VoiceMix& mix) override;
  void mix_voice(std::uint32_t voice, const VoiceMix& mix) override;
  void stop_voice(std::uint32_t voice) override;
  bool has_device() const { return open_; }
  // Bytes the rendered one-shot clips hold.
  std::size_t clip_bytes() const;

  struct LoopChannel;  // a loop's generator and the buffer its effect mixes from

 private:
  Mix_Chunk* chunk_for(const std::string& clip, float pitch);
  void apply(int channel, const VoiceMix& mix);
  void take(int channel, std::uint32_t voice);

  RecordedAudio& record_;
  bool open_ = false;
  int rate_ = 0;
  int channels_ = 0;
  std::map<std::string, std::vector<std::int16_t>> samples_;  // what each chunk plays from
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<std::int16_t> silence_;  // what a loop's channel plays under its effect
  Mix_Chunk* silent_chunk_ = nullptr;
  std::vector<std::uint32_t> channel_voice_;  // which voice each channel last started
  std::map<std::uint32_t, int> voice_channel_;
  std::map<int, std::unique_ptr<LoopChannel>> loops_;  // by channel
};

}  // namespace velmaro
