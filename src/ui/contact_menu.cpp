/*
 * Builds one submenu per group choice and fills it with the contacts whose trimmed group equals
 * that choice.
 */
#include "ui/contact_menu.h"

#include "text/case.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {

void addContactGroups(QMenu& menu, const contacts::ContactBook& book,
                      const std::function<void(const contacts::Contact&)>& chosen) {
  for (const auto& group : book.groupChoices()) {
    QMenu* sub = menu.addMenu(qs(group));
    for (const auto& contact : book.contacts()) {
      if (text::trim(contact.group) != group) continue;
      // The lambda captures the contact by value, so each action keeps its own copy.
      QObject::connect(sub->addAction(qs(contact.name)), &QAction::triggered, sub,
                       [chosen, contact] { chosen(contact); });
    }
  }
}

}  // namespace plumeroc::ui
