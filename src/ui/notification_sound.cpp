/*
 * Plays the new-mail sound through one QSoundEffect that lives as long as this object. Each call
 * stops the previous sound and then plays the given file once.
 */
#include "ui/notification_sound.h"

#include <QUrl>

#include "platform/file_io.h"

namespace plumeroc::ui {

void NotificationSound::play(std::string_view cp1252Path) {
  effect_.stop();
  if (cp1252Path.empty() || !platform::fileExists(cp1252Path)) return;
  const auto native = platform::nativePath(cp1252Path);
  // The cp1252 path is converted to the platform's native form before it becomes a file URL.
  effect_.setSource(QUrl::fromLocalFile(QString::fromStdString(native.string())));
  effect_.setLoopCount(1);
  effect_.play();
}

}  // namespace plumeroc::ui
