#pragma once
// What the reading core asks of its window: the modal boxes (UiCallbacks), the protected-message
// password, and the window's own effects — status text, fields, body, attachment list, closing.
// The desktop window answers with widgets and the web view; tests answer with a script.
#include <functional>
#include <string>
#include <string_view>

#include "app/ui_callbacks.h"

namespace plumeroc::reading {

struct MessageFields {
  std::string sender;      // the whole From text
  std::string date;        // date text, or "" without a date
  std::string recipients;  // the To addresses as one text
  std::string subject;

  bool operator==(const MessageFields&) const = default;
};

enum class PasswordChoice { Refused, ReadAndRemember, JustRead };
struct PasswordAnswer {
  PasswordChoice choice = PasswordChoice::Refused;
  std::string password;
};

class PasswordPrompt {
 public:
  virtual ~PasswordPrompt() = default;
  // The protected-message dialog, with the message's base path as its read-only login.
  virtual PasswordAnswer askMessagePassword(std::string_view login) = 0;
};

enum class BodyForm { Text, Html };

class ReadingView : public app::UiCallbacks, public PasswordPrompt {
 public:
  virtual void setStatus(std::string_view text) = 0;
  virtual void showFields(const MessageFields& fields) = 0;
  // Whether "Archiver le message" and "Ajouter aux favoris" are offered.
  virtual void setStoreCommands(bool archive, bool favourites) = 0;
  // Shows the display copy (the first navigation of the view).
  virtual void showBody() = 0;
  // Reloads the display copy, once the images it shows are in place.
  virtual void refreshBody() = 0;
  // The attachment list changed (read it from the session).
  virtual void showAttachments() = 0;
  // Makes room for the attachment row.
  virtual void enlargeAttachmentBand() = 0;
  // The window goes away (after archive, favourites or delete); its close runs the clean-up.
  virtual void closeWindow() = 0;
  // The displayed body as text or as HTML, handed to done (at once or later, on this thread).
  virtual void fetchBody(BodyForm form, std::function<void(std::string)> done) = 0;
  // The browser's commands; false when the view cannot run them now.
  virtual bool printBody() = 0;
  virtual bool copySelection() = 0;
  virtual void findInBody() = 0;
};

}  // namespace plumeroc::reading
