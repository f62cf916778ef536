/*
 * Builds the console's HTML pages as vectors of lines (Page), which joined turns into one
 * CRLF-separated body. Most pages start from pageStart, which writes the head with an optional
 * refresh tag and a style sheet. Fixed markup and data read from the application through
 * PageSources follow, with text from the core passed through escapeHtml. Forms that change
 * something post to tokenAction URLs carrying the session token, which ConsoleCommands::handle
 * checks. The check and download sections chain a start page, a progress page and their base page
 * with five-second refresh tags.
 */
#include "webconsole/console_pages.h"

#include <cstdio>

#include "webconsole/html_text.h"
#include "webconsole/machine_facts.h"
#include "webconsole/webconsole_texts.h"

namespace plumeroc::webconsole {
namespace {

// Appends the given lines in order, each as its own Page line.
void add(Page& p, std::initializer_list<std::string_view> lines) {
  for (const auto line : lines) p.emplace_back(line);
}

// Every page except the closing page ends its content with this link back.
void backLink(Page& p) { p.emplace_back(texts::kBackLink); }

// Appends each line of texts::kFooter; only the index and shut-down pages carry it.
void footer(Page& p) {
  for (const auto line : texts::kFooter) p.emplace_back(line);
}

// Only the value goes through escapeHtml, so labels may hold entities or markup, while core data
// cannot add tags.
std::string item(std::string_view label, std::string_view value) {
  return "<li> " + std::string(label) + " : " + escapeHtml(value) + "</li>";
}

// Titles shared by the pages of one section; the pages of a section differ by their body and
// refresh tag.
constexpr std::string_view kIndexTitle = "<title>Bienvenue dans la gestion de Plumeroc</title>";
constexpr std::string_view kLogTitle = "<title>Bienvenue dans les informations de Plumeroc</title>";
constexpr std::string_view kAddressTitle = "<title>Bienvenue dans la gestion du carnet d'adresses de Plumeroc</title>";
constexpr std::string_view kAgendaTitle =
    "<title>Bienvenue dans la gestion de votre agenda journalier dans Plumeroc</title>";
constexpr std::string_view kCheckTitle = "<title>V\xE9rification des mails de Plumeroc</title>";
constexpr std::string_view kDownloadTitle =
    "<title>T\xE9l\xE9""chargement des mails de Plumeroc et nouveaux messages !</title>";
constexpr std::string_view kDownloadingTitle = "<title>T\xE9l\xE9""chargement des mails de Plumeroc</title>";
constexpr std::string_view kComposeTitle = "<title>Ecrire un mail !</title>";

// A meta refresh to the given document after 5 seconds. refreshTo("verif.ovt") gives CONTENT="5;
// URL=verif.ovt". The pages' text announcing a refresh in 5 seconds relies on this delay.
std::string refreshTo(std::string_view document) {
  return "<META HTTP-EQUIV=\"refresh\" CONTENT=\"5; URL=" + std::string(document) + "\">";
}

// Reads the account summary by column: 0 and 1 form each heading, 2 is the status and 3 the server
// figure. An empty table prints a single notice and no entries.
void accountBlock(Page& p, const PageSources& s) {
  add(p, {"<strong>Comptes disponibles :", "</strong><br>"});
  const auto& accounts = s.app.presentation().tabs().accountSummary();
  if (accounts.empty()) p.emplace_back("Aucun compte !");
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    p.push_back("<h3 class=\"Style9\"> Compte : " + escapeHtml(accounts.cell(i, 0)) + " : " +
                escapeHtml(accounts.cell(i, 1)) + " </h3>");
    p.emplace_back("<ul>");
    p.push_back(item("Status", accounts.cell(i, 2)));
    p.push_back(item("Message sur le serveur", accounts.cell(i, 3)));
    p.emplace_back("</ul>");
  }
}

// Same layout for the server listing: columns 1 and 2 head each entry, and columns 5, 4 and 3 fill
// the date, sender and title lines.
void waitingBlock(Page& p, const PageSources& s) {
  add(p, {"<br><br><br>", "<strong>Mails pr&eacute;sents sur le serveur :", "</strong><br>"});
  const auto& listing = s.app.presentation().tabs().serverListing();
  if (listing.empty()) p.emplace_back("Aucun message dans la table de messages online !");
  for (std::size_t i = 0; i < listing.size(); ++i) {
    p.push_back("<h3 class=\"Style9\"> Compte : " + escapeHtml(listing.cell(i, 1)) + " : " +
                escapeHtml(listing.cell(i, 2)) + " </h3>");
    p.emplace_back("<ul>");
    p.push_back(item("Date", listing.cell(i, 5)));
    p.push_back(item("De", listing.cell(i, 4)));
    p.push_back(item("Titre", listing.cell(i, 3)));
    p.emplace_back("</ul>");
  }
}

// withLinks adds a read link only when the message path lies strictly below programDir. The link
// carries the rest of the path after programDir, through encodeQueryValue. A path equal to
// programDir, or outside it, gets no link.
void newMessagesBlock(Page& p, const PageSources& s, bool withLinks) {
  add(p, {"<br><br><br>", "<strong>Nouveaux messages :", "</strong><br>"});
  const auto& arrived = s.app.presentation().tabs().newMessages();
  if (arrived.empty()) p.emplace_back("Aucun message dans la table de messages  !");
  const std::string& programDir = s.app.paths().programDir;
  for (std::size_t i = 0; i < arrived.size(); ++i) {
    p.push_back("<h3 class=\"Style9\"> Compte : " + escapeHtml(arrived.cell(i, 2)) + " : " +
                escapeHtml(arrived.cell(i, 3)) + " </h3>");
    p.emplace_back("<ul>");
    p.push_back(item("Date", arrived.cell(i, 4)));
    p.push_back(item("De", arrived.cell(i, 6)));
    p.push_back(item("Titre", arrived.cell(i, 5)));
    const std::string& path = arrived.row(i).messagePath;
    if (withLinks && path.size() > programDir.size() && path.compare(0, programDir.size(), programDir) == 0)
      p.push_back("<li> <a href=\"liremail.ovt?dir=" + encodeQueryValue(path.substr(programDir.size())) +
                  "\">Cliquez ici pour lire le mail </a></li>");
    p.emplace_back("</ul>");
  }
}

// One decimal, with the point changed to a comma: 12.5 gives "12,5%".
std::string percentText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string out = text;
  for (char& c : out)
    if (c == '.') c = ',';  // the French decimal sign
  return out + '%';
}

