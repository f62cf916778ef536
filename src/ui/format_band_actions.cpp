/*
 * Adds seven actions to a toolbar. Each lambda captures the editor pointer, so the toolbar's
 * actions must not outlive the visual editor. parent is both the context object of the actions and
 * the parent of the link and table dialogs.
 */
#include "ui/format_band_actions.h"

#include <QAction>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <algorithm>

#include "ui/compose_window_texts.h"
#include "ui/html_dialog_texts.h"
#include "ui/html_insert_dialogs.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {

void addParagraphAndInsertActions(QToolBar& band, QTextEdit& visual, QWidget* parent) {
  QTextEdit* editor = &visual;
  const auto indent = [editor](int step) {
    QTextCursor cursor = editor->textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    // The indent never goes below 0: at 0, outdent gives max(0, -1) = 0.
    format.setIndent(std::max(0, format.indent() + step));
    cursor.setBlockFormat(format);
  };
  band.addAction(QStringLiteral("->"), parent, [indent] { indent(1); })->setToolTip(qs(texts::kComposeIndent));
  band.addAction(QStringLiteral("<-"), parent, [indent] { indent(-1); })->setToolTip(qs(texts::kComposeOutdent));
  // createList turns the blocks under the cursor into a new list; both list buttons share one
  // tooltip.
  band.addAction(QStringLiteral("\u2022"), parent, [editor] { editor->textCursor().createList(QTextListFormat::ListDisc); })
      ->setToolTip(qs(texts::kComposeList));
  band.addAction(QStringLiteral("1."), parent, [editor] { editor->textCursor().createList(QTextListFormat::ListDecimal); })
      ->setToolTip(qs(texts::kComposeList));
  const HtmlEditors editors{editor, nullptr, false};
  band.addAction(qs(texts::kInsertLink), parent, [editors, parent] { insertLinkCommand(editors, parent); })
      ->setObjectName(QStringLiteral("insertLink"));
  band.addAction(qs(texts::kRemoveLink), parent, [editor] { removeLink(*editor); })
      ->setObjectName(QStringLiteral("removeLink"));
  band.addAction(qs(texts::kInsertTable), parent, [editors, parent] { insertTableCommand(editors, parent); })
      ->setObjectName(QStringLiteral("insertTable"));
}

}  // namespace plumeroc::ui
