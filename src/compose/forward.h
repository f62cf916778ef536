#pragma once
// Forwarding a stored message unchanged: the protected-message rule, the forward dialog, then a
// new outbox item holding the message's body twice as HTML and its own attachment pack. Run from
// the reading window (on its unpacked message) and from the main window's lists (which unpack the
// container first and remove the component files afterwards).
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/application.h"
#include "config/configuration.h"
#include "reading/reading_view.h"
#include "store/header_block.h"
#include "store/store_layout.h"

namespace plumeroc::compose {

// The forward dialog as the operation sees it.
class ForwardPrompt {
 public:
  virtual ~ForwardPrompt() = default;
  // Shows the dialog, modal, with an empty recipient field. On "&Transmettre" with a non-blank
  // text, forward runs with that text; it returns whether the dialog closes.
  virtual void showForwardDialog(std::string_view caption, const std::function<bool(const std::string&)>& forward) = 0;
};

struct ForwardServices {
  app::Application& app;
  app::UiCallbacks& ui;
  reading::PasswordPrompt& password;
  ForwardPrompt& dialog;
  store::RandomSource random;           // empty: the system's
  std::function<std::time_t()> clock;   // empty: the real time
};

// "Transmettre \"" + subject + "\" de : " + the whole From text.
std::string forwardCaption(const store::ParsedHeader& header);

enum class ForwardOutcome { Queued, NoSmtpIdentity, Unreadable };
struct ForwardResult {
  ForwardOutcome outcome = ForwardOutcome::Unreadable;
  std::string itemName;
};

// Writes the outbox item for the unpacked message B: From the first identity, To the typed
// recipients, Subject "TR : " + subject, the date and priority of the message, two "text/html"
// parts holding B + ".tmel" (empty when it cannot be read), and B + ".pack" copied byte for byte.
// The item is named after the message's date and a number from 0 to 999. A failure leaves no
// file of the item behind. Shows nothing.
ForwardResult writeForwardItem(std::string_view basePath, const store::ParsedHeader& header, std::string_view recipients,
                               const config::Configuration& config, std::string_view dataDir,
                               const store::RandomSource& random, std::time_t now);

// The whole operation on the unpacked message B: header, password, dialog, item, outbox list
// reloaded. The item name when one was queued.
std::optional<std::string> forwardStoredMessage(ForwardServices& services, std::string_view basePath);

// From a list: a message open in a reading window is forwarded from its window's files; another
// is unpacked first ("Message vide" when it cannot be) and its component files removed after the
// dialog, whatever its result.
std::optional<std::string> forwardFromList(ForwardServices& services, std::string_view basePath);

}  // namespace plumeroc::compose
