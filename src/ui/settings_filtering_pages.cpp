// The anti-spam options, as a page of the settings window.
#include <QGroupBox>
#include <QVBoxLayout>

#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"
#include "ui/settings_texts.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

// Lays out the anti-spam options from top to bottom, each control bound to one Settings field
// through ctx's check, radioPair and choice helpers.
QWidget* buildAntiSpamPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(ctx.check(texts::kSpamFiltering, &config::Settings::spamFiltering, page));

  auto* offensive = new QGroupBox(qs(texts::kSpamOffensive), page);
  auto* offensiveLayout = new QVBoxLayout(offensive);
  auto* violent = new QRadioButton(qs(texts::kSpamViolent), offensive);
  auto* moderate = new QRadioButton(qs(texts::kSpamModerate), offensive);
  offensiveLayout->addWidget(violent);
  offensiveLayout->addWidget(moderate);
  // The moderate mode lets the user choose what to delete, which automatic retrieval would defeat.
  ctx.radioPair(violent, moderate, &config::Settings::spamDeleteWithoutAsking, [&ctx] {
    // Nothing happens when the pair leaves spamDeleteWithoutAsking true. When it is false, the
    // user is told and automatic retrieval is switched off, although that setting belongs to
    // another page.
    if (ctx.settings().spamDeleteWithoutAsking) return;
    inform(&ctx.window(), texts::kCaptionAttention, texts::kSpamProOff, QMessageBox::Information);
    ctx.settings().autoRetrieve = false;
  });
  layout->addWidget(offensive);
  layout->addWidget(ctx.check(texts::kSpamSkippedAtCheck, &config::Settings::spamSkippedAtCheck, page));

  auto* countdown = new QGroupBox(page);
  auto* countdownLayout = new QVBoxLayout(countdown);
  std::vector<QRadioButton*> waits;
  // The four captions become four buttons in this order, so waits[0] to waits[3] below are always
  // in range.
  for (std::string_view caption : {texts::kSpamWait5, texts::kSpamWait15, texts::kSpamWait60, texts::kSpamNoAuto}) {
    waits.push_back(new QRadioButton(qs(caption), countdown));
    countdownLayout->addWidget(waits.back());
  }
  ctx.choice({waits[0], waits[1], waits[2], waits[3]}, &config::Settings::spamAssistantDelay, 1);
  layout->addWidget(countdown);

  auto* procedure = new QGroupBox(page);
  auto* procedureLayout = new QVBoxLayout(procedure);
  auto* remove = new QRadioButton(qs(texts::kSpamDelete), procedure);
  auto* keep = new QRadioButton(qs(texts::kSpamKeep), procedure);
  procedureLayout->addWidget(remove);
  procedureLayout->addWidget(keep);
  // Unlike the pair above, no callback is passed here.
  ctx.radioPair(remove, keep, &config::Settings::spamAssistantDeletes);
  layout->addWidget(procedure);
  layout->addWidget(ctx.check(texts::kSpamExtremeBlocking, &config::Settings::spamExtremeBlocking, page));
  // The stretch takes the spare height and keeps the groups packed at the top.
  layout->addStretch(1);
  return page;
}

}  // namespace plumeroc::ui
