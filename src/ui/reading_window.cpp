/*
 * Builds the window that shows one message: header fields, an attachment band, a remote-content
 * bar, and a web view whose page loads the message from a URL registered for this window. A
 * ReadingSession does the work. The window carries out what it asks through the ReadingView
 * methods (fields, body, attachments, boxes, printing, finding) and serves the page and attachment
 * files through the MessageSource methods. Menus and toolbars call back into the session and are
 * shown only where it allows replying, composing or storing. The window deletes itself on close,
 * and endSession() closes the session only if it is still open.
 */
#include "ui/reading_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <utility>

#include "reading/display_copy.h"
#include "reading/reading_texts.h"
#include "reading/secured_files.h"
#include "ui/antispam_texts.h"
#include "ui/help_page.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/reading_window_texts.h"
#include "ui/rule_wizard.h"
#include "ui/ui_texts.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {
namespace {

// A function-local static, so setDesktopOpener() replaces the opener that every window uses; the
// default hands URLs to the desktop.
DesktopOpener& desktopOpener() {
  static DesktopOpener opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  return opener;
}


// Only these four schemes are passed on by openLink(); links with any other scheme are ignored.
bool isWebLink(const QUrl& url) {
  const QString s = url.scheme();
  return s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("mailto") ||
         s == QLatin1String("ftp");
}

}  // namespace

QIcon attachmentIcon(int index, const QStyle* style) {
  static const char* const kThemeNames[] = {
      "x-office-document", "text-x-generic", "text-html", "image-x-generic", "text-x-readme", "text-x-generic",
      "application-x-executable", "message-rfc822", "video-x-generic", "application-pdf", "video-x-generic",
      "audio-x-generic", "audio-x-generic", "package-x-generic", "text-x-generic", "dialog-password",
      "dialog-password"};
  // The index picks one of the 17 names; anything outside 0 to 16, say 20, falls back to entry 1,
  // "text-x-generic". When the theme lacks the icon, the style's generic file icon is used.
  const QIcon themed = QIcon::fromTheme(QString::fromLatin1(kThemeNames[index >= 0 && index <= 16 ? index : 1]));
  return themed.isNull() ? style->standardIcon(QStyle::SP_FileIcon) : themed;
}

// Assigns through the shared reference, so windows already open use the new opener from their next
// link on.
void setDesktopOpener(DesktopOpener opener) { desktopOpener() = std::move(opener); }

// ---- The protected-message dialog ----

MessagePasswordDialog::MessagePasswordDialog(std::string_view login, QWidget* parent) : QDialog(parent) {
  setObjectName("messagePasswordDialog");
  setWindowTitle(qs(texts::kMessagePasswordCaption));
  auto* frame = new QGroupBox(qs(texts::kMessagePasswordFrame), this);
  auto* loginField = new QLineEdit(qs(login), frame);
  loginField->setReadOnly(true);
  field_ = new QLineEdit(frame);
  field_->setObjectName("messagePassword");
  field_->setEchoMode(QLineEdit::Password);
  auto* form = new QFormLayout(frame);
  form->addRow(qs(texts::kPasswordLogin), loginField);
  form->addRow(qs(texts::kPasswordField), field_);
  auto* remember = new QPushButton(qs(texts::kMessagePasswordRemember), this);
  remember->setObjectName("rememberPassword");
  // Neither button is auto-default, so Enter in the password field reaches only the returnPressed
  // handler below instead of also clicking a button.
  remember->setAutoDefault(false);
  auto* justRead = new QPushButton(qs(texts::kMessagePasswordJustRead), this);
  justRead->setObjectName("justRead");
  justRead->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(remember);
  layout->addWidget(justRead);
  // Every way out except closing stores a choice and accepts; a rejected dialog is answered by
  // askMessagePassword() without reading answer().
  const auto choose = [this](reading::PasswordChoice choice) {
    choice_ = choice;
    accept();
  };
  connect(remember, &QPushButton::clicked, this, [choose] { choose(reading::PasswordChoice::ReadAndRemember); });
  connect(justRead, &QPushButton::clicked, this, [choose] { choose(reading::PasswordChoice::JustRead); });
  // Enter reads the message once, without remembering the password.
  connect(field_, &QLineEdit::returnPressed, this, [choose] { choose(reading::PasswordChoice::JustRead); });
}

