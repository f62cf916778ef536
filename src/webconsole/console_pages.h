#pragma once
// The console's pages, each a list of lines built from the core for one request (on the main
// thread; the stored-mail lists from a copy of the catalogue, on a connection thread). Every value that comes from a message, a contact, a note, a log or the request is
// escaped (html_text.h); forms that change something carry the session's token in their action.
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "webconsole/console_settings.h"

namespace plumeroc::webconsole {

using Page = std::vector<std::string>;

// What the pages read besides the core.
struct PageSources {
  app::Application& app;
  const ConsoleSettings& settings;
  const std::deque<std::string>& requestLog;
  const std::vector<std::string>& addresses;
  std::string token;  // the session's token, put into the forms' actions
};

Page indexPage(const PageSources& s);
Page logPage(const PageSources& s);
Page addressPage(const PageSources& s);
Page contactForm(const PageSources& s);
Page agendaPage(const PageSources& s);
Page noteForm(const PageSources& s);
Page deleteNoteForm(const PageSources& s);
Page checkPage(const PageSources& s);
Page checkStartedPage(const PageSources& s);
Page checkProgressPage(const PageSources& s);
Page downloadPage(const PageSources& s);
Page downloadStartedPage(const PageSources& s);
Page downloadProgressPage(const PageSources& s);
Page composePage(const PageSources& s, std::string_view recipients);
Page sendResultPage(const PageSources& s, std::string_view result);
Page shutDownPage(const PageSources& s);
// The body of the 401 answer.
std::string loginRefusal();

// Stored mail (mail_pages.cpp). Messages are named by their path below the program directory.
// The lists read only the catalogue's lines (store::splitDatabaseLine), not the core.
Page folderListPage(std::span<const std::string_view> catalogLines, std::string_view programDir);
Page folderPage(std::span<const std::string_view> catalogLines, std::string_view programDir, std::string_view folder);
// The folder of a catalogue line's message below the program directory ("a/b/", "" at its top);
// nothing for a message elsewhere.
std::optional<std::string> messageFolder(std::string_view catalogLine, std::string_view programDir);
Page mailPage(const PageSources& s, std::string_view relativePath);
// The message's stored text as it stands (no frame); the caller serves it sandboxed.
std::string mailTextPage(const PageSources& s, std::string_view relativeBasePath);

// The frame's opening: "<html>", "<head>", the refresh line (progress pages), the title line, the
// style block (A or B), "</head>", "<body>".
enum class PageStyle { None, A, B };
Page pageStart(std::string_view title, PageStyle style, std::string_view refresh = {});

// The page as it is sent: each line ended by CR LF.
std::string joined(const Page& page);

// The form action of a changing request: the document and the session's token.
std::string tokenAction(std::string_view document, std::string_view token);

}  // namespace plumeroc::webconsole
