#pragma once
// The small images of the main window, drawn here so that the program needs no image files: the
// row icons of the message lists, the tab images, the column headers' sort images and the tool
// buttons'.
#include <QIcon>
#include <QPixmap>

namespace plumeroc::ui {

// A row icon by its number: 0 read, 1 unread, 4 read with attachments, 5 unread with
// attachments; any other number is a plain envelope. A negative number has no icon.
QIcon rowIcon(int image);
// The row icon of an IMAP tab's server list, where 1 marks a message that looks like spam.
QIcon serverRowIcon(int image);
// A tab image by its number: 2 user folder, 5 IMAP account, 7 POP3 account; none otherwise.
QIcon tabIcon(int image);
// The image right of a sorted column's caption: 3 after the first click, 2 after the next.
QPixmap sortImage(int image);

// Connected and NotConnected: the connection button's two states.
enum class ToolImage { Check, Retrieve, Send, Stop, Configuration, Connected, NotConnected };
QIcon toolIcon(ToolImage image);

}  // namespace plumeroc::ui
