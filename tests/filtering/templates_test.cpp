/*
 * Checks the reply-template file format, the template manager and the notification texts.
 * serializeTemplates writes each template as marker lines with the title, one line per text line,
 * the kind, and an end marker, all ending in CRLF; parseTemplates reads the same bytes back.
 * saveTemplates and loadTemplates put that same format on disk. addTemplate, modifyTemplate and
 * deleteTemplate return an error text or nothing, and notificationText fills %…% variables from a
 * message and the current time.
 */
#include "filtering/reply_templates.h"

#include <gtest/gtest.h>

#include "filtering/filtering_texts.h"
#include "filtering/notifications.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::filtering {
namespace {

// Every line of the template file ends in CRLF, the marker lines included.
std::string line(std::string_view s) { return std::string(s) + "\r\n"; }

TEST(ReplyTemplates, ATextOfThreeLinesIsWrittenAsThreeLines) {
  // Each "\n" of a text becomes its own file line, and an empty text writes nothing between the
  // title-end and text-end markers.
  const TemplateList templates{{"Tarifs", "Bonjour %nom%,\nVoici nos tarifs.\nCordialement", "text"},
                               {"Vide", "", "html"}};
  const std::string bytes = line(kTemplateStart) + line("Tarifs") + line(kTemplateTitleEnd) +
                            line("Bonjour %nom%,") + line("Voici nos tarifs.") + line("Cordialement") +
                            line(kTemplateTextEnd) + line("text") + line(kTemplateRecordEnd) +
                            line(kTemplateStart) + line("Vide") + line(kTemplateTitleEnd) + line(kTemplateTextEnd) +
                            line("html") + line(kTemplateRecordEnd);
  EXPECT_EQ(serializeTemplates(templates), bytes);
  EXPECT_EQ(parseTemplates(bytes), templates);

  testing::TempDir dir;
  saveTemplates(dir.file("reponse.dat"), templates);
  EXPECT_EQ(platform::readFile(dir.file("reponse.dat")), bytes);
  EXPECT_EQ(loadTemplates(dir.file("reponse.dat")), templates);
  // A missing file loads as an empty list rather than as an error.
  EXPECT_TRUE(loadTemplates(dir.file("none.dat")).empty());
  EXPECT_TRUE(parseTemplates("").empty());
}

TEST(ReplyTemplates, ReadingSkipsJunkTrimsAndKeepsACutRecord) {
  // Lines outside a record ("avant", "entre") are ignored, titles and kinds are trimmed, and blank
  // lines around the text are dropped. A record cut after its text keeps an empty kind, and
  // non-ASCII bytes pass through unchanged.
  const std::string bytes = line("avant") + line(kTemplateStart) + line("  Titre  ") + line(kTemplateTitleEnd) +
                            line("") + line(" texte ") + line("") + line(kTemplateTextEnd) + line(" html ") +
                            line(kTemplateRecordEnd) + line("entre") + line(kTemplateStart) + line("Coup\xE9") +
                            line(kTemplateTitleEnd) + line("d\xE9""but");
  EXPECT_EQ(parseTemplates(bytes), (TemplateList{{"Titre", "texte", "html"}, {"Coup\xE9", "d\xE9""but", ""}}));
  // A record cut inside its title is not a template.
  EXPECT_TRUE(parseTemplates(line(kTemplateStart) + line("Titre")).empty());
}

TEST(ReplyTemplates, TheManagerRefusesMissingAndTakenTitles) {
  TemplateList templates{{"Tarifs", "a", "text"}};
  // Titles compare without regard to case, so "TARIFS" is taken; a blank title is refused with the
  // same text.
  EXPECT_EQ(addTemplate(templates, {"TARIFS", "b", "text"}), texts::kTemplateTitleRefused);
  EXPECT_EQ(addTemplate(templates, {"  ", "b", "text"}), texts::kTemplateTitleRefused);
  EXPECT_FALSE(addTemplate(templates, {"Horaires", "b", "html"}));
  EXPECT_EQ(modifyTemplate(templates, "Inconnu", "c", "text"), texts::kTemplateTitleUnknown);
  // The lookup ignores case, but the stored title keeps its first spelling, "Horaires".
  EXPECT_FALSE(modifyTemplate(templates, "horaires", "c", "text"));
  EXPECT_EQ(templates[1], (ReplyTemplate{"Horaires", "c", "text"}));
  EXPECT_EQ(deleteTemplate(templates, "Inconnu"), texts::kTemplateTitleUnknown);
  EXPECT_FALSE(deleteTemplate(templates, "Tarifs"));
  EXPECT_EQ(templates.size(), 1u);
}

TEST(Notifications, VariablesAreReplacedInAnyCaseAndOnlyOnce) {
  const std::time_t now = *platform::parseDateText("09/12/2026 14:05:09");
  const NotifiedMessage message{"12345", "Re: %date%", "jean@x.fr", "01/12/2026 10:00:00"};
  // Variable names match in any case and are replaced in one pass: the "%date%" that the subject
  // brings in stays as it is. %date% and %heure% come from now, and %datemess% from the message.
  EXPECT_EQ(notificationText("Votre message %VAR% (%Sujet%) de %expediteur% du %datemess% lu le %date% \xE0 %heure%.",
                             message, now),
            "Votre message 12345 (Re: %date%) de jean@x.fr du 01/12/2026 10:00:00 lu le 09/12/2026 \xE0 14:05:09.");
  // A lone percent sign and an unknown variable are left untouched.
  EXPECT_EQ(notificationText("100% %inconnu%", message, now), "100% %inconnu%");
  EXPECT_EQ(receiptNotificationSubject("12345", "jean@x.fr"),
            "[ID=12345] Notification de r\xE9""ception pour jean@x.fr");
  EXPECT_EQ(readNotificationSubject("12345", "jean@x.fr"), "[ID=12345] Notification de lecture pour jean@x.fr");
}

}  // namespace
}  // namespace plumeroc::filtering
