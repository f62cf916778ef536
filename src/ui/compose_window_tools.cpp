// The compose window's format band and editing tools: font, size, colours, alignment, lists,
// smileys, the page background, the source editor's completion lists, the preview, printing,
// "Date + Heure", loading and saving the body, F9 and F7.
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QActionGroup>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidgetAction>

#include "compose/compose_html.h"
#include "compose/compose_texts.h"
#include "compose/compose_tools.h"
#include "platform/file_io.h"
#include "reading/attachment_icons.h"
#include "text/case.h"
#include "text/cp1252.h"
#include "ui/compose_window.h"
#include "ui/compose_window_texts.h"
#include "ui/find_replace_dialog.h"
#include "ui/format_band_actions.h"
#include "ui/html_dialog_texts.h"
#include "ui/html_insert_dialogs.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {
namespace {

// The pictures fill a grid of 7 columns, so 21 of them make exactly 3 rows. insertSmiley rejects
// any number outside 0 to 20.
constexpr int kSmileyCount = 21;
// 32 shifted left by 20 gives 33,554,432 bytes (32 MiB), which loadBodyFile passes to readFile as
// its limit.
constexpr std::size_t kMaxLoadedBody = std::size_t{32} << 20;

// Shifts each list by one so that no list gets id 0. completionChosen maps an id back by comparing
// it with this same function.
int listId(compose::CompletionList list) { return static_cast<int>(list) + 1; }

// Paths are held as cp1252 in std::string, so they are converted to UTF-8 before a QString is
// built from them.
QString utf8Path(const std::string& path) { return QString::fromStdString(text::cp1252ToUtf8(path)); }

// "Arrière-plan": a colour, an image, or neither.
class BackgroundDialog final : public QDialog {
 public:
  enum class Choice { Cancel, Colour, Image };
  explicit BackgroundDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qs(texts::kBackgroundCaption));
    colour_ = new QRadioButton(qs(texts::kBackgroundColour));
    image_ = new QRadioButton(qs(texts::kBackgroundImage));
    // The colour option starts checked, so accepting without touching anything gives
    // Choice::Colour.
    colour_->setChecked(true);
    auto* buttons = new QDialogButtonBox;
    QPushButton* use = buttons->addButton(qs(texts::kBackgroundUse), QDialogButtonBox::AcceptRole);
    buttons->addButton(qs(texts::kBackgroundCancel), QDialogButtonBox::RejectRole);
    use->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(colour_);
    layout->addWidget(image_);
    layout->addWidget(buttons);
  }
  // Only meaningful after exec has returned. Any ending other than acceptance, such as Annuler,
  // Escape or closing the window, gives Cancel, which chooseBackground treats as removing the
  // background.
  Choice choice() const {
    if (result() != QDialog::Accepted) return Choice::Cancel;
    return image_->isChecked() ? Choice::Image : Choice::Colour;
  }

 private:
  QRadioButton* colour_;
  QRadioButton* image_;
};

// The preview: a browser filling the window, on a file it removes once shown.
class PreviewWindow final : public QWebEngineView {
 public:
  // WA_DeleteOnClose makes closing the window delete it, which runs the destructor and removes the
  // file a second time in case loading never finished.
  explicit PreviewWindow(std::string file) : file_(std::move(file)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(qs(texts::kPreviewCaption));
    resize(640, 480);
    // The success flag is ignored, so the file is removed once loading ends either way; the page
    // has already been read by then.
    connect(this, &QWebEngineView::loadFinished, this, [this](bool) { platform::removeFile(file_); });
    // Qt has no French texts for the web view's own menu: this one is the program's.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
      QMenu menu(this);
      menu.addAction(qs(texts::kComposeCopy), this, [this] { triggerPageAction(QWebEnginePage::Copy); });
      menu.addAction(qs(texts::kPreviewSelectAll), this, [this] { triggerPageAction(QWebEnginePage::SelectAll); });
      menu.exec(mapToGlobal(at));
    });
    // Loading starts only after the loadFinished connection exists, so the removal cannot miss the
    // signal.
    load(QUrl::fromLocalFile(utf8Path(file_)));
  }
  ~PreviewWindow() override { platform::removeFile(file_); }

 private:
  std::string file_;
};

}  // namespace

