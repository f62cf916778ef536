/*
 * Builds the message composition window: sender, recipient, copy, subject and priority fields
 * above a stack of two editors, a rich-text view and an HTML source editor, with an attachment
 * band below. Attachments are kept twice and in step, as paths in attachments_ and as rows of
 * attachmentList_, so a row index names the same file in both. composed() copies every field into
 * a ComposedMessage. queueMessage hands that message to the queueing code, writes back what it
 * changed, and closes the window on success. The address menus and completions are rebuilt on each
 * address book change through a subscription dropped in the destructor, and ComposeWindows creates
 * windows and fills them for replies and new messages.
 */
#include "ui/compose_window.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStringListModel>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "compose/compose_html.h"
#include "compose/compose_texts.h"
#include "compose/recipients.h"
#include "compose/reply_prefill.h"
#include "platform/file_io.h"
#include "reading/attachment_icons.h"
#include "text/case.h"
#include "text/cp1252.h"
#include "ui/compose_window_texts.h"
#include "ui/contact_menu.h"
#include "ui/drop_choice_dialog.h"
#include "ui/forward_dialog.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/reading_window.h"

// The smileys live in the static library's resources; Q_INIT_RESOURCE cannot stand in a namespace.
static void initSmileyResources() { Q_INIT_RESOURCE(smileys); }

namespace plumeroc::ui {

// Each code point that has a Windows-1252 form becomes that single byte; any other becomes a
// decimal character reference. For example, U+263A becomes "&#9786;". The reserve uses the UTF-16
// length as a first guess.
std::string htmlText(const QString& html) {
  std::string out;
  out.reserve(static_cast<std::size_t>(html.size()));
  for (const char32_t c : html.toUcs4()) {
    if (text::hasCp1252Form(c)) out += text::cp1252FromCodePoint(c);
    else out += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
  }
  return out;
}

namespace {

// Any error, such as a missing or unreadable file, gives nullopt instead of an exception.
std::optional<std::uintmax_t> fileSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(platform::nativePath(path), error);
  if (error) return std::nullopt;
  return size;
}

bool isImage(std::string_view path) {
  // The extension is upper-cased first, so "photo.Jpg" gives ".JPG" and counts as an image.
  const std::string upper = text::toUpperCp1252(reading::fileExtension(path));
  return upper == ".JPG" || upper == ".JPEG" || upper == ".GIF" || upper == ".PNG" || upper == ".BMP";
}

}  // namespace

ComposeWindow::ComposeWindow(ComposeServices& services) : services_(services) {
  initSmileyResources();
  // Closing deletes the window, so the destructor runs on close and unregisters it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(qs(compose::texts::kWindowCaption));
  setMinimumSize(718, 560);
  setAcceptDrops(true);
  // Right clicks over the tool bands and the menu bar show nothing (no menu of bars to hide).
  setContextMenuPolicy(Qt::NoContextMenu);
  // The order matters. buildFields lays out editors_, so the editors come first. buildMenus fills
  // the address menus from to_, cc_, the completer and the To/Cc menus, so the fields come before
  // it.
  buildEditors();
  buildFields();
  buildMenus();
  // Registered in the application's list of compose windows; the destructor removes it.
  services_.app.windows().compose.push_back(this);
}

ComposeWindow::~ComposeWindow() {
  services_.app.userData().unsubscribeContacts(contactsSubscription_);
  auto& list = services_.app.windows().compose;
  list.erase(std::remove(list.begin(), list.end(), static_cast<app::MessageWindow*>(this)), list.end());
  // When a secured folder was made, it is removed with everything in it.
  if (!securedFolder_.empty()) platform::removeTree(securedFolder_);
}