// Two decimals followed by the unit: 1.5 gives "1.50 s".
std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

}  // namespace

// The refresh tag, when given, goes before the title. Style A adds a bold Style9 and style B a
// Style8 and a Style9 of other colours; any other style adds no sheet. The body is left open for
// the caller to fill.
Page pageStart(std::string_view title, PageStyle style, std::string_view refresh) {
  Page p{"<html>", "<head>"};
  if (!refresh.empty()) p.emplace_back(refresh);
  p.emplace_back(title);
  if (style == PageStyle::A)
    p.insert(p.end(), {"<style type=\"text/css\">", "<!--", ".Style9 {", "color: #000099;", "font-weight: bold;", "}",
                       "-->", "</style>"});
  else if (style == PageStyle::B)
    p.insert(p.end(), {"<style type=\"text/css\">", "<!--", ".Style8 {color: #009900}", ".Style9 {color: #990000}",
                       "-->", "</style>"});
  p.insert(p.end(), {"</head>", "<body>"});
  return p;
}

// Every line, the last one included, ends with CRLF; an empty page gives an empty body.
std::string joined(const Page& page) {
  std::string body;
  for (const auto& line : page) {
    body += line;
    body += "\r\n";
  }
  return body;
}

// The token is appended as it is after "?jeton=", the parameter handle looks for.
std::string tokenAction(std::string_view document, std::string_view token) {
  return std::string(document) + "?jeton=" + std::string(token);
}

