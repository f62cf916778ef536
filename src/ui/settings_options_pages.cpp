// The pages "Notification", "Options Plus", "Message + ID", "Interface" and "Sécurité".
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "text/lines.h"
#include "ui/html_dialog_texts.h"
#include "ui/html_editor_window.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"
#include "ui/settings_texts.h"
#include "ui/ui_texts.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {
namespace {

// "Choisir" for the sound or the image: the chosen file goes into the setting and its label;
// no file clears the flag and says so.
struct FileChoice {
  // Caption given to the open-file dialog.
  std::string_view title;
  // Passed to QFileDialog::getOpenFileName as its filter, in Qt's "description (patterns)" form.
  std::string_view filter;
  // Label text when the stored path is empty, both at a showing and after a cancelled dialog.
  std::string_view none;
  // Member pointer into config::Settings. This code only ever sets it to false, when no file is
  // chosen.
  bool config::Settings::*flag;
  // Member pointer to the stored path. Every dialog result overwrites it, including an empty one.
  std::string config::Settings::*file;
};

// Builds an indented row holding a "Choisir" button and a label. At each showing the label is
// refreshed from the stored path. A click can warn first, then opens the file dialog and stores
// whatever it returns. Example: with soundFile "a.wav", cancelling the dialog leaves soundFile "",
// puts the none text in the label, and turns both the box and the flag off.
QWidget* fileChooser(SettingsPageContext& ctx, QCheckBox* box, const FileChoice& choice, bool warnFirst,
                     QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* button = new QPushButton(qs(texts::kChoose), row);
  auto* label = new QLabel(row);
  auto* layout = new QHBoxLayout(row);
  // The 22-pixel left margin sets the row in from the check box above it.
  layout->setContentsMargins(22, 0, 0, 0);
  layout->addWidget(button);
  // Stretch factor 1 gives the label all spare width, so a long path stays beside the button.
  layout->addWidget(label, 1);
  // choice is copied into each lambda because callers pass a temporary FileChoice that is gone
  // once this function returns. ctx is captured by reference, so the context must still exist
  // whenever a loader or a click runs.
  ctx.onShow([&ctx, label, choice] {
    const std::string& file = ctx.settings().*choice.file;
    label->setText(qs(file.empty() ? choice.none : file));
  });
  QObject::connect(button, &QPushButton::clicked, button, [&ctx, box, label, choice, warnFirst] {
    // The warning comes before the dialog, so it shows even when the user then cancels.
    if (warnFirst) inform(&ctx.window(), texts::kCaptionAttention, texts::kRestartNeeded, QMessageBox::Warning);
    const QString chosen = QFileDialog::getOpenFileName(&ctx.window(), qs(choice.title), QString(), qs(choice.filter));
    // This is written before the emptiness test, so a cancelled dialog (an empty string from
    // getOpenFileName) also erases the previous path.
    ctx.settings().*choice.file = cp(chosen);
    if (chosen.isEmpty()) {
      label->setText(qs(choice.none));
      box->setChecked(false);
      // The flag is written directly as well, so the setting ends false without depending on the
      // box's own toggle handling.
      ctx.settings().*choice.flag = false;
    } else {
      label->setText(chosen);
    }
  });
  return row;
}

// The new layout is parented to frame, so Qt installs it as that group box's layout.
QVBoxLayout* frameLayout(QGroupBox* frame) { return new QVBoxLayout(frame); }

}  // namespace

// Lays out three announce options, then the sound and image options, each followed by its file
// chooser row.
QWidget* buildNotificationPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(ctx.check(texts::kAnnounceInTray, &config::Settings::announceInTray, page));
  layout->addWidget(ctx.check(texts::kAnnounceByPopup, &config::Settings::announceByPopup, page));
  layout->addWidget(ctx.check(texts::kAnnounceByBanner, &config::Settings::announceByBanner, page));
  QCheckBox* sound = ctx.check(texts::kPlaySound, &config::Settings::playSound, page);
  layout->addWidget(sound);
  layout->addWidget(fileChooser(ctx, sound,
                                {texts::kChooseSoundTitle, texts::kChooseSoundFilter, texts::kNoSound,
                                 &config::Settings::playSound, &config::Settings::soundFile},
                                false, page));
  QCheckBox* image = ctx.check(texts::kShowNotificationImage, &config::Settings::showNotificationImage, page);
  layout->addWidget(image);
  // warnFirst is true only here, so choosing an image shows the restart warning first.
  layout->addWidget(fileChooser(ctx, image,
                                {texts::kChooseImageTitle, texts::kChooseImageFilter, texts::kNoImage,
                                 &config::Settings::showNotificationImage, &config::Settings::notificationImageFile},
                                true, page));
  // The stretch keeps the controls at the top of the page.
  layout->addStretch(1);
  return page;
}

