#pragma once
// The stand-alone HTML editor ("Editer du HTML"): a visual editor with a format band, shown
// modally by the signature dialog and the settings' notification texts. It opens on the last
// document edited in it; its callers take the document once it closes, finished as they keep it.
#include <QDialog>
#include <string>

class QTextEdit;
class QToolBar;

namespace plumeroc::ui {

class HtmlEditorWindow final : public QDialog {
 public:
  explicit HtmlEditorWindow(QWidget* parent = nullptr);
  ~HtmlEditorWindow() override;
  QTextEdit* editor() const { return editor_; }
  QToolBar* formatBand() const { return band_; }
  // The document with the generator line, the character entities and the paragraph style.
  std::string finishedHtml() const;

  // Shows the editor modally and gives its finished document when it closes.
  static std::string edit(QWidget* parent);

 private:
  void buildBand();
  QTextEdit* editor_;
  QToolBar* band_;
};

}  // namespace plumeroc::ui
