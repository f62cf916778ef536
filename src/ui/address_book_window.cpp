/*
 * A tool window with three stacked pages over the core's contact book: start, list and edit form.
 * refill rebuilds the list from the book at construction and on every contacts notification. The
 * commands edit the book and call contactsChanged, so the list is redrawn through that
 * subscription and not by hand. Tree row numbers are used directly as book indexes, which holds
 * because refill adds items in book order. The edit page's window title records whether accept
 * appends or replaces, and the book is saved at each close.
 */
#include "ui/address_book_window.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/user_lists.h"
#include "contacts/contact_editing.h"
#include "contacts/contacts_texts.h"
#include "text/column_sort.h"
#include "ui/contacts_window_texts.h"
#include "ui/list_images.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {
namespace {

// At these two form positions the input is a combo box, so fields_ stays null there.
constexpr int kGroupColumn = 2;
constexpr int kReplyColumn = 3;

QPushButton* button(std::string_view caption, QWidget* parent) { return new QPushButton(qs(caption), parent); }

}  // namespace

AddressBookWindow::AddressBookWindow(app::Application& core, std::function<void(const std::string&)> writeTo,
                                     QWidget* parent)
    : QWidget(parent, Qt::Tool), core_(core), writeTo_(std::move(writeTo)) {
  setObjectName("addressBookWindow");
  setWindowTitle(qs(texts::kBookTitle));
  pages_ = new QStackedWidget(this);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(pages_);

  // The start page.
  auto* start = new QGroupBox(qs(texts::kBookStartFrame));
  auto* startLayout = new QVBoxLayout(start);
  startLayout->addWidget(new QLabel(qs(texts::kBookQuestion)));
  auto* modify = new QRadioButton(qs(texts::kBookModify));
  modify->setChecked(true);
  startLayout->addWidget(modify);
  auto* quit = button(texts::kBookQuit, start);
  auto* next = button(texts::kBookNext, start);
  next->setObjectName("bookNext");
  startLayout->addWidget(next);
  startLayout->addWidget(quit);
  connect(quit, &QPushButton::clicked, this, &QWidget::close);
  // Modify is the only choice offered, so Next moves to the list page whenever it is checked.
  connect(next, &QPushButton::clicked, this, [this, modify] {
    if (modify->isChecked()) this->next();
  });
  pages_->addWidget(start);

  // The list page.
  listFrame_ = new QGroupBox;
  auto* listLayout = new QVBoxLayout(listFrame_);
  listLayout->addWidget(new QLabel(qs(texts::kBookListHint)));
  list_ = new QTreeWidget;
  list_->setObjectName("contactList");
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setAlternatingRowColors(true);
  QStringList captions;
  for (const auto caption : contacts::texts::kColumnCaptions) captions << qs(caption);
  list_->setHeaderLabels(captions);
  for (int c = 0; c < static_cast<int>(contacts::kColumnCount); ++c) list_->setColumnWidth(c, texts::kBookColumnWidths[c]);
  list_->header()->setSectionsClickable(true);
  list_->header()->setSortIndicatorShown(false);
  // The book is sorted and the list refilled from it, so rows and book indexes stay aligned. The
  // tree never sorts itself.
  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) { sortByColumn(column); });
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  menu_ = new QMenu(this);
  connect(menu_->addAction(qs(texts::kBookAdd)), &QAction::triggered, this, [this] { addContact(); });
  connect(menu_->addAction(qs(texts::kBookDelete)), &QAction::triggered, this, [this] { deleteSelected(); });
  connect(menu_->addAction(qs(texts::kBookChange)), &QAction::triggered, this, [this] { changeContact(); });
  connect(menu_->addAction(qs(contacts::texts::kWriteToSelected)), &QAction::triggered, this,
          [this] { writeToSelected(); });
  connect(list_, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { menu_->popup(list_->viewport()->mapToGlobal(at)); });
  // The row is copied on press, before a double click opens the change page.
  connect(list_, &QTreeWidget::itemPressed, this,
          [this](QTreeWidgetItem* item) { copyRowToFields(list_->indexOfTopLevelItem(item)); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { changeContact(); });
  // Two widgets are filtered: the list for the Delete key, the e-mail field for refused
  // characters.
  list_->installEventFilter(this);
  listLayout->addWidget(list_);
  auto* listBack = button(texts::kBookBack, listFrame_);
  connect(listBack, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(0); });
  listLayout->addWidget(listBack);
  pages_->addWidget(listFrame_);

  // The edit page.
  editPage_ = new QWidget;
  auto* editLayout = new QVBoxLayout(editPage_);
  editFrame_ = new QGroupBox(qs(texts::kBookEditFrame));
  editFrame_->setObjectName("contactEditFrame");
  auto* form = new QFormLayout(editFrame_);
  group_ = new QComboBox;
  group_->setEditable(true);
  reply_ = new QComboBox;
  reply_->setEditable(true);
  // The form shows the fields in column order, the two lists in their places.
  for (int c = 0; c < static_cast<int>(contacts::kColumnCount); ++c) {
    QWidget* input = nullptr;
    if (c == kGroupColumn) {
      input = group_;
    } else if (c == kReplyColumn) {
      input = reply_;
    } else {
      // Each plain column gets a line edit capped at 200 characters; the combo boxes get the same
      // cap on their edit lines below.
      fields_[c] = new QLineEdit;
      fields_[c]->setMaxLength(200);
      input = fields_[c];
    }
    form->addRow(qs(texts::kBookLabels[c]), input);
  }
  group_->lineEdit()->setMaxLength(200);
  reply_->lineEdit()->setMaxLength(200);
  // Position 1 is the field fieldsContact reads as the e-mail address.
  fields_[1]->installEventFilter(this);
  editLayout->addWidget(editFrame_);
  auto* editBack = button(texts::kBookBack, editPage_);
  auto* acceptButton = button(texts::kBookAccept, editPage_);
  acceptButton->setObjectName("bookAccept");
  connect(editBack, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(1); });
  connect(acceptButton, &QPushButton::clicked, this, [this] { accept(); });
  editLayout->addWidget(acceptButton);
  editLayout->addWidget(editBack);
  pages_->addWidget(editPage_);

  refill();
  // The handle is kept so the destructor can unsubscribe. Otherwise a later notification would
  // reach a destroyed window.
  subscription_ = core_.userData().subscribeContacts([this](const auto&) { refill(); });
  // Not resizable: the size it takes is the size it keeps.
  setFixedSize(sizeHint().expandedTo(QSize(760, 420)));
}