// Needs visual_, source_, formatBar_ and the menu bar to exist already. It builds the band, the
// menus and the actions, then calls updateModeControls last so the actions just made get the right
// visibility.
void ComposeWindow::buildTools() {
  // Paragraphs show without vertical gaps, as the queued message's style says.
  visual_->document()->setDefaultStyleSheet(QStringLiteral("p { margin-top: 0px; margin-bottom: 0px; }"));

  fontBox_ = new QFontComboBox;
  fontBox_->setToolTip(qs(texts::kComposeFont));
  fontBox_->setWritingSystem(QFontDatabase::Latin);
  // The read-back blocks this signal: only the user's choice changes the text.
  connect(fontBox_, &QFontComboBox::currentFontChanged, this,
          [this](const QFont& font) { visual_->setFontFamily(font.family()); });
  formatBar_->addWidget(fontBox_);
  auto* minus = formatBar_->addAction(QStringLiteral("-"));
  minus->setObjectName(QStringLiteral("sizeDown"));
  connect(minus, &QAction::triggered, this, [this] { stepFontSize(-1); });
  // fontSize_ is the program's own size number, not points; stepFontSize converts it with
  // pointsOfFontSize before applying it.
  sizeField_ = new QLineEdit(QString::number(fontSize_));
  sizeField_->setReadOnly(true);  // typing in it changes nothing
  sizeField_->setToolTip(qs(texts::kComposeSize));
  sizeField_->setMaximumWidth(28);
  sizeField_->setAlignment(Qt::AlignCenter);
  formatBar_->addWidget(sizeField_);
  auto* plus = formatBar_->addAction(QStringLiteral("+"));
  plus->setObjectName(QStringLiteral("sizeUp"));
  connect(plus, &QAction::triggered, this, [this] { stepFontSize(1); });

  auto* colour = new QToolButton;
  colour->setText(QStringLiteral("A"));
  colour->setToolTip(qs(texts::kComposeColour));
  colour->setPopupMode(QToolButton::MenuButtonPopup);
  auto* colours = new QMenu(colour);
  // Each colour entry's text is read by QColor as a colour name, and a 12x12 pixmap filled with
  // that colour becomes the menu icon.
  for (const auto& entry : compose::completionEntries(compose::CompletionList::Colours)) {
    QPixmap swatch(12, 12);
    const QColor c(QString::fromLatin1(entry.text.data(), static_cast<qsizetype>(entry.text.size())));
    swatch.fill(c);
    // c is captured by value, so each menu entry keeps its own colour after the loop moves on.
    colours->addAction(QIcon(swatch), qs(entry.label), this, [this, c] { visual_->setTextColor(c); });
  }
  colour->setMenu(colours);
  // With MenuButtonPopup, the arrow opens the colour list, while a click on the button itself
  // opens the full colour dialog, which starts on the current text colour.
  connect(colour, &QToolButton::clicked, this, [this] {
    const QColor chosen = QColorDialog::getColor(visual_->textColor(), this);
    if (chosen.isValid()) visual_->setTextColor(chosen);
  });
  formatBar_->addWidget(colour);
  // The button shows only the first character of its tooltip text.
  formatBar_->addAction(qs(texts::kComposeBackColour).left(1), this, [this] {
    const QColor chosen = QColorDialog::getColor(visual_->textBackgroundColor(), this);
    if (chosen.isValid()) visual_->setTextBackgroundColor(chosen);
  })->setToolTip(qs(texts::kComposeBackColour));

  // A QActionGroup is exclusive by default, so at most one alignment button is checked at a time.
  auto* alignments = new QActionGroup(this);
  // Captures by reference, which holds because the lambda is called only within this function.
  const auto alignAction = [&](std::string_view tip, const char* label, Qt::Alignment alignment) {
    QAction* a = formatBar_->addAction(QString::fromLatin1(label), this, [this, alignment] { visual_->setAlignment(alignment); });
    a->setToolTip(qs(tip));
    a->setCheckable(true);
    alignments->addAction(a);
    return a;
  };
  // AlignAbsolute keeps left meaning left even in a right-to-left layout. readBackFormat tests
  // only the AlignLeft flag.
  alignLeft_ = alignAction(texts::kComposeAlignLeft, "|<", Qt::AlignLeft | Qt::AlignAbsolute);
  alignCentre_ = alignAction(texts::kComposeAlignCentre, "><", Qt::AlignHCenter);
  alignRight_ = alignAction(texts::kComposeAlignRight, ">|", Qt::AlignRight | Qt::AlignAbsolute);
  addParagraphAndInsertActions(*formatBar_, *visual_, this);

  // Smileys: a grid of the 21 pictures.
  auto* smileys = new QToolButton;
  smileys->setIcon(QIcon(QStringLiteral(":/smile/0.gif")));
  smileys->setToolTip(qs(texts::kComposeSmileys));
  smileys->setPopupMode(QToolButton::InstantPopup);
  smileyMenu_ = new QMenu(smileys);
  auto* grid = new QWidget;
  auto* gridLayout = new QGridLayout(grid);
  gridLayout->setSpacing(1);
  // Row is n / 7 and column is n % 7, so smiley 15, for example, sits in row 2, column 1.
  for (int n = 0; n < kSmileyCount; ++n) {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("smiley%1").arg(n));
    button->setIcon(QIcon(QStringLiteral(":/smile/%1.gif").arg(n)));
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [this, n] {
      // The grid is a widget inside the menu, so a click on it is not a menu action and the menu
      // is closed here by hand.
      smileyMenu_->hide();
      insertSmiley(n);
    });
    gridLayout->addWidget(button, n / 7, n % 7);
  }
  auto* gridAction = new QWidgetAction(smileyMenu_);
  gridAction->setDefaultWidget(grid);
  smileyMenu_->addAction(gridAction);
  smileys->setMenu(smileyMenu_);
  formatBar_->addWidget(smileys);
  formatBar_->addAction(qs(texts::kComposeBackground), this, [this] { chooseBackground(); });

  // Reading back on both a format change and a cursor move keeps the band in step with the text
  // around the caret.
  connect(visual_, &QTextEdit::currentCharFormatChanged, this, [this] { readBackFormat(); });
  connect(visual_, &QTextEdit::cursorPositionChanged, this, [this] { readBackFormat(); });

  // The file menu's body commands, printing, and the edit menu.
  QMenu* file = menuBar()->actions().isEmpty() ? nullptr : menuBar()->actions().constFirst()->menu();
  if (file) {
    // The new commands and a separator go in front of the file menu's last action. If the menu has
    // no actions, before is null and insertActions appends them at the end.
    QAction* before = file->actions().isEmpty() ? nullptr : file->actions().constLast();
    auto* load = new QAction(qs(texts::kComposeLoadText), file);
    load->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(load, &QAction::triggered, this, [this] { chooseLoadFile(); });
    auto* save = new QAction(qs(texts::kComposeSaveAs), file);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { chooseSaveFile(); });
    auto* print = new QAction(qs(texts::kComposePrint), file);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(print, &QAction::triggered, this, [this] { printMessage(); });
    file->insertActions(before, {load, save, print});
    file->insertSeparator(before);
  }
  QMenu* edit = menuBar()->addMenu(qs(texts::kComposeMenuEdit));
  QAction* dateTime = edit->addAction(qs(texts::kComposeDateTime), this, [this] { insertDateTime(); });
  dateTime->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));

  // "&Outils" is hidden; its shortcuts work all the same.
  QMenu* tools = menuBar()->addMenu(qs(texts::kComposeTools));
  tools->menuAction()->setVisible(false);
  QAction* variables = tools->addAction(qs(texts::kComposeVariables), this, [this] { replaceVariablesCommand(); });
  variables->setShortcut(QKeySequence(Qt::Key_F9));
  QAction* spelling = tools->addAction(qs(texts::kComposeSpelling));
  spelling->setShortcut(QKeySequence(Qt::Key_F7));
  addActions({variables, spelling});

  // The source editor's " Code " menu, its completion lists and the preview.
  codeMenu_ = menuBar()->addMenu(qs(texts::kComposeCode));
  codeMenuAction_ = codeMenu_->menuAction();
  auto* highlights = new QActionGroup(this);
  QAction* html = codeMenu_->addAction(qs(texts::kComposeHighlightHtml), this,
                                       [this] { source_->setLexer(new QsciLexerHTML(source_)); });
  QAction* script = codeMenu_->addAction(qs(texts::kComposeHighlightScript), this,
                                         [this] { source_->setLexer(new QsciLexerJavaScript(source_)); });
  for (QAction* a : {html, script}) {
    a->setCheckable(true);
    highlights->addAction(a);
  }
  html->setChecked(true);
  codeMenu_->addSeparator();
  codeMenu_->addAction(qs(texts::kComposeHelpInsert), this, [this] { openCompletionList(compose::CompletionList::Insert); });
  codeMenu_->addAction(qs(texts::kComposeHelpColours), this, [this] { openCompletionList(compose::CompletionList::Colours); });
  codeMenu_->addAction(qs(texts::kComposeHelpSpecial), this,
                       [this] { openCompletionList(compose::CompletionList::SpecialCharacters); });
  // The preview and find actions go on any toolbar whose title is "modes". If no toolbar has that
  // title, neither button appears, but F3 on the edit menu still opens the dialog.
  previewAction_ = new QAction(qs(texts::kComposePreview), this);
  connect(previewAction_, &QAction::triggered, this, [this] { previewSource(); });
  // Find and replace: the button belongs to the visual editor; F3 opens the dialog on either.
  findAction_ = new QAction(qs(texts::kComposeFind), this);
  connect(findAction_, &QAction::triggered, this, [this] { openFindDialog(); });
  for (QToolBar* bar : findChildren<QToolBar*>())
    if (bar->windowTitle() == QStringLiteral("modes")) bar->addActions({findAction_, previewAction_});
  QAction* f3 = edit->addAction(qs(texts::kComposeFind), this, [this] { openFindDialog(); });
  f3->setShortcut(QKeySequence(Qt::Key_F3));
  buildEditorMenus();
  buildSourceCompletion();
  updateModeControls();
}

