// The configuration wizard: its first page, the pages of the receiving account, the sending
// server, the identity and the general settings, the end page, and the way between them.
#include "ui/configuration_wizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/wizard_texts.h"
#include "config/identities.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/server_discovery_panel.h"
#include "ui/settings_pages.h"
#include "ui/settings_texts.h"
#include "ui/ui_texts.h"
#include "ui/window_opacity.h"
#include "ui/wizard_texts.h"
#include "ui/wizard_widgets.h"

namespace plumeroc::ui {
namespace {

// The first page of each task, in the tasks' order.
constexpr std::array<ConfigurationWizard::Page, app::kWizardTaskCount> kTaskPages = {
    ConfigurationWizard::ImportSettingsPage, ConfigurationWizard::ReceivingServerPage,
    ConfigurationWizard::SendingServerPage, ConfigurationWizard::IdentityPage, ConfigurationWizard::NotificationPage};

// The receiving servers of common providers that the server box offers.
QStringList commonReceivingServers() {
  // The list only fills the drop-down. Picking a host here never ticks the IMAP box, so the port
  // still follows that box alone.
  return {"pop.orange.fr",        "pop.wanadoo.fr",     "pop.free.fr",     "imap.free.fr",      "pop.sfr.fr",
          "pop.neuf.fr",          "pop.club-internet.fr", "pop.laposte.net", "pop.bbox.fr",      "pop.bouygtel.fr",
          "pop.numericable.fr",   "pop.noos.fr",        "pop.aliceadsl.fr", "pop.tele2.fr",     "pop.9online.fr",
          "pop.cegetel.net",      "pop.darty.net",      "pop.gmx.fr",      "pop.gmail.com",     "imap.gmail.com",
          "outlook.office365.com", "pop.mail.yahoo.fr", "pop.aol.com"};
}

// A port field: digits only (Backspace and Enter still work).
QLineEdit* portField(std::string_view initial, const char* name, QWidget* parent) {
  // The validator takes any run of digits, including none. The field can be emptied but never
  // holds letters. No range is checked, so "99999" is kept as text.
  auto* field = new QLineEdit(qs(initial), parent);
  field->setObjectName(name);
  // The validator has the field as its parent and is deleted with it.
  field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), field));
  field->setMaximumWidth(80);
  return field;
}

// The box is editable with NoInsert, so a host typed and confirmed with Enter is used as text but
// never added to the list. The edit text is set after addItems, so the sample shows at first
// instead of the first listed host.
QComboBox* serverBox(const QStringList& servers, std::string_view sample, const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(servers);
  box->setEditText(qs(sample));
  box->setMinimumWidth(300);
  return box;
}

}  // namespace

// Every page is built before any widget field is used, because the task boxes and setting widgets
// are only created inside the build methods. Then the stored settings are shown with loading_
// raised.
ConfigurationWizard::ConfigurationWizard(app::Application& core, Opening opening, QWidget* parent)
    : QDialog(parent), core_(core) {
  setObjectName("configurationWizard");
  setWindowTitle(qs(texts::kWizardCaption));
  setModal(true);

  stack_ = new QStackedWidget(this);
  // The paired build methods return their first page and hand out their second page through these.
  // Both then land in the stack next to each other, keeping the stack in Page order.
  QWidget* receivingLogin = nullptr;
  QWidget* sendingLogin = nullptr;
  QWidget* generalMore = nullptr;
  // In the order of Page.
  for (QWidget* page :
       {buildFirstPage(), buildImportSettingsPage(), buildImportMailPage(), buildImportAddressBookPage(),
        buildReceivingPages(receivingLogin), receivingLogin, buildSendingPages(sendingLogin), sendingLogin,
        buildIdentityPage(), buildGeneralPages(generalMore), generalMore, buildEndPage()})
    stack_->addWidget(page);
  // The source bar sits above the stack, not inside it. It keeps no index among the pages, and
  // showPage only shows or hides it.
  sourceBar_ = buildSourceBar();

  auto* layout = new QVBoxLayout(this);
  // The window cannot be resized: it takes the size of its largest page.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(sourceBar_);
  layout->addWidget(stack_);

  // While loading_ is set, the toggled and valueChanged handlers only update their widgets. They
  // do not write the values they were just given back into the settings.
  loading_ = true;
  // Tasks 1 to 3 are the receiving account, the sending server and the identity, in kTaskPages
  // order. They are ticked and disabled so they cannot be unticked. Task 4, the general settings,
  // is ticked but left free. Task 0, the import, keeps its default unticked state.
  if (opening == Opening::Welcome) {
    // A first account needs a server, a sending server and an identity.
    for (std::size_t task = 1; task <= 3; ++task) {
      tasks_[task]->setChecked(true);
      tasks_[task]->setEnabled(false);
    }
    tasks_[4]->setChecked(true);
    identityName_->setText(qs(app::texts::kSampleIdentityName));
  }
  // notify_ and its two radio buttons are not set from the settings. They start unticked and
  // disabled whatever the stored notification is.
  const config::Settings& s = core_.config().configuration().settings;
  sound_->setChecked(s.playSound);
  notifyOnce_->setChecked(s.notifyOnce);
  interval_->setValue(s.checkIntervalMinutes);
  startWithSession_->setChecked(s.startWithSession);
  (s.toolBarWithText ? toolBarWithText_ : toolBarIconsOnly_)->setChecked(true);
  loading_ = false;
  // This also hides the source bar, which belongs only to the import pages.
  showPage(FirstPage);
}