void ComposeWindow::buildEditors() {
  visual_ = new QTextEdit;
  visual_->setAcceptRichText(true);
  visual_->setAcceptDrops(false);  // files dropped on the editor are the window's to handle
  source_ = new QsciScintilla;
  source_->setLexer(new QsciLexerHTML(source_));
  source_->setUtf8(true);
  source_->setMarginLineNumbers(0, true);
  // The line-number margin is wide enough for four digits.
  source_->setMarginWidth(0, QStringLiteral("0000"));
  source_->setWrapMode(QsciScintilla::WrapWord);
  source_->setText(qs(compose::texts::kInitialSource));
  editors_ = new QStackedWidget;
  // Index 0 is the visual editor and index 1 the source editor; sourceVisible compares the current
  // widget.
  editors_->addWidget(visual_);
  editors_->addWidget(source_);
}

void ComposeWindow::buildFields() {
  const auto& config = services_.app.config().configuration();
  from_ = new QComboBox;
  from_->setEditable(true);
  for (const auto& identity : config.identities) from_->addItem(qs(identity));
  // With no identities but an SMTP address set, one sender is derived from the configuration. With
  // neither, the combo stays empty and the first show warns.
  if (config.identities.empty() && !config.settings.smtpEmail.empty()) from_->addItem(qs(config::firstSmtpIdentity(config)));
  from_->setCurrentIndex(0);

  to_ = new QComboBox;
  to_->setEditable(true);
  // Typed text is never added as an item, so the list holds only the contact names that
  // fillAddressMenus puts there.
  to_->setInsertPolicy(QComboBox::NoInsert);
  // Completion of the piece being typed after the last comma, from the address book's lines.
  completer_ = new QCompleter(new QStringListModel(this), this);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setFilterMode(Qt::MatchContains);
  completer_->setWidget(to_->lineEdit());
  connect(to_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString piece = text.mid(text.lastIndexOf(QLatin1Char(',')) + 1).trimmed();
    if (piece.isEmpty()) return;
    completer_->setCompletionPrefix(piece);
    completer_->complete();
  });
  // The chosen line replaces just that last piece (see completeRecipient).
  connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& line) { completeRecipient(line); });

  cc_ = new QLineEdit;
  auto* ccCompleter = new QCompleter(new QStringListModel(this), this);
  ccCompleter->setCaseSensitivity(Qt::CaseInsensitive);
  // Unlike To, Cc completes its whole text against the contacts' addresses.
  cc_->setCompleter(ccCompleter);
  subject_ = new QLineEdit;
  priority_ = new QComboBox;
  for (const auto p : compose::texts::kPriorities) priority_->addItem(qs(p));
  // The third priority is chosen by default.
  priority_->setCurrentIndex(2);

  auto* toButton = new QToolButton;
  toButton->setText(qs(texts::kComposeTo));
  // A click opens the menu directly instead of pressing the button.
  toButton->setPopupMode(QToolButton::InstantPopup);
  toMenu_ = new QMenu(toButton);
  toButton->setMenu(toMenu_);
  auto* ccButton = new QToolButton;
  ccButton->setText(qs(texts::kComposeCc));
  ccButton->setPopupMode(QToolButton::InstantPopup);
  ccMenu_ = new QMenu(ccButton);
  ccButton->setMenu(ccMenu_);

  auto* form = new QFormLayout;
  form->addRow(new QLabel(qs(texts::kComposeFrom)), from_);
  form->addRow(toButton, to_);
  form->addRow(ccButton, cc_);
  form->addRow(new QLabel(qs(texts::kComposeSubject)), subject_);
  form->addRow(new QLabel(qs(texts::kComposePriority)), priority_);

  attachmentList_ = new QListWidget;
  attachmentList_->setViewMode(QListView::IconMode);
  attachmentList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  attachmentList_->setMaximumHeight(90);
  attachmentList_->setAcceptDrops(false);
  attachmentList_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* openRow = new QAction(qs(texts::kComposeOpen), attachmentList_);
  connect(openRow, &QAction::triggered, this, [this] {
    for (auto* item : attachmentList_->selectedItems())
      QDesktopServices::openUrl(QUrl::fromLocalFile(item->data(Qt::UserRole).toString()));
  });
  connect(attachmentList_, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(item->data(Qt::UserRole).toString()));
  });
  auto* removeRow = new QAction(qs(texts::kComposeRemove), attachmentList_);
  removeRow->setShortcut(QKeySequence::Delete);
  // Delete removes attachments only while the list has focus, so Delete in the editors still edits
  // text.
  removeRow->setShortcutContext(Qt::WidgetShortcut);
  connect(removeRow, &QAction::triggered, this, [this] { removeSelectedAttachments(); });
  attachmentList_->addAction(openRow);
  attachmentList_->addAction(removeRow);

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(form);
  layout->addWidget(editors_, 1);
  auto* band = new QHBoxLayout;
  auto* caption = new QVBoxLayout;
  caption->addWidget(new QLabel(qs(texts::kComposeAttachmentsFirst)));
  caption->addWidget(new QLabel(qs(texts::kComposeAttachmentsSecond)));
  caption->addStretch(1);
  band->addLayout(caption);
  band->addWidget(attachmentList_, 1);
  layout->addLayout(band);
  setCentralWidget(central);
  // Calling statusBar() creates the status bar now, before the first message is shown in it.
  statusBar();
}

