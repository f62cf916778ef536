#pragma once
// The application object: every exception that reaches the event loop ends in the error box and
// the program goes on with the next event. It speaks French whatever the desktop's language: Qt's
// own texts (the buttons "Oui"/"Non" of every question, the file, print and colour dialogs, the
// editors' menus) come from Qt's French catalogues, and the locale is French. Every window opens
// whole on its screen (screen_fit.h).
#include <QApplication>
#include <string>

namespace plumeroc::ui {

class PlumerocApplication final : public QApplication {
 public:
  PlumerocApplication(int& argc, char** argv);

  void setSupportAddress(std::string address) { support_ = std::move(address); }
  const std::string& supportAddress() const { return support_; }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  std::string support_;
  bool reporting_ = false;
};

}  // namespace plumeroc::ui