// Resetting here ends the job while mailTrace_, mailProgress_ and mailButton_, which its steps
// touch, still exist.
ConfigurationWizard::~ConfigurationWizard() {
  // Its last step still writes into the pages.
  mailJob_.reset();
}

// This relies on stack indices matching Page, which the constructor's build order keeps.
ConfigurationWizard::Page ConfigurationWizard::page() const { return static_cast<Page>(stack_->currentIndex()); }

void ConfigurationWizard::showPage(Page page) {
  stack_->setCurrentIndex(page);
  // The source bar shows on the three import pages. Because of the fixed size constraint, the
  // window grows or shrinks when it appears.
  sourceBar_->setVisible(page == ImportSettingsPage || page == ImportMailPage || page == ImportAddressBookPage);
}

// The boxes are read afresh at each call, index i for task i, so the result reflects the ticks as
// they are when a task ends.
app::WizardTicks ConfigurationWizard::ticks() const {
  app::WizardTicks ticked{};
  for (std::size_t i = 0; i < ticked.size(); ++i) ticked[i] = tasks_[i]->isChecked();
  return ticked;
}

// When no task is left, a finished task leads to the end page. From the first page (finished
// empty), the wizard stays put, so Start with nothing ticked does nothing. kTaskPages is indexed
// by the task's value: task 3, for example, maps to IdentityPage.
void ConfigurationWizard::nextTask(std::optional<app::WizardTask> finished) {
  const auto next = app::nextWizardTask(ticks(), finished);
  if (next)
    showPage(kTaskPages[static_cast<std::size_t>(*next)]);
  else if (finished)
    showPage(EndPage);
}

// This runs at every show, not once. Each time it forces the text tool bar on in the settings and
// resets the identity address to the sample, overriding what the constructor loaded or the user
// typed. loading_ keeps the radio's handler from writing the same value again.
void ConfigurationWizard::showEvent(QShowEvent* event) {
  applyTransparency(*this, core_.config().configuration().settings);
  // The wizard is for beginners: the tool bar whose buttons say what they do.
  core_.config().configuration().settings.toolBarWithText = true;
  loading_ = true;
  toolBarWithText_->setChecked(true);
  loading_ = false;
  identityAddress_->setText(qs(app::texts::kSampleIdentityAddress));
  QDialog::showEvent(event);
}

void ConfigurationWizard::done(int result) {
  // The job is only stopped here. The object stays in mailJob_ until the destructor, so
  // importing() and its report remain reachable.
  if (mailJob_) mailJob_->stop();
  QDialog::done(result);
}

QWidget* ConfigurationWizard::buildFirstPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = wizardPage(texts::kWizardWelcome, layout);
  layout->addWidget(new QLabel(qs(texts::kWizardQuestion), page));
  // These are in the same order as kTaskPages and the WizardTask values, and the boxes are named
  // task0 to task4 by that index.
  const std::array<std::string_view, app::kWizardTaskCount> captions = {
      texts::kTaskImport, texts::kTaskReceiving, texts::kTaskSending, texts::kTaskIdentity, texts::kTaskGeneral};
  for (std::size_t i = 0; i < captions.size(); ++i) {
    tasks_[i] = new QCheckBox(qs(captions[i]), page);
    tasks_[i]->setObjectName(QStringLiteral("task%1").arg(i));
    layout->addWidget(tasks_[i]);
  }
  layout->addStretch(1);
  QPushButton* start = wizardButton(texts::kWizardStart, "wizardStart", page);
  // With no finished task, nextTask starts from the first ticked task.
  connect(start, &QPushButton::clicked, this, [this] { nextTask(std::nullopt); });
  layout->addLayout(buttonRow({start}));
  return page;
}