Page indexPage(const PageSources& s) {
  Page p = pageStart(kIndexTitle, PageStyle::B);
  add(p, {"<h1><strong>Bienvenue dans la gestion de Plumeroc</strong></h1>",
          "<p>Ce webserver a &eacute;t&eacute; cr&eacute;&eacute; de fa&ccedil;on &agrave; pouvoir g&eacute;rer vos "
          "mails et vos comptes du monde entier !<br>",
          "Il n'a pas la pr&eacute;tention de pouvoir totalement contr\xF4ler Plumeroc &agrave; distance mais vous "
          "pourrez au moins &ecirc;tre au courant de l'&eacute;tat de Plumeroc, et lire vos mails<br>",
          "pr&eacute;sents dans la base de donn&eacute;es ! </p>",
          "<ul>"});
  // Each function shows as a link when enabled, and as a plain Style9 item when disabled. Under
  // style B that item is the colour the closing note refers to.
  struct Line {
    ConsoleFunction function;
    std::string_view on, off;
  };
  static constexpr Line kLines[] = {
      {ConsoleFunction::Logs, "<li><a href=\"log.ovt\">Log et informations sur la machine</a></li>",
       "<li class=\"Style9\">Log et informations sur la machine</li>"},
      {ConsoleFunction::AddressBook, "<li><a href=\"adr.ovt\">Gestion du carnet d'adresses</a></li>",
       "<li class=\"Style9\">Gestion du carnet d'adresses</li>"},
      {ConsoleFunction::Agenda, "<li><a href=\"agenda.ovt\">Agenda</a></li>", "<li class=\"Style9\">Agenda</li>"},
      {ConsoleFunction::Checking, "<li><a href=\"verif.ovt\">V&eacute;rification des mails online</a></li>",
       "<li class=\"Style9\">V&eacute;rification des mails onlines</li>"},
      {ConsoleFunction::Downloading, "<li><a href=\"tele.ovt\">T&eacute;l&eacute;chargement des mails</a></li>",
       "<li class=\"Style9\">T&eacute;l&eacute;chargement des mails</li>"},
      {ConsoleFunction::Reading, "<li><a href=\"lectu.ovt\">Lecture des mails</a></li>",
       "<li class=\"Style9\">Lecture des mails</li>"},
      {ConsoleFunction::Writing, "<li><a href=\"ecr.ovt\">Ecriture des mails</a></li>",
       "<li class=\"Style9\">Ecriture des mails</li>"},
  };
  for (const auto& line : kLines) p.emplace_back(s.settings.on(line.function) ? line.on : line.off);
  add(p, {"<br><li><a href=\"exit.ovt\">Eteindre Plumeroc</a></li>", "</ul>",
          "<p class=\"Style9\">Les propositions en rouge ont &eacute;t&eacute; d&eacute;sactiv&eacute;es par "
          "l'administrateur. </p>"});
  backLink(p);
  footer(p);
  return p;
}

// Lists the request log, the program log, three information strings, the addresses numbered from
// 0, processor lines, free memory when known, and then each running process.
Page logPage(const PageSources& s) {
  Page p = pageStart(kLogTitle, PageStyle::A);
  add(p, {"<h1><strong>Bienvenue dans les informations de Plumeroc</strong></h1>",
          "<h3 class=\"Style9\">Log du webserver : </h3>", "<ul>"});
  for (const auto& entry : s.requestLog) p.push_back("<li>" + escapeHtml(entry) + "</li>");
  add(p, {"</ul>", "<h3><span class=\"Style9\">Log de Plumeroc : </span></h3>", "<ul>"});
  for (const auto& entry : s.app.log().lines()) p.push_back("<li>" + escapeHtml(entry) + "</li>");
  add(p, {"</ul>", "<h3><span class=\"Style9\">Informations diverses : </span></h3>", "<ul>"});
  const auto& information = s.app.presentation().information();
  // Iterates over pointers so the three strings are not copied.
  for (const auto* text : {&information.headers, &information.tabs, &information.slowdown})
    p.push_back("<li>" + escapeHtml(*text) + "</li>");
  for (std::size_t i = 0; i < s.addresses.size(); ++i)
    p.push_back("<li> Adresse ip (" + std::to_string(i) + ") : " + escapeHtml(s.addresses[i]) + "</li>");
  for (auto& line : processorLines(readCpuid())) p.push_back(std::move(line));
  // The line appears only when freeMemoryPercent returns a value.
  if (const auto free = freeMemoryPercent()) p.push_back("<li>M\xE9moire libre : " + percentText(*free) + "</li>");
  add(p, {"</ul>", "<h3 class=\"Style9\">Applications : </h3>", "<ul>"});
  for (const auto& process : runningProcesses()) {
    p.push_back("<li>Process : " + escapeHtml(process.name) + "</li>");
    p.emplace_back("<ul>");
    p.push_back("<li>PID : " + std::to_string(process.pid) + "</li>");
    // CPU time is user plus kernel seconds: 1.25 and 0.5 print "1.75 s".
    p.push_back("<li>CPU time : " + secondsText(process.userSeconds + process.kernelSeconds) + "</li>");
    p.push_back("<li>Kernel time : " + secondsText(process.kernelSeconds) + "</li>");
    p.push_back("<li>User time : " + secondsText(process.userSeconds) + "</li>");
    p.push_back("<li>Priority : " + std::to_string(process.priority) + "</li>");
    p.push_back("<li>Location : " + escapeHtml(process.location) + "</li>");
    p.emplace_back("</ul>");
  }
  p.emplace_back("</ul>");
  backLink(p);
  return p;
}

