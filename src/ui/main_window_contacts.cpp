// The main window's ways into the address book, the agenda and the customer-service window.
#include <QMenuBar>
#include <QStyle>

#include "ui/address_book_window.h"
#include "ui/agenda_window.h"
#include "ui/contacts_window_texts.h"
#include "ui/customer_service_window.h"
#include "ui/html_editor_window.h"
#include "ui/main_window.h"
#include "ui/message_commands_ui.h"
#include "ui/qt_text.h"
#include "ui/search_window.h"

namespace plumeroc::ui {

// Adds the address book, the agenda and the customer-service window to the "&Outils" menu, which
// toolsMenu() makes if the filtering entries have not made it yet. Both tool bars are
// dereferenced, so buildToolBars() must have run before this.
void MainWindow::buildContactEntries() {
  QMenu* tools = toolsMenu();
  connect(tools->addAction(qs(texts::kMenuAddressBook)), &QAction::triggered, this, [this] { addressBook().open(); });
  connect(tools->addAction(qs(texts::kMenuAgenda)), &QAction::triggered, this, [this] { agendaWindow().open(); });
  connect(tools->addAction(qs(texts::kServiceMenu)), &QAction::triggered, this, [this] { customerService().open(); });
  // Opens the customer-service window from the messages menu too, but only when a menu named
  // "messagesMenu" exists.
  if (auto* messages = menuBar()->findChild<QMenu*>("messagesMenu"))
    connect(messages->addAction(qs(texts::kServiceMenuOther)), &QAction::triggered, this,
            [this] { customerService().open(); });
  auto* service = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), qs(texts::kServiceTool), this);
  service->setObjectName("toolCustomerService");
  connect(service, &QAction::triggered, this, [this] { customerService().open(); });
  // One QAction serves both tool-bar layouts, so the button works the same in either.
  for (QToolBar* bar : {toolBarText_, toolBarIcons_}) bar->addAction(service);
}

AddressBookWindow& MainWindow::addressBook() {
  // Made on first use as a child of the window, which owns it; the pointer is kept for the rest of
  // the run. Choosing an address becomes a WriteTo request through route(), the same path as a
  // request from outside.
  if (!addressBook_)
    addressBook_ = new AddressBookWindow(
        core_, [this](const std::string& to) { route({app::OutsideRequest::Kind::WriteTo, {}, to, "", ""}); }, this);
  return *addressBook_;
}

AgendaWindow& MainWindow::agendaWindow() {
  // The callback handed to the agenda window sets the agenda timer's interval to
  // contacts::kAgendaTimerMs.
  if (!agendaWindow_)
    agendaWindow_ = new AgendaWindow(core_, [this] { agendaTimer_.setInterval(contacts::kAgendaTimerMs); }, this);
  return *agendaWindow_;
}

CustomerServiceWindow& MainWindow::customerService() {
  if (!customerService_) {
    CustomerServiceHooks hooks;
    // Does nothing while the reply hook is unset.
    hooks.answer = [this](const std::string& basePath) {
      if (messageWindows.reply) messageWindows.reply(basePath);
    };
    hooks.trackIdentifier = [this](const std::string& identifier) {
      // Opens the search window, switches it to identifier search, fills the field with the
      // identifier and shows page 1.
      messageCommands().openSearch();
      SearchWindow* search = messageCommands().searchWindow();
      search->setMode(app::SearchMode::Identifier);
      search->field()->setEditText(qs(identifier));
      search->showPage(1);
    };
    // Reads customerService_ only when it runs, so it gets the window that the next line stores.
    hooks.editHtml = [this] { return HtmlEditorWindow::edit(customerService_); };
    customerService_ = new CustomerServiceWindow(core_, std::move(hooks), this);
  }
  return *customerService_;
}

}  // namespace plumeroc::ui