// The password goes through cp(), so characters without a cp1252 form become '?'.
reading::PasswordAnswer MessagePasswordDialog::answer() const { return {choice_, cp(field_->text())}; }

// ---- The window ----

ReadingWindow::ReadingWindow(reading::ReadingServices& services, const std::string& basePath, reading::ReadingSession::Mode mode,
                 bool replyOnLoad)
    : QMainWindow(nullptr), services_(services) {
  setObjectName("readingWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(qs(reading::texts::kWindowCaption));
  setMinimumSize(502, 515);
  resize(760, 640);
  // The session is made before the widgets because buildMenus() and buildTools() ask it whether
  // the message is stored and what it allows.
  session_ = std::make_unique<reading::ReadingSession>(services, *this, basePath, mode, replyOnLoad);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* header = new QFormLayout;
  const std::string_view labels[] = {texts::kFieldSender, texts::kFieldDate, texts::kFieldRecipients,
                                     texts::kFieldSubject};
  const char* names[] = {"readSender", "readDate", "readRecipients", "readSubject"};
  // fields_, labels and names share one order (sender, date, recipients, subject), the order
  // showFields() fills them in.
  for (int i = 0; i < 4; ++i) {
    fields_[i] = new QLineEdit(central);
    fields_[i]->setReadOnly(true);
    fields_[i]->setObjectName(names[i]);
    header->addRow(qs(labels[i]), fields_[i]);
  }
  layout->addLayout(header);

  attachments_ = new QListWidget(central);
  attachments_->setObjectName("attachmentList");
  attachments_->setViewMode(QListView::IconMode);
  attachments_->setFlow(QListView::LeftToRight);
  attachments_->setWrapping(false);
  attachments_->setFixedHeight(83);  // the band grows from 172 to 255 pixels with it
  attachments_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Hidden until showAttachments() finds at least one attachment.
  attachments_->hide();
  // The item's row is the session's attachment index, since showAttachments() adds them in that
  // order.
  connect(attachments_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { openAttachment(attachments_->row(item)); });
  connect(attachments_, &QListWidget::customContextMenuRequested, this, &ReadingWindow::attachmentMenu);
  layout->addWidget(attachments_);

  remoteBar_ = new QFrame(central);
  remoteBar_->setObjectName("remoteContentBar");
  remoteBar_->setFrameShape(QFrame::StyledPanel);
  auto* barLayout = new QHBoxLayout(remoteBar_);
  // The text wraps rather than being cut when the window is narrow.
  auto* blocked = new QLabel(qs(texts::kRemoteBlocked), remoteBar_);
  blocked->setObjectName("remoteContentText");
  blocked->setWordWrap(true);
  barLayout->addWidget(blocked, 1);
  auto* allow = new QPushButton(qs(texts::kRemoteAllow), remoteBar_);
  allow->setObjectName("allowRemoteContent");
  barLayout->addWidget(allow);
  remoteBar_->hide();
  connect(allow, &QPushButton::clicked, this, &ReadingWindow::allowRemoteContent);
  layout->addWidget(remoteBar_);

  view_ = new QWebEngineView(central);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The page loads from this window's own URL in showBody(); endSession() unregisters it.
  pageUrl_ = registerMessageSource(this);
  page_ = new MessagePage(pageUrl_, view_);
  view_->setPage(page_);
  // The bar stays up until allowRemoteContent() hides it.
  page_->onRemoteContentBlocked = [this] { remoteBar_->show(); };
  page_->onLinkActivated = [this](const QUrl& url) { openLink(url); };
  // "Dans la lecture -> respecter totalement HTML": web links open in the window itself.
  page_->setFollowLinks(services.app.config().configuration().settings.fullHtmlInReading);
  // The button shows only while the page is away from the message; the null check covers a signal
  // arriving before buildTools() creates it.
  page_->onBrowsingChanged = [this](bool browsing) {
    if (backToMessage_) backToMessage_->setVisible(browsing);
  };
  connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    session_->bodyDisplayed();
    // returning_ is set by backToMessage() and cleared by the first load that follows; only a
    // failure of that load shows an error, while other failed loads show nothing.
    if (!std::exchange(returning_, false) || ok) return;
    ui::inform(this, texts::kCaptionError, texts::kBackToMessageFailed, QMessageBox::Critical);
  });
  // Drops the printer that printBody() kept, which also lets the next print start.
  connect(view_, &QWebEngineView::printFinished, this, [this](bool) { printer_.reset(); });
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(qs(texts::kReadCopy), this, [this] { session_->copy(); });
    menu.addAction(qs(texts::kReadFind), this, [this] { session_->find(); });
    menu.addAction(qs(texts::kReadPrint), this, [this] { session_->print(); });
    menu.addAction(qs(texts::kReadHelp), this, [this] { openHelp(session_->programDir()); });
    menu.exec(view_->mapToGlobal(at));
  });
  layout->addWidget(view_, 1);
  setCentralWidget(central);

  buildMenus();
  buildTools();
  statusBar();
}

