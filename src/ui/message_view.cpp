/*
 * Serves each registered message to the web engine through the program's own scheme, and keeps
 * navigation inside what that message allows. A process-wide table maps a generated host name to
 * its MessageSource. The scheme handler looks that host up on every request and answers with the
 * page bytes at "/" or with an attachment file for any other path. Each MessagePage installs a
 * RemoteContentGuard that filters requests by scheme and host. Its acceptNavigationRequest,
 * together with LinkCatcher for new-window requests, either follows a clicked link in the view
 * (browsing mode, which the guard is also told about) or hands it to onLinkActivated.
 */
#include "ui/message_view.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace plumeroc::ui {
namespace {

// A function-local static, so the table exists on first use. Registering and unregistering are the
// only writers; the handler only reads it.
QHash<QString, MessageSource*>& sources() {
  static QHash<QString, MessageSource*> map;
  return map;
}

class MessageSchemeHandler final : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QUrl url = job->requestUrl();
    // A host that was never registered, or was already unregistered, yields null here, so the
    // request fails as not found.
    MessageSource* source = sources().value(url.host());
    if (!source) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty() || path == QLatin1String("/")) {
      auto page = source->messagePage();
      if (!page) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
      }
      // The buffer is parented to the job, so it is freed along with the job once the reply has
      // been read.
      auto* buffer = new QBuffer(job);
      buffer->setData(page->first);
      buffer->open(QIODevice::ReadOnly);
      job->reply(page->second, buffer);
      return;
    }
    // A bare name beside the page: one of the message's own attachments, nothing else.
    const QString name = path.mid(1);
    const auto file = source->messageAttachment(name);
    if (!file) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    // Parented to the job like the buffer. If opening fails, the job fails and the file object is
    // freed with it.
    auto* device = new QFile(*file, job);
    if (!device->open(QIODevice::ReadOnly)) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    // The content type is guessed from the name's extension only, not from the file's bytes.
    const QByteArray type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toLatin1();
    job->reply(type, device);
  }
};

}  // namespace

// A page the view asks for when a link wants a new window: its first navigation is the link.
class LinkCatcher final : public QWebEnginePage {
 public:
  // owner_ is a QPointer, so a page destroyed before the catcher's first navigation is never
  // touched.
  LinkCatcher(QWebEngineProfile* profile, MessagePage* owner) : QWebEnginePage(profile, owner), owner_(owner) {}

 protected:
  // The first navigation of the new window carries the link's target and is never loaded in this
  // page. A followed link loads in the owner in browsing mode, any other link goes to
  // onLinkActivated, and the catcher deletes itself in every case.
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    if (owner_) {
      if (owner_->follows(url)) {
        owner_->setBrowsing(true);
        owner_->load(url);
      } else {
        owner_->linkActivated(url);
      }
    }
    deleteLater();
    return false;
  }

 private:
  QPointer<MessagePage> owner_;
};

void prepareMessageViews() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QWebEngineUrlScheme scheme(kMessageScheme);
  // Host syntax makes the generated names ("m1", "m2") the URL's host, which both the handler and
  // the guard compare.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Not a local scheme: a message's page may load the images beside it, and nothing on disk
  // besides what the handler serves.
  scheme.setFlags({});
  QWebEngineUrlScheme::registerScheme(scheme);
}

QWebEngineProfile* readingProfile() {
  static QPointer<QWebEngineProfile> profile;
  if (profile) return profile;
  // Parented to qApp. If the profile is ever destroyed, the QPointer becomes null and the next
  // call builds a fresh one.
  profile = new QWebEngineProfile(qApp);  // no storage name: off the record
  profile->setHttpCacheType(QWebEngineProfile::NoCache);
  profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  // The handler is parented to the profile and goes with it.
  profile->installUrlSchemeHandler(kMessageScheme, new MessageSchemeHandler(profile));
  QWebEngineSettings* s = profile->settings();
  s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
  s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
  s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  return profile;
}