QWidget* buildPlusPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  auto* notify = new QGroupBox(page);
  auto* notifyLayout = frameLayout(notify);
  auto* whileWaiting = new QRadioButton(qs(texts::kNotifyWhileWaiting), notify);
  auto* special = new QRadioButton(qs(texts::kNotifySpecial), notify);
  // Choosing whileWaiting stores true in notifyWhileWaiting; choosing special stores false.
  ctx.radioPair(whileWaiting, special, &config::Settings::notifyWhileWaiting);
  auto* specialFrame = new QGroupBox(qs(texts::kFrameSpecial), notify);
  auto* specialLayout = frameLayout(specialFrame);
  QCheckBox* presence = ctx.check(texts::kWaitForPresenceLine1, &config::Settings::waitForPresence, specialFrame);
  specialLayout->addWidget(presence);
  // This is the second half of the wrapped caption; clicking it ticks presence too.
  specialLayout->addWidget(continuationLabel(texts::kWaitForPresenceLine2, presence, specialFrame));
  specialLayout->addWidget(ctx.check(texts::kNotifyOnce, &config::Settings::notifyOnce, specialFrame));
  notifyLayout->addWidget(whileWaiting);
  notifyLayout->addWidget(special);
  notifyLayout->addWidget(specialFrame);
  layout->addWidget(notify);

  auto* pro = new QGroupBox(qs(texts::kFramePro), page);
  auto* proLayout = frameLayout(pro);
  QCheckBox* autoBox = ctx.check(texts::kAutoLine1, &config::Settings::autoRetrieve, pro);
  // The object name lets findChild locate the box by that name.
  autoBox->setObjectName("autoRetrieve");
  proLayout->addWidget(autoBox);
  proLayout->addWidget(continuationLabel(texts::kAutoLine2, autoBox, pro));
  proLayout->addWidget(ctx.check(texts::kOfferToKeepOnServer, &config::Settings::offerToKeepOnServer, pro));
  layout->addWidget(pro);

  auto* logAtt = new QGroupBox(qs(texts::kFrameLogAtt), page);
  auto* logAttLayout = frameLayout(logAtt);
  logAttLayout->addWidget(ctx.check(texts::kDecodeWebForms, &config::Settings::decodeWebForms, logAtt));
  QCheckBox* informationTab = ctx.check(texts::kUseInformationTab, &config::Settings::showInformationTab, logAtt);
  // The hook runs only for changes made outside a showing's load, and only when
  // informationTabChanged holds a callable.
  QObject::connect(informationTab, &QCheckBox::toggled, informationTab, [&ctx](bool on) {
    if (!ctx.loading() && ctx.hooks().informationTabChanged) ctx.hooks().informationTabChanged(on);
  });
  logAttLayout->addWidget(informationTab);
  layout->addWidget(logAtt);

  auto* others = new QGroupBox(qs(texts::kFrameOthers), page);
  auto* othersLayout = frameLayout(others);
  othersLayout->addWidget(
      ctx.check(texts::kCleanLeftoversAtStartup, &config::Settings::cleanLeftoversAtStartup, others));
  othersLayout->addWidget(ctx.check(texts::kFullHtmlInReading, &config::Settings::fullHtmlInReading, others));
  layout->addWidget(others);
  layout->addStretch(1);
  return page;
}