void ComposeWindow::buildMenus() {
  auto* file = menuBar()->addMenu(qs(texts::kComposeMenuFile));
  auto* queueAction = file->addAction(qs(texts::kComposeQueueMenu));
  connect(queueAction, &QAction::triggered, this, [this] { queueMessage(); });
  auto* attach = file->addAction(qs(texts::kComposeAttachMenu));
  attach->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
  connect(attach, &QAction::triggered, this, [this] { chooseFiles(FileUse::Attach); });
  addSecuredCommands(*file);
  file->addSeparator();
  auto* close = file->addAction(qs(texts::kComposeClose));
  close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  connect(close, &QAction::triggered, this, &QWidget::close);

  templatesMenu_ = menuBar()->addMenu(qs(texts::kComposeTemplates));
  const auto& templates = services_.app.userData().templates();
  for (std::size_t i = 0; i < templates.size(); ++i) {
    auto* a = templatesMenu_->addAction(qs(templates[i].title));
    // HTML templates get one standard icon and text templates another.
    a->setIcon(style()->standardIcon(templates[i].kind == "html" ? QStyle::SP_FileDialogDetailedView
                                                                 : QStyle::SP_FileDialogListView));
    // The index is captured, and applyTemplate checks it against the list again.
    connect(a, &QAction::triggered, this, [this, i] { applyTemplate(i); });
  }
  groupMenu_ = menuBar()->addMenu(qs(texts::kComposeGroups));
  fillAddressMenus();
  // Menus and completions are refilled on each address book change; the destructor drops the
  // subscription.
  contactsSubscription_ = services_.app.userData().subscribeContacts([this](const auto&) { fillAddressMenus(); });

  auto* bar = addToolBar(QStringLiteral("compose"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto* sendNow = bar->addAction(style()->standardIcon(QStyle::SP_ArrowRight), qs(texts::kComposeSendNow));
  connect(sendNow, &QAction::triggered, this, [this] { sendImmediately(); });
  auto* queue = bar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), qs(texts::kComposeQueue));
  connect(queue, &QAction::triggered, this, [this] { queueMessage(); });
  bar->addSeparator();
  auto* attachAction = bar->addAction(style()->standardIcon(QStyle::SP_FileIcon), qs(texts::kComposeAttachFile));
  connect(attachAction, &QAction::triggered, this, [this] { chooseFiles(FileUse::Attach); });
  auto* image = bar->addAction(style()->standardIcon(QStyle::SP_DesktopIcon), qs(texts::kComposeInsertImage));
  connect(image, &QAction::triggered, this, [this] { chooseFiles(FileUse::Image); });
  // The mode switches stay reachable in every mode: a bar of their own beside the format bar.
  auto* modes = new QToolBar(QStringLiteral("modes"));
  auto* mode = modes->addAction(qs(texts::kComposeToggleMode));
  connect(mode, &QAction::triggered, this, [this] { toggleMode(); });
  auto* sourceToggle = modes->addAction(qs(texts::kComposeToSource));
  sourceToggle->setObjectName(QStringLiteral("sourceToggle"));
  connect(sourceToggle, &QAction::triggered, this, [this, sourceToggle] {
    toggleSourceEditor();
    // The tooltip names the editor the next click switches to.
    sourceToggle->setToolTip(qs(sourceVisible() ? texts::kComposeToVisual : texts::kComposeToSource));
  });

  // The break puts the mode bar and the format bar on a row of their own.
  addToolBarBreak();
  addToolBar(modes);
  formatBar_ = addToolBar(QStringLiteral("format"));
  // Makes a checkable format action whose triggered(bool) passes its checked state to `apply`.
  const auto formatAction = [this](std::string_view tip, const char* label, auto apply) {
    auto* a = formatBar_->addAction(QString::fromLatin1(label));
    a->setToolTip(qs(tip));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, apply);
    return a;
  };
  boldAction_ = formatAction(texts::kComposeBold, "G", [this](bool on) { visual_->setFontWeight(on ? QFont::Bold : QFont::Normal); });
  italicAction_ = formatAction(texts::kComposeItalic, "I", [this](bool on) { visual_->setFontItalic(on); });
  underlineAction_ = formatAction(texts::kComposeUnderline, "S", [this](bool on) { visual_->setFontUnderline(on); });
  buildTools();
  statusBar()->showMessage(qs(compose::texts::kReadyToWrite));
}

