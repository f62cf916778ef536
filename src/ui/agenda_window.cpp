/*
 * Edits the agenda notes held in the core's user data through a tool window with a month calendar,
 * a list of note dates and a frame holding the chosen note's title and text. The list is refilled
 * with one row per note in agenda order, so a row number is used directly as an agenda index.
 * Typing writes straight into the selected note, and filling_ keeps the window's own loading of
 * the fields from writing back. The frame is shown, and the window made tall, only while a note is
 * open.
 */
#include "ui/agenda_window.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/user_lists.h"
#include "text/lines.h"
#include "ui/contacts_window_texts.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {
namespace {

// Two-digit day, two-digit month and four-digit year joined by slashes; findNote matches notes by
// this string and noteChosen parses the same pattern back, so the three must stay in step.
std::string dateOf(const QDate& date) { return cp(date.toString(QStringLiteral("dd/MM/yyyy"))); }

// The note text as the agenda keeps it (CR LF), and as the editor shows it.
std::string storedText(const QString& shown) {
  std::string joined = text::joinLines(text::splitLines(cp(shown)));
  // Drops the last two bytes, the CR LF left after the final line; a result shorter than two bytes
  // is kept whole.
  if (joined.size() >= 2) joined.resize(joined.size() - 2);
  return joined;
}

}  // namespace

AgendaWindow::AgendaWindow(app::Application& core, std::function<void()> closed, QWidget* parent)
    : QWidget(parent, Qt::Tool), core_(core), closed_(std::move(closed)) {
  setObjectName("agendaWindow");
  setWindowTitle(qs(texts::kAgendaTitle));
  auto* layout = new QVBoxLayout(this);
  calendar_ = new QCalendarWidget;
  calendar_->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
  calendar_->setContextMenuPolicy(Qt::CustomContextMenu);
  calendarMenu_ = new QMenu(this);
  connect(calendarMenu_->addAction(qs(texts::kAgendaCreateAlert)), &QAction::triggered, this, [this] { createAlert(); });
  connect(calendar_, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { calendarMenu_->popup(calendar_->mapToGlobal(at)); });
  connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& d) { dateClicked(d); });
  layout->addWidget(calendar_);

  dates_ = new QListWidget;
  dates_->setObjectName("agendaDates");
  dates_->setContextMenuPolicy(Qt::CustomContextMenu);
  listMenu_ = new QMenu(this);
  deleteAction_ = listMenu_->addAction(qs(texts::kAgendaDelete));
  connect(deleteAction_, &QAction::triggered, this, [this] { removeSelected(); });
  connect(dates_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    // Delete is greyed unless a row is both current and selected, the same test removeSelected
    // applies.
    deleteAction_->setEnabled(selected().has_value());
    // The list reports the menu position in viewport coordinates, hence the viewport's mapping
    // rather than the list's.
    listMenu_->popup(dates_->viewport()->mapToGlobal(at));
  });
  connect(dates_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { noteChosen(dates_->row(item)); });
  dates_->installEventFilter(this);
  layout->addWidget(dates_);

  frame_ = new QGroupBox(qs(texts::kAgendaNoteFrame));
  auto* form = new QVBoxLayout(frame_);
  title_ = new QLineEdit;
  text_ = new QPlainTextEdit;
  form->addWidget(title_);
  form->addWidget(text_);
  frame_->setEnabled(false);
  frame_->setVisible(false);
  layout->addWidget(frame_);
  // Typing changes the selected note at once.
  connect(title_, &QLineEdit::textEdited, this, [this](const QString& t) {
    // textEdited fires only for user edits, not for setText or clear, so this needs no filling_
    // guard.
    if (const auto i = selected()) core_.userData().agenda()[*i].title = cp(t);
  });
  connect(text_, &QPlainTextEdit::textChanged, this, [this] {
    // textChanged also fires on setPlainText and clear, which would otherwise write into the
    // selected note while fields are being loaded or emptied.
    if (filling_) return;
    if (const auto i = selected()) core_.userData().agenda()[*i].text = storedText(text_->toPlainText());
  });
  refill();
  setTall(false);
}

void AgendaWindow::open() {
  refill();
  show();
  raise();
  activateWindow();
}

void AgendaWindow::refill() {
  dates_->clear();
  for (const auto& note : core_.userData().agenda()) dates_->addItem(qs(note.date));
}

std::optional<std::size_t> AgendaWindow::selected() const {
  const int row = dates_->currentRow();
  // A current row whose item has been deselected counts as no selection, as does a row past the
  // agenda's end.
  if (row < 0 || static_cast<std::size_t>(row) >= core_.userData().agenda().size() ||
      !dates_->currentItem()->isSelected())
    return std::nullopt;
  return static_cast<std::size_t>(row);
}

void AgendaWindow::setTall(bool tall) {
  frame_->setVisible(tall);
  setFixedHeight(tall ? texts::kAgendaTallHeight : texts::kAgendaShortHeight);
}

void AgendaWindow::showNote(std::size_t index) {
  const auto& note = core_.userData().agenda()[index];
  filling_ = true;
  // Making the row current also selects it, so selected() returns this index for the edits that
  // follow.
  dates_->setCurrentRow(static_cast<int>(index));
  title_->setText(qs(note.title));
  QString shown = qs(note.text);
  // The editor shows bare line feeds; storedText turns them back into CR LF on every change.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text_->setPlainText(shown);
  filling_ = false;
  frame_->setEnabled(true);
  setTall(true);
}

void AgendaWindow::dateClicked(const QDate& date) {
  // A date without a note collapses the window but leaves the list's selection as it was.
  if (const auto i = contacts::findNote(core_.userData().agenda(), dateOf(date)))
    showNote(*i);
  else
    setTall(false);
}

void AgendaWindow::noteChosen(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= core_.userData().agenda().size()) return;
  const auto& note = core_.userData().agenda()[static_cast<std::size_t>(row)];
  const QDate d = QDate::fromString(qs(note.date), QStringLiteral("dd/MM/yyyy"));
  // An unparsable stored date leaves the calendar where it was but still opens the note.
  if (d.isValid()) calendar_->setSelectedDate(d);
  showNote(static_cast<std::size_t>(row));
}

void AgendaWindow::removeSelected() {
  const auto i = selected();
  if (!i) return;
  contacts::removeNote(core_.userData().agenda(), *i);
  // The list is rebuilt from the agenda so that rows again equal agenda indices after the removal.
  refill();
  // Emptying the fields runs under filling_ so textChanged does not write into another note.
  filling_ = true;
  title_->clear();
  text_->clear();
  filling_ = false;
  frame_->setEnabled(false);
  setTall(false);
}

void AgendaWindow::createAlert() {
  const std::string date = dateOf(calendar_->selectedDate());
  auto& notes = core_.userData().agenda();
  // No second note is made for a date that already has one.
  if (contacts::findNote(notes, date)) return;
  const std::string question =
      std::string(texts::kAgendaAskAlert) + date + std::string(texts::kAgendaAskAlertEnd);
  if (!askYesNo(this, texts::kAgendaAlertCaption, question, QMessageBox::Question)) return;
  if (!contacts::createAlert(notes, date)) return;
  refill();
  showNote(0);
}

bool AgendaWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dates_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    removeSelected();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void AgendaWindow::closeEvent(QCloseEvent* event) {
  // The agenda is saved before closed_ runs, so the callback sees it already written.
  app::saveAgenda(core_);
  if (closed_) closed_();
  QWidget::closeEvent(event);
}

}  // namespace plumeroc::ui
