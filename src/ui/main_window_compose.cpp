// The main window's ways into the message windows that write: "Ecrire un mail" (tool bars),
// "&Ecrire un message" (menu and tray), "&Transmettre" on a row, Ctrl+B to answer a row.
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>

#include "reading/reading_opener.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

void MainWindow::buildComposeEntries() {
  if (auto* messages = menuBar()->findChild<QMenu*>("messagesMenu")) {
    QAction* first = messages->actions().isEmpty() ? nullptr : messages->actions().constFirst();
    auto* write = new QAction(qs(texts::kMenuWrite), messages);
    write->setObjectName("writeMessage");
    connect(write, &QAction::triggered, this, [this] { writeNewMessage(); });
    messages->insertAction(first, write);
    messages->insertSeparator(first);
  }
  // The tool button stands after "Envoyer les mails " in both layouts.
  auto* write = new QAction(style()->standardIcon(QStyle::SP_FileIcon), qs(texts::kToolWrite), this);
  write->setObjectName("writeMail");
  connect(write, &QAction::triggered, this, [this] { writeNewMessage(); });
  for (QToolBar* bar : {toolBarText_, toolBarIcons_}) {
    const QList<QAction*> actions = bar->actions();
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
      if (actions[i]->text() == qs(texts::kToolSend)) {
        bar->insertAction(actions[i + 1], write);
        break;
      }
  }
  auto* reply = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
  connect(reply, &QShortcut::activated, this, [this] { replyToSelected(); });
}

void MainWindow::writeNewMessage() {
  if (messageWindows.newMessage) {
    messageWindows.newMessage();
    return;
  }
  route({app::OutsideRequest::Kind::WriteTo, {}, "", "", ""});
}

void MainWindow::forwardRow(MessageListView& view) {
  app::ListModel* list = view.listModel().list();
  const auto rows = view.selectedRows();
  if (!list || rows.empty() || rows.front() >= list->size()) return;
  const std::string& message = list->row(rows.front()).messagePath;
  if (!message.empty() && messageWindows.forward) messageWindows.forward(reading::basePathOf(message));
}

void MainWindow::replyToSelected() {
  QWidget* page = tabs_->currentWidget();
  auto* view = page ? page->findChild<MessageListView*>() : nullptr;
  if (!view) return;
  app::ListModel* list = view->listModel().list();
  const auto rows = view->selectedRows();
  // Not from the outbox, nor from the spam list, whose rows do not open either.
  if (!list || rows.empty() || rows.front() >= list->size() || list == &core_.presentation().tabs().outbox() ||
      list == &core_.presentation().tabs().spamList())
    return;
  const std::string& message = list->row(rows.front()).messagePath;
  if (!message.empty() && messageWindows.reply) messageWindows.reply(reading::basePathOf(message));
}

}  // namespace plumeroc::ui