void ComposeWindow::buildEditorMenus() {
  editorMenu_ = new QMenu(this);
  editorMenu_->addAction(qs(texts::kComposeCopy), visual_, &QTextEdit::copy);
  editorMenu_->addAction(qs(texts::kComposePaste), visual_, &QTextEdit::paste);
  editorMenu_->addAction(qs(texts::kComposeCut), visual_, &QTextEdit::cut);
  editorMenu_->addAction(qs(texts::kComposeAddFile), this, [this] { chooseFiles(FileUse::Attach); });
  visual_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(visual_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { editorMenu_->popup(visual_->viewport()->mapToGlobal(at)); });

  sourceMenu_ = new QMenu(this);
  sourceMenu_->addAction(qs(texts::kComposeCopy), source_, &QsciScintilla::copy);
  sourceMenu_->addAction(qs(texts::kComposePaste), source_, &QsciScintilla::paste);
  sourceMenu_->addAction(qs(texts::kComposeCut), source_, &QsciScintilla::cut);
  // The format band is hidden over the source: its link and table come from here.
  sourceMenu_->addAction(qs(texts::kInsertLink), this, [this] { insertLinkCommand({visual_, source_, true}, this); });
  sourceMenu_->addAction(qs(texts::kInsertTable), this, [this] { insertTableCommand({visual_, source_, true}, this); });
  source_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(source_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { sourceMenu_->popup(source_->viewport()->mapToGlobal(at)); });
}