// Contacts appear in the book's stored order. The add link leads to contactForm, which posts back
// here with the token.
Page addressPage(const PageSources& s) {
  Page p = pageStart(kAddressTitle, PageStyle::A);
  add(p, {"<h1><strong>Bienvenue dans la gestion du carnet d'adresses de Plumeroc</strong></h1>",
          "<p><a href=\"addcc.ovt\"><strong>Ajouter un contact ! </strong></a></p>"});
  const auto& book = s.app.userData().contacts();
  if (book.empty()) p.emplace_back("<p><strong>Aucune adresse ! </strong></a></p>");
  for (const auto& contact : book.contacts()) {
    p.push_back("<h3 class=\"Style9\"> " + escapeHtml(contact.name) + " </h3>");
    p.emplace_back("<ul>");
    p.push_back(item("Adresse Mail", contact.email));
    p.push_back(item("Groupe", contact.group));
    p.push_back(item("Adresse de r\xE9ponse", contact.replyAddress));
    p.push_back(item("Adresse postale", contact.postalAddress));
    p.push_back(item("T\xE9l\xE9phone", contact.telephone));
    p.push_back(item("Autres", contact.other));
    p.emplace_back("</ul>");
  }
  backLink(p);
  return p;
}

// The inputs' names and order are what contactFromForm parses, line by line by prefix length.
// Renaming, reordering or adding an input changes the shape it accepts.
Page contactForm(const PageSources& s) {
  Page p = pageStart(kAddressTitle, PageStyle::A);
  p.emplace_back("<h1><strong>Ajout d'un contact dans le carnet d'adresses</strong></h1>");
  p.push_back("<form name=\"form1\" method=\"post\" action=\"" + tokenAction("adr.ovt", s.token) + "\">");
  add(p, {"<p >", "Nom :", "<input name=\"nom\" type=\"text\" id=\"nom\">", "</p>", "<p >", "Adresse mail :",
          "<input name=\"mail\" type=\"text\" id=\"mail\" maxlength=\"200\">", "</p>", "<p >", "Groupe :",
          "<input name=\"grp\" type=\"text\" id=\"grp\" maxlength=\"200\">", "</p>", "<p >", "Adresse r&eacute;ponse :",
          "<input name=\"adrrep\" type=\"text\" id=\"adrrep\" maxlength=\"200\">", "</p>", "<p >", "Adresse postale :",
          "<input name=\"adresse\" type=\"text\" id=\"adresse\" maxlength=\"200\">", "</p>", "<p >",
          "T&eacute;l&eacute;phone :", "<input name=\"telephone\" type=\"text\" id=\"telephone\" maxlength=\"200\">",
          "</p>", "<p >Autres :", "<input name=\"other\" type=\"text\" id=\"other\" maxlength=\"200\" >", "</p>",
          "<p >", "<input type=\"submit\" name=\"Submit\" value=\"Ajouter !\">", "</p>", "</form>"});
  backLink(p);
  return p;
}

// Notes are listed in the agenda's stored order, date first, then title and text.
Page agendaPage(const PageSources& s) {
  Page p = pageStart(kAgendaTitle, PageStyle::A);
  add(p, {"<h1><strong>Bienvenue dans la gestion de votre agenda journalier dans Plumeroc</strong></h1>",
          "<p><a href=\"addnote.ovt\"><strong>Ajouter ou modifier une note journali&egrave;re ! </strong></a></p>",
          "<p><a href=\"deletenote.ovt\"><strong>Supprimer une note journali&egrave;re ! </strong></a></p>"});
  auto& notes = s.app.userData().agenda();
  if (notes.empty()) p.emplace_back("<p><strong>Aucune note journali&egrave;re ! </strong></p>");
  for (const auto& note : notes) {
    p.push_back("<h3 class=\"Style9\"> " + escapeHtml(note.date) + " </h3>");
    p.emplace_back("<ul>");
    p.push_back("<li> Titre : " + escapeHtml(note.title) + "</li>");
    p.push_back("<li> Note : " + escapeHtml(note.text) + "</li>");
    p.emplace_back("</ul>");
  }
  backLink(p);
  return p;
}

