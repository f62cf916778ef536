#pragma once
// "Agenda de Plumeroc": the month calendar, the dated notes and the selected note's title and
// text, edited in place. calendar.dat is written when the window closes.
#include <QWidget>
#include <functional>
#include <optional>

#include "app/application.h"

class QCalendarWidget;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;

namespace plumeroc::ui {

class AgendaWindow final : public QWidget {
 public:
  // `closed` runs after the save (the main window puts its agenda timer back to its short period).
  AgendaWindow(app::Application& core, std::function<void()> closed, QWidget* parent = nullptr);

  void open();
  // ---- The commands ----
  void dateClicked(const QDate& date);
  void noteChosen(int row);
  void removeSelected();
  void createAlert();

  QCalendarWidget* calendar() const { return calendar_; }
  QListWidget* dates() const { return dates_; }
  QGroupBox* noteFrame() const { return frame_; }
  QLineEdit* titleField() const { return title_; }
  QPlainTextEdit* textField() const { return text_; }
  QMenu* listMenu() const { return listMenu_; }
  QMenu* calendarMenu() const { return calendarMenu_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refill();
  void showNote(std::size_t index);
  void setTall(bool tall);
  std::optional<std::size_t> selected() const;

  app::Application& core_;
  std::function<void()> closed_;
  QCalendarWidget* calendar_;
  QListWidget* dates_;
  QGroupBox* frame_;
  QLineEdit* title_;
  QPlainTextEdit* text_;
  QMenu* listMenu_;
  QMenu* calendarMenu_;
  QAction* deleteAction_;
  bool filling_ = false;
};

}  // namespace plumeroc::ui