// The dialog is made once, on first use, and kept. The lambda lets it ask at each search which
// editor is being shown.
void ComposeWindow::openFindDialog() {
  if (!findDialog_) findDialog_ = new FindReplaceDialog(visual_, source_, [this] { return sourceVisible(); }, this);
  findDialog_->start();
}

void ComposeWindow::buildSourceCompletion() {
  completionTimer_ = new QTimer(this);
  completionTimer_->setSingleShot(true);
  connect(completionTimer_, &QTimer::timeout, this, [this] { openCompletionList(pendingList_); });
  connect(source_, &QsciScintillaBase::SCN_CHARADDED, this, [this](int typed) {
    // Only ASCII characters can trigger a list; any other code is ignored.
    if (typed < 0 || typed > 127) return;
    const auto trigger = compose::completionTriggerFor(static_cast<char>(typed));
    if (!trigger) return;
    pendingList_ = trigger->list;
    // "&" and "#" are replaced with the entry; after a blank only the word typed since is.
    const long position = source_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Worked example: "&" typed when the caret ends at 11 gives a start of 10, so the "&" itself
    // is replaced later. For Insert, openCompletionList recomputes the start anyway.
    completionStart_ = trigger->list == compose::CompletionList::Insert ? position : position - 1;
    // The timer is single-shot, so each trigger restarts it and only the last pending list opens.
    completionTimer_->start(trigger->delayMs);
  });
  connect(source_, &QsciScintilla::userListActivated, this,
          [this](int id, const QString& label) { completionChosen(id, label); });
  // WidgetShortcut makes Ctrl + Space act only while the source editor has focus.
  auto* space = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space), source_);
  space->setContext(Qt::WidgetShortcut);
  connect(space, &QShortcut::activated, this, [this] { openCompletionList(compose::CompletionList::Insert); });
}