ReadingWindow::~ReadingWindow() {
  endSession();
  // The page goes before the session it reads from.
  delete view_;
}

// Runs from closeEvent(), Handle::discard() and the destructor; the closed() check keeps the
// session from being closed twice.
void ReadingWindow::endSession() {
  unregisterMessageSource(this);
  if (session_ && !session_->closed()) session_->close();
}

void ReadingWindow::buildMenus() {
  reading::ReadingSession& s = *session_;
  QMenu* file = menuBar()->addMenu(qs(texts::kReadMenuFile));
  file->addAction(qs(texts::kReadSaveText), this, &ReadingWindow::saveText);
  QAction* saveMailAction = file->addAction(qs(texts::kReadSaveMail), this, &ReadingWindow::saveMail);
  // Saving the whole mail, like deleting below, is offered only for a stored message.
  saveMailAction->setVisible(s.isStored());
  file->addAction(qs(texts::kReadPrint), this, [this] { session_->print(); });
  file->addSeparator();
  file->addAction(qs(texts::kReadClose), this, &QWidget::close);

  QMenu* message = menuBar()->addMenu(qs(texts::kReadMenuMessage));
  QAction* reply = message->addAction(qs(texts::kReadReply), this, [this] { session_->reply(false); });
  QAction* replyAll = message->addAction(qs(texts::kReadReplyAll), this, [this] { session_->reply(true); });
  QAction* forward = message->addAction(qs(texts::kReadForward), this, [this] { session_->forward(); });
  for (QAction* a : {reply, replyAll, forward}) a->setVisible(s.canReply());
  message->addSeparator();
  // archive_ and favourites_ are kept so setStoreCommands() can enable them and buildTools() can
  // put the same actions on the toolbar.
  archive_ = message->addAction(qs(texts::kReadArchive), this, [this] { session_->archive(); });
  favourites_ = message->addAction(qs(texts::kReadFavourites), this, [this] { session_->addToFavourites(); });
  QAction* remove = message->addAction(qs(texts::kReadDelete), this, [this] { session_->deleteMessage(); });
  remove->setVisible(s.isStored());
  QAction* write = message->addAction(qs(texts::kReadNewMessage), this, [this] { session_->newMessage(); });
  write->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
  write->setVisible(s.canCompose());

  QMenu* sender = menuBar()->addMenu(qs(texts::kReadMenuSender));
  QAction* add = sender->addAction(qs(texts::kReadAddSender), this, [this] { session_->addSenderToContacts(); });
  add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  sender->addAction(qs(texts::kReadBlockAddress), this, [this] { session_->blockSender(); });
  sender->addAction(qs(texts::kReadBlockTitle), this, [this] { session_->blockSubject(); });
  // The subject and the sender of this message, as the lists' entry gives those of their rows.
  sender->addAction(qs(texts::kListingRuleWizard), this, [this] {
    const reading::MessageFields& fields = session_->fields();
    showRuleWizard(services_.app, {{fields.subject}, {fields.sender}}, this);
  })->setObjectName("ruleWizard");

  QMenu* edit = menuBar()->addMenu(qs(texts::kReadMenuEdit));
  edit->addAction(qs(texts::kReadCopy), this, [this] { session_->copy(); });
  edit->addAction(qs(texts::kReadFind), this, [this] { session_->find(); });

  QMenu* help = menuBar()->addMenu(qs(texts::kReadMenuHelp));
  help->addAction(qs(texts::kReadHelp), this, [this] { openHelp(session_->programDir()); });
}

