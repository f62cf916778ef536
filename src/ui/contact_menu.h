#pragma once
// The address book as a menu: one submenu per group, holding that group's contacts by name.
#include <QMenu>
#include <functional>

#include "contacts/contact_book.h"

namespace plumeroc::ui {

// Adds the group submenus to `menu`; choosing a contact calls `chosen` with it.
void addContactGroups(QMenu& menu, const contacts::ContactBook& book,
                      const std::function<void(const contacts::Contact&)>& chosen);

}  // namespace plumeroc::ui