// True while a trigger's delay is still running and its list has not yet opened.
bool ComposeWindow::completionPending() const { return completionTimer_->isActive(); }

void ComposeWindow::openCompletionList(compose::CompletionList list) {
  completionTimer_->stop();
  // Stopping the timer first means a pending list is dropped even when the visual editor is shown.
  if (!sourceVisible()) return;
  const long position = source_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  QStringList labels;
  if (list == compose::CompletionList::Insert) {
    // Looks back over word characters from the caret. With "ta" typed and the caret at 12, start
    // is 10 and the word is "ta". This value overrides the one set in the SCN_CHARADDED handler.
    const long start = source_->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(position), 1L);
    completionStart_ = start;
    QString word;
    if (start < position) {
      // The word is selected only to read it; the selection start is then moved back to the caret,
      // which leaves nothing selected.
      source_->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONSTART, start);
      source_->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONEND, position);
      word = source_->selectedText();
      source_->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONSTART, position);
    }
    for (const auto& label : compose::matchingInsertLabels(cp(word))) labels << qs(label);
    // When nothing matches the typed word, the whole Insert list is shown instead of an empty one.
    if (labels.isEmpty())
      for (const auto& label : compose::matchingInsertLabels({})) labels << qs(label);
  } else {
    // A start that is unset (negative) or past the caret falls back to the caret, so choosing an
    // entry replaces nothing.
    if (completionStart_ < 0 || completionStart_ > position) completionStart_ = position;
    for (const auto& entry : compose::completionEntries(list)) labels << qs(entry.label);
  }
  source_->showUserList(listId(list), labels);
}

// An id that matches none of the three lists falls back to Insert.
void ComposeWindow::completionChosen(int id, const QString& label) {
  compose::CompletionList list = compose::CompletionList::Insert;
  for (const auto l : {compose::CompletionList::Insert, compose::CompletionList::SpecialCharacters,
                       compose::CompletionList::Colours})
    if (listId(l) == id) list = l;
  const std::string_view inserted = compose::completionText(list, cp(label));
  // A label with no text behind it changes nothing.
  if (inserted.empty()) return;
  const long position = source_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  // The same guard as in openCompletionList: the range runs from the saved start to the caret, or
  // is empty.
  const long start = completionStart_ >= 0 && completionStart_ <= position ? completionStart_ : position;
  source_->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONSTART, start);
  source_->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONEND, position);
  source_->replaceSelectedText(qs(inserted));
  // Reset to -1 so that a later list cannot reuse this start.
  completionStart_ = -1;
}

// The format band shows only in the visual editor and only when plain_ is false. The null checks
// allow the call before buildTools has created these actions.
void ComposeWindow::updateModeControls() {
  const bool source = sourceVisible();
  formatBar_->setVisible(!plain_ && !source);
  if (codeMenuAction_) codeMenuAction_->setVisible(source);
  if (previewAction_) previewAction_->setVisible(source);
  if (findAction_) findAction_->setVisible(!source);
}

void ComposeWindow::readBackFormat() {
  const QTextCharFormat format = visual_->currentCharFormat();
  // The blocker keeps setCurrentFont from emitting currentFontChanged, which would otherwise
  // re-apply the font to the text.
  const QSignalBlocker block(fontBox_);
  const QStringList families = format.fontFamilies().toStringList();
  if (!families.isEmpty()) fontBox_->setCurrentFont(QFont(families.constFirst()));
  // A point size of 0 means the format sets none, so the field keeps its last value.
  if (format.fontPointSize() > 0) {
    fontSize_ = compose::fontSizeOfPoints(format.fontPointSize());
    sizeField_->setText(QString::number(fontSize_));
  }
  // Any weight from Bold upward counts as bold.
  boldAction_->setChecked(format.fontWeight() >= QFont::Bold);
  italicAction_->setChecked(format.fontItalic());
  underlineAction_->setChecked(format.fontUnderline());
  const Qt::Alignment alignment = visual_->alignment();
  alignLeft_->setChecked(alignment.testFlag(Qt::AlignLeft));
  alignCentre_->setChecked(alignment.testFlag(Qt::AlignHCenter));
  alignRight_->setChecked(alignment.testFlag(Qt::AlignRight));
}