namespace {

// A notification text box: the text is kept as the list of its lines; an empty text shows the
// default wording, which is then what is sent and saved.
QPlainTextEdit* notificationBox(SettingsPageContext& ctx, std::vector<std::string> config::Configuration::*lines,
                                std::string_view defaultText, QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  // At each showing, an empty line list is filled from defaultText inside the configuration itself
  // before it is displayed.
  ctx.onShow([&ctx, box, lines, defaultText] {
    std::vector<std::string>& text = ctx.config().*lines;
    if (text.empty()) text = text::splitLines(defaultText);
    std::string joined;
    // Lines are joined with "\n" between them and none after the last: {"Bonjour", "%var%"}
    // becomes "Bonjour\n%var%".
    for (std::size_t i = 0; i < text.size(); ++i) joined += (i ? "\n" : "") + text[i];
    box->setPlainText(qs(joined));
  });
  QObject::connect(box, &QPlainTextEdit::textChanged, box, [&ctx, box, lines] {
    // setPlainText in the loader emits textChanged; returning while loading keeps the text just
    // shown from being written back.
    if (ctx.loading()) return;
    std::vector<std::string> text;
    // QString::split keeps empty parts, so an emptied box stores {""} rather than an empty list,
    // and the default is not reapplied at the next showing. "a\n" becomes {"a", ""}.
    for (const QString& line : box->toPlainText().split(QLatin1Char('\n'))) text.push_back(cp(line));
    ctx.config().*lines = std::move(text);
  });
  return box;
}

}  // namespace

// Builds the message identifier options and the HTML option, then two notification text boxes each
// with an editor button, then two hint labels.
QWidget* buildMessageIdPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  QCheckBox* messageIds = ctx.check(texts::kUseMessageIds, &config::Settings::useMessageIds, page);
  QCheckBox* readNotice = ctx.check(texts::kNotifyReading, &config::Settings::notifyReading, page);
  QCheckBox* receiptNotice = ctx.check(texts::kNotifyReceipt, &config::Settings::notifyReceipt, page);
  // The two notifications need the message identifiers; unticking keeps their settings.
  const auto follow = [readNotice, receiptNotice](bool on) {
    readNotice->setEnabled(on);
    receiptNotice->setEnabled(on);
  };
  QObject::connect(messageIds, &QCheckBox::toggled, messageIds, follow);
  // At each showing the enabled state is taken from useMessageIds, because toggled is not emitted
  // when loading leaves the box's state unchanged.
  ctx.onShow([&ctx, follow] { follow(ctx.settings().useMessageIds); });
  layout->addWidget(messageIds);
  layout->addWidget(readNotice);
  layout->addWidget(receiptNotice);
  QCheckBox* html = ctx.check(texts::kHtmlNotifications, &config::Settings::htmlNotifications, page);
  layout->addWidget(html);
  // "Ouvrir l'éditeur HTML" beside each text: HTML notifications from then on, and the editor's
  // finished document as the text.
  const auto withEditor = [page, html, layout](std::string_view caption, QPlainTextEdit* box, const char* name) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(qs(caption), page), 1);
    auto* button = new QPushButton(qs(texts::kOpenHtmlEditor), page);
    button->setObjectName(QString::fromLatin1(name));
    // The box is the receiver, so the connection goes away with the box. The editor's result
    // replaces the text, and that setPlainText emits textChanged outside loading, so the new lines
    // reach the configuration.
    QObject::connect(button, &QPushButton::clicked, box, [page, html, box] {
      html->setChecked(true);
      box->setPlainText(qs(HtmlEditorWindow::edit(page)));
    });
    row->addWidget(button);
    layout->addLayout(row);
    layout->addWidget(box, 1);
  };
  // The receipt text comes first on the page, the read text second.
  withEditor(texts::kReceiptBox,
             notificationBox(ctx, &config::Configuration::receiptNotification, texts::kDefaultReceiptText, page),
             "receiptEditor");
  withEditor(texts::kReadBox, notificationBox(ctx, &config::Configuration::readNotification, texts::kDefaultReadText, page),
             "readEditor");
  layout->addWidget(new QLabel(qs(texts::kHintVar), page));
  layout->addWidget(new QLabel(qs(texts::kHintDate), page));
  return page;
}