QWidget* ConfigurationWizard::buildReceivingPages(QWidget*& login) {
  QVBoxLayout* layout = nullptr;
  QWidget* page = wizardPage(texts::kReceivingTitle, layout);
  // What the panel finds fills the server, port, user and address fields through takeDiscovered.
  // This all happens before the login page is reached.
  discovery_ = new ServerDiscoveryPanel([this](const discovery::Discovery& found) { takeDiscovered(found); }, page);
  layout->addWidget(discovery_);
  receivingServer_ = serverBox(commonReceivingServers(), app::texts::kSampleReceivingServer, "receivingServer", page);
  // false matches the IMAP box starting unticked, so the initial port is the non-IMAP one.
  receivingPort_ = portField(config::defaultPort(false), "receivingPort", page);
  imap_ = new QCheckBox(qs(texts::kImapBox), page);
  imap_->setObjectName("imapBox");
  // Every toggle overwrites the port with the protocol's usual one and discards a typed port.
  // takeDiscovered therefore ticks the box before writing the found port.
  connect(imap_, &QCheckBox::toggled, this,
          [this](bool on) { receivingPort_->setText(qs(config::defaultPort(on))); });
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(qs(texts::kServerLabel), page), 0, 0);
  grid->addWidget(receivingServer_, 0, 1);
  grid->addWidget(new QLabel(qs(texts::kPortLabel), page), 1, 0);
  grid->addWidget(receivingPort_, 1, 1, Qt::AlignLeft);
  layout->addLayout(grid);
  layout->addWidget(imap_);
  layout->addStretch(1);
  QPushButton* next = wizardButton(texts::kWizardNext, "receivingNext", page);
  // Next saves nothing. The receiving account is only built from the fields when End is clicked on
  // the login page.
  connect(next, &QPushButton::clicked, this, [this] { showPage(ReceivingLoginPage); });
  layout->addLayout(buttonRow({next}));

  QVBoxLayout* loginLayout = nullptr;
  login = wizardPage(texts::kReceivingLoginTitle, loginLayout);
  receivingUser_ = new QLineEdit(login);
  receivingUser_->setObjectName("receivingUser");
  receivingPassword_ = new QLineEdit(login);
  receivingPassword_->setObjectName("receivingPassword");
  receivingPassword_->setEchoMode(QLineEdit::Password);
  connectionName_ = new QLineEdit(qs(app::texts::kConnectionName), login);
  connectionName_->setObjectName("connectionName");
  auto* loginGrid = new QGridLayout;
  loginGrid->addWidget(new QLabel(qs(texts::kUserLabel), login), 0, 0);
  loginGrid->addWidget(receivingUser_, 0, 1);
  loginGrid->addWidget(new QLabel(qs(texts::kPasswordLabel), login), 1, 0);
  loginGrid->addWidget(receivingPassword_, 1, 1);
  loginGrid->addWidget(new QLabel(qs(texts::kConnectionNameLabel), login), 2, 0);
  loginGrid->addWidget(connectionName_, 2, 1);
  loginLayout->addLayout(loginGrid);
  loginLayout->addStretch(1);
  QPushButton* back = wizardButton(texts::kWizardBack, "receivingBack", login);
  connect(back, &QPushButton::clicked, this, [this] { showPage(ReceivingServerPage); });
  QPushButton* end = wizardButton(texts::kReceivingEnd, "receivingEnd", login);
  connect(end, &QPushButton::clicked, this, [this] {
    app::ReceivingAccountFields fields{cp(receivingServer_->currentText()), cp(receivingPort_->text()),
                                       imap_->isChecked(),                   cp(receivingUser_->text()),
                                       cp(receivingPassword_->text()),       cp(connectionName_->text())};
    // secure holds only when discovery found an incoming server and the server text still equals
    // its host exactly. Any edit to the host, even a change of case, drops it.
    fields.secure = foundIncoming_ && fields.server == foundIncoming_->host && foundIncoming_->secure();
    // A returned message means the fields were refused. The wizard shows it and stays on this
    // page, without refreshing the summary or moving on.
    if (const auto refused = app::addReceivingAccount(core_.config().configuration().accounts, fields)) {
      inform(this, texts::kCaptionAttention, *refused, QMessageBox::Critical);
      return;
    }
    core_.presentation().fillAccountSummary();
    nextTask(app::WizardTask::ReceivingAccount);
  });
  loginLayout->addLayout(buttonRow({back, end}));
  return page;
}