void ComposeWindow::stepFontSize(int step) {
  const int next = compose::steppedFontSize(fontSize_, step);
  // When steppedFontSize gives back the same size, the text and the field are left untouched.
  if (next == fontSize_) return;
  fontSize_ = next;
  sizeField_->setText(QString::number(fontSize_));
  visual_->setFontPointSize(compose::pointsOfFontSize(fontSize_));
}

// For n = 4, the path is the program directory followed by "smile/4.gif". If that file is missing,
// it is first written from the built-in resource. If reading or writing fails, nothing is
// inserted.
void ComposeWindow::insertSmiley(int n) {
  if (n < 0 || n >= kSmileyCount) return;
  const std::string folder = services_.app.paths().programDir + "smile/";
  const std::string path = folder + std::to_string(n) + ".gif";
  if (!platform::fileExists(path)) {
    QFile resource(QStringLiteral(":/smile/%1.gif").arg(n));
    if (!resource.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = resource.readAll();
    try {
      platform::ensureDirectory(folder);
      platform::writeFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), 0644);
    } catch (const std::exception&) {
      return;
    }
  }
  insertImage(path);
}

// The colour goes on the document's root frame. Clearing the image name means only one kind of
// background is recorded at a time.
void ComposeWindow::setBackgroundColour(const QColor& colour) {
  QTextFrameFormat format = visual_->document()->rootFrame()->frameFormat();
  format.setBackground(colour);
  visual_->document()->rootFrame()->setFrameFormat(format);
  backgroundColour_ = true;
  backgroundImage_.clear();
}

// Only the file name is kept in backgroundImage_, and the image itself is attached to the message.
void ComposeWindow::setBackgroundImage(const std::string& path) {
  QTextFrameFormat format = visual_->document()->rootFrame()->frameFormat();
  format.clearBackground();
  visual_->document()->rootFrame()->setFrameFormat(format);
  backgroundImage_ = std::string(reading::fileNameOf(path));
  backgroundColour_ = false;
  attachFile(path);
}

void ComposeWindow::clearBackground() {
  QTextFrameFormat format = visual_->document()->rootFrame()->frameFormat();
  format.clearBackground();
  visual_->document()->rootFrame()->setFrameFormat(format);
  backgroundColour_ = false;
  backgroundImage_.clear();
}

// Cancel removes any background. A colour or file dialog that is cancelled leaves the current
// background as it was.
void ComposeWindow::chooseBackground() {
  BackgroundDialog dialog(this);
  dialog.exec();
  switch (dialog.choice()) {
    case BackgroundDialog::Choice::Cancel:
      clearBackground();
      return;
    case BackgroundDialog::Choice::Colour: {
      const QColor chosen = QColorDialog::getColor(Qt::white, this);
      if (chosen.isValid()) setBackgroundColour(chosen);
      return;
    }
    case BackgroundDialog::Choice::Image: {
      const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(), qs(texts::kBackgroundImageFilter));
      if (!chosen.isEmpty()) setBackgroundImage(cp(chosen));
      return;
    }
  }
}

void ComposeWindow::insertDateTime() {
  const QString inserted = qs(compose::dateTimeInsertion(now()));
  // Inserted at the caret of whichever editor is shown.
  if (sourceVisible()) source_->insert(inserted);
  else visual_->textCursor().insertText(inserted);  // as text: HTML would swallow the blanks
}