QUrl registerMessageSource(MessageSource* source) {
  static unsigned next = 0;
  const QString host = QStringLiteral("m%1").arg(++next);
  sources().insert(host, source);
  QUrl url;
  url.setScheme(kMessageScheme);
  url.setHost(host);
  url.setPath(QStringLiteral("/"));
  return url;
}

void unregisterMessageSource(MessageSource* source) {
  // A source registered more than once has several entries, so every entry pointing to it is
  // erased, not only the first.
  for (auto it = sources().begin(); it != sources().end();) {
    if (it.value() == source) {
      it = sources().erase(it);
    } else {
      ++it;
    }
  }
}

RemoteContentGuard::RemoteContentGuard(QString host, MessagePage* page)
    : QWebEngineUrlRequestInterceptor(page), host_(std::move(host)), page_(page) {}

void RemoteContentGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const QUrl url = info.requestUrl();
  const QString scheme = url.scheme();
  if (scheme == QLatin1String(kMessageScheme)) {
    // Another window's message is not this page's to show.
    info.block(url.host() != host_);
    return;
  }
  // data: and about: URLs always pass, whatever the remote setting.
  if (scheme == QLatin1String("data") || scheme == QLatin1String("about")) return;
  const bool remote = scheme == QLatin1String("http") || scheme == QLatin1String("https");
  if (remote && (allowRemote_ || browsing_)) return;
  info.block(true);
  // exchange() lets only the first blocked remote request report, even when the engine calls from
  // several threads. The report is posted as a queued call, so the callback runs on the page's
  // thread.
  if (remote && !reported_.exchange(true) && page_) {
    MessagePage* page = page_.data();
    QMetaObject::invokeMethod(
        page,
        [page] {
          if (page->onRemoteContentBlocked) page->onRemoteContentBlocked();
        },
        Qt::QueuedConnection);
  }
}

MessagePage::MessagePage(const QUrl& pageUrl, QObject* parent)
    : QWebEnginePage(readingProfile(), parent), pageUrl_(pageUrl), guard_(new RemoteContentGuard(pageUrl.host(), this)) {
  setUrlRequestInterceptor(guard_);
}

void MessagePage::allowRemoteContent() {
  guard_->allowRemote();
  // The reload makes the blocked images be requested again, and this time the guard lets them
  // through.
  triggerAction(QWebEnginePage::Reload);
}

bool MessagePage::follows(const QUrl& url) const {
  return followLinks_ && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

void MessagePage::setBrowsing(bool on) {
  if (browsing_ == on) return;
  browsing_ = on;
  guard_->setBrowsing(on);
  if (onBrowsingChanged) onBrowsingChanged(on);
}

void MessagePage::returnToMessage() {
  setBrowsing(false);
  // pageUrl_ is the registered URL, so loading it asks the handler for the message page again.
  load(pageUrl_);
}

bool MessagePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (url.scheme() == QLatin1String(kMessageScheme) && url.host() == pageUrl_.host()) {
    // The page itself; a link to one of its attachments opens that attachment.
    if (url.path() == pageUrl_.path()) return true;
    if (type == NavigationTypeLinkClicked) linkActivated(url);
    return !isMainFrame && type != NavigationTypeLinkClicked;
  }
  const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
  // For subframes, any scheme passes once remote content is allowed; while browsing, only http and
  // https pass.
  if (!isMainFrame) return guard_->remoteAllowed() || (browsing_ && web);
  if (type == NavigationTypeLinkClicked) {
    if (follows(url)) {
      // Browsing is switched on before the load goes ahead, so the guard already lets the followed
      // page's requests through.
      setBrowsing(true);
      return true;
    }
    linkActivated(url);
    return false;
  }
  // A followed page goes on by itself (redirections, its forms); the message never does.
  return browsing_ && web;
}

// Every new-window request gets a throwaway catcher that acts only on its first navigation.
QWebEnginePage* MessagePage::createWindow(WebWindowType) { return new LinkCatcher(profile(), this); }

}  // namespace plumeroc::ui