void ReadingWindow::buildTools() {
  QToolBar* tools = addToolBar(QStringLiteral("tools"));
  tools->setObjectName("readingTools");
  tools->setMovable(false);
  tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The toolbar follows the menu: the three reply buttons show only when the session allows
  // replying.
  const bool reply = session_->canReply();
  QAction* a = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), qs(texts::kToolReply), this,
                                [this] { session_->reply(false); });
  a->setVisible(reply);
  a = tools->addAction(style()->standardIcon(QStyle::SP_BrowserReload), qs(texts::kToolReplyAll), this,
                       [this] { session_->reply(true); });
  a->setVisible(reply);
  a = tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), qs(texts::kToolForward), this,
                       [this] { session_->forward(); });
  a->setVisible(reply);
  tools->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), qs(texts::kToolPrint), this,
                   [this] { session_->print(); });
  backToMessage_ = tools->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), qs(texts::kToolBackToMessage), this,
                                    &ReadingWindow::backToMessage);
  backToMessage_->setToolTip(qs(texts::kToolBackToMessage));
  backToMessage_->setVisible(false);
  // A message that is not stored gets no archive, favourites or delete buttons; its archive and
  // favourites entries stay in the menu without icons.
  if (!session_->isStored()) return;
  tools->addSeparator();
  tools->addAction(archive_);
  tools->addAction(favourites_);
  // The icons are set on the shared actions, so the menu entries show them too.
  archive_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  archive_->setIconText(qs(texts::kToolArchive));
  favourites_->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
  favourites_->setIconText(qs(texts::kToolFavourites));
  tools->addAction(style()->standardIcon(QStyle::SP_TrashIcon), qs(texts::kToolDelete), this,
                   [this] { session_->deleteMessage(); });
}

QWebEnginePage* ReadingWindow::page() const { return page_; }

// isHidden() reports the bar's own state, whether or not the window itself is shown.
bool ReadingWindow::remoteBarShown() const { return !remoteBar_->isHidden(); }

void ReadingWindow::allowRemoteContent() {
  remoteBar_->hide();
  page_->allowRemoteContent();
}

void ReadingWindow::backToMessage() {
  // Marks the next load so the loadFinished handler reports it if it fails.
  returning_ = true;
  page_->returnToMessage();
}

// ---- ReadingView ----

app::Answer ReadingWindow::ask(std::string_view caption, std::string_view text, app::MessageIcon icon,
                         app::MessageButtons buttons) {
  return WindowBoxes(this).ask(caption, text, icon, buttons);
}

void ReadingWindow::inform(std::string_view caption, std::string_view text, app::MessageIcon icon) {
  // A hidden window gives no parent, so the box stands on its own.
  ui::inform(isVisible() ? this : nullptr, caption, text, boxIcon(icon));
}

reading::PasswordAnswer ReadingWindow::askMessagePassword(std::string_view login) {
  MessagePasswordDialog dialog(login, nullptr);
  // A rejected dialog yields a default-constructed answer; only an accepted one reads the choice
  // and password.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.answer();
}

void ReadingWindow::setStatus(std::string_view text) { statusBar()->showMessage(qs(text)); }

void ReadingWindow::showFields(const reading::MessageFields& f) {
  const std::string* values[] = {&f.sender, &f.date, &f.recipients, &f.subject};
  for (int i = 0; i < 4; ++i) {
    fields_[i]->setText(qs(*values[i]));
    // Cursor at 0 so a long value shows its beginning rather than its end.
    fields_[i]->setCursorPosition(0);
  }
}

void ReadingWindow::setStoreCommands(bool archive, bool favourites) {
  archive_->setEnabled(archive);
  favourites_->setEnabled(favourites);
}

