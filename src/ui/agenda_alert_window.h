#pragma once
// The agenda alert: today's note on top of every window, its title as the caption and its text
// read-only; it closes by itself after a while. "Ne plus afficher cette alerte !" removes the note.
#include <QTimer>
#include <QWidget>
#include <functional>

#include "contacts/agenda.h"

class QPlainTextEdit;
class QPushButton;

namespace plumeroc::ui {

class AgendaAlertWindow final : public QWidget {
 public:
  // `dismiss` runs when the user asks never to see the alert again.
  AgendaAlertWindow(std::function<void()> dismiss, QWidget* parent = nullptr);

  // Shows the note; the window closes after `shownMs`.
  void showNote(const contacts::Note& note, int shownMs = contacts::kAlertShownMs);
  QPlainTextEdit* textField() const { return text_; }
  QPushButton* dismissButton() const { return dismiss_; }

 private:
  std::function<void()> onDismiss_;
  QPlainTextEdit* text_;
  QPushButton* dismiss_;
  QTimer closeTimer_;
};

}  // namespace plumeroc::ui
