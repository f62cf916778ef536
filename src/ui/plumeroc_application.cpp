#include "ui/plumeroc_application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

#include "ui/error_box.h"
#include "ui/screen_fit.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

namespace {

// "qt" brings the catalogues of Qt's modules (base, multimedia, ...); QScintilla has its own.
// A missing catalogue leaves those texts in English.
void installFrenchTranslations(QApplication& application) {
  const QLocale french(QLocale::French, QLocale::France);
  QLocale::setDefault(french);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalogue : {"qt", "qscintilla"}) {
    auto* translator = new QTranslator(&application);
    if (translator->load(french, QString::fromLatin1(catalogue), QStringLiteral("_"), folder))
      QApplication::installTranslator(translator);
    else
      delete translator;
  }
}

}  // namespace

PlumerocApplication::PlumerocApplication(int& argc, char** argv)
    : QApplication(argc, argv), support_(kDefaultSupportAddress) {
  installFrenchTranslations(*this);
  keepWindowsOnScreen(*this);
}

bool PlumerocApplication::notify(QObject* receiver, QEvent* event) {
  std::string message;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = texts::kUnknownError;
  }
  // The box runs its own loop; an error raised while it is shown must not open a second one.
  if (!reporting_) {
    reporting_ = true;
    showErrorBox(activeWindow(), message, support_);
    reporting_ = false;
  }
  return false;
}

}  // namespace plumeroc::ui