void ComposeWindow::fillAddressMenus() {
  const auto& book = services_.app.userData().contacts();
  // Filled again at each change of the address book: "A"'s list, both completions and the menus.
  const QString typed = to_->currentText();
  QStringList names;
  for (const auto& contact : book.contacts()) names << qs(contact.name);
  names.sort(Qt::CaseInsensitive);
  to_->clear();
  to_->addItems(names);
  // Index -1 leaves no name selected, so the restored typed text is not replaced by the first
  // contact.
  to_->setCurrentIndex(-1);
  to_->setEditText(typed);
  QStringList lines;
  for (const auto& line : compose::contactLines(book)) lines << qs(line);
  static_cast<QStringListModel*>(completer_->model())->setStringList(lines);
  QStringList addresses;
  for (const auto& contact : book.contacts()) addresses << qs(contact.email);
  static_cast<QStringListModel*>(cc_->completer()->model())->setStringList(addresses);
  for (QMenu* menu : {toMenu_, ccMenu_, groupMenu_}) {
    menu->clear();
    // clear() removes actions only, so the submenus from the previous filling are deleted here to
    // keep them from piling up.
    qDeleteAll(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
  }
  addContactGroups(*toMenu_, book, [this](const contacts::Contact& contact) {
    std::string field = cp(to_->currentText());
    // The contact's full line is added to whatever is already typed in To.
    compose::appendRecipient(field, compose::contactLine(contact));
    to_->setEditText(qs(field));
    to_->setFocus();
  });
  addContactGroups(*ccMenu_, book, [this](const contacts::Contact& contact) {
    std::string field = cp(cc_->text());
    compose::appendRecipient(field, contact.email);
    cc_->setText(qs(field));
  });
  for (const auto& group : book.groupChoices()) {
    connect(groupMenu_->addAction(qs(group)), &QAction::triggered, this, [this, group] {
      // The group's recipients are read from the address book when the action is clicked, then
      // appended to the To text as they come.
      to_->setEditText(to_->currentText() + qs(compose::groupRecipients(services_.app.userData().contacts(), group)));
      to_->setFocus();
    });
  }
}

void ComposeWindow::completeRecipient(const QString& line) {
  const QString text = to_->currentText();
  const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
  to_->setEditText(comma < 0 ? line : text.left(comma + 1) + QLatin1Char(' ') + line);
}

// An injected clock, if set, replaces the system time.
std::time_t ComposeWindow::now() const { return services_.clock ? services_.clock() : std::time(nullptr); }

void ComposeWindow::setAnsweredMessage(std::string basePath, bool toAll) {
  // showEvent uses these for the reply prefill, and composed() passes the path on as answeredBase.
  answered_ = std::move(basePath);
  replyToAll_ = toAll;
}

void ComposeWindow::setDocumentHtml(const std::string& html) { visual_->setHtml(qs(html)); }
void ComposeWindow::setRecipients(const std::string& to) { to_->setEditText(qs(to)); }
void ComposeWindow::setSubject(const std::string& subject) { subject_->setText(qs(subject)); }

bool ComposeWindow::attachFile(const std::string& path) {
  // When addAttachment refuses the path, neither attachments_ nor the list changes.
  if (!compose::addAttachment(attachments_, path)) return false;
  const auto size = fileSize(path);
  if (!size) {
    // Without a readable size, the entry just added is taken back so attachments_ and the list
    // stay aligned.
    attachments_.pop_back();
    return false;
  }
  const std::string name(reading::fileNameOf(path));
  auto* item = new QListWidgetItem(attachmentIcon(reading::attachmentIconIndex(path), style()),
                                   qs(reading::attachmentCaption(name, *size)));
  // The list keeps a UTF-8 copy for opening the file, while attachments_ keeps the Windows-1252
  // path.
  item->setData(Qt::UserRole, QString::fromStdString(text::cp1252ToUtf8(path)));
  attachmentList_->addItem(item);
  return true;
}

void ComposeWindow::removeSelectedAttachments() {
  for (auto* item : attachmentList_->selectedItems()) {
    // The row is read again each turn because every removal shifts the later rows. The same index
    // is erased from attachments_ thanks to the alignment.
    const int row = attachmentList_->row(item);
    attachments_.erase(attachments_.begin() + row);
    delete attachmentList_->takeItem(row);
  }
}

void ComposeWindow::chooseFiles(FileUse use) {
  const bool images = use == FileUse::Image;
  const QStringList files = QFileDialog::getOpenFileNames(
      this, QString(), QString(), qs(images ? texts::kComposeImageFilter : texts::kComposeFileFilter));
  for (const QString& file : files) {
    const std::string path = cp(file);
    const auto size = fileSize(path);
    // Unreadable or empty files are reported and skipped; the other chosen files still go through.
    if (!size || *size == 0) {
      ui::inform(this, texts::kComposeCaptionError,
                 std::string(texts::kComposeBadFile) + path + std::string(texts::kComposeBadFileEnd), QMessageBox::Critical);
      continue;
    }
    // Each file is inserted as an image, attached enciphered, or attached, depending on `use`.
    if (use == FileUse::Image) insertImage(path);
    else if (use == FileUse::Encipher) attachEnciphered(path);
    else attachFile(path);
  }
}

void ComposeWindow::insertImage(const std::string& path) {
  // An inserted image is also attached. In source mode the tag names only the file, not its
  // folder.
  attachFile(path);
  if (sourceVisible()) {
    source_->insert(qs("<img src=\"" + std::string(reading::fileNameOf(path)) + "\">"));
    return;
  }
  // In visual mode the image is inserted by its full local path.
  visual_->textCursor().insertImage(QString::fromStdString(text::cp1252ToUtf8(path)));
}

void ComposeWindow::dropFile(const std::string& path) {
  // Dropped folders are ignored.
  if (platform::directoryExists(path)) return;
  DropChoiceDialog dialog(isImage(path), std::string(reading::fileNameOf(path)), this);
  dialog.exec();
  // A dialog closed without a choice does nothing.
  if (!dialog.choice()) return;
  switch (*dialog.choice()) {
    case DropChoiceDialog::Choice::Attach:
      attachFile(path);
      break;
    case DropChoiceDialog::Choice::AttachEnciphered:
      attachEnciphered(path);
      break;
    case DropChoiceDialog::Choice::InsertImage:
      insertImage(path);
      break;
    case DropChoiceDialog::Choice::Background:
      backgroundImage_ = std::string(reading::fileNameOf(path));
      // A background image replaces a background colour.
      backgroundColour_ = false;
      attachFile(path);
      ui::inform(this, texts::kComposeCaptionImage, std::string(texts::kComposeBackgroundChosen) + backgroundImage_,
                 QMessageBox::Information);
      break;
  }
}

void ComposeWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted; anything else is refused.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void ComposeWindow::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) dropFile(cp(url.toLocalFile()));
  event->acceptProposedAction();
}

