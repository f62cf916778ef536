// "Réparer VLX": the way into the repair window, and what to do when the program cannot start.
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/maintenance_texts.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"

namespace plumeroc::ui {

QWidget* buildRepairPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* launch = new QPushButton(qs(texts::kRepairLaunch), page);
  launch->setObjectName("launchRepair");
  QObject::connect(launch, &QPushButton::clicked, page, [&ctx] {
    if (ctx.hooks().openRepair) ctx.hooks().openRepair();
  });
  auto* note = new QLabel(qs(texts::kRepairSafeModeNote), page);
  note->setWordWrap(true);
  layout->addWidget(launch);
  layout->addWidget(note);
  layout->addStretch();
  return page;
}

}  // namespace plumeroc::ui
