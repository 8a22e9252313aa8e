// Sound through SDL2_mixer. Every play is also recorded as the headless backend records it,
// so the dump reads the same in both backends. With no audio device the game plays on in
// silence after one info line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/backends/shared/recorded_services.h"
#include "platform/services/audio.h"

struct Mix_Chunk;

namespace velmaro {

class WindowAudio final : public Audio {
 public:
  explicit WindowAudio(RecordedAudio& record);
  ~WindowAudio() override;
  WindowAudio(const WindowAudio&) = delete;
  WindowAudio& operator=(const WindowAudio&) = delete;

  float master_volume() const override { return record_.master_volume(); }
  void set_master_volume(float volume) override;
  void play(const std::string& source, const std::string& clip) override;
  bool has_device() const { return open_; }

 private:
  Mix_Chunk* chunk_for(const std::string& clip);

  RecordedAudio& record_;
  bool open_ = false;
  int rate_ = 0;
  int channels_ = 0;
  std::map<std::string, std::vector<std::int16_t>> samples_;  // what each chunk plays from
  std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace velmaro