QWidget* ConfigurationWizard::buildSendingPages(QWidget*& login) {
  QVBoxLayout* layout = nullptr;
  QWidget* page = wizardPage(texts::kSendingTitle, layout);
  auto* text = new QLabel(qs(texts::kSendingText), page);
  text->setWordWrap(true);
  layout->addWidget(text);
  sendingServer_ = serverBox(commonSmtpServers(), app::texts::kSampleSendingServer, "sendingServer", page);
  // The sending port always starts at 25. Only discovery or the user changes it.
  sendingPort_ = portField("25", "sendingPort", page);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(qs(texts::kServerLabel), page), 0, 0);
  grid->addWidget(sendingServer_, 0, 1);
  grid->addWidget(new QLabel(qs(texts::kPortLabel), page), 1, 0);
  grid->addWidget(sendingPort_, 1, 1, Qt::AlignLeft);
  layout->addLayout(grid);
  layout->addStretch(1);
  QPushButton* next = wizardButton(texts::kWizardNext, "sendingNext", page);
  // The sending server goes into the settings already at Next, unlike the receiving account.
  // Coming back and clicking Next again writes it anew.
  connect(next, &QPushButton::clicked, this, [this] {
    config::Settings& settings = core_.config().configuration().settings;
    app::setSendingServer(settings, cp(sendingServer_->currentText()), cp(sendingPort_->text()));
    // smtpSsl follows the found server only while the field names its host. Otherwise this handler
    // leaves smtpSsl untouched.
    if (foundOutgoing_ && cp(sendingServer_->currentText()) == foundOutgoing_->host)
      settings.smtpSsl = foundOutgoing_->secure();
    showPage(SendingLoginPage);
  });
  layout->addLayout(buttonRow({next}));

  QVBoxLayout* loginLayout = nullptr;
  login = wizardPage(texts::kSendingLoginTitle, loginLayout);
  mode_ = new QComboBox(login);
  mode_->setObjectName("authenticationMode");
  mode_->addItem(qs(texts::kSmtpNoAuth));
  mode_->addItem(qs(texts::kSmtpAuth));
  sendingUser_ = new QLineEdit(qs(app::texts::kLoginUserText), login);
  sendingUser_->setObjectName("sendingUser");
  // Item 0 is the unauthenticated mode, so the login fields start disabled along with the mode.
  sendingUser_->setEnabled(false);
  sendingPassword_ = new QLineEdit(login);
  sendingPassword_->setObjectName("sendingPassword");
  sendingPassword_->setEchoMode(QLineEdit::Password);
  sendingPassword_->setEnabled(false);
  // Index 1 is the authenticated item. The choice reaches the settings at once, not at End.
  // Disabling the fields keeps their text.
  connect(mode_, &QComboBox::currentIndexChanged, this, [this](int index) {
    const bool withLogin = index == 1;
    sendingUser_->setEnabled(withLogin);
    sendingPassword_->setEnabled(withLogin);
    core_.config().configuration().settings.smtpAuthentication = withLogin;
  });
  auto* grid2 = new QGridLayout;
  grid2->addWidget(new QLabel(qs(texts::kModeLabel), login), 0, 0);
  grid2->addWidget(mode_, 0, 1);
  grid2->addWidget(new QLabel(qs(texts::kUserLabel), login), 1, 0);
  grid2->addWidget(sendingUser_, 1, 1);
  grid2->addWidget(new QLabel(qs(texts::kPasswordLabel), login), 2, 0);
  grid2->addWidget(sendingPassword_, 2, 1);
  loginLayout->addLayout(grid2);
  loginLayout->addStretch(1);
  QPushButton* back = wizardButton(texts::kWizardBack, "sendingBack", login);
  connect(back, &QPushButton::clicked, this, [this] { showPage(SendingServerPage); });
  QPushButton* end = wizardButton(texts::kSendingEnd, "sendingEnd", login);
  connect(end, &QPushButton::clicked, this, [this] {
    // User and password are written at End whatever the mode, including the disabled fields' text.
    app::setSendingLogin(core_.config().configuration().settings, cp(sendingUser_->text()),
                         cp(sendingPassword_->text()));
    nextTask(app::WizardTask::SendingServer);
  });
  loginLayout->addLayout(buttonRow({back, end}));
  return page;
}