AddressBookWindow::~AddressBookWindow() { core_.userData().unsubscribeContacts(subscription_); }

void AddressBookWindow::open() {
  pages_->setCurrentIndex(0);
  show();
  raise();
  activateWindow();
}

void AddressBookWindow::next() {
  listFrame_->setTitle(qs(texts::kBookListFrame));
  pages_->setCurrentIndex(1);
}

// All items are built first and added in one call, in book order, so indexOfTopLevelItem equals
// the book index.
void AddressBookWindow::refill() {
  const auto& book = core_.userData().contacts();
  list_->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(book.size()));
  for (const auto& contact : book.contacts()) {
    auto* item = new QTreeWidgetItem;
    for (std::size_t c = 0; c < contacts::kColumnCount; ++c)
      item->setText(static_cast<int>(c), qs(contacts::columnText(contact, c)));
    items << item;
  }
  list_->addTopLevelItems(items);
}

// Sorted ascending, so front() is the topmost selected row. Empty when nothing is selected.
std::vector<std::size_t> AddressBookWindow::selectedRows() const {
  std::vector<std::size_t> rows;
  for (QTreeWidgetItem* item : list_->selectedItems())
    rows.push_back(static_cast<std::size_t>(list_->indexOfTopLevelItem(item)));
  std::sort(rows.begin(), rows.end());
  return rows;
}

void AddressBookWindow::copyRowToFields(int row) {
  const auto& book = core_.userData().contacts();
  // indexOfTopLevelItem gives -1 for an item not in the list; that, or a row past the book's end,
  // is ignored.
  if (row < 0 || static_cast<std::size_t>(row) >= book.size()) return;
  const auto& contact = book[static_cast<std::size_t>(row)];
  for (int c = 0; c < static_cast<int>(contacts::kColumnCount); ++c)
    if (fields_[c]) fields_[c]->setText(qs(contacts::columnText(contact, static_cast<std::size_t>(c))));
  group_->setEditText(qs(contact.group));
  reply_->setEditText(qs(contact.replyAddress));
}

// The choices are rebuilt each time the edit page opens. Reply starts on the first sending
// identity, or on none if there are none.
void AddressBookWindow::fillChoices() {
  group_->clear();
  for (const auto& g : core_.userData().contacts().groupChoices()) group_->addItem(qs(g));
  reply_->clear();
  for (const auto& identity : config::sendingIdentities(core_.config().configuration())) reply_->addItem(qs(identity));
  reply_->setCurrentIndex(reply_->count() > 0 ? 0 : -1);
}

// The mode text doubles as the edit page's title, which accept later compares to tell change from
// add.
void AddressBookWindow::showEditPage(std::string_view mode) {
  editPage_->setWindowTitle(qs(mode));
  editFrame_->setTitle(qs(texts::kBookEditFrame) + QStringLiteral(" - ") + qs(mode));
  pages_->setCurrentIndex(2);
  fields_[0]->setFocus();
}

// Refilling an editable combo box puts its first item in the edit line, so the group is blanked
// afterwards. Reply keeps the first identity.
void AddressBookWindow::addContact() {
  for (QLineEdit* f : fields_)
    if (f) f->clear();
  fillChoices();
  group_->setEditText({});
  showEditPage(texts::kBookModeAdd);
}

