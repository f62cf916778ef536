#pragma once
// What to do with a file dropped on the compose window: "Insérer une pièce jointe !" for any file,
// "Insérer un fichier image !" with two more choices for an image. The list's title is the file's
// name.
#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace plumeroc::ui {

class DropChoiceDialog final : public QDialog {
 public:
  // In the order the lists show them.
  enum class Choice { Attach, AttachEnciphered, InsertImage, Background };

  DropChoiceDialog(bool image, const std::string& fileName, QWidget* parent = nullptr);
  QListWidget* choices() const { return choices_; }
  QPushButton* addButton() const { return add_; }
  QLabel* title() const { return title_; }
  // The choice confirmed with "Ajouter"; nothing when the dialog was closed.
  std::optional<Choice> choice() const { return choice_; }

 private:
  QLabel* title_;
  QListWidget* choices_;
  QPushButton* add_;
  std::optional<Choice> choice_;
};

}  // namespace plumeroc::ui