// Date, Titre and texte are posted in this order, which is the order noteFromForm reads by
// position.
Page noteForm(const PageSources& s) {
  Page p = pageStart("<title>Ajouter une note dans l'agenda !</title>", PageStyle::A);
  p.emplace_back("<h1><strong>Ajouter une note !</strong></h1>");
  p.push_back("<form name=\"form1\" method=\"post\" action=\"" + tokenAction("addnote.ovt", s.token) + "\">");
  add(p, {"<p>Date (JJ/MM/AAAA) :", "<input name=\"Date\" type=\"text\" id=\"Date\">", "</p>", "<p>Titre :",
          "<input name=\"Titre\" type=\"text\" id=\"Titre\">", "</p>", "<p> Et enfin le texte de la note : <br>",
          "<textarea name=\"texte\" cols=\"50\" rows=\"5\" id=\"texte\"></textarea>", "</p>", "<p>",
          "<input type=\"submit\" name=\"Submit\" value=\"Ajouter la note\">", "</p>", "</form>"});
  backLink(p);
  return p;
}

// Posts only the date, which noteDateFromForm reads as the first value.
Page deleteNoteForm(const PageSources& s) {
  Page p = pageStart("<title>Supprimer une note dans l'agenda !</title>", PageStyle::A);
  p.emplace_back("<h1><strong>Supprimer une note !</strong></h1>");
  p.push_back("<form name=\"form1\" method=\"post\" action=\"" + tokenAction("deletenote.ovt", s.token) + "\">");
  add(p, {"<p>Date (JJ/MM/AAAA) :", "<input name=\"Date\" type=\"text\" id=\"Date\">", "</p>", "<p>",
          "<input type=\"submit\" name=\"Submit\" value=\"Supprimer\">", "</p>", "</form>"});
  backLink(p);
  return p;
}

// Only a ticked box sends "Verifier=on" before the button's value, the exact body handle needs to
// start a check.
Page checkPage(const PageSources& s) {
  Page p = pageStart(kCheckTitle, PageStyle::B);
  p.push_back("<form name=\"form1\" method=\"post\" action=\"" + tokenAction("verifgone.ovt", s.token) + "\">");
  add(p, {"<input name=\"Verifier\" type=\"checkbox\" id=\"Verifier\">", "V\xE9rifier les mails sur les serveurs<br><br>",
          "<input type=\"submit\" name=\"Submit\" value=\"Verifier\">", "</form>", "<br>"});
  accountBlock(p, s);
  waitingBlock(p, s);
  backLink(p);
  return p;
}

// Uses none of its sources: it only announces the start and refreshes to the progress page.
Page checkStartedPage(const PageSources&) {
  Page p = pageStart(kCheckTitle, PageStyle::B, refreshTo("verifgone2.ovt"));
  add(p, {"<br>", "<strong>D\xE9marrage de la proc\xE9""dure de v\xE9rification des mails :", "</strong><br>",
          "Rafra\xEE""chissement dans 5 secondes"});
  backLink(p);
  return p;
}

// Refreshes to itself while any transfer flag is set, and back to verif.ovt once none is.
Page checkProgressPage(const PageSources& s) {
  const bool running = s.app.transfers().flags().any();
  Page p = pageStart(kCheckTitle, PageStyle::B, refreshTo(running ? "verifgone2.ovt" : "verif.ovt"));
  add(p, {"<br>", "<strong>Proc\xE9""dure en cours de v\xE9rification des mails :", "</strong><br>",
          "Rafra\xEE""chissement dans 5 secondes", "<br>"});
  accountBlock(p, s);
  waitingBlock(p, s);
  backLink(p);
  return p;
}

// The download section lists new messages rather than the server listing. Like checkPage, it needs
// the ticked box to produce the body handle requires.
Page downloadPage(const PageSources& s) {
  Page p = pageStart(kDownloadTitle, PageStyle::B);
  p.push_back("<form name=\"form1\" method=\"post\" action=\"" + tokenAction("telegone.ovt", s.token) + "\">");
  add(p, {"<input name=\"Telecharger\" type=\"checkbox\" id=\"Telecharger\">",
          "T\xE9l\xE9""charger les mails sur tout les serveurs<br><br>",
          "<input type=\"submit\" name=\"Submit\" value=\"Telecharger\">", "</form>", "<br>"});
  accountBlock(p, s);
  newMessagesBlock(p, s, true);
  backLink(p);
  return p;
}

