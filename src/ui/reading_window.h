#pragma once
// The reading window ("Lecture d'un message"): one opened message with its four fields, its body
// in a web view, its attachments and its commands. Everything it decides is in the reading core
// (reading::ReadingSession); the window shows and asks.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

#include "reading/reading_opener.h"
#include "reading/reading_session.h"
#include "ui/message_view.h"

class QAction;
class QIcon;
class QStyle;
class QFrame;
class QPrinter;
class QWebEngineView;

namespace plumeroc::ui {

// How links and attachments reach the desktop (tests replace it).
using DesktopOpener = std::function<void(const QUrl&)>;
void setDesktopOpener(DesktopOpener opener);

// The icon of an attachment row from its icon index (reading::attachmentIconIndex), shared by the
// reading and compose windows.
QIcon attachmentIcon(int index, const QStyle* style);

// The protected-message dialog ("Mail protégé par mot de passe :").
class MessagePasswordDialog final : public QDialog {
 public:
  explicit MessagePasswordDialog(std::string_view login, QWidget* parent = nullptr);
  reading::PasswordAnswer answer() const;

 private:
  QLineEdit* field_;
  reading::PasswordChoice choice_ = reading::PasswordChoice::Refused;
};

class ReadingWindow final : public QMainWindow, public reading::ReadingView, public MessageSource {
 public:
  ReadingWindow(reading::ReadingServices& services, const std::string& basePath, reading::ReadingSession::Mode mode,
          bool replyOnLoad);
  ~ReadingWindow() override;

  reading::ReadingSession& session() { return *session_; }
  reading::ReaderWindow& handle() { return handle_; }
  QWebEnginePage* page() const;
  QListWidget* attachmentList() const { return attachments_; }
  bool remoteBarShown() const;
  // Loads the remote content of this message (the bar's button).
  void allowRemoteContent();
  // "Revenir au mail de départ !": the message again after a followed link.
  void backToMessage();
  QAction* backToMessageAction() const { return backToMessage_; }
  // The four fields, in their order (sender, date, recipients, subject).
  QString fieldText(int index) const { return fields_[index]->text(); }

  // ReadingView
  app::Answer ask(std::string_view caption, std::string_view text, app::MessageIcon icon,
                  app::MessageButtons buttons) override;
  void inform(std::string_view caption, std::string_view text, app::MessageIcon icon) override;
  reading::PasswordAnswer askMessagePassword(std::string_view login) override;
  void setStatus(std::string_view text) override;
  void showFields(const reading::MessageFields& fields) override;
  void setStoreCommands(bool archive, bool favourites) override;
  void showBody() override;
  void refreshBody() override;
  void showAttachments() override;
  void enlargeAttachmentBand() override;
  void closeWindow() override;
  void fetchBody(reading::BodyForm form, std::function<void(std::string)> done) override;
  bool printBody() override;
  bool copySelection() override;
  void findInBody() override;

  // MessageSource
  std::optional<std::pair<QByteArray, QByteArray>> messagePage() override;
  std::optional<QString> messageAttachment(const QString& name) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // What the core's list of open windows holds for this window.
  class Handle final : public reading::ReaderWindow {
   public:
    explicit Handle(ReadingWindow& window) : window_(window) {}
    reading::ReadingSession& session() override { return window_.session(); }
    void discard() override;
    void show() override;
    void hide() override { window_.QWidget::hide(); }
    void closeWithoutAsking() override { window_.close(); }

   private:
    ReadingWindow& window_;
  };

  void buildMenus();
  void buildTools();
  void openLink(const QUrl& url);
  void openAttachment(int row);
  void attachmentMenu(const QPoint& at);
  void saveText();
  void saveMail();
  void endSession();

  reading::ReadingServices& services_;
  Handle handle_{*this};
  QUrl pageUrl_;
  QLineEdit* fields_[4] = {};
  QFrame* remoteBar_ = nullptr;
  QListWidget* attachments_ = nullptr;
  QWebEngineView* view_ = nullptr;
  MessagePage* page_ = nullptr;
  QAction* backToMessage_ = nullptr;  // shown while a followed link's page is shown
  bool returning_ = false;            // going back to the message
  QAction* archive_ = nullptr;
  QAction* favourites_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<reading::ReadingSession> session_;
};

// Makes reading windows for the openers of the reading core.
reading::ReaderFactory readingWindowFactory();

}  // namespace plumeroc::ui