QWidget* buildInterfacePage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  QCheckBox* transparency = ctx.check(texts::kUseTransparency, &config::Settings::useTransparency, page);
  auto* opacity = new QSlider(Qt::Horizontal, page);
  // The slider value is stored unchanged in settings().opacity. QSlider::setValue clamps to this
  // range, so a stored 50 shows at 100; because the write-back is skipped while loading, 50 stays
  // stored until the slider is moved.
  opacity->setRange(100, 250);
  ctx.onShow([&ctx, opacity] { opacity->setValue(ctx.settings().opacity); });
  // Both apply to this window at once.
  QObject::connect(opacity, &QSlider::valueChanged, opacity, [&ctx](int value) {
    // During a showing the value is neither stored nor applied.
    if (ctx.loading()) return;
    ctx.settings().opacity = value;
    applyTransparency(ctx.window(), ctx.settings());
  });
  // The new state passed in is ignored; applyTransparency reads the flag from the settings.
  QObject::connect(transparency, &QCheckBox::toggled, transparency, [&ctx](bool) {
    if (!ctx.loading()) applyTransparency(ctx.window(), ctx.settings());
  });
  layout->addWidget(transparency);
  layout->addWidget(opacity);

  auto* bar = new QGroupBox(page);
  auto* barLayout = frameLayout(bar);
  auto* withText = new QRadioButton(qs(texts::kBarWithText), bar);
  auto* withoutText = new QRadioButton(qs(texts::kBarWithoutText), bar);
  barLayout->addWidget(withText);
  barLayout->addWidget(withoutText);
  // toolBarWithText is true for withText, and any change calls markRebuild, which sets the
  // window's rebuild flag.
  ctx.radioPair(withText, withoutText, &config::Settings::toolBarWithText, [&ctx] { ctx.markRebuild(); });
  layout->addWidget(bar);

  auto* selector = new QGroupBox(page);
  auto* selectorLayout = frameLayout(selector);
  auto* left = new QRadioButton(qs(texts::kFolderSelector), selector);
  auto* clean = new QRadioButton(qs(texts::kCleanInterface), selector);
  selectorLayout->addWidget(left);
  selectorLayout->addWidget(clean);
  // folderTreeOnLeft is true for left; a change here also marks a rebuild.
  ctx.radioPair(left, clean, &config::Settings::folderTreeOnLeft, [&ctx] { ctx.markRebuild(); });
  layout->addWidget(selector);
  layout->addStretch(1);
  return page;
}

namespace {

// The known passwords show their first character and one '*' per further character; the
// selected one shows in clear.
class MaskedDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Only the displayed text changes; the item keeps the full password, and selected rows stay in
  // clear. Example: "secret" shows as "s*****", while a one-character or empty password shows
  // unchanged.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Selected) return;
    const QString text = option->text;
    if (text.size() > 1) option->text = text.left(1) + QString(text.size() - 1, QLatin1Char('*'));
  }
};

}  // namespace

QWidget* buildSecurityPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // Captures ctx, page and layout by reference; it is only called inside this function, while all
  // three exist.
  const auto protectedField = [&](std::string_view caption, bool config::Settings::*flag,
                                  std::string config::Settings::*password) {
    QCheckBox* box = ctx.check(caption, flag, page);
    QLineEdit* field = ctx.line(password, true, page);
    // The field's enabled state follows the box directly.
    QObject::connect(box, &QCheckBox::toggled, field, &QLineEdit::setEnabled);
    // At each showing the field's enabled state is set from the flag, since toggled does not fire
    // when the loaded state is unchanged.
    ctx.onShow([&ctx, field, flag] { field->setEnabled(ctx.settings().*flag); });
    layout->addWidget(box);
    layout->addWidget(field);
  };
  protectedField(texts::kProtectMessages, &config::Settings::protectMessages, &config::Settings::messagePassword);
  protectedField(texts::kAskStartupPassword, &config::Settings::askStartupPassword, &config::Settings::startupPassword);

  auto* known = new QGroupBox(qs(texts::kKnownPasswords), page);
  auto* list = new QListWidget(known);
  list->setObjectName("knownPasswords");
  // The delegate is parented to list, so it is deleted with the list.
  list->setItemDelegate(new MaskedDelegate(list));
  auto* entry = new QLineEdit(known);
  auto* add = new QPushButton(qs(texts::kKnownAdd), known);
  auto* knownLayout = new QVBoxLayout(known);
  knownLayout->addWidget(list, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(entry, 1);
  row->addWidget(add);
  knownLayout->addLayout(row);
  // Rebuilds the list from config().knownPasswords at each showing and after each addition.
  const auto refresh = [&ctx, list] {
    list->clear();
    for (const std::string& p : ctx.config().knownPasswords) list->addItem(qs(p));
  };
  ctx.onShow(refresh);
  QObject::connect(add, &QPushButton::clicked, list, [&ctx, entry, refresh] {
    // An empty entry adds nothing. Duplicates are not checked, so adding "x" twice stores it
    // twice.
    if (entry->text().isEmpty()) return;
    ctx.config().knownPasswords.push_back(cp(entry->text()));
    entry->clear();
    refresh();
  });
  layout->addWidget(known, 1);
  return page;
}

}  // namespace plumeroc::ui