bool ComposeWindow::sourceVisible() const { return editors_->currentWidget() == source_; }

void ComposeWindow::toggleMode() {
  // Flips between plain and formatted; composed() passes the state on.
  plain_ = !plain_;
  updateModeControls();
}

void ComposeWindow::toggleSourceEditor() {
  if (sourceVisible()) {
    // Going back to visual, the source goes through generatorFix first. Going to source, the
    // visual HTML goes through htmlText, so characters outside Windows-1252 become character
    // references.
    visual_->setHtml(qs(compose::generatorFix(cp(source_->text()))));
    editors_->setCurrentWidget(visual_);
  } else {
    source_->setText(qs(compose::generatorFix(htmlText(visual_->toHtml()))));
    editors_->setCurrentWidget(source_);
  }
  updateModeControls();
}

void ComposeWindow::applyTemplate(std::size_t index) {
  const auto& templates = services_.app.userData().templates();
  if (index >= templates.size()) return;
  const auto& t = templates[index];
  std::string title = t.title;
  // '&' signs are dropped from the title before it becomes the subject.
  title.erase(std::remove(title.begin(), title.end(), '&'), title.end());
  subject_->setText(qs(title));
  // In source mode the template text goes in raw, with the subject already set.
  if (sourceVisible()) {
    source_->setText(qs(t.text));
    return;
  }
  std::string body(text::trim(t.text));
  // Text templates get "<br>" at the end of each line. "a\nb" becomes "a<br>\nb<br>", and an empty
  // text becomes "<br>".
  if (t.kind != "html") {
    std::string withBreaks;
    std::size_t start = 0;
    while (start <= body.size()) {
      const std::size_t end = std::min(body.find('\n', start), body.size());
      withBreaks += body.substr(start, end - start) + "<br>";
      if (end == body.size()) break;
      withBreaks += '\n';
      start = end + 1;
    }
    body = withBreaks;
  }
  visual_->clear();
  visual_->setHtml(qs(body));
}

