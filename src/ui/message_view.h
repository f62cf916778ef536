#pragma once
// The web view of the reading windows. A message is served to the view through the program's own
// URL scheme, one host name per window: the page is the display copy, any other name an extracted
// attachment of that message (the images beside the body). Nothing else is served, JavaScript is
// off, remote content is blocked until the user allows it for the message, and links are handed
// to the user's browser instead of being followed in the view, unless the view is told to follow
// them ("respecter totalement HTML"): then the page followed is shown, remote content and all,
// until the view goes back to the message.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <atomic>
#include <functional>
#include <optional>

class QWebEngineProfile;

namespace plumeroc::ui {

inline constexpr char kMessageScheme[] = "plumeroc-message";

// Registers the scheme and shares OpenGL contexts: before the application object is created.
void prepareMessageViews();

// The profile every reading window's page uses: off the record, no cache, JavaScript off, the
// scheme handler installed.
QWebEngineProfile* readingProfile();

// What one reading window serves.
class MessageSource {
 public:
  virtual ~MessageSource() = default;
  // The page's bytes and content type ("text/html;charset=..."); nothing when unreadable.
  virtual std::optional<std::pair<QByteArray, QByteArray>> messagePage() = 0;
  // The file of the extracted attachment of that name; nothing when the message has none.
  virtual std::optional<QString> messageAttachment(const QString& name) = 0;
};

// Gives the source a host name of its own; returns the URL of its page.
QUrl registerMessageSource(MessageSource* source);
void unregisterMessageSource(MessageSource* source);

class MessagePage;
class LinkCatcher;

// Blocks every request that is not this page's own or inline data; http and https only once
// allowed. Runs on whatever thread the engine calls it on.
class RemoteContentGuard final : public QWebEngineUrlRequestInterceptor {
 public:
  RemoteContentGuard(QString host, MessagePage* page);
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
  void allowRemote() { allowRemote_ = true; }
  bool remoteAllowed() const { return allowRemote_; }
  // A followed link's page, not the message, is shown: it loads what it needs.
  void setBrowsing(bool on) { browsing_ = on; }

 private:
  const QString host_;
  QPointer<MessagePage> page_;
  std::atomic<bool> allowRemote_{false};
  std::atomic<bool> browsing_{false};
  std::atomic<bool> reported_{false};
};

class MessagePage final : public QWebEnginePage {
 public:
  MessagePage(const QUrl& pageUrl, QObject* parent);

  const QUrl& pageUrl() const { return pageUrl_; }
  // Loads remote content from now on (this message only) and shows the page again.
  void allowRemoteContent();
  bool remoteContentAllowed() const { return guard_->remoteAllowed(); }
  // Web links clicked in the message are followed in the view instead of going to the desktop.
  void setFollowLinks(bool on) { followLinks_ = on; }
  // The view shows a followed page, not the message.
  bool browsing() const { return browsing_; }
  // Shows the message again after links were followed.
  void returnToMessage();

  // Something remote was blocked (called once per page, on the page's thread).
  std::function<void()> onRemoteContentBlocked;
  // The user followed a link: it goes to the desktop, not into the view.
  std::function<void(const QUrl&)> onLinkActivated;
  // The view left the message for a followed link, or came back to it.
  std::function<void(bool browsing)> onBrowsingChanged;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  friend class RemoteContentGuard;
  friend class LinkCatcher;
  void linkActivated(const QUrl& url) {
    if (onLinkActivated) onLinkActivated(url);
  }
  // A link of the page clicked (or opening a new window): followed here or handed over.
  bool follows(const QUrl& url) const;
  void setBrowsing(bool on);
  QUrl pageUrl_;
  RemoteContentGuard* guard_;
  bool followLinks_ = false;
  bool browsing_ = false;
};

}  // namespace plumeroc::ui
