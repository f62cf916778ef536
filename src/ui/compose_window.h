#pragma once
// The compose window ("Ecriture d'un message"): identity, recipients with the address book's
// completion, subject, priority, a rich-text editor and an HTML source editor kept in step,
// attachments (also dropped files), reply templates, queue or send now. What it decides
// lives in compose/ (queueing, signatures, recipients); the window shows and asks.
#include <QMainWindow>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "compose/compose_tools.h"
#include "compose/queueing.h"
#include "reading/message_hooks.h"

class QColor;
class QComboBox;
class QString;
class QFontComboBox;
class QPrinter;
class QTimer;
class QCompleter;
class QLineEdit;
class QListWidget;
class QMenu;
class QStackedWidget;
class QTextEdit;
class QToolBar;
class QsciScintilla;

namespace plumeroc::ui {

class FindReplaceDialog;

// An editor's HTML in cp1252; a character without a cp1252 form stays itself as a character
// reference instead of becoming '?'.
std::string htmlText(const QString& html);

// What every compose window of the program shares.
struct ComposeServices {
  app::Application& app;
  // Sends one outbox item at once (its ".mail" path); empty: the whole outbox through the
  // application's workers.
  std::function<void(const std::string&)> sendNow;
  store::RandomSource random;          // empty: the system's
  std::function<std::time_t()> clock;  // empty: the real time
};

class ComposeWindow final : public QMainWindow, public app::MessageWindow {
 public:
  explicit ComposeWindow(ComposeServices& services);
  ~ComposeWindow() override;

  // ---- Pre-filling, before showing ----
  // The message this window answers: "A" and "Objet :" are taken from it when shown.
  void setAnsweredMessage(std::string basePath, bool toAll = false);
  // Replaces the visual editor's whole document.
  void setDocumentHtml(const std::string& html);
  void setRecipients(const std::string& to);
  void setSubject(const std::string& subject);
  // `attachFile`: false when a file of that name is already listed or the file cannot be read.
  bool attachFile(const std::string& path);

  // ---- Commands ----
  // "Mettre le message dans la file d'attente des envois ": true when the item was written (the
  // window then closes).
  bool queueMessage();
  // "Envoyer imédiatement le message".
  void sendImmediately();
  // "Changer de mode": HTML <-> plain.
  void toggleMode();
  // "Balancer en mode editeur HTML" and back.
  void toggleSourceEditor();
  void applyTemplate(std::size_t index);
  // An image file: attached and shown in the document at the cursor.
  void insertImage(const std::string& path);
  // A file dropped on the window (images ask what to do with them).
  void dropFile(const std::string& path);

  // ---- Secured texts and attachments (compose_window_secured.cpp) ----
  // "Message ultra sécurisé -> juste pour Plumeroc": the key dialog, then the secured text
  // attached.
  void addSecuredText();
  // The pass phrase asked, then an enciphered copy of the file attached; false when not.
  bool attachEnciphered(const std::string& path);

  // ---- The format band and the editing tools (compose_window_tools.cpp) ----
  // Smiley n (0 to 20): "smile/<n>.gif" of the program directory, attached and shown.
  void insertSmiley(int n);
  // The background choices of "Arrière-plan": a colour, an image file, or none.
  void setBackgroundColour(const QColor& colour);
  void setBackgroundImage(const std::string& path);
  void clearBackground();
  // "+" and "-" of the size field (1 to 7).
  void stepFontSize(int step);
  int fontSize() const { return fontSize_; }
  // "Date + Heure".
  void insertDateTime();
  // "&Charger du texte" and "&Enregistrer Sous" with a chosen file; textForm: the body's text
  // (".txt") rather than its HTML in the visual editor.
  bool loadBodyFile(const std::string& path);
  bool saveBodyFile(const std::string& path, bool textForm);
  // Opens a completion list of the source editor, narrowed to the word being typed for
  // "Insérer".
  void openCompletionList(compose::CompletionList list);
  // The completion list waiting for its delay, if any.
  bool completionPending() const;
  // The preview window of the source text; it removes "buffer.html" once shown.
  QWidget* previewSource();
  // Prints on a chosen printer: the source text with highlighting and line numbers, or the
  // document.
  void printOn(QPrinter& printer);
  // F9 and F7.
  void replaceVariablesCommand();
  // "Chercher .. Remplacer .. Dans le mail" and F3: the find dialog, on the editor shown.
  void openFindDialog();

