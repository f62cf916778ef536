/*
 * A modal rich-text editor with a format band of font, size, colour, bold, italic, underline and
 * alignment controls, plus the shared paragraph and insert actions. The constructor loads the text
 * kept from the previous window, builds the band and puts it above the editor. The destructor
 * writes the editor's HTML back into that same function-local static, so the next window opens on
 * it. edit runs the dialog with exec and then returns finishedHtml, which passes the editor's HTML
 * through htmlText and compose::finishEditedHtml.
 */
#include "ui/html_editor_window.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QFontComboBox>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <tuple>

#include "compose/compose_html.h"
#include "compose/compose_tools.h"
#include "ui/compose_window.h"
#include "ui/compose_window_texts.h"
#include "ui/format_band_actions.h"
#include "ui/html_dialog_texts.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {
namespace {

// The document of the last use; the window opens on it.
QString& lastDocument() {
  // One string shared by every window in the process; it stays empty until the first window is
  // destroyed.
  static QString last;
  return last;
}

}  // namespace

HtmlEditorWindow::HtmlEditorWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("htmlEditor");
  setWindowTitle(qs(texts::kHtmlEditorCaption));
  setWindowFlag(Qt::Tool);
  editor_ = new QTextEdit(this);
  editor_->setAcceptRichText(true);
  // Paragraphs show without vertical gaps, as the finished document's style says.
  editor_->document()->setDefaultStyleSheet(QStringLiteral("p { margin-top: 0px; margin-bottom: 0px; }"));
  // Nothing is set while no text has been kept, so the first window opens blank with only the
  // default style sheet.
  if (!lastDocument().isEmpty()) editor_->setHtml(lastDocument());
  band_ = new QToolBar(this);
  buildBand();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(band_);
  // Stretch factor 1 gives all extra height to the editor, while the band keeps its size hint.
  layout->addWidget(editor_, 1);
  resize(800, 460);
}

// Saving here catches every way of closing the dialog. edit reads finishedHtml while the window
// still exists, before this runs.
HtmlEditorWindow::~HtmlEditorWindow() { lastDocument() = editor_->toHtml(); }

void HtmlEditorWindow::buildBand() {
  auto* font = new QFontComboBox(band_);
  font->setToolTip(qs(texts::kComposeFont));
  font->setWritingSystem(QFontDatabase::Latin);
  // setFontFamily applies to the selection, or to what is typed next when nothing is selected.
  connect(font, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) { editor_->setFontFamily(f.family()); });
  band_->addWidget(font);
  // Sizes 1 to 7, as the compose window's band steps them.
  const auto stepSize = [this](int step) {
    // fontPointSize gives 0 when the current format sets no size, so the widget's own font size is
    // used instead. The points are turned into a size step, moved by one, and turned back into
    // points.
    const qreal points = editor_->fontPointSize() > 0 ? editor_->fontPointSize() : editor_->font().pointSizeF();
    editor_->setFontPointSize(compose::pointsOfFontSize(compose::steppedFontSize(compose::fontSizeOfPoints(points), step)));
  };
  // Both buttons share one tooltip and differ only in the direction of the step.
  band_->addAction(QStringLiteral("-"), this, [stepSize] { stepSize(-1); })->setToolTip(qs(texts::kComposeSize));
  band_->addAction(QStringLiteral("+"), this, [stepSize] { stepSize(1); })->setToolTip(qs(texts::kComposeSize));
  band_->addAction(QStringLiteral("A"), this, [this] {
    const QColor chosen = QColorDialog::getColor(editor_->textColor(), this);
    // On cancel getColor returns an invalid colour, so the text keeps its colour.
    if (chosen.isValid()) editor_->setTextColor(chosen);
  })->setToolTip(qs(texts::kComposeColour));
  band_->addAction(QStringLiteral("F"), this, [this] {
    const QColor chosen = QColorDialog::getColor(editor_->textBackgroundColor(), this);
    if (chosen.isValid()) editor_->setTextBackgroundColor(chosen);
  })->setToolTip(qs(texts::kComposeBackColour));
  // Every toggle is checkable, so triggered passes the new checked state to apply. The alignment
  // lambdas take no argument and ignore it.
  const auto toggle = [this](std::string_view tip, const char* label, auto apply) {
    QAction* a = band_->addAction(QString::fromLatin1(label), this, apply);
    a->setToolTip(qs(tip));
    a->setCheckable(true);
    return a;
  };
  QAction* bold = toggle(texts::kComposeBold, "G", [this](bool on) { editor_->setFontWeight(on ? QFont::Bold : QFont::Normal); });
  QAction* italic = toggle(texts::kComposeItalic, "I", [this](bool on) { editor_->setFontItalic(on); });
  QAction* underline = toggle(texts::kComposeUnderline, "S", [this](bool on) { editor_->setFontUnderline(on); });
  // The selection's state read back into the buttons.
  connect(editor_, &QTextEdit::currentCharFormatChanged, this, [bold, italic, underline](const QTextCharFormat& f) {
    // Using >= also checks the button for weights heavier than Bold.
    bold->setChecked(f.fontWeight() >= QFont::Bold);
    italic->setChecked(f.fontItalic());
    underline->setChecked(f.fontUnderline());
  });
  // A QActionGroup is exclusive by default, so at most one alignment is checked. Nothing reads the
  // paragraph's alignment back, so the check shows the last click.
  auto* alignments = new QActionGroup(this);
  // AlignAbsolute keeps left and right fixed whatever the layout direction.
  for (const auto& [tip, label, alignment] :
       {std::tuple{texts::kComposeAlignLeft, "|<", Qt::Alignment(Qt::AlignLeft | Qt::AlignAbsolute)},
        std::tuple{texts::kComposeAlignCentre, "><", Qt::Alignment(Qt::AlignHCenter)},
        std::tuple{texts::kComposeAlignRight, ">|", Qt::Alignment(Qt::AlignRight | Qt::AlignAbsolute)}}) {
    // The structured binding is copied into its own capture, because a structured binding cannot
    // be captured directly before C++20.
    QAction* a = toggle(tip, label, [this, alignment = alignment] { editor_->setAlignment(alignment); });
    alignments->addAction(a);
  }
  addParagraphAndInsertActions(*band_, *editor_, this);
}

std::string HtmlEditorWindow::finishedHtml() const { return compose::finishEditedHtml(htmlText(editor_->toHtml())); }

std::string HtmlEditorWindow::edit(QWidget* parent) {
  // The window lives on the stack. Its text is returned whatever exec's result, so closing or
  // cancelling also gives the document.
  HtmlEditorWindow window(parent);
  window.exec();
  return window.finishedHtml();
}

}  // namespace plumeroc::ui
