#pragma once
// The images of the tray states and of the notification windows' close button, drawn here so
// that the program needs no image files.
#include <QIcon>
#include <QPixmap>

namespace plumeroc::ui {

enum class TrayImage { Idle, Searching, NewMail };

QIcon trayIcon(TrayImage image);
// The close button of the pop-up; highlighted while the mouse is over it.
QPixmap closeImage(bool highlighted);

}  // namespace plumeroc::ui