// showBody() loads the registered URL again, so the page asks messagePage() afresh; refreshBody()
// reloads whatever the page currently shows.
void ReadingWindow::showBody() { page_->load(pageUrl_); }

void ReadingWindow::refreshBody() { page_->triggerAction(QWebEnginePage::Reload); }

void ReadingWindow::showAttachments() {
  // Rebuilds the band from the session's rows in order, so each row is also the attachment index
  // used by openAttachment() and the menu; the band is hidden when there are none.
  attachments_->clear();
  const auto& rows = session_->attachments();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* item = new QListWidgetItem(attachmentIcon(rows[i].icon, style()), qs(rows[i].caption), attachments_);
    item->setToolTip(qs(rows[i].path));
  }
  attachments_->setVisible(!rows.empty());
}

// Shows the band without refilling it.
void ReadingWindow::enlargeAttachmentBand() { attachments_->show(); }

void ReadingWindow::closeWindow() { close(); }

void ReadingWindow::fetchBody(reading::BodyForm form, std::function<void(std::string)> done) {
  // The Text form reads innerText and the other form innerHTML; a document without a body gives an
  // empty string.
  const QString script = form == reading::BodyForm::Text ? QStringLiteral("document.body ? document.body.innerText : ''")
                                                         : QStringLiteral("document.body ? document.body.innerHTML : ''");
  // The page's own scripts are off; this runs in the program's separate world.
  page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                       [done = std::move(done)](const QVariant& result) { done(cp(result.toString())); });
}

bool ReadingWindow::printBody() {
  // False means nothing can be printed yet or a print is still running; true means the user was
  // asked, even if the dialog was cancelled.
  if (!session_->isBodyDisplayed() || printer_) return false;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer.get(), this);
  if (dialog.exec() != QDialog::Accepted) return true;
  // The printer is kept until the view has finished with it.
  printer_ = std::move(printer);
  view_->print(printer_.get());
  return true;
}

bool ReadingWindow::copySelection() {
  // Copies only when the page has a selection and its Copy action is enabled; false tells the
  // caller nothing was copied.
  if (!page_->action(QWebEnginePage::Copy)->isEnabled() || !page_->hasSelection()) return false;
  page_->triggerAction(QWebEnginePage::Copy);
  return true;
}

void ReadingWindow::findInBody() {
  bool ok = false;
  const QString wanted =
      QInputDialog::getText(this, qs(texts::kFindTitle), qs(texts::kFindLabel), QLineEdit::Normal, QString(), &ok);
  // A cancelled dialog searches nothing; an accepted empty text is passed to findText() as it is.
  if (ok) page_->findText(wanted);
}

// ---- MessageSource ----

std::optional<std::pair<QByteArray, QByteArray>> ReadingWindow::messagePage() {
  const auto document = session_->displayDocument();
  // No document yet gives nullopt, which the scheme handler receives for this window.
  if (!document) return std::nullopt;
  // The content type carries the charset that displayCharset() finds for the document, so the view
  // decodes the bytes as the session wrote them.
  const QByteArray type = "text/html;charset=" + QByteArray::fromStdString(reading::displayCharset(*document));
  return std::make_pair(QByteArray::fromStdString(*document), type);
}

std::optional<QString> ReadingWindow::messageAttachment(const QString& name) {
  // The name the page asks for is converted to cp1252; the session gives the file's path or
  // nothing.
  const auto path = session_->attachmentFile(cp(name));
  if (!path) return std::nullopt;
  return qs(*path);
}

// ---- Events and commands ----

void ReadingWindow::closeEvent(QCloseEvent* event) {
  // The session ends here, when the window closes; WA_DeleteOnClose then deletes the window, and
  // the destructor's endSession() finds the session already closed.
  endSession();
  event->accept();
}

void ReadingWindow::showEvent(QShowEvent* event) {
  // Transparency is applied again at each showing, from the settings of that moment.
  applyTransparency(*this, services_.app.config().configuration().settings);
  QMainWindow::showEvent(event);
}