// With several rows selected, only the topmost is edited.
void AddressBookWindow::changeContact() {
  const auto rows = selectedRows();
  if (rows.empty()) return;
  // The reply address the contact has is kept rather than replaced by the first identity.
  const auto& contact = core_.userData().contacts()[rows.front()];
  copyRowToFields(static_cast<int>(rows.front()));
  fillChoices();
  group_->setEditText(qs(contact.group));
  reply_->setEditText(qs(contact.replyAddress));
  showEditPage(texts::kBookModeChange);
}

// Reads by form position: 0 name, 1 e-mail, 4 postal address, 5 telephone, 6 other. These match
// the order the form was built in.
contacts::Contact AddressBookWindow::fieldsContact() const {
  contacts::Contact c;
  c.name = cp(fields_[0]->text());
  c.email = cp(fields_[1]->text());
  c.group = cp(group_->currentText());
  c.replyAddress = cp(reply_->currentText());
  c.postalAddress = cp(fields_[4]->text());
  c.telephone = cp(fields_[5]->text());
  c.other = cp(fields_[6]->text());
  return c;
}

void AddressBookWindow::accept() {
  contacts::Contact contact = fieldsContact();
  // acceptContact works on the contact in place. On refusal, its group as left by that call is
  // written back to the field before the warning.
  if (const auto refusal = contacts::acceptContact(contact)) {
    group_->setEditText(qs(contact.group));
    inform(this, contacts::texts::kCaptionError, *refusal, QMessageBox::Warning);
    return;
  }
  auto& book = core_.userData().contacts();
  const auto rows = selectedRows();
  // In change mode with nothing selected, nothing is saved, yet the fields are cleared and the
  // list page returns.
  if (editPage_->windowTitle() == qs(texts::kBookModeChange)) {
    if (!rows.empty()) book.replace(rows.front(), std::move(contact));
  } else {
    book.append(std::move(contact));
  }
  // Only name and e-mail are cleared here. The list itself is redrawn by contactsChanged through
  // the subscription.
  fields_[0]->clear();
  fields_[1]->clear();
  pages_->setCurrentIndex(1);
  core_.userData().contactsChanged();
}

void AddressBookWindow::deleteSelected() {
  const auto rows = selectedRows();
  if (rows.empty()) return;
  if (!askYesNo(this, texts::kBookDeleteCaption, texts::kBookDeleteQuestion, QMessageBox::Warning)) return;
  // All selected rows go in one call, already sorted by selectedRows.
  core_.userData().contacts().removeAt(rows);
  core_.userData().contactsChanged();
}

void AddressBookWindow::writeToSelected() {
  // An empty selection still calls writeTo_, with whatever recipientsText makes of no rows.
  if (writeTo_) writeTo_(core_.userData().contacts().recipientsText(selectedRows()));
}

void AddressBookWindow::sortByColumn(int column) {
  if (column < 0 || column >= static_cast<int>(contacts::kColumnCount)) return;
  // click() advances a direction state held by the core, so the pass depends on earlier clicks.
  // Every header icon is then cleared and only the clicked column shows the pass's image.
  const text::ColumnSortPass pass = core_.presentation().sortDirection().click();
  core_.log().setStatusText(text::kColumnsSortedStatus);
  core_.userData().contacts().sortByColumn(static_cast<std::size_t>(column), pass);
  core_.userData().contactsChanged();
  for (int c = 0; c < list_->columnCount(); ++c) list_->headerItem()->setIcon(c, QIcon());
  list_->headerItem()->setIcon(column, QIcon(sortImage(pass.headerImage)));
}

bool AddressBookWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true consumes the key, so Delete is never handled further by the list.
    if (watched == list_ && key->key() == Qt::Key_Delete) {
      deleteSelected();
      return true;
    }
    // A keystroke that yields any refused byte is swallowed with a warning and never reaches the
    // field. Other keys pass through.
    if (watched == fields_[1] && !key->text().isEmpty()) {
      const std::string typed = cp(key->text());
      for (const char c : typed)
        if (contacts::isRefusedEmailCharacter(static_cast<unsigned char>(c))) {
          inform(this, contacts::texts::kCaptionAttention, contacts::texts::kAccentsRefused, QMessageBox::Warning);
          return true;
        }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void AddressBookWindow::showEvent(QShowEvent* event) {
  // Reapplied at each show, so transparency settings changed since the last showing take effect.
  applyTransparency(*this, core_.config().configuration().settings);
  QWidget::showEvent(event);
}

void AddressBookWindow::closeEvent(QCloseEvent* event) {
  // The book is written at every close, whichever page is showing.
  app::saveAddressBook(core_);
  QWidget::closeEvent(event);
}

}  // namespace plumeroc::ui