compose::ComposedMessage ComposeWindow::composed() const {
  compose::ComposedMessage m;
  m.from = cp(from_->currentText());
  m.to = cp(to_->currentText());
  m.cc = cp(cc_->text());
  m.subject = cp(subject_->text());
  m.priorityChoice = priority_->currentIndex();
  m.plain = plain_;
  m.sourceVisible = sourceVisible();
  m.visualHtml = htmlText(visual_->toHtml());
  m.visualText = cp(visual_->toPlainText());
  // Empty unless the source editor is showing.
  m.sourceText = sourceVisible() ? htmlText(source_->text()) : std::string();
  m.attachments = attachments_;
  m.backgroundImage = backgroundImage_;
  m.backgroundColour = backgroundColour_;
  m.answeredBase = answered_;
  return m;
}

bool ComposeWindow::queueMessage() {
  compose::ComposedMessage message = composed();
  // Message boxes opened during queueing are parented to this window.
  WindowBoxes boxes(this);
  const compose::QueueServices queueing{services_.app.config().configuration(),
                                        services_.app.userData().contacts(),
                                        services_.app.config().files().dataDir,
                                        boxes,
                                        [this](const std::string& line) { services_.app.log().logAndShow(line); },
                                        services_.random,
                                        now(),
                                        [this] { QMainWindow::hide(); }};
  // queueComposed may change `message`, for instance resolved recipients, a default subject or an
  // added signature file.
  const auto result = compose::queueComposed(message, queueing);
  // What queueing changed shows in the fields (resolved names, "Sans Titre", the signature file).
  to_->setEditText(qs(message.to));
  subject_->setText(qs(message.subject));
  // Attachments that queueing added beyond the current count go through attachFile, so both lists
  // take them.
  for (std::size_t i = attachments_.size(); i < message.attachments.size(); ++i) attachFile(message.attachments[i]);
  if (result.outcome != compose::QueueOutcome::Queued) {
    // Nothing was queued: the text is still only here, and closing asks to save it. A write that
    // failed after the window hid brings it back.
    if (!isVisible()) show();
    return false;
  }
  itemName_ = result.itemName;
  lastMailPath_ = result.mailPath;
  services_.app.presentation().reloadOutbox();
  // Closes without the save question, since the text is now queued.
  closeWithoutAsking();
  return true;
}