QWidget* ConfigurationWizard::buildIdentityPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = wizardPage(texts::kIdentityTitle, layout);
  identityName_ = new QLineEdit(page);
  identityName_->setObjectName("identityName");
  identityAddress_ = new QLineEdit(page);
  identityAddress_->setObjectName("identityAddress");
  // Both fields route their key presses through eventFilter, where typed characters are checked
  // before they reach the field.
  identityName_->installEventFilter(this);
  identityAddress_->installEventFilter(this);
  // A refused character that arrives otherwise than typed (pasted) empties the name.
  connect(identityName_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!config::isAcceptableIdentityName(cp(text))) identityName_->clear();
  });
  layout->addWidget(new QLabel(qs(texts::kIdentityNameLabel), page));
  layout->addWidget(identityName_);
  layout->addWidget(new QLabel(qs(texts::kIdentityAddressLabel), page));
  layout->addWidget(identityAddress_);
  layout->addStretch(1);
  QPushButton* end = wizardButton(texts::kIdentityEnd, "identityEnd", page);
  connect(end, &QPushButton::clicked, this, [this] {
    // The identity is added at End with whatever the two fields hold, and then the next ticked
    // task follows.
    app::addWizardIdentity(core_.config().configuration(), cp(identityName_->text()), cp(identityAddress_->text()));
    nextTask(app::WizardTask::Identity);
  });
  layout->addLayout(buttonRow({end}));
  return page;
}

