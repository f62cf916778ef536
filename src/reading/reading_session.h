#pragma once
// The reading window without its pixels (`ReadingWindow`): one opened message — a stored message B
// unpacked beside its container, or an outbox item — its fields, its display copy, its
// attachments (extracted by `AttachmentThread`), the read notification of its first opening, the window's
// commands (archive, favourites, delete, save, print, reply ...) and the clean-up at close.
// Lives on the main thread; the window shows what it says through ReadingView.
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "reading/attachment_thread.h"
#include "reading/message_hooks.h"
#include "reading/reading_view.h"
#include "store/header_block.h"
#include "store/store_layout.h"

namespace plumeroc::reading {

// What every reading window of the program shares.
struct ReadingServices {
  app::Application& app;
  app::UiCallbacks& ui;  // the boxes shown before a window exists
  ComposeHooks* compose = nullptr;
  SecuredHooks* secured = nullptr;
  Outbox* outbox = nullptr;
  store::RandomSource random;           // empty: the system's
  std::function<std::time_t()> clock;   // empty: the real time
};

struct AttachmentRow {
  std::string name;
  std::string caption;
  int icon = 1;
  std::string path;  // the extracted file
};

class ReadingSession {
 public:
  enum class Mode { Stored, Outbox };

  ReadingSession(ReadingServices& services, ReadingView& view, std::string basePath, Mode mode,
                 bool replyOnLoad = false);
  // Ends the attachment thread; the files stay (close() removes them).
  ~ReadingSession();
  ReadingSession(const ReadingSession&) = delete;
  ReadingSession& operator=(const ReadingSession&) = delete;

  // ---- Loading ----
  // Loads the stored message; false when it may not be shown (password refused, files unreadable:
  // the reason has been shown).
  bool openStored();
  // Starts the attachment thread.
  void startAttachmentExtraction();
  // Loads an outbox item; false when its ".mail" could not be read (said so; the window stays).
  bool openOutboxItem();
  // The view finished its first navigation; a window opened to reply starts the reply now.
  void bodyDisplayed();

  // ---- What the view shows ----
  const std::string& basePath() const { return basePath_; }
  const std::string& programDir() const { return services_.app.paths().programDir; }
  Mode mode() const { return mode_; }
  bool loaded() const { return loaded_; }
  bool isBodyDisplayed() const { return bodyDisplayed_; }
  const MessageFields& fields() const { return fields_; }
  const std::vector<AttachmentRow>& attachments() const { return attachments_; }
  const std::string& securedTextPath() const { return securedTextPath_; }
  // The page: the display copy as it is now, or nothing when it cannot be read.
  std::optional<std::string> displayDocument() const;
  // The extracted attachment of that name (what the page may show beside it), or nothing.
  std::optional<std::string> attachmentFile(std::string_view name) const;
  // Which commands the window offers.
  bool canReply() const { return services_.compose && mode_ == Mode::Stored; }
  bool canCompose() const { return services_.compose != nullptr; }
  bool canUseSecured() const { return services_.secured != nullptr; }
  bool isStored() const { return mode_ == Mode::Stored; }

  // ---- Commands ----
  void reply(bool toAll);
  void forward();
  void newMessage();
  void archive();
  void addToFavourites();
  void deleteMessage();
  // "&Sauvegarder le mail": the container copied to chosen (+ ".pvlx" unless it ends so).
  bool saveMail(std::string_view chosen);
  // "&Enregistrer le texte": the body's text (chosen + ".txt") or HTML (chosen + ".html").
  void saveText(std::string_view chosen, BodyForm form);
  void print();
  void copy();
  void find();
  void addSenderToContacts();
  void blockSender();
  void blockSubject();
  // The extracted file to hand to the desktop, after the virus question for programs; nothing
  // when the user said no.
  std::optional<std::string> attachmentToOpen(std::size_t row);
  // "&Enregistrer sous": the file copied to chosen, with the attachment's extension added when
  // chosen has none.
  bool saveAttachmentAs(std::size_t row, std::string_view chosen);
  void readSecuredAttachment(std::size_t row);

  // The window closes: the attachment thread ends, the display copy, the attachment folder and
  // the component files go, and the window leaves the list of open reading windows. Once.
  void close();
  bool closed() const { return closed_; }

  // The attachment thread's last step has run.
  bool extractionFinished() const { return !thread_ || thread_->finished(); }

 private:
  // Asks the question; on yes the entry goes into that anti-spam list, the lists are saved and
  // `done` is said.
  void block(std::string_view question, text::MatchList filtering::AntispamLists::*list, const std::string& entry,
             std::string_view done);
  bool loadStored();
  void sendReadNotification(const store::ParsedHeader& header);
  bool mayChangeStore();
  std::string dataDir() const;
  std::time_t now() const;
  void onExtractionStart();
  void onExtractionFailed();
  void onExtracted(Extraction extraction);
  void onExtractionDone();
  void onExtractionFinal();

  ReadingServices& services_;
  ReadingView& view_;
  std::string basePath_;
  Mode mode_;
  bool replyOnLoad_;
  bool loaded_ = false;
  bool bodyDisplayed_ = false;
  bool closed_ = false;
  MessageFields fields_;
  std::string senderAddress_;
  std::optional<std::string> outboxDocument_;  // an outbox item's body, kept in memory
  std::vector<AttachmentRow> attachments_;
  std::string securedTextPath_;
  std::unique_ptr<AttachmentThread> thread_;
};

// The reply's document: the five heading lines (sender, recipients, subject and date, written as
// HTML text) before the body's HTML, joined with CR LF.
std::string replyDocument(const MessageFields& fields, std::string_view bodyHtml);

}  // namespace plumeroc::reading
