/*
 * A modal dialog that collects mail files dropped from the desktop and imports them into a named
 * folder through an app::MailImportJob. The private DropList turns dropped local URLs into path
 * strings and hands them to addDropped, which keeps only those that importers::droppedMailKind
 * accepts. startImport disables the button, shows a busy bar and builds the job from the folder
 * text and listed(). The job's finished step then resets the window, calls afterImport and
 * accepts. closing_, set by done() and the destructor, keeps that step from accepting a dialog
 * that is already closing.
 */
#include "ui/mime_import_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application.h"
#include "importers/importers_texts.h"
#include "text/name_filters.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/ui_texts.h"
#include "ui/window_opacity.h"
#include "ui/wizard_texts.h"

namespace plumeroc::ui {
namespace {

constexpr int kMaxFolderName = 200;

// The list takes files dropped from the desktop; Delete and its menu's "&Supprimer" remove the
// selected names.
class DropList final : public QListWidget {
 public:
  DropList(MimeImportWindow& window, QWidget* parent) : QListWidget(parent), window_(window) {
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew on each request. Its remove entry is greyed out when nothing is
    // selected.
    connect(this, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
      QMenu menu;
      QAction* remove = menu.addAction(qs(texts::kMimeRemove));
      remove->setEnabled(!selectedItems().isEmpty());
      if (menu.exec(viewport()->mapToGlobal(at)) == remove) removeSelected();
    });
  }

  // qDeleteAll deletes the items, and deleting an item takes it out of the list widget.
  void removeSelected() { qDeleteAll(selectedItems()); }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    // Drags that carry no URLs are not accepted, so only file drops are offered here.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
      if (url.isLocalFile()) paths.push_back(cp(url.toLocalFile()));
    // addDropped filters the paths again, so an empty or wholly rejected drop adds nothing.
    window_.addDropped(paths);
    event->acceptProposedAction();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete) {
      removeSelected();
      return;
    }
    // Every key other than Delete keeps the list's usual handling.
    QListWidget::keyPressEvent(event);
  }

 private:
  MimeImportWindow& window_;
};

}  // namespace

MimeImportWindow::MimeImportWindow(app::Application& core, std::function<void()> afterImport, QWidget* parent)
    : QDialog(parent), core_(core), afterImport_(std::move(afterImport)) {
  setObjectName("mimeImportWindow");
  setWindowTitle(qs(texts::kMimeCaption));
  setModal(true);
  list_ = new DropList(*this, this);
  list_->setObjectName("mimeFiles");
  list_->setMinimumSize(520, 220);
  folder_ = new QLineEdit(qs(importers::texts::kDefaultImportFolder), this);
  folder_->setObjectName("mimeFolder");
  folder_->setMaxLength(kMaxFolderName);
  // The name becomes a folder of the data directory: what a folder name cannot hold becomes "R".
  connect(folder_, &QLineEdit::editingFinished, this,
          [this] { folder_->setText(qs(text::userNameFilter(cp(folder_->text())))); });
  import_ = new QPushButton(qs(texts::kMimeImport), this);
  import_->setObjectName("mimeImport");
  // Not auto-default, so Enter in the folder field does not press it.
  import_->setAutoDefault(false);
  connect(import_, &QPushButton::clicked, this, [this] { startImport(); });
  progress_ = new QProgressBar(this);
  progress_->setObjectName("mimeProgress");
  // A 0 to 0 range turns the bar into a busy indicator with no percentage.
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(qs(texts::kMimeDropLine1), this));
  layout->addWidget(new QLabel(qs(texts::kMimeDropLine2), this));
  layout->addWidget(list_, 1);
  layout->addWidget(new QLabel(qs(texts::kMimeFolderLabel), this));
  layout->addWidget(folder_);
  layout->addWidget(import_);
  layout->addWidget(progress_);
}

void MimeImportWindow::showEvent(QShowEvent* event) {
  // Applied on every show, so a transparency setting changed since the last opening takes effect.
  applyTransparency(*this, core_.config().configuration().settings);
  QDialog::showEvent(event);
}

MimeImportWindow::~MimeImportWindow() {
  // Set before the job is destroyed, so a finished step that still runs skips accept().
  closing_ = true;
  job_.reset();
}

void MimeImportWindow::addDropped(const std::vector<std::string>& paths) {
  for (const auto& path : paths)
    if (importers::droppedMailKind(path)) list_->addItem(qs(path));
}

std::vector<std::string> MimeImportWindow::listed() const {
  std::vector<std::string> paths;
  for (int i = 0; i < list_->count(); ++i) paths.push_back(cp(list_->item(i)->text()));
  return paths;
}

void MimeImportWindow::startImport() {
  // The button stays disabled until the finished step enables it again.
  import_->setEnabled(false);
  progress_->show();
  app::MailImportJob::Steps steps;
  steps.progress = [this](const importers::ImportEvent& done) {
    // Each failure the job reports gets its own message box; nothing else of the progress is
    // shown.
    if (!done.failure.empty()) inform(this, texts::kCaptionAttentionUpper, done.failure, QMessageBox::Critical);
  };
  steps.finished = [this](const importers::MailImportReport&) {
    progress_->hide();
    import_->setEnabled(true);
    // The list is cleared after every finish, whatever the report says.
    list_->clear();
    if (afterImport_) afterImport_();
    if (!closing_) accept();
  };
  job_ = std::make_unique<app::MailImportJob>(
      core_, app::droppedMailImport(cp(folder_->text()), listed()), std::move(steps));
}

void MimeImportWindow::done(int result) {
  // Set first, so a finished step that runs after this point does not call accept() again.
  closing_ = true;
  if (job_) job_->stop();
  QDialog::done(result);
}

}  // namespace plumeroc::ui