// Returns false only when readFile gives nothing. In the source editor, the content goes in
// unchanged. In the visual editor, a name ending in ".txt" in any case tells loadedBody that the
// content is plain text.
bool ComposeWindow::loadBodyFile(const std::string& path) {
  const auto content = platform::readFile(path, kMaxLoadedBody);
  if (!content) return false;
  if (sourceVisible()) {
    source_->setText(qs(*content));
    return true;
  }
  const bool textFile = text::endsWithIgnoreCase(path, ".txt");
  visual_->clear();
  visual_->setHtml(qs(compose::loadedBody(*content, textFile)));
  return true;
}

// Returns false if any write throws, and nothingToSave_ is set only after a write succeeds. The
// source editor always saves HTML; the visual editor saves plain text when textForm is set and
// HTML passed through generatorFix otherwise.
bool ComposeWindow::saveBodyFile(const std::string& path, bool textForm) {
  try {
    if (sourceVisible()) {
      platform::writeFileAtomically(compose::withDefaultExtension(path, ".html"), htmlText(source_->text()), 0644);
    } else if (textForm) {
      platform::writeFileAtomically(compose::withDefaultExtension(path, ".txt"), cp(visual_->toPlainText()), 0644);
    } else {
      platform::writeFileAtomically(compose::withDefaultExtension(path, ".html"),
                                    compose::generatorFix(htmlText(visual_->toHtml())), 0644);
    }
  } catch (const std::exception&) {
    return false;
  }
  nothingToSave_ = true;
  return true;
}

void ComposeWindow::chooseLoadFile() {
  const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(), qs(texts::kComposeLoadFilter));
  if (!chosen.isEmpty()) loadBodyFile(cp(chosen));
}

void ComposeWindow::chooseSaveFile() {
  QString filter;
  const QString chosen = QFileDialog::getSaveFileName(
      this, QString(), qs(texts::kComposeSaveName),
      qs(sourceVisible() ? texts::kComposeSaveSourceFilter : texts::kComposeSaveVisualFilter), &filter);
  if (chosen.isEmpty()) return;
  // Plain text is chosen when the picked filter starts with "Text" or the name ends in ".txt" in
  // any case, but never while the source editor is shown.
  const bool textForm = !sourceVisible() && (filter.startsWith(QStringLiteral("Text")) || chosen.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive));
  if (!saveBodyFile(cp(chosen), textForm))
    ui::inform(this, texts::kComposeCaptionError, compose::texts::kWriteFailed, QMessageBox::Critical);
}

// Returns null, and opens nothing, if the file cannot be written. Otherwise it returns the window,
// which deletes itself on close.
QWidget* ComposeWindow::previewSource() {
  const std::string file = services_.app.config().files().dataDir + std::string(texts::kPreviewFile);
  try {
    platform::writeFileAtomically(file, htmlText(source_->text()));
  } catch (const std::exception&) {
    return nullptr;
  }
  auto* preview = new PreviewWindow(file);
  preview->show();
  return preview;
}

void ComposeWindow::printOn(QPrinter& printer) {
  printer.setDocName(qs(texts::kComposePrintTitle));
  if (sourceVisible()) {
    // A printer resolution of 600 or more selects HighResolution; anything lower gets screen
    // resolution. The output, copies and page layout are then copied over from the chosen printer.
    QsciPrinter sourcePrinter(printer.resolution() >= 600 ? QPrinter::HighResolution : QPrinter::ScreenResolution);
    sourcePrinter.setDocName(printer.docName());
    sourcePrinter.setOutputFileName(printer.outputFileName());
    sourcePrinter.setOutputFormat(printer.outputFormat());
    sourcePrinter.setPrinterName(printer.printerName());
    sourcePrinter.setCopyCount(printer.copyCount());
    sourcePrinter.setPageLayout(printer.pageLayout());
    // Line numbers come with the editor's margin.
    sourcePrinter.printRange(source_);
    return;
  }
  // The visual editor's document prints directly on the printer the dialog set up.
  visual_->document()->print(&printer);
}

void ComposeWindow::printMessage() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  // Nothing is printed unless the print dialog is accepted.
  if (dialog.exec() != QDialog::Accepted) return;
  printOn(printer);
}

void ComposeWindow::replaceVariablesCommand() {
  // The variables are replaced when the message is queued; here the command only says whether
  // it can be.
  if (answered_.empty() || !compose::variablesFor(answered_, now()))
    ui::inform(this, texts::kComposeCaptionAttention, texts::kComposeVariablesNeedReply, QMessageBox::Information);
}

}  // namespace plumeroc::ui