// Uses none of its sources: it only announces the start and refreshes to telegone2.ovt.
Page downloadStartedPage(const PageSources&) {
  Page p = pageStart(kDownloadingTitle, PageStyle::B, refreshTo("telegone2.ovt"));
  add(p, {"<br>", "<strong>D\xE9marrage de la proc\xE9""dure de t\xE9l\xE9""chargement des mails :", "</strong><br>",
          "Rafra\xEE""chissement dans 5 secondes"});
  backLink(p);
  return p;
}

// Refreshes to itself while any transfer flag is set and to tele.ovt once none is. Its new-message
// list has no read links.
Page downloadProgressPage(const PageSources& s) {
  const bool running = s.app.transfers().flags().any();
  Page p = pageStart(kDownloadingTitle, PageStyle::B, refreshTo(running ? "telegone2.ovt" : "tele.ovt"));
  add(p, {"<br>", "<strong>Proc\xE9""dure en cours de t\xE9l\xE9""chargement des mails :", "</strong><br>",
          "Rafra\xEE""chissement dans 5 secondes", "<br>"});
  accountBlock(p, s);
  newMessagesBlock(p, s, false);
  backLink(p);
  return p;
}

// The recipient from the query is pre-filled through escapeHtml. The fields a, titre and texte
// come in the order sendMail reads them by position.
Page composePage(const PageSources& s, std::string_view recipients) {
  Page p = pageStart(kComposeTitle, PageStyle::B);
  p.emplace_back("<br>");
  p.push_back("<form name=\"form1\" method=\"post\" action=\"" + tokenAction("aenvoyer.ovt", s.token) + "\">");
  add(p, {"<div align=\"center\">", "<strong>Vous pouvez \xE9""crire votre mail ici :", "</strong><br>", "<p><br>",
          "Destinataire :"});
  p.push_back("<input name=\"a\" type=\"text\" value=\"" + escapeHtml(recipients) + "\" id=\"a\" size=\"80\">");
  add(p, {"<br>", "<br>", "Titre :", "<input name=\"titre\" type=\"text\" id=\"titre\" size=\"80\">", "<br>", "<br>",
          "Message : <br>", "<br>", "<textarea name=\"texte\" cols=\"100\" rows=\"20\" id=\"texte\"></textarea>", "</p>",
          "<p>", "<input type=\"submit\" name=\"Submit\" value=\"Envoyer le mail\">", "</p>", "</div>", "</form>"});
  backLink(p);
  return p;
}

// Shows the status text returned by sendMail unchanged.
Page sendResultPage(const PageSources&, std::string_view result) {
  Page p = pageStart(kComposeTitle, PageStyle::B);
  p.emplace_back("<br>");
  p.emplace_back(result);
  backLink(p);
  return p;
}

// Built without pageStart, so it has no style sheet. Only a ticked box produces
// "fermer=on&Submit=Suite", the body handle needs to close the program.
Page shutDownPage(const PageSources& s) {
  Page p{"<html>", "<head>", "<title>Fermeture de Plumeroc</title>", "</head>", "<body>"};
  p.push_back("<form name=\"form1\" method=\"post\" action=\"" + tokenAction("exit2.ovt", s.token) + "\">");
  add(p, {"<input name=\"fermer\" type=\"checkbox\" id=\"fermer\">", "Fermer Plumeroc<br><br>",
          "<input type=\"submit\" name=\"Submit\" value=\"Suite\">", "</form>"});
  backLink(p);
  footer(p);
  return p;
}

// A fixed page that takes no request data; its lines are separated by CR alone.
std::string loginRefusal() {
  return "<html><head><title>Mauvais LOGIN</title></head><body>\r<h1>Mauvaise Authentification</h1>\r"
         "<p>L'acc&eacute; &agrave; la gestion de Plumeroc est prot&eacute;g&eacute;e par mot de passe ! <br>\r</p>\r"
         "<ul>\r<li>V&eacute;rifier le mot de passe dans le logiciel Plumeroc - 'Authentification' en haut de la "
         "configuration du WebServer.\r</ul>\r</body></html>";
}

}  // namespace plumeroc::webconsole