// A key press whose text holds any refused character is swallowed by returning true, after a
// warning. Keys with no text, such as arrows or Backspace, give an empty string and pass. Every
// other event goes to QDialog.
bool ConfigurationWizard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == identityName_ || watched == identityAddress_)) {
    const std::string typed = cp(static_cast<QKeyEvent*>(event)->text());
    const bool name = watched == identityName_;
    // The name and the address use different predicates, and each has its own warning: forbidden
    // characters for the name, accents for the address.
    const auto refused = name ? app::isRefusedInIdentityName : app::isRefusedInAddress;
    if (std::any_of(typed.begin(), typed.end(), refused)) {
      inform(this, texts::kCaptionAttention, name ? texts::kForbiddenCharacters : texts::kForbiddenAccents,
             QMessageBox::Warning);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QWidget* ConfigurationWizard::buildGeneralPages(QWidget*& more) {
  // The lambdas below capture settings by reference. They bind to the configuration's settings
  // object itself, not to this local name.
  config::Settings& settings = core_.config().configuration().settings;
  QVBoxLayout* layout = nullptr;
  QWidget* page = wizardPage(texts::kGeneralTitle, layout);
  layout->addWidget(new QLabel(qs(texts::kGeneralQuestion), page));
  notify_ = new QCheckBox(qs(texts::kNotifyBox), page);
  notify_->setObjectName("notifyBox");
  discreet_ = new QRadioButton(qs(texts::kNotifyDiscreet), page);
  discreet_->setObjectName("notifyDiscreet");
  visible_ = new QRadioButton(qs(texts::kNotifyVisible), page);
  visible_->setObjectName("notifyVisible");
  // Both radio buttons start disabled and are enabled only while notify_ is ticked.
  for (QRadioButton* choice : {discreet_, visible_}) {
    choice->setEnabled(false);
    connect(choice, &QRadioButton::toggled, this, [this, &settings, choice](bool on) {
      // Only the button being turned on writes, so one switch writes once: visible_ passes true,
      // discreet_ false.
      if (on && !loading_) app::setNotification(settings, choice == visible_);
    });
  }
  // notify_ only enables or disables the choices. Unticking it writes nothing and leaves the
  // chosen notification in the settings.
  connect(notify_, &QCheckBox::toggled, this, [this](bool on) {
    discreet_->setEnabled(on);
    visible_->setEnabled(on);
  });
  sound_ = new QCheckBox(qs(texts::kSoundBox), page);
  sound_->setObjectName("soundBox");
  connect(sound_, &QCheckBox::toggled, this, [this, &settings](bool on) {
    // The program folder is handed to setNewMailSound along with the tick.
    if (!loading_) app::setNewMailSound(settings, on, core_.paths().programDir);
  });
  notifyOnce_ = new QCheckBox(qs(texts::kNotifyOnceBox), page);
  notifyOnce_->setObjectName("notifyOnceBox");
  connect(notifyOnce_, &QCheckBox::toggled, this, [this, &settings](bool on) {
    if (!loading_) settings.notifyOnce = on;
  });
  auto* intervalLabel = new QLabel(page);
  interval_ = new QSlider(Qt::Horizontal, page);
  interval_->setObjectName("checkInterval");
  // The slider starts at its minimum, 2. The constructor's setValue then moves it, and values
  // outside 2 to 100 are clamped. A stored 150, for example, shows as 100, while the settings keep
  // 150 because loading_ blocks the write.
  interval_->setRange(2, 100);
  // The label is captured by pointer. The caption lambda is copied into the valueChanged handler,
  // so both update the same label.
  const auto caption = [intervalLabel](int n) {
    intervalLabel->setText(
        qs(std::string(texts::kWizardCheckEvery) + std::to_string(n) + std::string(texts::kMinutes)));
  };
  // This shows the caption for the starting value, since valueChanged fires only when the
  // constructor's setValue actually changes it.
  caption(interval_->value());
  connect(interval_, &QSlider::valueChanged, this, [this, &settings, caption](int n) {
    caption(n);
    if (!loading_) settings.checkIntervalMinutes = n;
  });
  for (QWidget* w : std::initializer_list<QWidget*>{notify_, discreet_, visible_, sound_, notifyOnce_, intervalLabel,
                                                    interval_})
    layout->addWidget(w);
  layout->addStretch(1);
  QPushButton* next = wizardButton(texts::kWizardNext, "generalNext", page);
  connect(next, &QPushButton::clicked, this, [this] { showPage(GeneralMorePage); });
  layout->addLayout(buttonRow({next}));

  QVBoxLayout* moreLayout = nullptr;
  more = wizardPage(texts::kGeneralMoreTitle, moreLayout);
  startWithSession_ = new QCheckBox(qs(texts::kStartBox), more);
  startWithSession_->setObjectName("startWithSessionBox");
  // Each click runs the settings window's command, whatever the box shows.
  connect(startWithSession_, &QCheckBox::clicked, this, [this, &settings] { toggleStartWithSession(settings, this); });
  auto* defaultClient = new QCheckBox(qs(texts::kDefaultClientBox), more);
  defaultClient->setObjectName("defaultClientBox");
  // Each click registers as the default client whatever the tick shows. The box is not tied to any
  // setting.
  connect(defaultClient, &QCheckBox::clicked, this, [this] { registerAsDefaultMailClient(this); });
  auto* bar = new QGroupBox(qs(texts::kToolBarFrame), more);
  toolBarWithText_ = new QRadioButton(qs(texts::kToolBarWithText), bar);
  toolBarWithText_->setObjectName("toolBarWithText");
  toolBarIconsOnly_ = new QRadioButton(qs(texts::kToolBarIconsOnly), bar);
  toolBarIconsOnly_->setObjectName("toolBarIconsOnly");
  // Only this radio is connected. toggled also fires when it turns off, so choosing icons only
  // writes false through this handler.
  connect(toolBarWithText_, &QRadioButton::toggled, this, [this, &settings](bool on) {
    if (!loading_) settings.toolBarWithText = on;
  });
  auto* barLayout = new QVBoxLayout(bar);
  barLayout->addWidget(toolBarWithText_);
  barLayout->addWidget(toolBarIconsOnly_);
  moreLayout->addWidget(startWithSession_);
  moreLayout->addWidget(defaultClient);
  moreLayout->addWidget(bar);
  moreLayout->addStretch(1);
  QPushButton* back = wizardButton(texts::kWizardBack, "generalBack", more);
  connect(back, &QPushButton::clicked, this, [this] { showPage(NotificationPage); });
  QPushButton* end = wizardButton(texts::kGeneralEnd, "generalEnd", more);
  // This goes straight to the end page without nextTask. The general settings are the last entry
  // of kTaskPages, so no task could follow.
  connect(end, &QPushButton::clicked, this, [this] { showPage(EndPage); });
  moreLayout->addLayout(buttonRow({back, end}));
  return page;
}

QWidget* ConfigurationWizard::buildEndPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = wizardPage(texts::kEndTitle, layout);
  layout->addStretch(1);
  QPushButton* end = wizardButton(texts::kEndButton, "endButton", page);
  connect(end, &QPushButton::clicked, this, [this] {
    // The flag is set before accept, so endChosen() reads true after the dialog closes. Every
    // other close leaves it false.
    endChosen_ = true;
    accept();
  });
  layout->addWidget(end, 0, Qt::AlignCenter);
  layout->addStretch(1);
  return page;
}

}  // namespace plumeroc::ui