void ReadingWindow::openLink(const QUrl& url) {
  if (url.scheme() == QLatin1String(kMessageScheme)) {
    // A link to one of the message's attachments opens it as the list does.
    const std::string name = cp(url.path(QUrl::FullyDecoded).mid(1));
    const auto& rows = session_->attachments();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].name == name) return openAttachment(static_cast<int>(i));
    return;
  }
  // Other links leave the program only when isWebLink() accepts their scheme.
  if (isWebLink(url)) desktopOpener()(url);
}

void ReadingWindow::openAttachment(int row) {
  // A negative row (no item) is ignored; the session may also give no path, and then nothing
  // opens.
  if (row < 0) return;
  if (const auto path = session_->attachmentToOpen(static_cast<std::size_t>(row)))
    desktopOpener()(QUrl::fromLocalFile(qs(*path)));
}

void ReadingWindow::attachmentMenu(const QPoint& at) {
  // The menu acts on the list's current row; with none, no menu opens.
  const int row = attachments_->currentRow();
  if (row < 0) return;
  const auto& a = session_->attachments()[static_cast<std::size_t>(row)];
  QMenu menu(this);
  menu.addAction(qs(texts::kAttachmentOpen), this, [this, row] { openAttachment(row); });
  // The row's data is captured by value for the save dialog's title and proposed file name.
  menu.addAction(qs(texts::kAttachmentSaveAs), this, [this, row, a] {
    const QString chosen =
        QFileDialog::getSaveFileName(this, qs(texts::kAttachmentSaveTitle) + qs(a.caption), qs(a.name),
                                     qs(texts::kAttachmentFilter));
    if (!chosen.isEmpty()) session_->saveAttachmentAs(static_cast<std::size_t>(row), cp(chosen));
  });
  // Both secured commands appear only when the session can use secured files; each is enabled by
  // the attachment's name, and both call readSecuredAttachment().
  if (session_->canUseSecured()) {
    menu.addAction(qs(texts::kAttachmentReadSecured), this, [this, row] {
          session_->readSecuredAttachment(static_cast<std::size_t>(row));
        })->setEnabled(reading::isSecuredTextName(a.name));
    menu.addAction(qs(texts::kAttachmentDecrypt), this, [this, row] {
          session_->readSecuredAttachment(static_cast<std::size_t>(row));
        })->setEnabled(reading::isSecuredAttachmentName(a.name));
  }
  menu.exec(attachments_->viewport()->mapToGlobal(at));
}

void ReadingWindow::saveText() {
  QString filter;
  const QString textFilter = qs(texts::kSaveTextFilter);
  const QString chosen = QFileDialog::getSaveFileName(this, qs(texts::kSaveTextTitle), QString(),
                                                      textFilter + ";;" + qs(texts::kSaveHtmlFilter), &filter);
  if (chosen.isEmpty()) return;
  // The chosen filter picks the form: the text filter saves text, any other choice saves HTML.
  session_->saveText(cp(chosen), filter == textFilter ? reading::BodyForm::Text : reading::BodyForm::Html);
}

void ReadingWindow::saveMail() {
  const QString chosen =
      QFileDialog::getSaveFileName(this, qs(texts::kSaveMailTitle), QString(), qs(texts::kSaveMailFilter));
  if (!chosen.isEmpty()) session_->saveMail(cp(chosen));
}

void ReadingWindow::Handle::discard() {
  window_.endSession();
  // The session ends at once, but deletion waits for the event loop, so the caller can still
  // return through this window's code.
  window_.deleteLater();
}

void ReadingWindow::Handle::show() {
  // showNormal() brings back a minimized window before it is raised and activated.
  window_.showNormal();
  window_.raise();
  window_.activateWindow();
}

reading::ReaderFactory readingWindowFactory() {
  return [](reading::ReadingServices& services, const std::string& basePath, reading::ReadingSession::Mode mode,
            bool replyOnLoad) -> reading::ReaderWindow* {
    // Each call creates a parentless window that deletes itself on close, and gives the session
    // that window's handle().
    return &(new ReadingWindow(services, basePath, mode, replyOnLoad))->handle();
  };
}

}  // namespace plumeroc::ui
