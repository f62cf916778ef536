#pragma once
// The part of the format band that the compose window and the HTML editor share: indent and
// outdent, bullet and numbered lists, then "Insérer un lien", "Desactiver le lien" and "Insérer
// un tableau", all on the visual editor.
class QTextEdit;
class QToolBar;
class QWidget;

namespace plumeroc::ui {

// parent: where the link and table dialogs open.
void addParagraphAndInsertActions(QToolBar& band, QTextEdit& visual, QWidget* parent);

}  // namespace plumeroc::ui