  // ---- What tests and the core look at ----
  bool plainMode() const { return plain_; }
  bool sourceVisible() const;
  const std::string& itemName() const { return itemName_; }
  const std::vector<std::string>& attachmentPaths() const { return attachments_; }
  QComboBox* fromBox() const { return from_; }
  QComboBox* toBox() const { return to_; }
  QLineEdit* ccField() const { return cc_; }
  QLineEdit* subjectField() const { return subject_; }
  QComboBox* priorityBox() const { return priority_; }
  QTextEdit* visualEditor() const { return visual_; }
  QsciScintilla* sourceEditor() const { return source_; }
  QListWidget* attachmentList() const { return attachmentList_; }
  QCompleter* recipientCompleter() const { return completer_; }
  QMenu* templatesMenu() const { return templatesMenu_; }
  QMenu* smileyMenu() const { return smileyMenu_; }
  const std::string& backgroundImage() const { return backgroundImage_; }
  bool backgroundColourSet() const { return backgroundColour_; }
  QAction* previewAction() const { return previewAction_; }
  QAction* boldAction() const { return boldAction_; }
  QAction* alignCentreAction() const { return alignCentre_; }
  QFontComboBox* fontBox() const { return fontBox_; }
  // The right-click menus of the visual and the source editor.
  QMenu* editorMenu() const { return editorMenu_; }
  QMenu* sourceMenu() const { return sourceMenu_; }
  QAction* findAction() const { return findAction_; }
  FindReplaceDialog* findDialog() const { return findDialog_; }

  // app::MessageWindow
  void show() override;
  void hide() override;
  void closeWithoutAsking() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildFields();
  void buildEditors();
  void buildMenus();
  void buildTools();
  void buildSourceCompletion();
  void buildEditorMenus();
  void readBackFormat();
  void updateModeControls();
  void chooseBackground();
  void chooseLoadFile();
  void chooseSaveFile();
  void printMessage();
  void completionChosen(int id, const QString& label);
  void fillAddressMenus();
  enum class FileUse { Attach, Image, Encipher };
  void chooseFiles(FileUse use);
  void removeSelectedAttachments();
  void completeRecipient(const QString& line);
  compose::ComposedMessage composed() const;
  void addSecuredCommands(QMenu& menu);
  // Where this window's enciphered copies are written; removed with the window.
  std::string securedFolder();
  std::time_t now() const;

  ComposeServices& services_;
  QComboBox* from_ = nullptr;
  QComboBox* to_ = nullptr;
  QLineEdit* cc_ = nullptr;
  QLineEdit* subject_ = nullptr;
  QComboBox* priority_ = nullptr;
  QStackedWidget* editors_ = nullptr;
  QTextEdit* visual_ = nullptr;
  QsciScintilla* source_ = nullptr;
  QListWidget* attachmentList_ = nullptr;
  QCompleter* completer_ = nullptr;
  int contactsSubscription_ = 0;
  QToolBar* formatBar_ = nullptr;
  QMenu* templatesMenu_ = nullptr;
  QMenu* toMenu_ = nullptr;
  QMenu* ccMenu_ = nullptr;
  QMenu* groupMenu_ = nullptr;
  QMenu* smileyMenu_ = nullptr;
  QMenu* codeMenu_ = nullptr;
  QAction* codeMenuAction_ = nullptr;
  QAction* previewAction_ = nullptr;
  QAction* findAction_ = nullptr;
  QMenu* editorMenu_ = nullptr;
  QMenu* sourceMenu_ = nullptr;
  FindReplaceDialog* findDialog_ = nullptr;
  QAction* boldAction_ = nullptr;
  QAction* italicAction_ = nullptr;
  QAction* underlineAction_ = nullptr;
  QAction* alignLeft_ = nullptr;
  QAction* alignCentre_ = nullptr;
  QAction* alignRight_ = nullptr;
  QFontComboBox* fontBox_ = nullptr;
  QLineEdit* sizeField_ = nullptr;
  int fontSize_ = 3;
  QTimer* completionTimer_ = nullptr;
  compose::CompletionList pendingList_ = compose::CompletionList::Insert;
  long completionStart_ = -1;  // where the text a chosen entry replaces begins (editor bytes)

  std::vector<std::string> attachments_;  // full paths, in row order
  std::string answered_;
  bool replyToAll_ = false;
  bool replyPrefill_ = true;
  bool nothingToSave_ = false;
  bool identityChecked_ = false;  // the missing-sender box is shown at the first showing only
  bool plain_ = false;
  bool closingWithoutAsking_ = false;
  std::string itemName_;
  std::string lastMailPath_;
  std::string backgroundImage_;
  bool backgroundColour_ = false;
  std::string securedFolder_;
};

// The compose windows the reading window opens.
class ComposeWindows final : public reading::ComposeHooks {
 public:
  explicit ComposeWindows(ComposeServices& services) : services_(services) {}
  // A new window, registered in the core's list of open compose windows; it frees itself when
  // closed.
  ComposeWindow* open();
  void reply(std::string_view basePath, std::string_view quotedHtml, bool toAll) override;
  void forward(std::string_view basePath) override;
  void newMessage() override;

 private:
  ComposeServices& services_;
};

}  // namespace plumeroc::ui
