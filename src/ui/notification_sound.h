#pragma once
// The sound played when new mail is announced (a WAV file chosen in the settings).
#include <QSoundEffect>
#include <string_view>

namespace plumeroc::ui {

class NotificationSound {
 public:
  // Stops any playback and plays the file once. A missing or unreadable file plays nothing.
  void play(std::string_view cp1252Path);
  QSoundEffect& effect() { return effect_; }

 private:
  QSoundEffect effect_;
};

}  // namespace plumeroc::ui
