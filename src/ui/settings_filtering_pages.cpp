// The automatic clean-up options, as a page of the settings window.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "text/case.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"
#include "ui/settings_texts.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

namespace {

// The exemption list: Delete removes every selected string.
class ExemptionList final : public QListWidget {
 public:
  ExemptionList(std::vector<std::string>& strings, QWidget* parent) : QListWidget(parent), strings_(strings) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
  }
  void refresh() {
    clear();
    for (const std::string& s : strings_) addItem(qs(s));
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Delete) {
      QListWidget::keyPressEvent(event);
      return;
    }
    for (int row = count() - 1; row >= 0; --row)
      if (item(row)->isSelected() && static_cast<std::size_t>(row) < strings_.size())
        strings_.erase(strings_.begin() + row);
    refresh();
  }

 private:
  std::vector<std::string>& strings_;
};

// An edit field whose Enter key adds its text (the key goes no further).
class EnterField final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> onEnter;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
      onEnter();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};

QGroupBox* sliderFrame(SettingsPageContext& ctx, int low, int high, int tick, std::string_view before,
                       std::string_view after, int config::Settings::*field, QWidget* parent) {
  auto* frame = new QGroupBox(parent);
  auto* slider = new QSlider(Qt::Horizontal, frame);
  slider->setRange(low, high);
  slider->setTickInterval(tick);
  slider->setTickPosition(QSlider::TicksBelow);
  (new QVBoxLayout(frame))->addWidget(slider);
  const auto caption = [frame, before, after](int n) {
    frame->setTitle(qs(std::string(before) + std::to_string(n) + std::string(after)));
  };
  ctx.onShow([&ctx, slider, caption, field] {
    slider->setValue(ctx.settings().*field);
    caption(slider->value());
  });
  QObject::connect(slider, &QSlider::valueChanged, slider, [&ctx, caption, field](int n) {
    caption(n);
    if (!ctx.loading()) ctx.settings().*field = n;
  });
  return frame;
}

}  // namespace

QWidget* buildCleanupPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* on = new QRadioButton(qs(texts::kCleanupOn), page);
  auto* off = new QRadioButton(qs(texts::kCleanupOff), page);
  layout->addWidget(on);
  layout->addWidget(off);
  ctx.choice({on, off}, &config::Settings::cleanupMode, 0);
  layout->addWidget(sliderFrame(ctx, 2, 200, 10, texts::kCleanupOldBefore, texts::kCleanupOldAfter,
                                &config::Settings::cleanupAgeDays, page));
  layout->addWidget(sliderFrame(ctx, 20, 2000, 30, texts::kCleanupCountBefore, texts::kCleanupCountAfter,
                                &config::Settings::cleanupMinimumCount, page));

  auto* exempt = new QGroupBox(qs(texts::kCleanupExempt), page);
  auto* exemptLayout = new QVBoxLayout(exempt);
  exemptLayout->addWidget(ctx.check(texts::kCleanupContacts, &config::Settings::cleanupSparesContacts, exempt));
  exemptLayout->addWidget(ctx.check(texts::kCleanupStrings, &config::Settings::cleanupSparesListedAddresses, exempt));
  auto* strings = new ExemptionList(ctx.config().cleanupExceptions, exempt);
  strings->setObjectName("cleanupExceptions");
  exemptLayout->addWidget(strings, 1);
  auto* entry = new EnterField(exempt);
  auto* add = new QPushButton(qs(texts::kCleanupAdd), exempt);
  auto* row = new QHBoxLayout;
  row->addWidget(entry, 1);
  row->addWidget(add);
  exemptLayout->addLayout(row);
  ctx.onShow([strings] { strings->refresh(); });
  // A blank string is not added; the field is emptied either way. Duplicates are allowed.
  const auto addString = [&ctx, entry, strings] {
    const std::string typed = cp(entry->text());
    if (!text::trim(typed).empty()) ctx.config().cleanupExceptions.push_back(typed);
    entry->clear();
    strings->refresh();
  };
  entry->onEnter = addString;
  QObject::connect(add, &QPushButton::clicked, entry, addString);
  layout->addWidget(exempt, 1);

  auto* options = new QGroupBox(qs(texts::kCleanupOptions), page);
  auto* optionsLayout = new QVBoxLayout(options);
  auto* use = new QGroupBox(qs(texts::kCleanupUse), options);
  auto* useLayout = new QVBoxLayout(use);
  auto* nameFrame = new QGroupBox(qs(texts::kCleanupFolderName), options);
  QLineEdit* folderName = ctx.line(&config::Settings::cleanupFolder, false, nameFrame);
  (new QVBoxLayout(nameFrame))->addWidget(folderName);
  const std::pair<std::string_view, std::string_view> patterns[] = {
      {texts::kCleanupPerSender, texts::kCleanupPatternSender},
      {texts::kCleanupPerDay, texts::kCleanupPatternDay},
      {texts::kCleanupSingle, texts::kCleanupPatternSingle}};
  for (const auto& [caption, pattern] : patterns) {
    auto* button = new QRadioButton(qs(caption), use);
    useLayout->addWidget(button);
    QObject::connect(button, &QRadioButton::toggled, folderName, [folderName, pattern = pattern](bool chosen) {
      if (chosen) folderName->setText(qs(pattern));
    });
  }
  optionsLayout->addWidget(use);
  optionsLayout->addWidget(nameFrame);
  layout->addWidget(options);
  return page;
}

}  // namespace plumeroc::ui