void ComposeWindow::sendImmediately() {
  // Sends only after queueing succeeded; sendNow may be unset.
  if (!queueMessage()) return;
  if (services_.sendNow) services_.sendNow(lastMailPath_);
}

void ComposeWindow::show() { QMainWindow::show(); }
void ComposeWindow::hide() { QMainWindow::hide(); }

void ComposeWindow::closeWithoutAsking() {
  // closeEvent reads this flag and skips the save question.
  closingWithoutAsking_ = true;
  close();
}

void ComposeWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  statusBar()->showMessage(qs(compose::texts::kReadyToWrite));
  if (!identityChecked_) {
    // The sender check runs once per window.
    identityChecked_ = true;
    // Without a sender nothing can be queued: said once, over the window.
    if (from_->count() == 0)
      QTimer::singleShot(0, this, [this] {
        ui::inform(this, texts::kComposeCaptionAttention, texts::kComposeNoIdentity, QMessageBox::Warning);
      });
  }
  // The reply prefill runs once, and only for replies, so later shows keep the user's edits. When
  // replyFields gives nothing, the fields stay as they are.
  if (!replyPrefill_ || answered_.empty()) return;
  replyPrefill_ = false;
  if (const auto fields = compose::replyFields(answered_, replyToAll_, services_.app.config().configuration())) {
    to_->setEditText(qs(fields->to));
    cc_->setText(qs(fields->cc));
    subject_->setText(qs(fields->subject));
    to_->setFocus();
  }
}

void ComposeWindow::closeEvent(QCloseEvent* event) {
  // The question is skipped after queueing and when there is nothing to save.
  if (!closingWithoutAsking_ && !nothingToSave_ &&
      askYesNo(this, texts::kComposeCaptionAttention, texts::kComposeSaveQuestion, QMessageBox::Warning)) {
    // Yes saves and keeps the window open.
    chooseSaveFile();
    event->ignore();
    return;
  }
  // Declining the save, or having no question, closes the window, which then deletes itself.
  event->accept();
}

ComposeWindow* ComposeWindows::open() {
  // The window is logged and created but not shown; the caller shows it.
  services_.app.log().logAndShow(texts::kComposeWriting);
  return new ComposeWindow(services_);
}

void ComposeWindows::reply(std::string_view basePath, std::string_view quotedHtml, bool toAll) {
  ComposeWindow* window = open();
  // Set before show(), so the first showEvent fills To, Cc and Subject from the answered message.
  window->setAnsweredMessage(std::string(basePath), toAll);
  window->setDocumentHtml(std::string(quotedHtml));
  window->show();
}

void ComposeWindows::forward(std::string_view basePath) {
  // Sent on unchanged with its attachments: the forward dialog, then a new outbox item.
  ForwardWindows(services_.app, QApplication::activeWindow()).forwardOpenMessage(basePath);
}

// A blank window, shown at once.
void ComposeWindows::newMessage() { open()->show(); }

}  // namespace plumeroc::ui
